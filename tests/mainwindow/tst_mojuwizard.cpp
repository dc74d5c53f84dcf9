// The main window built whole with simulated or stand-in cameras: folders, Modbus registers, operator
// log, camera-binding questions, detection start and stop with their outputs, log lines and LEDs.
#include <QtTest>
#include <cstdio>

#include <QDir>
#include <QRandomGenerator>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "boardsimulator.h"
#include "plant/cycle/modbusregistermap.h"
#include "mainwindow/dottomdockwidget.h"
#include "mainwindow/main_menubtnwidget.h"
#include "mainwindow/menubtnwidget.h"
#include "settings/pages/helpwidget.h"
#include "mainwindow/mojuwizard.h"
#include "modalanswer.h"
#include "core/params/parametermanager.h"
#include "core/params/paramrepairnote.h"
#include "plant/editorhost.h"
#include "plant/groupmoves.h"
#include "settings/maintenance/usbmaintenance.h"
#include "plant/operatorlog.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/io/controlport.h"
#include "devices/io/modbusserver.h"
#include "englishtexts.h"
#include "fakecamera.h"
#include "mainwindowfixture.h"
#include "messagecapture.h"
#include "modbusreadback.h"
#include "modbustestclient.h"
#include "platform/osactions.h"
#include "screenshot.h"
#include "windowpart.h"
#include "results/picturefolders.h"
#include "results/temperaturechartdata.h"
#include "vision/cameraviewcontext.h"
#include "vision/view/camerawgt_datawidget.h"
#include "vision/view/camerawgt_datawidget_title_normal.h"
#include "vision/view/camerawgtbox.h"
#include "vision/view/cammerwidget.h"
#include "vision/view/templatecapture.h"
#include "vision/record/templatefiles.h"
#include "widgets/floatslider.h"
#include "widgets/kitglobals.h"
#include "widgets/numberinput.h"
#include "widgets/tipbox.h"
#include "widgets/warnbox.h"

namespace {
// The window's zoom slider, its one slider of its own (the editor's sit deeper).
FloatSlider *ZoomSlider(const MoJuWizard *window)
{
    return window->findChild<FloatSlider *>(QString(), Qt::FindDirectChildrenOnly);
}

// Reads the state held by the control port, so it also works in tests that have no board. Index 0
// is the mould close and index 1 the ejector, and true means blocked.
bool Output(MoJuWizard *window, int index)
{
    return window->plant()->controlPort->GetIO(true, index);
}

// Picks the LED changes out of the captured info messages, in the order they were logged. A line
// reads like "LED 2 红色 0": the lamp, the colour and its new state.
QStringList LedLines(const MessageCapture &capture)
{
    QStringList lines;
    for (const QString &line : capture.texts(QtInfoMsg)) {
        if (line.startsWith(QStringLiteral("LED ")))
            lines << line;
    }
    return lines;
}

}  // namespace

// Qt Test runs these slots in the order they are declared. Translators installed by languages()
// stay for the rest of the run, so tests that compare Chinese texts have to stand before it.
class TestMoJuWizard : public QObject
{
    Q_OBJECT
private slots:
    // No cameras are added to the fixture, so the window falls back to two simulated ones. Record
    // slots, "count.txt" and the IO device are set before build(), because the start reads them.
    void constructionWithSimulatedCameras()
    {
        // Declared before the fixture, so it is destroyed after it and the device is still there
        // while the window is taken down.
        BoardSimulator board;
        QVERIFY(board.isValid());
        MainWindowFixture fixture;
        fixture.useIoDevice(board.devicePath());
        fixture.record().slot[Slot::GroupIndex] = 3;
        // Camera 1 with 70000 moulds of which 3 NG, as "count.txt" keeps them.
        QByteArray counts = "70000 3 ";
        // "count.txt" is 18 numbers: total and NG for eight cameras, then the same pair for the
        // whole machine. One pair, seven pairs of zeros and the last pair make 18.
        for (int i = 1; i < 8; ++i)
            counts += "0 0 ";
        counts += "70000 3 ";
        fixture.dir().writeFile(QStringLiteral("count.txt"), counts);

        MoJuWizard *window = fixture.build();
        QCOMPARE(fixture.startupBoxTexts(), QStringList{TextRow(134)});
        QVERIFY(CameraSimulation);
        QCOMPARE(CameraCount, 2);
        QCOMPARE(MainWizard, window);
        // One past the last camera index, which means that no single camera is selected.
        QCOMPARE(CameraViewContext::Current()->SelectedCamera(), CameraCount);
        for (int c = 0; c < CameraCount; ++c) {
            for (int p = 0; p < MaxPositions; ++p) {
                for (const QString &folder : {PictureFolders::NgFolder(c, p), PictureFolders::OkFolder(c, p),
                                              PictureFolders::TemplateFolder(c, p), PictureFolders::OriginalFolder(c, p)})
                    QVERIFY2(QDir(folder).exists(), qPrintable(folder));
            }
        }
        // Folders are made for the cameras in use, so the third camera, index 2, has none.
        QVERIFY(!QDir(PictureFolders::TemplateFolder(2, 0)).exists());
        QVERIFY(QDir(QStringLiteral("RECORD")).exists());
        QVERIFY(QDir(QStringLiteral("ResStatistics")).exists());

        // Register 0 is 1 while detection runs, and register 2 is the parameter group, here the 3
        // set in the record above.
        QCOMPARE(ReadRegisters(*window->plant()->modbusServer, 0, 3), (QVector<int>{1, 0, 3}));
        // Counters take two registers, high word first: 70000 is 1 * 65536 + 4464, the NG count 3
        // is 0 and 3, and the good ones, 69997, are 1 * 65536 + 4461. Registers 50 to 55 are the
        // whole machine, 56 to 61 camera 1.
        QCOMPARE(ReadRegisters(*window->plant()->modbusServer, 50, 6), (QVector<int>{1, 4464, 0, 3, 1, 4461}));
        QCOMPARE(ReadRegisters(*window->plant()->modbusServer, 56, 6), (QVector<int>{1, 4464, 0, 3, 1, 4461}));

        const QStringList rows = MainWindowFixture::RecordRows();
        QVERIFY(!rows.isEmpty());
        QVERIFY(rows.first().endsWith(QStringLiteral("自动条目,生成新的数据库")));
        QVERIFY(rows.last().endsWith(QStringLiteral("|未登录|") + TextRow(150).arg(2)));

        QCOMPARE(window->plant()->State().detectionState, int(CycleState::DetectRunning));
        QVERIFY(window->plant()->timer(CycleTimer::Run)->isActive());
        // A single-shot timer has to be started again for each cycle, so an active one here shows
        // that the next cycle is already due.
        QVERIFY(window->plant()->timer(CycleTimer::Run)->isSingleShot());
        QCOMPARE(window->plant()->dayCheckTimer()->interval(), 60000);
        QCOMPARE(window->plant()->ledBlinkTimer()->interval(), 1000);
        QCOMPARE(fixture.os().count(QStringLiteral("reboot")), 0);
        // Centred across the screen: 409 + 1000 + 409 gives the width of 1818.
        QCOMPARE(ZoomSlider(window)->geometry(), QRect(409, 942, 1000, 35));
        // The window itself is never shown here, so isVisible() would be false in either case;
        // isVisibleTo() tells whether the slider would appear with the window.
        QVERIFY(!ZoomSlider(window)->isVisibleTo(window));
        QCOMPARE(ScreenWidth, 1818);
        QCOMPARE(ScreenHeight, 1017);
    }

    // Modbus serves nothing before the start has filled in what a supervisor reads: nothing while the
    // cameras open; while the start-up question waits, detection not yet running, the group and the
    // counters of "count.txt"; once the start is done, detection running.
    void supervisorIsServedOnlyWhatTheStartFilledIn()
    {
        BoardSimulator board;
        QVERIFY(board.isValid());
        MainWindowFixture fixture;
        fixture.useIoDevice(board.devicePath());
        fixture.record().slot[Slot::GroupIndex] = 2;
        // Three cameras were bound, two are found: the start asks whether to forget them.
        fixture.record().slot[Slot::CameraSerialCount] = 3;
        // Camera 1 has nothing, camera 2 has 12 moulds with 5 NG. The loop starts at 2 because two
        // pairs are already written.
        QByteArray counts = "0 0 12 5 ";
        for (int i = 2; i < 8; ++i)
            counts += "0 0 ";
        counts += "70000 3 ";
        fixture.dir().writeFile(QStringLiteral("count.txt"), counts);
        std::shared_ptr<FakeCamera::Bench> bench = fixture.addCameras({"A1", "B2"});
        // Counts cameras opened while the server was already listening; the test wants none.
        int openedWhileServed = 0;
        // Called from inside build(), before the window is returned, so the hook reaches the
        // server through the global MainWizard.
        bench->onOpen = [&openedWhileServed] {
            if (MainWizard->plant()->modbusServer->IsListening())
                ++openedWhileServed;
        };

        QVector<int> state, counters;
        // The callback runs while the start-up question is still open, the one moment when the
        // half-finished state can be read. The values are kept and compared after build() has
        // returned. Cancel declines the question and lets the start go on.
        MoJuWizard *window = fixture.build({ModalAnswer::Cancel}, [&](QWidget *) {
            ModbusServer &server = *MainWizard->plant()->modbusServer;
            state = ReadRegisters(server, 0, 3);
            counters = ReadRegisters(server, 50, 18);
        });
        QCOMPARE(fixture.startupBoxTexts(), QStringList{TextRow(360)});
        // Shows that the hook had its chance to count: with no camera opened, the zero below would
        // prove nothing.
        QCOMPARE(bench->openedKeys.size(), 2);
        QCOMPARE(openedWhileServed, 0);
        // Detection is still 0 while the question waits, yet group 2 is already there; the same
        // registers read 1, 0, 2 once the start is done.
        QCOMPARE(state, (QVector<int>{0, 0, 2}));
        // Three blocks of six registers, each holding total, NG and good: the whole machine with
        // 70000, 3 and 69997, camera 1 with zeros, and camera 2 with 12, 5 and 12 - 5 = 7.
        QCOMPARE(counters, (QVector<int>{1, 4464, 0, 3, 1, 4461, 0, 0, 0, 0, 0, 0, 0, 12, 0, 5, 0, 7}));
        QCOMPARE(ReadRegisters(*window->plant()->modbusServer, 0, 3), (QVector<int>{1, 0, 2}));
    }

    void threeCamerasGetTheirFolders()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2", "C3"});
        MoJuWizard *window = fixture.build();
        QVERIFY(fixture.startupBoxTexts().isEmpty());
        QVERIFY(!CameraSimulation);
        QCOMPARE(CameraCount, 3);
        // Camera and position indices count from 0 but folder names count from 1, so camera 2,
        // position 7 lives in camera3 and detect8, and its template folder is cammer38.
        QVERIFY(QDir(QStringLiteral("./alarmimage//camera3//detect8//NG")).exists());
        QVERIFY(QDir(QStringLiteral("./alarmimage//camera3//detect8//OK")).exists());
        QVERIFY(QDir(QStringLiteral("./cammer38")).exists());
        QVERIFY(QDir(QStringLiteral("./originalimage//cammer38")).exists());
        QCOMPARE(PictureFolders::NgFolder(2, 7), QStringLiteral("./alarmimage//camera3//detect8//NG"));
        // The first folder of a fourth camera, which must not be made for three.
        QVERIFY(!QDir(QStringLiteral("./cammer41")).exists());
    }

    // A cleared serial reads "0", not an empty text, which is why the confirmed row expects that
    // value.
    void simulatedCamerasOfferToClearSerials_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("serialAfter");
        QTest::newRow("declined keeps the serials") << int(ModalAnswer::Cancel) << QByteArray("KEY-1");
        QTest::newRow("confirmed clears them") << int(ModalAnswer::Confirm) << QByteArray("0");
    }
    void simulatedCamerasOfferToClearSerials()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, serialAfter);
        MainWindowFixture fixture;
        // A serial left from real cameras while none is found now. The question is the same text
        // row as in the test without a serial, but here the answer decides whether the serial
        // stays.
        qstrcpy(CameraSerials[0], "KEY-1");
        fixture.build({ModalAnswer::Action(answer)});
        QCOMPARE(fixture.startupBoxTexts(), QStringList{TextRow(134)});
        QCOMPARE(QByteArray(CameraSerials[0]), serialAfter);
        QCOMPARE(fixture.os().count(QStringLiteral("reboot")), 0);
    }

    // The answers are given to the boxes in the order they appear, and reboots counts how often a
    // reboot was asked for, whether or not it started.
    void changedCameraNumberAsksAndReboots_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("rebootStarts");
        QTest::addColumn<int>("reboots");
        QTest::addColumn<QByteArray>("serialAfter");
        QTest::addColumn<bool>("storesOpenAfter");
        QTest::newRow("declined: start-up goes on") << QList<int>{ModalAnswer::Cancel} << true << 0
                                                  << QByteArray("A1") << true;
        QTest::newRow("confirmed: serials cleared, stores closed, reboot")
            << QList<int>{ModalAnswer::Confirm} << true << 1 << QByteArray("0") << false;
        // Two boxes come up: the question, confirmed, and then the one that tells of the failed
        // reboot, closed. The serials stay cleared although the machine did not restart.
        QTest::newRow("confirmed, reboot fails: stores open again and a box says so")
            << QList<int>{ModalAnswer::Confirm, ModalAnswer::Close} << false << 1 << QByteArray("0") << true;
    }
    void changedCameraNumberAsksAndReboots()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, rebootStarts);
        QFETCH(int, reboots);
        QFETCH(QByteArray, serialAfter);
        QFETCH(bool, storesOpenAfter);
        MainWindowFixture fixture;
        QVERIFY(fixture.openParamStore());
        // The record knows three cameras while the bench offers two; this difference is what
        // raises the question.
        fixture.record().slot[Slot::CameraSerialCount] = 3;
        qstrcpy(CameraSerials[0], "A1");
        fixture.addCameras({"A1", "B2"});
        // A default-made Result is the answer of a reboot that did not start.
        OsActions::Result failed;
        if (!rebootStarts)
            fixture.os().setAnswer(QStringLiteral("reboot"), failed);
        QList<ModalAnswer::Action> actions;
        for (int a : answers)
            actions << ModalAnswer::Action(a);
        MoJuWizard *window = fixture.build(actions);
        QCOMPARE(fixture.startupBoxTexts().value(0), TextRow(360));
        // As many boxes as answers, so a further box fails the row even if its text was not
        // expected anywhere.
        QCOMPARE(fixture.startupBoxTexts().size(), answers.size());
        QCOMPARE(fixture.os().count(QStringLiteral("reboot")), reboots);
        QCOMPARE(QByteArray(CameraSerials[0]), serialAfter);
        if (reboots > 0)
            QVERIFY(fixture.os().calls.contains(QStringLiteral("sleep 500")));
        // The parameter store is closed ahead of the reboot and must be open again when the
        // machine keeps running, otherwise later changes could not be stored.
        QCOMPARE(MainWindowFixture::ParamStoreOpen(), storesOpenAfter);
        if (!rebootStarts) {
            // The operator log was closed for the reboot too. It has to be open again to take the
            // line about the failure.
            QVERIFY(window->plant()->operatorLog()->IsOpen());
            QVERIFY(MainWindowFixture::RecordRows().join('\n').contains(QStringLiteral("Reboot failed")));
        }
    }

    void cameraSwitchedOffHidesItsPanel()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        // The enable slots lie side by side, one for each camera, so CameraEnabled0 + 1 is camera
        // 2. A camera switched off still counts in CameraCount; just its panel goes.
        fixture.record().slot[Slot::CameraEnabled0 + 1] = 0;
        MoJuWizard *window = fixture.build();
        QCOMPARE(CameraCount, 2);
        QVERIFY(WindowPart<CameraWgtBox>(window)->GetDataWidget(0)->isVisibleTo(window));
        QVERIFY(!WindowPart<CameraWgtBox>(window)->GetDataWidget(1)->isVisibleTo(window));
        QVERIFY(!WindowPart<CameraWgtBox>(window)->IsPanelVisible(1));
        // Index -1 names no camera and is answered as visible.
        QVERIFY(WindowPart<CameraWgtBox>(window)->IsPanelVisible(-1));
    }

    // The first three columns are record slots set before the start, the last two the expected
    // outputs 0 and 1. True means the movement is blocked.
    void startOutputs_data()
    {
        QTest::addColumn<int>("closeCutsEjector");
        QTest::addColumn<int>("cavityOkCutsClose");
        QTest::addColumn<int>("clampPulse");
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("ejector");
        QTest::newRow("plain start: all idle") << 0 << 0 << 0 << false << false;
        QTest::newRow("closing cuts the ejector") << 1 << 0 << 0 << false << true;
        // The close is held when the slot is on and a pulse length is given, here 5. The next row
        // leaves the length at 0, and the output stays idle.
        QTest::newRow("cavity OK pulse holds the close") << 0 << 1 << 5 << true << false;
        QTest::newRow("cavity OK without pulse length") << 0 << 1 << 0 << false << false;
    }
    void startOutputs()
    {
        QFETCH(int, closeCutsEjector);
        QFETCH(int, cavityOkCutsClose);
        QFETCH(int, clampPulse);
        QFETCH(bool, close);
        QFETCH(bool, ejector);
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        fixture.record().slot[Slot::CloseCutsEjector] = closeCutsEjector;
        fixture.record().slot[Slot::CavityOkCutsClose] = cavityOkCutsClose;
        fixture.record().slot[Slot::ClampPulse] = clampPulse;
        MoJuWizard *window = fixture.build();
        QCOMPARE(Output(window, 0), close);
        QCOMPARE(Output(window, 1), ejector);
        // Output 2 is off after each of these starts, whatever the slots say.
        QCOMPARE(Output(window, 2), false);
    }

    // A PARAM.db that gives no record judges nothing: the machine is held as an NG stop holds it, the screen
    // and the operator log say that PARAM.db cannot be used and what was tried, and neither the start
    // button nor re-sampling starts detection.
    void anUnusableParameterStoreHoldsTheMachine()
    {
        // With the board there, so what Modbus reads is the hold's own.
        BoardSimulator board;
        QVERIFY(board.isValid());
        MainWindowFixture fixture;
        fixture.useIoDevice(board.devicePath());
        fixture.addCameras({"A1", "B2"});
        // A folder with the name of the database makes opening fail, since SQLite cannot use a
        // directory as its file.
        QVERIFY(QDir().mkdir(QString::fromLatin1(ParameterManager::ParamFile)));
        ParameterManager params;
        QVERIFY(!params.Open());
        MoJuWizard *window = fixture.build();
        const QString text = TextRow(640).arg(TextRow(641));
        // Finds the message among the top-level widgets by its exact text, or returns nullptr. The
        // box does not block the start: build() has returned while it is still up.
        const auto shownBox = [&text]() -> Warnbox * {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<Warnbox *>(widget);
                if (box && box->isVisible() && box->text() == text)
                    return box;
            }
            return nullptr;
        };
        // Called once after the start and again after the attempts to start detection. A failed
        // check inside leaves just the lambda, but Qt Test still records it as a failure of the
        // test.
        const auto held = [&] {
            QCOMPARE(window->plant()->State().detectionState, int(CycleState::DetectStopped));
            for (int output : {0, 1, 2})
                QVERIFY2(Output(window, output), qPrintable(QString::number(output)));
            QCOMPARE(ReadRegisters(*window->plant()->modbusServer, ModbusRegisterMap::Running, 1), QVector<int>{0});
            QCOMPARE(ReadRegisters(*window->plant()->modbusServer, ModbusRegisterMap::Verdicts, 1),
                     QVector<int>{ModbusRegisterMap::VerdictNg});
        };
        held();
        QVERIFY(shownBox());
        // Exactly one log row ends in this text. The text is escaped because it may hold
        // characters with a meaning in a regular expression, and the leading bar ties it to the
        // start of its column.
        QCOMPARE(MainWindowFixture::RecordRows().filter(QRegularExpression(
                     QStringLiteral("\\|") + QRegularExpression::escape(text) + QStringLiteral("$"))).size(), 1);
        // The unusable entry is left where it was, neither removed nor replaced by a new database.
        QVERIFY(QFileInfo(QString::fromLatin1(ParameterManager::ParamFile)).isDir());

        // Remembered so that the attempts below can be shown to add no further line to the log.
        const int rows = MainWindowFixture::RecordRows().size();
        shownBox()->acceptDialog();
        // The box disappears through the event loop, so the check is repeated until it has gone.
        QTRY_VERIFY(!shownBox());
        {
            // Neither call may open a question; the count of answered boxes has to stay at 0.
            ModalAnswer none(ModalAnswer::Nothing, {}, 200);
            window->SlotStartStop();
            window->SlotReTrain();
            QCOMPARE(none.answered(), 0);
        }
        held();
        // The attempt brings the same message up again, though the log is not written a second
        // time.
        QVERIFY(shownBox());
        QCOMPARE(MainWindowFixture::RecordRows().size(), rows);
    }

    // A damaged PARAM.db that could not be kept aside for its repair is told as such (what was tried), and
    // nothing says it was moved aside.
    void aDamagedStoreThatCannotBeKeptAsideIsToldAsSuch()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        {
            // The block ends the life of the file object, which writes out and closes the file
            // before the store opens it. 4096 times "x" has no SQLite header, so the file counts
            // as damaged.
            QFile garbage(QString::fromLatin1(ParameterManager::ParamFile));
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write(QByteArray(4096, 'x'));
        }
        ParameterManager params;
        // The name the repair notes for the damaged file is taken before the file can be kept under it.
        params.SetFileStep([] {
            for (const QString &aside : ParamRepairNote::Names(ParamRepairNote::Read())) {
                // exists() follows a link and is false for one that leads nowhere, so isSymLink()
                // is asked as well; otherwise a name already taken would be linked again. The
                // dangling link occupies the name without there being a file.
                if (!QFileInfo(aside).isSymLink() && !QFileInfo::exists(aside))
                    QFile::link("nowhere", aside);
            }
        });
        QVERIFY(!params.Open());
        QCOMPARE(int(params.ParamProblem()), int(ParameterManager::ParamFailure::DamagedNotKept));
        // The window is built after the failed repair, so the start finds the problem already
        // noted and holds detection.
        MoJuWizard *window = fixture.build();
        QCOMPARE(window->plant()->State().detectionState, int(CycleState::DetectStopped));
        const QString text = TextRow(640).arg(TextRow(643));
        QStringList shown;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<Warnbox *>(widget);
            if (box && box->isVisible())
                shown << box->text();
        }
        // The list compares all visible warning boxes, so a second message about the same file
        // would fail here.
        QCOMPARE(shown, QStringList{text});
        const QStringList rows = MainWindowFixture::RecordRows();
        QCOMPARE(rows.filter(QRegularExpression(QStringLiteral("\\|") + QRegularExpression::escape(text) + QStringLiteral("$"))).size(), 1);
        // No row may name a file set aside, because none was.
        QCOMPARE(rows.filter(QStringLiteral("PARAM.db.damaged")), QStringList());
    }

    // A repair of PARAM.db that recovered nothing of what it held (random bytes, or an empty file, with
    // templates in the cameras' folders) is no factory set that passes every mould: the machine is held as
    // for an unusable PARAM.db, the box and the operator log say what was lost (not that it was recovered),
    // and each road out ends the hold, also for the next start: the factory set confirmed in the box, the
    // areas taught again, a parameter group restored (another PARAM.db in place).
    void aRepairThatRecoveredNothingHoldsTheMachine_data()
    {
        QTest::addColumn<bool>("randomBytes");
        QTest::addColumn<QString>("road");
        // Two kinds of lost content with three ways out each make six rows.
        for (const bool random : {true, false}) {
            for (const QString road : {"factory set confirmed", "areas taught again", "parameter group restored"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(random ? "random bytes" : "empty file", road)))
                    << random << road;
        }
    }
    void aRepairThatRecoveredNothingHoldsTheMachine()
    {
        QFETCH(bool, randomBytes);
        QFETCH(QString, road);
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        // The folder name is camera and position: cammer11 is camera 1, position 1, and cammer22
        // camera 2, position 2. Both cameras therefore had taught areas, and the message has to
        // name both.
        QVERIFY(fixture.dir().writeFile("cammer11/template0.bmp", "taught"));
        QVERIFY(fixture.dir().writeFile("cammer22/template0.bmp", "taught"));
        QByteArray content;
        // A fixed seed gives the same 8192 bytes on each run, so a failure can be repeated.
        QRandomGenerator random(70);
        // For the empty-file rows the condition is false from the start and content stays empty.
        for (int i = 0; randomBytes && i < 8192; ++i)
            content += char(random.bounded(256));
        QVERIFY(fixture.dir().writeFile(ParameterManager::ParamFile, content));
        ParameterManager params;
        // Unlike the unusable store, this one opens: the repair puts a new database in place and
        // keeps the old file under another name. The hold must come from what was lost, not from a
        // failed open.
        QVERIFY(params.Open());
        const QStringList aside = ParameterManager::RepairsToTell();
        QCOMPARE(aside.size(), 1);

        MoJuWizard *window = fixture.build();
        // Gathers visible message boxes of both kinds, since the test first has to show that there
        // is one box and then which kind it is.
        const auto shownBoxes = [] {
            QList<QDialog *> boxes;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QDialog *>(widget);
                if (box && box->isVisible() && (qobject_cast<Warnbox *>(box) || qobject_cast<tipbox *>(box)))
                    boxes << box;
            }
            return boxes;
        };
        // The two box classes have text() each on their own, not through QDialog, so the right
        // type has to be found first.
        const auto text = [](QDialog *box) {
            auto *warn = qobject_cast<Warnbox *>(box);
            return warn ? warn->text() : qobject_cast<tipbox *>(box)->text();
        };
        // The three outputs are on, so the machine is blocked as with an unusable store, and
        // HeldWithoutRecord() tells the reason.
        const auto held = [&] {
            QVERIFY(window->plant()->HeldWithoutRecord());
            QCOMPARE(window->plant()->State().detectionState, int(CycleState::DetectStopped));
            for (int output : {0, 1, 2})
                QVERIFY2(Output(window, output), qPrintable(QString::number(output)));
            QCOMPARE(ReadRegisters(*window->plant()->modbusServer, ModbusRegisterMap::Running, 1), QVector<int>{0});
        };
        held();
        // Told what was lost, once in the log, and nowhere that it was recovered.
        QList<QDialog *> boxes = shownBoxes();
        QCOMPARE(boxes.size(), 1);
        const QString told = text(boxes.first());
        QVERIFY2(told.contains(aside.first()) && told.contains(TextRow(652).arg(1)) && told.contains(TextRow(652).arg(2)),
                 qPrintable(told));
        // Text row 651 belongs to the file with random bytes; for the empty file it must be
        // missing.
        QCOMPARE(told.contains(TextRow(651)), randomBytes);
        // A tipbox can be confirmed, and that confirmation is the first of the three roads out.
        QVERIFY(qobject_cast<tipbox *>(boxes.first()));
        QStringList lines = MainWindowFixture::RecordRows().filter(aside.first());
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(TextRow(652).arg(2)), qPrintable(lines.first()));
        // The usual line for a damaged file must not be used here, as it would tell of a recovery.
        QVERIFY(!lines.first().contains(OperatorLog::DamagedFileText(aside.first())));
        {
            ModalAnswer none(ModalAnswer::Nothing, {}, 200);
            // The start button is no way out of the hold: it asks nothing, and held() below finds
            // the machine as before.
            window->SlotStartStop();
            QCOMPARE(none.answered(), 0);
        }
        held();

        if (road == "factory set confirmed") {
            // Accepting the box takes the factory set as it is. The hold ends once the event loop
            // has delivered the answer, hence the repeated check.
            qobject_cast<tipbox *>(shownBoxes().first())->acceptDialog();
            QTRY_VERIFY(!window->plant()->HeldWithoutRecord());
        } else if (road == "areas taught again") {
            window->plant()->editorHost()->AreasTaught();
        } else {
            // A group's PARAM.db renamed into place, as a restore puts it.
            QVERIFY(QFile::copy(ParameterManager::ParamFile, "restored.db"));
            // QFile::rename refuses a target that exists, while std::rename replaces it in one
            // step on POSIX systems. So the copy first gets a neighbouring name and is then moved
            // over PARAM.db.
            QVERIFY(QFile::rename("restored.db", "PARAM.db.new") && std::rename("PARAM.db.new", "PARAM.db") == 0);
        }
        // A restored group is tested through the next start alone; the other two roads must end
        // the hold in the running window.
        if (road != "parameter group restored") {
            QVERIFY(!window->plant()->HeldWithoutRecord());
            QVERIFY(!Output(window, 1));
            QVERIFY(!Output(window, 2));
            // Each of these roads writes its own log line, exactly once: row 654 for the confirmed
            // factory set, row 655 for the areas taught.
            const int line = road == "factory set confirmed" ? 654 : 655;
            QCOMPARE(MainWindowFixture::RecordRows().filter(TextRow(line)).size(), 1);
            // With the hold gone the same button that did nothing before starts detection again.
            window->SlotStartStop();
            QCOMPARE(window->plant()->State().detectionState, int(CycleState::DetectRunning));
        }
        // The next start runs.
        fixture.destroy();
        // The first window has to be gone before the second is built on the same folder. This
        // start must run whichever road was taken.
        window = fixture.build();
        QVERIFY(!window->plant()->HeldWithoutRecord());
        QCOMPARE(window->plant()->State().detectionState, int(CycleState::DetectRunning));
        // Still the one line of the first start: the second start does not tell of the repair
        // again.
        QCOMPARE(MainWindowFixture::RecordRows().filter(aside.first()).size(), 1);
        QCOMPARE(ParameterManager::RecordLost().size(), 0);
    }

    // The first four columns set up the start and the login, answers go to the boxes in turn, and
    // boxes lists the class names that must appear. The last two are the outcome: detection
    // stopped, and output 0 blocking the close.
    void operatorStopsAndStarts_data()
    {
        QTest::addColumn<int>("stopForbidsClose");
        QTest::addColumn<int>("stopPassword");
        QTest::addColumn<int>("protection");
        QTest::addColumn<int>("level");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<bool>("close");
        QTest::newRow("stop with slot 128 on keeps the close blocked")
            << 1 << 0 << 0 << 0 << QList<int>{ModalAnswer::Confirm} << QStringList{"tipbox"} << true << true;
        QTest::newRow("stop with slot 128 off leaves every output idle")
            << 0 << 0 << 0 << 0 << QList<int>{ModalAnswer::Confirm} << QStringList{"tipbox"} << true << false;
        QTest::newRow("stop declined") << 1 << 0 << 0 << 0 << QList<int>{ModalAnswer::Cancel} << QStringList{"tipbox"}
                                       << false << false;
        // This slot asks for the password on its own account, even with protection off and a high
        // level. With protection on, as in the next row, a logged-in operator is not asked again.
        QTest::newRow("stop password asked although protection is off and level is 2")
            << 0 << 1 << 0 << 2 << QList<int>{ModalAnswer::Cancel} << QStringList{"inputbox"} << false << false;
        QTest::newRow("protection on, operator logged in: no password box")
            << 0 << 1 << 1 << 1 << QList<int>{ModalAnswer::Confirm} << QStringList{"tipbox"} << true << false;
        QTest::newRow("protection on, nobody logged in, password box cancelled")
            << 0 << 0 << 1 << 0 << QList<int>{ModalAnswer::Cancel} << QStringList{"inputbox"} << false << false;
    }
    void operatorStopsAndStarts()
    {
        QFETCH(int, stopForbidsClose);
        QFETCH(int, stopPassword);
        QFETCH(int, protection);
        QFETCH(int, level);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, boxes);
        QFETCH(bool, stopped);
        QFETCH(bool, close);
        BoardSimulator board;
        QVERIFY(board.isValid());
        MainWindowFixture fixture;
        fixture.useIoDevice(board.devicePath());
        fixture.addCameras({"A1", "B2"});
        fixture.record().slot[Slot::StopForbidsClose] = stopForbidsClose;
        fixture.record().slot[Slot::StopDetectNeedsPassword] = stopPassword;
        fixture.record().slot[Slot::PasswordOn] = protection;
        MoJuWizard *window = fixture.build();
        window->SetAccessLevel(level);
        // A running delay and its remaining time are planted here, so the test can see that a stop
        // cancels them and that a declined stop leaves the timer running.
        window->plant()->timer(CycleTimer::Delay0 + 1)->start();
        window->plant()->MutableState().remainingDelay[1] = 1.5f;
        // Counted after the start, which writes rows of its own.
        const int rowsBefore = MainWindowFixture::RecordRows().size();

        MessageCapture capture;
        {
            ModalAnswer answer(ModalAnswer::Action(answers.value(0)));
            for (int i = 1; i < answers.size(); ++i)
                answer.Then(ModalAnswer::Action(answers.at(i)));
            window->SlotStartStop();
            QCOMPARE(answer.classNames(), boxes);
            QVERIFY(!answer.unexpectedBox());
        }
        QCOMPARE(window->plant()->State().detectionState == CycleState::DetectStopped, stopped);
        QCOMPARE(ReadRegisters(*window->plant()->modbusServer, 0, 1), QVector<int>{stopped ? 0 : 1});
        const QStringList rows = MainWindowFixture::RecordRows();
        // A declined stop leaves no trace: no log row, no LED change, and the delay goes on.
        if (!stopped) {
            QCOMPARE(rows.size(), rowsBefore);
            QVERIFY(LedLines(capture).isEmpty());
            QVERIFY(window->plant()->timer(CycleTimer::Delay0 + 1)->isActive());
            return;
        }
        QCOMPARE(rows.size(), rowsBefore + 1);
        QVERIFY(rows.last().endsWith(QStringLiteral("|手动设置停止检测")));
        // The stop slot decides about the close alone; the loop below wants the remaining outputs
        // off in either case.
        QCOMPARE(Output(window, 0), close);
        for (int i = 1; i < ControlPort::OutputCount; ++i)
            QCOMPARE(Output(window, i), false);
        // Stopping switches lamp 2 from red to green, starting switches it back, and red is logged
        // first both times.
        QCOMPARE(LedLines(capture).filter(QStringLiteral("LED 2")),
                 (QStringList{QStringLiteral("LED 2 红色 0"), QStringLiteral("LED 2 绿色 1")}));
        QVERIFY(!window->plant()->timer(CycleTimer::Delay0 + 1)->isActive());
        QCOMPARE(window->plant()->State().remainingDelay[1], 0.0f);

        // Starting again needs no box.
        capture.clear();
        // Changed while stopped, so the start has to work out its outputs from the record as it is
        // now. With a pulse length of 5 the close is held, as in startOutputs().
        fixture.record().slot[Slot::CavityOkCutsClose] = 1;
        fixture.record().slot[Slot::ClampPulse] = 5;
        {
            ModalAnswer none(ModalAnswer::Nothing, {}, 200);
            window->SlotStartStop();
            QCOMPARE(none.answered(), 0);
        }
        QCOMPARE(window->plant()->State().detectionState, int(CycleState::DetectRunning));
        QCOMPARE(ReadRegisters(*window->plant()->modbusServer, 0, 1), QVector<int>{1});
        QVERIFY(MainWindowFixture::RecordRows().last().endsWith(QStringLiteral("|手动设置开始检测")));
        QCOMPARE(Output(window, 0), true);
        QCOMPARE(LedLines(capture).filter(QStringLiteral("LED 2")),
                 (QStringList{QStringLiteral("LED 2 红色 1"), QStringLiteral("LED 2 绿色 0")}));
    }

    // A full retraining clears every position's ignore mask and stores it, replacing the old file.
    void retrainStoresClearedIgnoreMasks()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        // Each of the 64 * 32 = 2048 pixels is set to 255, so the count of non-zero pixels tells
        // whether the whole mask was loaded.
        QImage mask(64, 32, QImage::Format_Indexed8);
        mask.setColorTable(TemplateCapture::GreyColourTable());
        mask.fill(255);
        // cammer21 is camera 2, position 1, which in the plant is Station(1) with ignoreMask[0].
        QDir().mkpath(QStringLiteral("cammer21"));
        QVERIFY(mask.save(QStringLiteral("cammer21/ignorepoint.bmp"), "BMP"));
        MoJuWizard *window = fixture.build();
        // The mask must be in use before the retraining; otherwise finding it empty afterwards
        // would prove nothing.
        QCOMPARE(cv::countNonZero(window->plant()->Station(1)->ignoreMask[0]), 64 * 32);
        {
            ModalAnswer confirm(ModalAnswer::Confirm);
            window->SlotReTrain();
            QVERIFY(!confirm.unexpectedBox());
        }
        // Each position of both cameras gets a file, including those that had none before.
        for (int c = 0; c < 2; ++c)
            for (int p = 0; p < DetectCount; ++p) {
                const QImage file(TemplateFiles::IgnoreMaskPath(c, p));
                QCOMPARE(file.size(), QSize(64, 32));
                // The pixel index alone would not do: allGray() also checks the colour table, by
                // which the index 0 is to be read.
                QVERIFY(file.allGray() && file.pixelIndex(10, 10) == 0);
            }
        QCOMPARE(cv::countNonZero(window->plant()->Station(1)->ignoreMask[0]), 0);
    }

    // Frame rate and closing go through the plant's stations, which then leave their cameras alone.
    void camerasClosedThroughTheirViews()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        MoJuWizard *window = fixture.build();
        window->plant()->ApplyFrameRate();
        // Grabbing has to be on before the cameras are closed, so that the false below is a
        // change.
        QVERIFY(window->plant()->Station(0)->grabbing);
        window->plant()->CloseCameras();
        for (int c = 0; c < 2; ++c) {
            QVERIFY(!window->plant()->Station(c)->cameraOpen);
            QVERIFY(!window->plant()->Station(c)->grabbing);
        }
    }

    // Puts the plant into the NG view by hand. There the button must neither ask nor stop, so
    // state and log remain as they were.
    void startStopDoesNothingInTheNgView()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        MoJuWizard *window = fixture.build();
        window->plant()->MutableState().viewMode = CycleState::ViewNg;
        const int rowsBefore = MainWindowFixture::RecordRows().size();
        // Ready to confirm a stop: if the question did appear, it would be accepted and detection
        // would end, which the checks below would notice.
        ModalAnswer answer(ModalAnswer::Confirm, {}, 200);
        window->SlotStartStop();
        QCOMPARE(answer.answered(), 0);
        QCOMPARE(window->plant()->State().detectionState, int(CycleState::DetectRunning));
        QCOMPARE(MainWindowFixture::RecordRows().size(), rowsBefore);
    }

    void flushAllAndTheRebootPaths_data()
    {
        QTest::addColumn<bool>("starts");
        QTest::newRow("reboot starts: stores stay closed") << true;
        QTest::newRow("reboot fails: stores reopened, the operator is told") << false;
    }
    void flushAllAndTheRebootPaths()
    {
        QFETCH(bool, starts);
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        // Opened first, since a store that was never open could not show that the reboot closes
        // it.
        QVERIFY(fixture.openParamStore());
        MoJuWizard *window = fixture.build();
        QVERIFY(MainWindowFixture::ParamStoreOpen());
        if (!starts)
            fixture.os().setAnswer(QStringLiteral("reboot"), OsActions::Result());
        // The start has left calls of its own; after clearing, the first entry is the first thing
        // RebootMachine() does.
        fixture.os().calls.clear();
        ModalAnswer answer(ModalAnswer::Close, {}, starts ? 200 : 5000);
        // The return value tells whether the reboot started. After a failure the program keeps
        // running, so both stores are open again and one box tells the operator.
        QCOMPARE(window->plant()->RebootMachine(), starts);
        QCOMPARE(fixture.os().calls.value(0), QStringLiteral("sleep 500"));
        QVERIFY(fixture.os().calls.contains(QStringLiteral("reboot")));
        QCOMPARE(MainWindowFixture::ParamStoreOpen(), !starts);
        QCOMPARE(window->plant()->operatorLog()->IsOpen(), !starts);
        QCOMPARE(answer.answered(), starts ? 0 : 1);
        if (!starts)
            QVERIFY(answer.texts().value(0).contains(QStringLiteral("重启失败")));
    }

    // "time.txt" names the day RECORD.db belongs to. As that day is not today, the start moves the
    // database to RECORD under its date, begins a new one and writes today's date.
    void operatorLogOfAnEarlierDayMovesAwayAtStart()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        QVERIFY(OperatorLog::CreateLogFile(QStringLiteral("RECORD.db")));
        fixture.dir().writeFile(QStringLiteral("time.txt"), "2020-01-02");
        fixture.build();
        QVERIFY(QFile::exists(QStringLiteral("RECORD/2020-01-02.db")));
        const QStringList rows = MainWindowFixture::RecordRows();
        // The new database holds two rows: the automatic entry that begins it and the line of this
        // start.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.first(), QStringLiteral("00.00.00|auto|自动条目,生成新的数据库"));
        QVERIFY(rows.last().endsWith(TextRow(150).arg(2)));
        QFile date(QStringLiteral("time.txt"));
        QVERIFY(date.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(date.readAll()).trimmed(),
                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    }

    void remoteCounterClearNamesThePeer()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        // Cameras 1 and 2 with 5 and 7 moulds, and 7 moulds with 2 NG for the whole machine in the
        // last pair. Registers 50 and 51 then read 0 and 7, as the pair is taken from the file and
        // not added up.
        fixture.dir().writeFile(QStringLiteral("count.txt"), "5 1 7 2 0 0 0 0 0 0 0 0 0 0 0 0 7 2 ");
        MoJuWizard *window = fixture.build();
        QCOMPARE(ReadRegisters(*window->plant()->modbusServer, 50, 2), (QVector<int>{0, 7}));
        ModbusTestClient client;
        QVERIFY(client.connectTo(window->plant()->modbusServer->ListeningPort()));
        QVERIFY(client.send(ModbusTestClient::writeRequest(9, 1, 0, {1})));
        // The reply to a Modbus TCP write is 12 bytes: 7 of header, 1 function code, 2 of address
        // and 2 of value or count.
        QCOMPARE(client.receive(12).size(), 12);
        // The reply does not mean that the counters are cleared yet, so the check is repeated
        // while events are handled.
        QTRY_COMPARE(window->plant()->State().counters.mouldsTotal, 0u);
        QCOMPARE(ReadRegisters(*window->plant()->modbusServer, 50, 2), (QVector<int>{0, 0}));
        const QString last = MainWindowFixture::RecordRows().last();
        QVERIFY2(last.contains(TextRow(255)) && last.contains(QStringLiteral("127.0.0.1")), qPrintable(last));
        QFile counts(QStringLiteral("count.txt"));
        QVERIFY(counts.open(QIODevice::ReadOnly));
        // The cleared counters are on disk as well, 18 zeros, so a restart does not bring the old
        // ones back.
        QCOMPARE(counts.readAll(), QByteArray("0 ").repeated(18));
    }

    void refusedGroupRecordIsToldAtStart()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        // The record holds one move, PARAM.db to ../PARAM.db, and RecoverAtStart() refuses it.
        QVERIFY(fixture.dir().writeFile(GroupMoves::StateFile,
                                        "{\"fromIndex\": 0, \"groupsFolder\": \"paraGroup\", \"moves\": "
                                        "[[\"PARAM.db\", \"../PARAM.db\"]], \"leftovers\": []}"));
        // As the start does before PARAM.db is read.
        QCOMPARE(GroupMoves().RecoverAtStart(QStringLiteral("./paraGroup")), GroupMoves::Result::Refused);
        fixture.build();
        // The refused record is kept under a longer name. It begins with a dot, so the listing
        // needs QDir::Hidden to see it.
        const QStringList aside = QDir().entryList({QStringLiteral(".paraGroup-switch.json.*")},
                                                   QDir::Files | QDir::Hidden);
        QCOMPARE(aside.size(), 1);
        const QString text = TextRow(627).arg(aside.first());
        // The message in the log names the file that was kept, the same text as in the box below.
        QVERIFY2(MainWindowFixture::RecordRows().last().endsWith(QStringLiteral("|") + text),
                 qPrintable(MainWindowFixture::RecordRows().last()));
        Warnbox *shown = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<Warnbox *>(widget);
            if (box && box->isVisible() && box->text() == text)
                shown = box;
        }
        QVERIFY(shown);
        shown->acceptDialog();
        // Told once: the next start says nothing.
        GroupMoves::Refusal refusal;
        // Nothing is left pending once it has been told, so the second build below has nothing to
        // report.
        QVERIFY(!GroupMoves::PendingRefusal(&refusal));
        fixture.destroy();
        // Counted between the two windows, so that mid(rows) gives what the second start added.
        const int rows = MainWindowFixture::RecordRows().size();
        fixture.build();
        // The start line only, beside the line of the IO board the fixture does not have.
        const QStringList added = MainWindowFixture::RecordRows().mid(rows);
        const QString noBoard =
            TextRow(Plant::TextBoardPortRefused).arg(fixture.window()->plant()->controlPort->PortText());
        QCOMPARE(added.filter(noBoard).size(), 1);
        QCOMPARE(added.size(), 2);
    }

    // The operator-log line of a change that the start before could not write is written by the next
    // start, once: a group switch that start-up finished, a factory restore whose archive was placed.
    void linesACutStartKeptFromTheLogAreWrittenAtTheNextStart_data()
    {
        // An empty line means that nothing may be logged. "row 630" is a marker which the test
        // replaces by that text row.
        QTest::addColumn<QString>("cut");
        QTest::addColumn<QString>("line");
        QTest::newRow("a group switch cut during its renames, naming the peer")
            << "switch" << "Restore the parameter group to alpha (Modbus 127.0.0.2)";
        QTest::newRow("a factory restore cut after its archive was placed") << "factory placed" << "row 630";
        // Here the archive never got its final name, so nothing was restored and there is nothing
        // to log.
        QTest::newRow("a factory restore cut before its archive took its name") << "factory half copied" << QString();
    }
    void linesACutStartKeptFromTheLogAreWrittenAtTheNextStart()
    {
        QFETCH(QString, cut);
        QFETCH(QString, line);
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        if (line == "row 630")
            line = TextRow(630);
        QVERIFY(fixture.dir().writeFile("paraGroup/alpha/sysadd.txt", "0"));
        if (cut == "switch") {
            // The list of moves is empty: the files are where they belong, and what remains of the
            // switch is its log line, carried in doneLine. Recovery then returns Done, and the
            // window's start writes the line.
            QVERIFY(fixture.dir().writeFile(GroupMoves::StateFile,
                                            "{\"fromIndex\": 0, \"group\": \"alpha\", \"groupsFolder\": \"paraGroup\", "
                                            "\"moves\": [], \"leftovers\": [], \"doneLine\": \"" + line.toUtf8() + "\"}"));
            // As the start does before PARAM.db is read.
            QCOMPARE(GroupMoves().RecoverAtStart(QStringLiteral("./paraGroup")), GroupMoves::Result::Done);
        } else if (cut == "factory placed") {
            QVERIFY(fixture.dir().writeFile(UsbMaintenance::FactoryArchive, "factory"));
            QCOMPARE(UsbMaintenance(QString(), QDir::currentPath()).PlaceFactoryArchive(), UsbMaintenance::Outcome::Done);
        } else {
            // What an interrupted copy leaves behind: a partial file and the note, but no archive.
            // Both have to be gone after the start.
            QVERIFY(fixture.dir().writeFile(".factoryrestore.part", "half a copy"));
            QVERIFY(fixture.dir().writeFile(UsbMaintenance::FactoryRestoreNote, ""));
        }
        fixture.build();
        const QStringList rows = MainWindowFixture::RecordRows();
        // In the row without a line, the text of a finished restore is looked for and must be
        // found 0 times.
        const QString expected = line.isEmpty() ? TextRow(630) : line;
        QCOMPARE(rows.filter(QRegularExpression(QStringLiteral("\\|") + QRegularExpression::escape(expected) + "$")).size(),
                 line.isEmpty() ? 0 : 1);
        // The notes are what makes a start write the line. Left in place, they would have it
        // written again by the next one.
        QVERIFY(!QFile::exists(GroupMoves::DoneNote));
        QVERIFY(!QFile::exists(UsbMaintenance::FactoryRestoreNote));
        QVERIFY(!QFile::exists(".factoryrestore.part"));
        fixture.destroy();
        fixture.build();
        // The start line only, beside the line of the IO board the fixture does not have.
        const QStringList added = MainWindowFixture::RecordRows().mid(rows.size());
        const QString noBoard =
            TextRow(Plant::TextBoardPortRefused).arg(fixture.window()->plant()->controlPort->PortText());
        QCOMPARE(added.filter(noBoard).size(), 1);
        QCOMPARE(added.size(), 2);
    }

    // The group asked for exists, so the NG view is the one reason for refusing, unlike in the
    // next test, where the folder is missing.
    void remoteSwitchDuringAnNgStopIsRefused()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        QDir().mkpath(QStringLiteral("paraGroup/default"));
        QDir().mkpath(QStringLiteral("paraGroup/mould B"));
        MoJuWizard *window = fixture.build();
        window->plant()->MutableState().viewMode = CycleState::ViewNg;
        ModbusTestClient client;
        QVERIFY(client.connectTo(window->plant()->modbusServer->ListeningPort()));
        QVERIFY(client.send(ModbusTestClient::writeRequest(9, 1, 1, {1})));
        QCOMPARE(client.receive(12).size(), 12);
        // The request is handled through the event loop, so the log row with the peer's address is
        // waited for. The later checks then look at a request that has been dealt with.
        QTRY_VERIFY(MainWindowFixture::RecordRows().last().contains(QStringLiteral("127.0.0.1")));
        QVERIFY(MainWindowFixture::RecordRows().last().contains(TextRow(629).arg(1)));
        // Nothing of the switch was begun: the record keeps group 0, the program was not told to
        // exit, and register 2 still reads 0.
        QCOMPARE(fixture.record().slot[Slot::GroupIndex], 0);
        QCOMPARE(fixture.os().count(QStringLiteral("exit")), 0);
        QVERIFY(!fixture.os().calls.contains(QStringLiteral("sleep 300")));  // nothing was copied
        QCOMPARE(ReadRegisters(*window->plant()->modbusServer, 2, 1), QVector<int>{0});
    }

    // One group folder is there and group 7 is asked for. The peer is named in the log, and the
    // group in the record and in the register stays 0.
    void remoteSwitchToAnUnknownGroupIsRefused()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        QDir().mkpath(QStringLiteral("paraGroup/default"));
        MoJuWizard *window = fixture.build();
        ModbusTestClient client;
        QVERIFY(client.connectTo(window->plant()->modbusServer->ListeningPort()));
        QVERIFY(client.send(ModbusTestClient::writeRequest(9, 1, 1, {7})));
        QCOMPARE(client.receive(12).size(), 12);
        QTRY_VERIFY(MainWindowFixture::RecordRows().last().contains(QStringLiteral("127.0.0.1")));
        QCOMPARE(fixture.record().slot[Slot::GroupIndex], 0);
        QCOMPARE(fixture.os().count(QStringLiteral("exit")), 0);
        QCOMPARE(ReadRegisters(*window->plant()->modbusServer, 2, 1), QVector<int>{0});
    }

    void zoomFollowsTheSliderAroundTheCursor()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        MoJuWizard *window = fixture.build();
        CameraViewContext *views = CameraViewContext::Current();
        views->SetCursorReadout(100, 50, 0);
        // The slider is in percent, so 200 gives a factor of 2. The offset is cursor * (1 -
        // factor), here 100 * -1 and 50 * -1, which keeps the point under the cursor in its place.
        ZoomSlider(window)->slider()->setValue(200);
        QCOMPARE(views->ZoomFactor(), 2.0);
        QCOMPARE(views->ZoomOffsetX(), -100.0);
        QCOMPARE(views->ZoomOffsetY(), -50.0);
        window->MScaleSetToMin();
        QCOMPARE(views->ZoomFactor(), 1.0);
        QCOMPARE(views->ZoomOffsetX(), 0.0);
        QCOMPARE(views->ZoomOffsetY(), 0.0);
    }

    // With a single camera, returning ends on camera 0 itself and not on a view of several, and
    // the zoom has to be reset there too.
    void returnWithOneCameraResetsTheZoom()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1"});
        MoJuWizard *window = fixture.build();
        CameraViewContext *views = CameraViewContext::Current();
        views->SetCursorReadout(20, 0, 0);
        ZoomSlider(window)->slider()->setValue(300);
        QCOMPARE(views->ZoomFactor(), 3.0);
        // 20 * (1 - 3) = -40, by the same rule as in the test before.
        QCOMPARE(views->ZoomOffsetX(), -40.0);
        window->SlotReturn();
        QCOMPARE(views->SelectedCamera(), 0);
        QCOMPARE(views->ZoomFactor(), 1.0);
        QCOMPARE(views->ZoomOffsetX(), 0.0);
    }

    void outputChangeRunsTheCycleAtOnce()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        MoJuWizard *window = fixture.build();
        // A long wait is set by hand, so the interval of 1 at the end can come from nothing but
        // the output change.
        window->plant()->timer(CycleTimer::Run)->start(100);
        window->plant()->controlPort->SetOutput(2, true);
        window->plant()->controlPort->PublishOutputs();
        // Delivers the queued call to the plant at once, without running the event loop. The timer
        // cannot fire in between, so the new interval is seen before the cycle runs.
        QCoreApplication::sendPostedEvents(window->plant(), QEvent::MetaCall);
        QVERIFY(window->plant()->timer(CycleTimer::Run)->isActive());
        QCOMPARE(window->plant()->timer(CycleTimer::Run)->interval(), 1);
    }

    void keypadsHideOnAPressAndComeBackWhenDestroyed()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        MoJuWizard *window = fixture.build();
        QVERIFY(gpNumberInput);
        QCOMPARE(gpNumberInput->parentWidget(), static_cast<QWidget *>(window));
        // A child is visible when its parent is too. Without showing the window, the keypad would
        // count as hidden before the press.
        window->show();
        gpNumberInput->show();
        // The press lands in the window's corner, outside what is being typed into, and that is
        // enough to put the keypad away.
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(1, 1));
        QVERIFY(!gpNumberInput->isVisible());
        delete gpNumberInput;
        QVERIFY(gpNumberInput);
    }

    // The help opened by the logo covers the screens, not the bottom bar: its lamps stay whole.
    void helpLeavesTheBottomBarWhole()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        MoJuWizard *window = fixture.build();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *bar = WindowPart<DottomDockWidget>(window);
        auto *help = WindowPart<HelpWidget>(window);
        QVERIFY(bar && help);
        QVERIFY(bar->isVisible());
        WindowPart<MenuBtnWidget>(window)->mainMenu()->logoButton()->click();
        QVERIFY(help->isVisible());
        // Both rectangles are mapped into the window's coordinates, since the two widgets need not
        // have the same parent.
        const QRect barRect(bar->mapTo(window, QPoint()), bar->size());
        const QRect helpRect(help->mapTo(window, QPoint()), help->size());
        QVERIFY2(!helpRect.intersects(barRect), qPrintable(QStringLiteral("help %1,%2 %3x%4, bar from y %5")
                                                               .arg(helpRect.x()).arg(helpRect.y())
                                                               .arg(helpRect.width()).arg(helpRect.height())
                                                               .arg(barRect.y())));
        QCOMPARE(helpRect.topLeft(), QPoint(0, 0));
        QCOMPARE(helpRect.width(), ScreenWidth);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. The help reaches
        // down to the bar or to the end of the screen, whichever comes first.
        QCOMPARE(helpRect.bottom() + 1, qMin(ScreenHeight, barRect.top()));
        help->SlotReturn();
        window->hide();
    }

    // The fixture's record leaves the statistics screen off, so the slot explains in a box where
    // to switch it on instead of opening it.
    void statisticsScreenSwitchedOffSaysSo()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        MoJuWizard *window = fixture.build();
        ModalAnswer answer(ModalAnswer::Close);
        window->SlotShowStatisticsWidget();
        QCOMPARE(answer.texts(), QStringList{QStringLiteral("生产统计未启用\n请前往高级参数设置")});
    }

    void theBoardFollowsStartAndStop()
    {
        BoardSimulator board;
        QVERIFY(board.isValid());
        MainWindowFixture fixture;
        fixture.useIoDevice(board.devicePath());
        fixture.addCameras({"A1", "B2"});
        // With this slot on, a stop blocks the close, which the board must show at the end as bit
        // 0 of its outputs.
        fixture.record().slot[Slot::StopForbidsClose] = 1;
        MoJuWizard *window = fixture.build();
        window->plant()->StartIOThread();
        // Running: the mould close is released. Bounds for a loaded machine: each wait ends with its event.
        constexpr int Bound = 30000;
        // Looks for a command with code 1 whose lowest bit is clear, the bit of the mould close.
        const auto closeReleasedSent = [&board] {
            for (const BoardSimulator::Command &command : board.commands()) {
                if (command.code == 1 && (command.value & 1) == 0)
                    return true;
            }
            return false;
        };
        QVERIFY(board.waitForCommands(4, Bound));
        QTRY_VERIFY_WITH_TIMEOUT(closeReleasedSent(), Bound);

        // An input change reaches the cycle.
        window->plant()->timer(CycleTimer::Run)->stop();
        // The run timer was stopped just above, so a higher counter can come from the changed
        // input but not from the timer.
        const int runs = window->plant()->State().runCounter;
        board.injectInputs(0x1);
        QTRY_VERIFY_WITH_TIMEOUT(window->plant()->State().runCounter > runs, Bound);

        {
            ModalAnswer answer(ModalAnswer::Confirm);
            window->SlotStartStop();
            QCOMPARE(answer.answered(), 1);
        }
        // The IO thread passes the stop on in its own time, so the board's output is waited for.
        QTRY_COMPARE_WITH_TIMEOUT(board.outputs() & 1, 1, Bound);
    }

    // The whole window as the operator sees it after start-up; written to $MONITOR_SCREENSHOT when set.
    // The main window in each language: the camera titles in that language, every caption of the side
    // menu and the bottom bar inside its button. Each language's translator stays and answers before the
    // earlier ones; English comes last. With
    // MONITOR_SCREENSHOT_DIR set, the window is saved there to be looked at.
    void languages_data()
    {
        // The title column holds the pattern; %1 is filled with the camera number counted from 1.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("Simplified Chinese") << 0 << QString::fromUtf8("相机%1");
        QTest::newRow("Traditional Chinese") << 2 << QString::fromUtf8("相機%1");
        QTest::newRow("Japanese") << 3 << QString::fromUtf8("カメラ%1");
        QTest::newRow("English") << 1 << QStringLiteral("Camera %1");
    }
    void languages()
    {
        QFETCH(int, language);
        QFETCH(QString, title);
        MainWindowFixture fixture;
        const int previous = LanguageIndex;
        LanguageIndex = language;
        // Simplified Chinese is the language of the source texts and needs no file. For the others
        // a missing file skips the row.
        if (language != 0 && !InstallLanguageTexts(language))
            QSKIP("the built translation file is not there");
        MoJuWizard *window = fixture.build();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        for (int c = 0; c < CameraCount; ++c)
            QCOMPARE(WindowPart<CameraWgtBox>(window)->GetDataWidget(c)->NormalTitle()->CameraLabel()->text(), title.arg(c + 1));
        // These two belong to the bottom bar. With the six captioned buttons of the side menu they
        // make the 8 checked below.
        QList<QPushButton *> buttons = window->findChildren<QPushButton *>(QStringLiteral("_btn_repick"));
        buttons += window->findChildren<QPushButton *>(QStringLiteral("_btn_startstop"));
        QCOMPARE(buttons.size(), 2);
        // The logo has no caption, and buttons on the page that is not showing are left out by
        // isVisible().
        for (QPushButton *button : WindowPart<MenuBtnWidget>(window)->findChildren<QPushButton *>()) {
            if (button->objectName().startsWith(QStringLiteral("pBtn")) && button->objectName() != "pBtnLogo" &&
                button->isVisible())
                buttons << button;
        }
        QCOMPARE(buttons.size(), 8);
        for (QPushButton *button : buttons) {
            const QString name = button->objectName() + QLatin1Char(' ') + button->text();
            const QFontMetrics metrics(button->font());
            const QStringList lines = button->text().split(QLatin1Char('\n'));
            // A caption has at most two lines, and their heights together must fit into the
            // button.
            QVERIFY2(lines.size() <= 2 && lines.size() * metrics.height() <= button->height(), qPrintable(name));
            for (const QString &line : lines)
                QVERIFY2(metrics.horizontalAdvance(line) < button->width(), qPrintable(name));
        }
        SaveScreenshot(window, QStringLiteral("main-window-language-%1").arg(language));
        LanguageIndex = previous;
    }

    // After the languages: the English texts are installed. Both result screens say in the operator's
    // language that the day's results are still being read.
    void stillLoadingSaysSoInTheLanguage_data()
    {
        QTest::addColumn<bool>("chart");
        QTest::newRow("statistics") << false;
        QTest::newRow("temperature chart") << true;
    }
    void stillLoadingSaysSoInTheLanguage()
    {
        QFETCH(bool, chart);
        QVERIFY(InstallEnglishTexts());
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        // Both screens are switched on in the record; otherwise the box would say that the screen
        // is not enabled instead of that it is loading.
        fixture.record().slot[Slot::StatisticsScreenOn] = 1;
        fixture.record().slot[Slot::TemperatureChartOn] = 1;
        MoJuWizard *window = fixture.build();
        // Right after the start the day's results are not read yet, which is the state this test
        // needs; the check makes sure it was not missed.
        QVERIFY(!TemperatureChartData::instance()->InsertsAllowed());
        ModalAnswer answer(ModalAnswer::Close);
        if (chart)
            window->SlotTemperatureChart();
        else
            window->SlotShowStatisticsWidget();
        QCOMPARE(answer.texts(), QStringList{QStringLiteral("The data is still loading..")});
    }
};

QTEST_MAIN(TestMoJuWizard)
#include "tst_mojuwizard.moc"
