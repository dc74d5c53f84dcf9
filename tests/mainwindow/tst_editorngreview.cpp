// The NG review has a way out through the editor column on the whole window: skipping the NG camera runs
// the other camera again and the board sees the mould close released (output 0 off) once the verdict
// passed; skipping for all cameras passes the mould without detection; both are in the operator log, and
// the skipped cameras' titles and tables say the mould was skipped until their next check. The
// column's help button shows the help on its alarm page.
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "boardsimulator.h"
#include "plant/cycle/machinecycle.h"
#include "mainwindow/mojuwizard.h"
#include "core/params/sysparamslots.h"
#include "core/system/globals.h"
#include "devices/io/controlport.h"
#include "mainwindowfixture.h"
#include "modalanswer.h"
#include "windowpart.h"
#include "roieditor/drawroiwidget.h"
#include "settings/pages/helppages.h"
#include "settings/pages/helpwidget.h"
#include "vision/cameraviewcontext.h"
#include "results/camerareportform.h"
#include "results/camerareportform_model.h"
#include "vision/record/funccodes.h"
#include "vision/view/camerawgt_datawidget.h"
#include "vision/view/camerawgt_datawidget_title_normal.h"
#include "vision/view/camerawgtbox.h"
#include "vision/view/cammerwidget.h"

namespace {
// The window stopped on an NG of camera 0 at the cavity position, camera 0 shown, the mould close
// blocked (output 0 on) as the stop leaves it.
void StopOnNg(MoJuWizard *window, int shown)
{
    window->plant()->cycle()->ResetRun();
    window->plant()->Station(0)->overallOk = false;
    window->plant()->MutableState().lastVerdictNg = true;
    window->plant()->MutableState().currentPosition = 1;
    window->plant()->MutableState().viewMode = CycleState::ViewNg;
    CameraViewContext::Current()->SetSelectedCamera(shown);
    window->plant()->MutableState().pictureState[0][1] = CycleState::PictureNgHeld;
    // The mould was looked at: every camera's picture came after the trigger of the position.
    for (int c = 0; c < CameraCount; ++c)
        window->plant()->MutableState().frameCounters[c] = window->plant()->State().triggerFrames[1][c] + 1;
    window->plant()->controlPort->SetOutput(0, true);
    window->plant()->controlPort->PublishOutputs();
}

bool Logged(const QString &text)
{
    for (const QString &row : MainWindowFixture::RecordRows()) {
        if (row.endsWith(QStringLiteral("|") + text))
            return true;
    }
    return false;
}
}  // namespace

class TestEditorNgReview : public QObject
{
    Q_OBJECT
private slots:
    void skippingTheNgCameraReleasesTheMould()
    {
        BoardSimulator board;
        QVERIFY(board.isValid());
        MainWindowFixture fixture;
        fixture.useIoDevice(board.devicePath());
        fixture.addCameras({"A1", "B2"});
        fixture.record().slot[Slot::PositionEnabled0 + 1] = 1;
        fixture.record().slot[Slot::AlarmClearNeedsDoor] = 0;
        fixture.record().slot[Slot::PasswordOn] = 0;
        MoJuWizard *window = fixture.build();
        window->plant()->StartIOThread();
        window->plant()->timer(CycleTimer::Run)->stop();
        StopOnNg(window, 0);
        QTRY_VERIFY_WITH_TIMEOUT(board.waitForCommands(2, 100) && (board.outputs() & 1) == 1, 60000);

        ModalAnswer answer(ModalAnswer::Confirm);
        WindowPart<DrawROIWidget>(window)->SlotNoCheckCur();
        QCOMPARE(answer.texts(), QStringList{TextRow(105).arg(1)});
        QCOMPARE(int(window->plant()->Station(0)->skipFlags[1]), 1);
        QVERIFY(!window->plant()->State().lastVerdictNg);
        QVERIFY(!Output(window, 0));
        QTRY_COMPARE(board.outputs() & 1, 0);
        QVERIFY(Logged(TextRow(106).arg(1)));
    }

    void skippingForAllCamerasPassesTheMould()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        fixture.record().slot[Slot::PositionEnabled0 + 1] = 1;
        fixture.record().slot[Slot::AlarmClearNeedsDoor] = 0;
        fixture.record().slot[Slot::PasswordOn] = 0;
        MoJuWizard *window = fixture.build();
        window->plant()->timer(CycleTimer::Run)->stop();
        StopOnNg(window, CameraCount);
        ModalAnswer answer(ModalAnswer::Confirm);
        WindowPart<DrawROIWidget>(window)->SlotNoCheckCur();
        QCOMPARE(answer.texts(), QStringList{TextRow(102)});
        QVERIFY(!window->plant()->State().lastVerdictNg);
        QVERIFY(Logged(TextRow(103)));
        QCOMPARE(ImageSource, -1);
    }

    // A skipped mould is shown as skipped on the skipped cameras' titles and tables, in the operator's
    // language and with no value, until their next check replaces it as any verdict does.
    void skippedMouldShownUntilTheNextCheck_data()
    {
        QTest::addColumn<int>("shown");  // camera 1 shown and skipped alone, or all cameras (2)
        QTest::addColumn<int>("language");
        QTest::newRow("camera 1") << 0 << 0;
        QTest::newRow("camera 1, Japanese") << 0 << 3;
        QTest::newRow("all cameras, English") << 2 << 1;
    }
    void skippedMouldShownUntilTheNextCheck()
    {
        QFETCH(int, shown);
        QFETCH(int, language);
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        fixture.record().slot[Slot::PositionEnabled0 + 1] = 1;
        fixture.record().slot[Slot::AlarmClearNeedsDoor] = 0;
        fixture.record().slot[Slot::PasswordOn] = 0;
        MoJuWizard *window = fixture.build();
        LanguageIndex = language;
        window->plant()->timer(CycleTimer::Run)->stop();
        // One defect ROI each, which the check before measured.
        for (int c = 0; c < 2; ++c) {
            CammerData &data = *window->plant()->Station(c);
            data.liveRecord.roiCount[1] = 1;
            data.liveRecord.funcCode[RoiSlot(1, 0)] = FuncCode::Defect;
            data.roiValue[RoiSlot(1, 0)] = 37;
        }
        StopOnNg(window, shown);
        ModalAnswer answer(ModalAnswer::Confirm);
        WindowPart<DrawROIWidget>(window)->SlotNoCheckCur();
        QCOMPARE(answer.answered(), 1);
        CameraWgtBox *box = WindowPart<CameraWgtBox>(window);
        const QString skippedText = TextRow(646);
        for (int c = 0; c < 2; ++c) {
            const bool skipped = shown == CameraCount || c == 0;
            CameraWgt_DataWidget_Title_Normal *title = box->GetDataWidget(c)->NormalTitle();
            title->UpdateStatus();
            // The camera not skipped was checked again: it shows that check's verdict.
            const QStringList verdicts = skipped ? QStringList{skippedText} : QStringList{"OK", "NG"};
            QVERIFY2(verdicts.contains(title->ResultLabel()->text()), qPrintable(title->ResultLabel()->text()));
            if (skipped) {
                // The word stands whole in its label, a few pixels clear of both ends.
                const QLabel *label = title->ResultLabel();
                const int ink = QFontMetrics(label->font()).tightBoundingRect(label->text()).width();
                QVERIFY2(label->width() - ink >= 8,
                         qPrintable(QStringLiteral("%1 px of ink in %2 px").arg(ink).arg(label->width())));
            }
            const QAbstractItemModel *table = box->GetDataWidget(c)->ReportForm()->Model();
            QCOMPARE(table->rowCount(), 1);
            QVERIFY(verdicts.contains(table->index(0, 5).data().toString()));
            // No value of an earlier check stands beside it.
            QCOMPARE(table->index(0, 4).data().isValid(), !skipped);
        }
        LanguageIndex = 0;

        window->plant()->cycle()->RunAlgorithm(0, 1);
        window->plant()->cycle()->CheckNG(true);
        CameraWgt_DataWidget_Title_Normal *title = box->GetDataWidget(0)->NormalTitle();
        title->UpdateStatus();
        QVERIFY2((QStringList{"OK", "NG"}).contains(title->ResultLabel()->text()), qPrintable(title->ResultLabel()->text()));
        const QAbstractItemModel *table = box->GetDataWidget(0)->ReportForm()->Model();
        QVERIFY((QStringList{"OK", "NG"}).contains(table->index(0, 5).data().toString()));
        QVERIFY(table->index(0, 4).data().isValid());
    }

    void helpButtonShowsTheAlarmPage()
    {
        MainWindowFixture fixture;
        QVERIFY(QDir(fixture.dir().path()).mkpath(QStringLiteral("help")));
        for (int i = 0; i < 8; ++i) {
            QImage page(40, 30, QImage::Format_RGB32);
            page.fill(QColor(i * 30, 0, 0));
            QVERIFY(page.save(fixture.dir().filePath(QStringLiteral("help/page%1.png").arg(i))));
        }
        MoJuWizard *window = fixture.build();
        window->plant()->timer(CycleTimer::Run)->stop();
        StopOnNg(window, 0);
        WindowPart<DrawROIWidget>(window)->EnterEdit(false);
        HelpPages::SetCurrent(2);
        QVERIFY(WindowPart<HelpWidget>(window)->isHidden());
        auto *help = WindowPart<DrawROIWidget>(window)->findChild<QPushButton *>(QStringLiteral("pCButtonHelp"));
        QVERIFY(help && !help->isHidden());
        help->click();
        QVERIFY(!WindowPart<HelpWidget>(window)->isHidden());
        QCOMPARE(WindowPart<HelpWidget>(window)->PageCount(), 8);
        QCOMPARE(HelpPages::Current(), HelpPages::AlarmPage);
    }

private:
    static bool Output(MoJuWizard *window, int index) { return window->plant()->controlPort->GetIO(true, index); }
};

QTEST_MAIN(TestEditorNgReview)
#include "tst_editorngreview.moc"
