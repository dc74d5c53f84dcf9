// A restart in place while an NG stop holds the machine keeps it held. In this process, with the
// replacement stood in for: the restart notes the stop (its position, outputs and NG cameras) just before
// the process would be replaced, and a run that finds such a note, or something in its place it cannot
// read, comes up held as by that stop, tells the operator and the supervisor, and is released as any NG
// stop; a run with no note comes up watching. For real, in a child: the board still holds the close after
// the exec, also when the child is killed between the note and the exec or after the exec before the
// hold is in place, and the safety door releases it.
#include <QtTest>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <csignal>

#include "boardsimulator.h"
#include "fakecamera.h"
#include "core/params/sysparam.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/io/controlport.h"
#include "devices/io/iothread.h"
#include "mainwindow/mojuwizard.h"
#include "mainwindowfixture.h"
#include "modbusreadback.h"
#include "modalanswer.h"
#include "plant/cycle/cyclecamera.h"
#include "plant/cycle/machinecycle.h"
#include "plant/cycle/modbusregistermap.h"
#include "plant/restarthold.h"
#include "platform/appsettings.h"
#include "platform/osactions.h"
#include "restartedchild.h"
#include "results/temperaturechartdata.h"
#include "vision/record/cammerdata.h"
#include "widgets/warnbox.h"

namespace {
// Generous for a loaded machine: every wait ends with its event.
constexpr int Bound = 60000;
constexpr int RestartPauseMs = 3000;
constexpr int OutClose = 1 << 0;
constexpr int OutEjector = 1 << 1;
constexpr int OutAlarm = 1 << 2;
constexpr int SafetyDoor = 1 << 1;
constexpr char BoardVariable[] = "MONITOR_HOLD_BOARD";
constexpr char CaseVariable[] = "MONITOR_HOLD_CASE";
constexpr char FolderVariable[] = "MONITOR_HOLD_FOLDER";
const QString Note = QString::fromLatin1(RestartHold::FileName);

// The cavity check on input 0 without delay: the product position is off, so the run starts at the cavity.
void CavityCheckOnInput0(SysParam &r)
{
    r.slot[Slot::ProductDetection] = 0;
    r.DeriveFromIoMode();
    r.slot[Slot::TriggerDelay0 + 1] = 0;
}

// An NG of camera `camera` at the cavity position that stops the machine, as the verdict decides it, with
// the alarm its evaluation switched on.
void StopOnNg(Plant *plant, int camera)
{
    plant->MutableState().currentPosition = 1;
    plant->Camera(camera)->Data().overallOk = false;
    plant->cycle()->verdict().CheckNG(false);
    plant->controlPort->SetOutput(CycleState::OutputAlarm, true);
    plant->controlPort->PublishOutputs();
}

bool Out(Plant *plant, int output)
{
    // The fixture's outputs have plain polarity: the wanted word's bit is the logical output.
    return plant->controlPort->GetIO(true, output);
}

int Register(Plant *plant, int index)
{
    return ReadRegisters(*plant->modbusServer, index, 1).value(0, -1);
}

Warnbox *ShownBox(const QString &text)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<Warnbox *>(widget);
        if (box && box->isVisible() && box->text() == text)
            return box;
    }
    return nullptr;
}

int LogLines(const QString &text)
{
    return MainWindowFixture::RecordRows().filter(QRegularExpression(
               QStringLiteral("\\|") + QRegularExpression::escape(text) + QStringLiteral("$"))).size();
}

// A grey picture from every camera, as their library threads deliver them.
void DeliverFrames()
{
    for (CameraInterface *camera : OpenedCameras) {
        if (auto *fake = qobject_cast<FakeCamera *>(camera)) {
            int width = 0, height = 0;
            fake->GetImageSize(&width, &height);
            const QByteArray frame(width * height, char(0x40));
            fake->Frames().StoreFrame(reinterpret_cast<const uchar *>(frame.constData()), frame.size());
        }
    }
}

void OpenSafetyDoor()
{
    QMutexLocker lock(IoMutex);
    IoInputWord = SafetyDoor;
}

// Waits until the board holds `want` in the outputs of `mask`.
bool WaitForBoardOutputs(const BoardSimulator &board, int mask, int want)
{
    const QDeadlineTimer deadline(Bound);
    while ((board.outputs() & mask) != want) {
        if (deadline.hasExpired())
            return false;
        board.waitForCommands(board.commands().size() + 1, 100);
    }
    return true;
}

// ---- The child's runs ----

// The replacement of the process cut off: the process is killed where the exec would be.
class CutAtExec : public OsActions
{
public:
    CutAtExec() : OsActions(false) {}

    // Killed in the restart's pause instead, before anything of the exec.
    bool inPause = false;
    void Sleep(int ms) override
    {
        if (inPause && ms == RestartPauseMs) {
            RestartedChild::Report(QStringLiteral("cut"));
            std::raise(SIGKILL);
        }
        OsActions::Sleep(ms);
    }

protected:
    bool ReplaceProcess(const QString &) override
    {
        RestartedChild::Report(QStringLiteral("cut"));
        std::raise(SIGKILL);
        return false;
    }
};

// Every run works in the one folder the test names, as the program's runs share their working folder.
void UseSharedFolder(MainWindowFixture &fixture)
{
    const QString shared = qEnvironmentVariable(FolderVariable);
    QDir().mkpath(shared);
    const QString settings = QDir(shared).filePath(AppSettings::FileName());
    QFile::remove(settings);
    QFile::copy(fixture.dir().filePath(AppSettings::FileName()), settings);
    QDir::setCurrent(shared);
    AppSettings::Reload();
}

// Run 1 restarts, during an NG stop unless the case is the running one; the run after the exec of the
// cut-after-exec case is killed before it builds anything; every other run reports how it came up and
// waits for the safety door's release (a held run) and for the test's end.
int HoldingRun(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int run = RestartedChild::Run();
    const QString scenario = qEnvironmentVariable(CaseVariable);
    if (run == 2 && scenario == QLatin1String("cut after the exec")) {
        RestartedChild::Report(QStringLiteral("cut"));
        std::raise(SIGKILL);
    }
    MainWindowFixture fixture;
    fixture.useIoDevice(qEnvironmentVariable(BoardVariable));
    fixture.addCameras({"A1"});
    CavityCheckOnInput0(fixture.record());
    UseSharedFolder(fixture);
    if (!fixture.openParamStore())
        return 2;
    TemperatureChartData::instance()->Init();
    const bool noteFound = QFileInfo::exists(Note);
    MoJuWizard *window = fixture.build();
    Plant *plant = window->plant();
    plant->StartIOThread();
    // The camera streams before anybody can open the safety door.
    const QDeadlineTimer streaming(Bound);
    while (plant->State().frameCounters[0] == 0 && !streaming.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        DeliverFrames();
    }
    RestartedChild::Report(QStringLiteral("up"),
                           {{QStringLiteral("noteFound"), QString::number(noteFound)},
                            {QStringLiteral("held"), QString::number(plant->HeldAfterRestart())},
                            {QStringLiteral("noteLeft"), QString::number(QFileInfo::exists(Note))},
                            {QStringLiteral("running"), QString::number(Register(plant, ModbusRegisterMap::Running))},
                            {QStringLiteral("ngStop"), QString::number(Register(plant, ModbusRegisterMap::NgStopPosition))}});
    if (run == 1) {
        if (scenario != QLatin1String("running"))
            StopOnNg(plant, 0);
        RestartedChild::SetNextRun(2);
        CutAtExec cut;
        cut.inPause = scenario == QLatin1String("cut in the pause");
        if (scenario == QLatin1String("cut between the note and the exec") || cut.inPause)
            OsActions::setInstance(&cut);
        else
            OsActions::setInstance(nullptr);
        plant->RestartProgram();
        RestartedChild::Report(QStringLiteral("returned"));
        return 1;
    }
    const QDeadlineTimer deadline(Bound);
    const QString end = QDir(qEnvironmentVariable(FolderVariable)).filePath(QStringLiteral("end"));
    bool told = false;
    while (!QFile::exists(end) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        DeliverFrames();
        if (!told && !plant->HeldAfterRestart()) {
            told = true;
            RestartedChild::Report(QStringLiteral("watching"),
                                   {{QStringLiteral("running"), QString::number(Register(plant, ModbusRegisterMap::Running))},
                                    {QStringLiteral("detection"), QString::number(plant->State().detectionState)}});
        }
    }
    return QFile::exists(end) ? 0 : 3;
}
}  // namespace

class TestRestartNgStop : public QObject
{
    Q_OBJECT
private slots:
    void aRestartNotesWhatHoldsTheMachine_data()
    {
        QTest::addColumn<QString>("hold");  // "NG stop", "no record" (an unusable PARAM.db) or "none"
        QTest::addColumn<bool>("noteWritable");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("invertedAlarm");  // the alarm output's idle level is on (输出3初始状态 断开)
        QTest::newRow("an NG stop") << "NG stop" << true << true << false;
        QTest::newRow("an NG stop with the alarm output inverted: noted in its logical state")
            << "NG stop" << true << true << true;
        QTest::newRow("an unusable PARAM.db holds the machine: every camera noted NG")
            << "no record" << true << true << false;
        QTest::newRow("running: no note") << "none" << true << true << false;
        QTest::newRow("the replacement does not come: the note goes") << "NG stop" << true << false << false;
        QTest::newRow("the note cannot be written: no restart") << "NG stop" << false << true << false;
    }
    void aRestartNotesWhatHoldsTheMachine()
    {
        QFETCH(QString, hold);
        QFETCH(bool, noteWritable);
        QFETCH(bool, replaced);
        QFETCH(bool, invertedAlarm);
        const bool ngStop = hold != QLatin1String("none");
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        CavityCheckOnInput0(fixture.record());
        if (invertedAlarm)
            fixture.record().slot[Slot::OutputPolarity0 + CycleState::OutputAlarm] = 1;
        Plant *plant = fixture.build()->plant();
        if (hold == QLatin1String("NG stop"))
            StopOnNg(plant, 1);
        else if (hold == QLatin1String("no record"))
            plant->HoldWithoutRecord();
        if (!noteWritable)
            QVERIFY(QDir().mkdir(Note));
        const int before = plant->controlPort->WantedWord();
        FakeOsActions &os = fixture.os();
        const QString program = QCoreApplication::applicationFilePath();
        RestartHold::Found atExec = RestartHold::Found::Unreadable;
        RestartHold::Held noted;
        os.onRun(program, [&](const QStringList &) { atExec = RestartHold::Read(&noted); });
        // Noted with the restart's first step: a cut in its pause comes up held as well.
        RestartHold::Found atPause = RestartHold::Found::Unreadable;
        os.onSleep([&atPause](int ms) {
            RestartHold::Held read;
            if (ms == RestartPauseMs)
                atPause = RestartHold::Read(&read);
        });
        if (!replaced) {
            OsActions::Result refused;
            refused.started = false;
            os.setAnswer(program, refused);
        }
        ModalAnswer answer(ModalAnswer::Confirm);
        QCOMPARE(plant->RestartProgram(), replaced && noteWritable);
        QCOMPARE(os.count(program), noteWritable ? 1 : 0);
        if (!noteWritable) {
            // Refused before anything was let go: the box, the machine as the stop holds it.
            QCOMPARE(answer.answered(), 1);
            QCOMPARE(plant->controlPort->WantedWord(), before);
            QVERIFY(QFileInfo(Note).isDir());
            return;
        }
        if (!ngStop) {
            QCOMPARE(atExec, RestartHold::Found::None);
            QCOMPARE(atPause, RestartHold::Found::None);
            return;
        }
        QCOMPARE(atPause, RestartHold::Found::Held);
        QCOMPARE(atExec, RestartHold::Found::Held);
        QCOMPARE(noted.position, 1);
        QCOMPARE(noted.outputs & (OutClose | OutAlarm), OutClose | OutAlarm);
        QCOMPARE(noted.ngCameras, hold == QLatin1String("no record") ? 0x3 : 0x2);
        QCOMPARE(QFileInfo::exists(Note), replaced);
    }

    void aNoteOfTheRunBeforeComesUpHeld_data()
    {
        QTest::addColumn<QByteArray>("note");  // "link": a link in its place
        QTest::addColumn<int>("stopPosition");
        QTest::addColumn<int>("ngCameras");
        QTest::addColumn<int>("outputs");
        QTest::newRow("an NG stop of camera 2 at the cavity position")
            << QByteArray("position=1\nside=1\noutputs=5\nngCameras=2\n") << 2 << 0x2 << 0x7;
        QTest::newRow("an NG stop at the product position with output 5 on")
            << QByteArray("position=0\noutputs=19\nngCameras=1\n") << 1 << 0x1 << 0x17;
        QTest::newRow("a note that cannot be read: every camera NG") << QByteArray("position=one\n") << 2 << 0x3 << 0x7;
        QTest::newRow("a link in its place: every camera NG") << QByteArray("link") << 2 << 0x3 << 0x7;
    }
    void aNoteOfTheRunBeforeComesUpHeld()
    {
        QFETCH(QByteArray, note);
        QFETCH(int, stopPosition);
        QFETCH(int, ngCameras);
        QFETCH(int, outputs);
        // The board there (not polled: the test stands in for its inputs), so what Modbus reads is the
        // hold's own.
        BoardSimulator board;
        QVERIFY(board.isValid());
        MainWindowFixture fixture;
        fixture.useIoDevice(board.devicePath());
        fixture.addCameras({"A1", "B2"});
        CavityCheckOnInput0(fixture.record());
        if (note == "link")
            QVERIFY(QFile::link(fixture.dir().filePath(QStringLiteral("elsewhere.txt")), Note));
        else
            QVERIFY(fixture.dir().writeFile(Note, note));
        Plant *plant = fixture.build()->plant();
        const QString text = TextRow(Plant::TextHeldAfterRestart);

        // Held as by the stop: nothing judged, the close, the ejector and the alarm held beside the
        // outputs the stop held, the NG view.
        QVERIFY(plant->HeldAfterRestart());
        QCOMPARE(plant->State().detectionState, int(CycleState::DetectStopped));
        QCOMPARE(plant->State().viewMode, int(CycleState::ViewNg));
        for (int output = 0; output < ControlPort::OutputCount; ++output)
            QVERIFY2(Out(plant, output) == ((outputs >> output) & 1), qPrintable(QString::number(output)));
        QCOMPARE(Register(plant, ModbusRegisterMap::Running), 0);
        QCOMPARE(Register(plant, ModbusRegisterMap::NgStopPosition), stopPosition);
        QCOMPARE(Register(plant, ModbusRegisterMap::Verdicts), int(ModbusRegisterMap::VerdictNg));
        for (int c = 0; c < 2; ++c)
            QCOMPARE(Register(plant, ModbusRegisterMap::CameraVerdicts0 + 3 * c),
                     int((ngCameras >> c) & 1 ? ModbusRegisterMap::VerdictNg : ModbusRegisterMap::VerdictOk));
        // Told once, on screen and in the operator log; the note gone with the hold in place.
        QVERIFY(ShownBox(text));
        QCOMPARE(LogLines(text), 1);
        QVERIFY(!QFileInfo(Note).exists() && !QFileInfo(Note).isSymLink());

        // The safety door clears it as any NG stop: the check of fresh pictures passes and detection runs.
        QTimer frames;
        QObject::connect(&frames, &QTimer::timeout, &DeliverFrames);
        frames.start(20);
        QTRY_VERIFY_WITH_TIMEOUT(plant->State().frameCounters[0] != 0 && plant->State().frameCounters[1] != 0, Bound);
        OpenSafetyDoor();
        QTRY_VERIFY_WITH_TIMEOUT(plant->State().viewMode != CycleState::ViewNg, Bound);
        QVERIFY(!plant->HeldAfterRestart());
        QCOMPARE(plant->State().detectionState, int(CycleState::DetectRunning));
        QVERIFY(!Out(plant, CycleState::OutputAlarm));
        QCOMPARE(Register(plant, ModbusRegisterMap::Running), 1);
        QCOMPARE(Register(plant, ModbusRegisterMap::NgStopPosition), 0);
        QCOMPARE(LogLines(text), 1);
    }

    void withoutANoteTheRunComesUpWatching()
    {
        BoardSimulator board;
        QVERIFY(board.isValid());
        MainWindowFixture fixture;
        fixture.useIoDevice(board.devicePath());
        fixture.addCameras({"A1", "B2"});
        CavityCheckOnInput0(fixture.record());
        Plant *plant = fixture.build()->plant();
        QVERIFY(!plant->HeldAfterRestart());
        QCOMPARE(plant->State().detectionState, int(CycleState::DetectRunning));
        QCOMPARE(plant->State().viewMode, int(CycleState::ViewNormal));
        QVERIFY(!Out(plant, CycleState::OutputClose));
        QCOMPARE(Register(plant, ModbusRegisterMap::Running), 1);
        QVERIFY(!ShownBox(TextRow(Plant::TextHeldAfterRestart)));
        QCOMPARE(LogLines(TextRow(Plant::TextHeldAfterRestart)), 0);
    }

    void theBoardStaysHeldAcrossTheExec_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("freshRun");  // the run the test starts after a cut, 0 none
        QTest::addColumn<bool>("held");
        QTest::newRow("an NG stop") << "an NG stop" << 0 << true;
        QTest::newRow("a cut in the restart's pause") << "cut in the pause" << 3 << true;
        QTest::newRow("a cut between the note and the exec") << "cut between the note and the exec" << 3 << true;
        QTest::newRow("a cut after the exec before the hold") << "cut after the exec" << 3 << true;
        QTest::newRow("no NG stop") << "running" << 0 << false;
    }
    void theBoardStaysHeldAcrossTheExec()
    {
        QFETCH(QString, scenario);
        QFETCH(int, freshRun);
        QFETCH(bool, held);
        BoardSimulator board;
        QVERIFY(board.isValid());
        TestWorkDir dir;
        const QString shared = dir.filePath(QStringLiteral("work"));
        const QMap<QString, QString> environment{{QString::fromLatin1(BoardVariable), board.devicePath()},
                                                 {QString::fromLatin1(CaseVariable), scenario},
                                                 {QString::fromLatin1(FolderVariable), shared}};
        RestartedChild child(dir.path(), environment);
        QVERIFY(child.Start());
        const auto failure = [&child] { return qPrintable(child.Lines().join('\n') + '\n' + child.Output()); };
        QVERIFY2(!child.WaitFor(QStringLiteral("up"), 1, Bound).isEmpty(), failure());
        if (held) {
            // The first run's NG stop on the board.
            QVERIFY(WaitForBoardOutputs(board, OutClose | OutAlarm, OutClose | OutAlarm));
        }

        int run = 2;
        QScopedPointer<RestartedChild> fresh;
        RestartedChild *up = &child;
        if (freshRun != 0) {
            // The cut comes after the first run named the next one.
            QVERIFY2(!child.WaitFor(QStringLiteral("cut"), 2, Bound).isEmpty(), failure());
            QVERIFY(child.WaitForEnd(Bound));
            QCOMPARE(child.process().exitStatus(), QProcess::CrashExit);
            // Killed: the board keeps what the stop and the restart held.
            QCOMPARE(board.outputs() & (OutClose | OutAlarm), OutClose | OutAlarm);
            // The program started again, as its service would.
            QMap<QString, QString> again = environment;
            again.insert(QString::fromLatin1(RestartedChild::RunVariable), QString::number(freshRun));
            fresh.reset(new RestartedChild(dir.path(), again));
            QVERIFY(fresh->Start());
            up = fresh.data();
            run = freshRun;
        }
        const QMap<QString, QString> report = up->WaitFor(QStringLiteral("up"), run, Bound);
        QVERIFY2(!report.isEmpty(), failure());
        QCOMPARE(report.value(QStringLiteral("noteFound")), QString::number(held));
        QCOMPARE(report.value(QStringLiteral("held")), QString::number(held));
        QCOMPARE(report.value(QStringLiteral("noteLeft")), QStringLiteral("0"));
        QCOMPARE(report.value(QStringLiteral("running")), QString::number(!held));
        QCOMPARE(report.value(QStringLiteral("ngStop")), held ? QStringLiteral("2") : QStringLiteral("0"));
        const int seen = board.commands().size();
        QVERIFY(board.waitForCommands(seen + 4, Bound));
        if (held) {
            // This run polls the board and holds it: close, ejector and alarm; the safety door clears it.
            QVERIFY(WaitForBoardOutputs(board, OutClose | OutEjector | OutAlarm, OutClose | OutEjector | OutAlarm));
            board.injectInputs(SafetyDoor);
        }
        const QMap<QString, QString> watching = up->WaitFor(QStringLiteral("watching"), run, Bound);
        QVERIFY2(!watching.isEmpty(), failure());
        QCOMPARE(watching.value(QStringLiteral("running")), QStringLiteral("1"));
        QCOMPARE(watching.value(QStringLiteral("detection")), QString::number(CycleState::DetectRunning));
        QVERIFY(WaitForBoardOutputs(board, OutClose | OutAlarm, 0));

        QFile end(QDir(shared).filePath(QStringLiteral("end")));
        QVERIFY(end.open(QIODevice::WriteOnly));
        end.close();
        QVERIFY(up->WaitForEnd(Bound));
        QCOMPARE(up->process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(up->process().exitCode(), 0);
        QVERIFY(!child.Lines().join('\n').contains(QStringLiteral("returned")));
    }
};

int main(int argc, char *argv[])
{
    if (RestartedChild::IsChild())
        return HoldingRun(argc, argv);
    QApplication app(argc, argv);
    TestRestartNgStop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_restartngstop.moc"
