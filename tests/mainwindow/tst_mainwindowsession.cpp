// The main window with its bottom bar, side menu, task ticker and touch handling: the start/stop button
// after every change of the detection state, the menu page and bar by view mode, the access checks, the
// logout and screen-off timers, the press that only wakes the dark screen, the run LED.
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QtTest>
#include <QJsonObject>
#include <QJsonDocument>

#include "mainwindow/dottomdockwidget.h"
#include "mainwindow/inactivitytimers.h"
#include "mainwindow/mapplication.h"
#include "mainwindow/menubtnwidget.h"
#include "mainwindow/mojuwizard.h"
#include "mainwindow/taskmanager.h"
#include "mainwindow/touchlog.h"
#include "core/params/parametermanager.h"
#include "plant/groupmoves.h"
#include "plant/operatorlog.h"
#include "core/system/boardhelpers.h"
#include "core/system/globals.h"
#include "mainwindowfixture.h"
#include "messagecapture.h"
#include "modalanswer.h"
#include "windowpart.h"
#include "results/screens/resultscreenhost.h"
#include "plant/editorhost.h"
#include "roieditor/drawroiwidget.h"
#include "roieditor/editorscreens.h"
#include "roieditor/editorstate.h"
#include "settings/settingshost.h"
#include "vision/cameraviewcontext.h"
#include "vision/view/camerawgtbox.h"
#include "widgets/kitglobals.h"
#include "widgets/warnbox.h"

namespace {
QPushButton *StartStop(MoJuWizard *window)
{
    return window->findChild<QPushButton *>(QStringLiteral("_btn_startstop"));
}

bool ShowsRunning(MoJuWizard *window)
{
    QPushButton *button = StartStop(window);
    const bool running = button->property("is_running").toBool();
    return running && button->text() == QStringLiteral("停止检测");
}

bool ShowsStopped(MoJuWizard *window)
{
    QPushButton *button = StartStop(window);
    return !button->property("is_running").toBool() && button->text() == QStringLiteral("开始检测");
}

void Fire(QTimer *timer)
{
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}
}  // namespace

class TestMainWindowSession : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        GpioEnabled = false;
        BacklightOff = 0;
        TouchLog::Reset();
    }
    void cleanup() { BacklightOff = 0; }

    void barAndMenuInTheWindow()
    {
        MainWindowFixture fixture;
        MoJuWizard *window = fixture.build();
        auto *bar = window->findChild<DottomDockWidget *>(QStringLiteral("pWgtDottomDock"));
        QVERIFY(bar);
        QCOMPARE(bar, WindowPart<DottomDockWidget>(window));
        QVERIFY(window->findChild<MenuBtnWidget *>());
        QCOMPARE(WindowPart<DrawROIWidget>(window), WindowPart<MenuBtnWidget>(window)->drawROI());
        QVERIFY(ShowsRunning(window));
        QVERIFY(InactivityTimers::Current());
        QCOMPARE(InactivityTimers::Current(), WindowPart<InactivityTimers>(window));
        QCOMPARE(window->plant()->ledBlinkTimer()->interval(), 1000);
    }

    // The editor, settings and result screens reach the window through their hosts, and only while it exists.
    void screenHostsAreTheWindow()
    {
        MainWindowFixture fixture;
        MoJuWizard *window = fixture.build();
        QCOMPARE(SettingsHost::Instance()->Window(), window);
        QCOMPARE(ResultScreenHost::Instance()->Window(), window);
        window->SetAccessLevel(2);
        QCOMPARE(SettingsHost::Instance()->AccessLevel(), 2);
        QCOMPARE(ResultScreenHost::Instance()->AccessLevel(), 2);
        // The editor's host is the plant's, its screens are the window's, and its state is the one the
        // camera views read.
        QCOMPARE(EditorHost::Instance(), window->plant()->editorHost());
        QCOMPARE(EditorScreens::Instance()->WindowHeight(), window->height());
        EditorState::Instance()->editPosition = 3;
        QCOMPARE(CameraViewContext::Current()->EditorPosition(), 3);
        CameraViewContext::Current()->SetDrawMode(1);
        QCOMPARE(EditorState::Instance()->drawMode, 1);
        EditorState::Instance()->drawMode = 0;
        QCOMPARE(CameraViewContext::Current()->DrawMode(), 0);
        // Leaving the editor hands the cycle back (BackTrain, training all again) only after an area check.
        window->plant()->MutableState().viewMode = CycleState::ViewEdit;
        window->plant()->MutableState().retrainAll = false;
        window->plant()->MutableState().editorHold = false;
        EditorHost::Instance()->ReturnToNormalView();
        QCOMPARE(window->plant()->State().viewMode, int(CycleState::ViewNormal));
        QVERIFY(!window->plant()->State().retrainAll);
        window->plant()->MutableState().editorHold = true;
        EditorHost::Instance()->ReturnToNormalView();
        QVERIFY(!window->plant()->State().editorHold);
        QVERIFY(window->plant()->State().retrainAll);
        SettingsHost::Instance()->InsertRecord(QStringLiteral("from settings"));
        ResultScreenHost::Instance()->InsertRecord(QStringLiteral("from results"));
        EditorHost::Instance()->InsertRecord(QStringLiteral("from the editor"));
        const QStringList rows = MainWindowFixture::RecordRows().mid(MainWindowFixture::RecordRows().size() - 3);
        QCOMPARE(rows.size(), 3);
        QVERIFY(rows.at(0).endsWith(QStringLiteral("|from settings")));
        QVERIFY(rows.at(1).endsWith(QStringLiteral("|from results")));
        QVERIFY(rows.at(2).endsWith(QStringLiteral("|from the editor")));
        // The editor's change lines go to the log with the change they were staged in.
        QVERIFY(fixture.openParamStore());
        QSqlDatabase params = QSqlDatabase::database(ParameterManager::ParamConnection, false);
        QVERIFY(params.transaction());
        QVERIFY(EditorHost::Instance()->StageRecords(ParameterManager::instance()->ParamQuery(),
                                                     {QStringLiteral("staged by the editor")}));
        QVERIFY(params.commit());
        EditorHost::Instance()->WriteStagedRecords();
        QVERIFY(MainWindowFixture::RecordRows().last().endsWith(QStringLiteral("|staged by the editor")));
        fixture.destroy();
        QCOMPARE(SettingsHost::Instance()->Window(), nullptr);
        QCOMPARE(ResultScreenHost::Instance()->Window(), nullptr);
    }

    // Change lines that a power cut kept from the log after their change was stored are written at start,
    // with the time and level they were staged with, before the start line.
    void changeLinesACutKeptFromTheLogAreWrittenAtStart()
    {
        MainWindowFixture fixture;
        QVERIFY(fixture.openParamStore());
        {
            QSqlQuery query(QSqlDatabase::database(ParameterManager::ParamConnection, false));
            QVERIFY(query.exec("CREATE TABLE RECORDSTAGED(batch TEXT, recordtime TEXT, recordpassword TEXT, remarks TEXT)"));
            QVERIFY(query.exec("INSERT INTO RECORDSTAGED VALUES ('b', '10.11.12', 'Lvl', 'saved before the cut')"));
        }
        fixture.build();
        const QStringList rows = MainWindowFixture::RecordRows();
        QCOMPARE(rows.count(QStringLiteral("10.11.12|Lvl|saved before the cut")), 1);
        QVERIFY(rows.indexOf(QStringLiteral("10.11.12|Lvl|saved before the cut")) <
                rows.indexOf(QRegularExpression(QStringLiteral(".*\\|") + QRegularExpression::escape(TextRow(150).arg(CameraCount)))));
    }

    // A repair of PARAM.db noted on disk is told on screen and in the operator log, then, once the box was
    // painted, the note goes, so the next start says nothing of it.
    void aRepairedParameterStoreIsToldOnce()
    {
        MainWindowFixture fixture;
        const QString aside = QStringLiteral("PARAM.db.damaged-20261224-101500");
        QVERIFY(fixture.dir().writeFile(aside, "the operator's damaged file"));
        QVERIFY(fixture.dir().writeFile(ParameterManager::RepairNote, aside.toUtf8() + "\n"));
        fixture.build();
        QCOMPARE(MainWindowFixture::RecordRows().filter(OperatorLog::DamagedFileText(aside)).size(), 1);
        Warnbox *shown = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<Warnbox *>(widget);
            if (box && box->isVisible() && box->text().contains(aside))
                shown = box;
        }
        QVERIFY(shown);
        QTRY_COMPARE(ParameterManager::RepairsToTell(), QStringList());
        fixture.destroy();
        fixture.build();
        QCOMPARE(MainWindowFixture::RecordRows().filter(OperatorLog::DamagedFileText(aside)).size(), 1);
    }

    // A group put in place whose index could not be stored is told in the operator log by the next start,
    // and by that start only.
    void aGroupIndexNotStoredIsToldOnce()
    {
        MainWindowFixture fixture;
        const QString line = TextRow(656).arg("alpha").arg(1);
        QVERIFY(fixture.dir().writeFile(GroupMoves::IndexNote, QJsonDocument(QJsonObject{{"line", line}}).toJson()));
        fixture.build();
        QCOMPARE(MainWindowFixture::RecordRows().filter(line).size(), 1);
        QVERIFY(!QFile::exists(GroupMoves::IndexNote));
        fixture.destroy();
        fixture.build();
        QCOMPARE(MainWindowFixture::RecordRows().filter(line).size(), 1);
    }

    // NG stop, operator stop, re-sampling and restart all show on the button at once.
    void startStopShowsEveryChange()
    {
        MainWindowFixture fixture;
        MoJuWizard *window = fixture.build();
        window->plant()->SetStopDetect();  // the NG stop of the cycle
        QVERIFY(ShowsStopped(window));
        window->plant()->StartDetect();
        QVERIFY(ShowsRunning(window));
        window->plant()->StopDetect();
        QVERIFY(ShowsStopped(window));
        // A state written without the window's own operations shows within one tick.
        window->plant()->MutableState().detectionState = CycleState::DetectTraining;
        TaskManager::instance()->SlotLoopShowTask();
        QVERIFY(ShowsRunning(window));
    }

    void viewModeSwitchesMenuAndBar()
    {
        MainWindowFixture fixture;
        MoJuWizard *window = fixture.build();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QList<int> pages;
        QList<bool> barShown;
        for (int mode : {CycleState::ViewNg, CycleState::ViewResult, CycleState::ViewNormal, CycleState::ViewEdit}) {
            window->SetViewMode(mode);
            pages << WindowPart<MenuBtnWidget>(window)->Page();
            barShown << WindowPart<DottomDockWidget>(window)->isVisible();
        }
        // The window passes 0 for every mode but 2 and 3, so the result view brings the main menu back.
        QCOMPARE(pages, (QList<int>{1, 0, 0, 1}));
        QCOMPARE(barShown, (QList<bool>{false, true, true, false}));
    }

    void permissionWithoutProtection()
    {
        MainWindowFixture fixture;
        fixture.record().slot[Slot::PasswordOn] = 0;
        MoJuWizard *window = fixture.build();
        ModalAnswer answer(ModalAnswer::Cancel, {}, 300);
        QCOMPARE(window->CheckPermission(), 2);
        QCOMPARE(answer.answered(), 0);
    }
    void permissionAsksAtLevelZero()
    {
        MainWindowFixture fixture;
        fixture.record().slot[Slot::PasswordOn] = 1;
        MoJuWizard *window = fixture.build();
        ModalAnswer answer(ModalAnswer::Cancel);
        QCOMPARE(window->CheckPermission(), 0);
        QCOMPARE(answer.classNames(), QStringList{QStringLiteral("inputbox")});
        window->SetAccessLevel(2);
        QVERIFY(window->CheckServicePermission());
    }

    void logoutAfterSlot141Seconds()
    {
        MainWindowFixture fixture;
        fixture.record().slot[Slot::LogoutSeconds] = 141;
        MoJuWizard *window = fixture.build();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->SetAccessLevel(1);
        QTest::mouseClick(WindowPart<CameraWgtBox>(window), Qt::LeftButton);
        QVERIFY(InactivityTimers::Current()->logoutTimer()->isActive());
        QCOMPARE(InactivityTimers::Current()->logoutTimer()->interval(), 141000);
        Fire(InactivityTimers::Current()->logoutTimer());
        QCOMPARE(window->AccessLevel(), 0);
        QVERIFY(!InactivityTimers::Current()->logoutTimer()->isActive());
    }

    void darkScreenTouchOnlyWakes()
    {
        MainWindowFixture fixture;
        fixture.record().slot[Slot::ScreenOffSeconds] = 20;
        MoJuWizard *window = fixture.build();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(InactivityTimers::Current()->screenOffTimer()->isActive());
        QCOMPARE(InactivityTimers::Current()->screenOffTimer()->interval(), 20000);
        Fire(InactivityTimers::Current()->screenOffTimer());
        QCOMPARE(BacklightOff, 1);

        QPushButton *button = StartStop(window);
        ModalAnswer answer(ModalAnswer::Cancel, {}, 300);
        MessageCapture capture;
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          button->mapTo(window, button->rect().center()));
        QCOMPARE(BacklightOff, 0);
        QCOMPARE(window->plant()->State().detectionState, int(CycleState::DetectRunning));
        QCOMPARE(answer.answered(), 0);
        QVERIFY(capture.texts().filter(QStringLiteral("手动设置")).isEmpty());
        QVERIFY(InactivityTimers::Current()->screenOffTimer()->isActive());
    }

    void runLedFollowsDetection()
    {
        MainWindowFixture fixture;
        MoJuWizard *window = fixture.build();
        MessageCapture capture;
        window->plant()->SlotFPS();
        window->plant()->SlotFPS();
        window->plant()->SetStopDetect();
        window->plant()->SlotFPS();
        const QStringList green = capture.texts().filter(QStringLiteral("LED 2 绿色"));
        QCOMPARE(green.size(), 3);
        QVERIFY(green[0] != green[1]);
        QCOMPARE(green[2], QStringLiteral("LED 2 绿色 1"));
    }
};

int main(int argc, char *argv[])
{
    MApplication app(argc, argv);
    TestMainWindowSession test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindowsession.moc"
