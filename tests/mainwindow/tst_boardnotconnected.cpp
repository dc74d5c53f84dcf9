// The whole window with an IO board whose port does not open, or whose adapter is pulled while it is
// polled: every camera title says so in red in the operator's language and the operator log has one
// line, until the IO thread's retry takes the port when the board (back) appears; then the titles clear,
// the log says so once and the board is polled. While the board is away no title shows a verdict and a
// supervisor reads detection not running; a board that falls silent on an open port is told the same way.
#include <QtTest>

#include <QLabel>
#include <memory>

#include "boardsimulator.h"
#include "core/params/sysparam.h"
#include "devices/io/controlport.h"
#include "devices/io/modbusserver.h"
#include "plant/cycle/modbusregistermap.h"
#include "modbusreadback.h"
#include "mainwindow/mojuwizard.h"
#include "mainwindowfixture.h"
#include "results/temperaturechartdata.h"
#include "windowpart.h"
#include "vision/view/camerawgt_datawidget.h"
#include "vision/view/camerawgt_datawidget_title_normal.h"
#include "vision/view/camerawgt_datawidget_title_setroi.h"
#include "vision/view/camerawgtbox.h"

namespace {
// Generous for a loaded machine: every wait ends with its event.
constexpr int Bound = 30000;

// The run-status texts of every camera's titles (the normal one and the ROI editor's), as painted now.
QStringList TitleTexts(MoJuWizard *window)
{
    QStringList texts;
    for (int c = 0; c < CameraCount; ++c) {
        CameraWgt_DataWidget *panel = WindowPart<CameraWgtBox>(window)->GetDataWidget(c);
        const QList<CameraWgt_DataWidget_Title *> titles{panel->NormalTitle(), panel->SetROITitle()};
        for (CameraWgt_DataWidget_Title *title : titles) {
            title->UpdateStatus();
            texts << title->findChild<QLabel *>(QStringLiteral("_lab_runstatus"))->text();
        }
    }
    return texts;
}

// Whether every title tells that the board is missing, in red, in the words of `title`.
bool TitlesTell(MoJuWizard *window, const QString &title)
{
    const QStringList texts = TitleTexts(window);
    for (const QString &text : texts) {
        if (!text.contains(title) || !text.contains(QStringLiteral("#FF0000"), Qt::CaseInsensitive))
            return false;
    }
    return texts.size() == 2 * CameraCount;
}

// Whether no title tells it.
bool TitlesClear(MoJuWizard *window, const QString &title)
{
    for (const QString &text : TitleTexts(window)) {
        if (text.contains(title))
            return false;
    }
    return true;
}

// The verdict label of every camera's normal title, as painted now.
QStringList VerdictTexts(MoJuWizard *window)
{
    QStringList texts;
    for (int c = 0; c < CameraCount; ++c) {
        CameraWgt_DataWidget_Title_Normal *title = WindowPart<CameraWgtBox>(window)->GetDataWidget(c)->NormalTitle();
        title->UpdateStatus();
        texts << title->ResultLabel()->text();
    }
    return texts;
}

// `text` once per camera.
QStringList Each(const QString &text)
{
    return QVector<QString>(CameraCount, text).toList();
}

// What a supervisor reads: the running state and the verdicts of the cameras in use.
QVector<int> RunningAndVerdicts(MoJuWizard *window)
{
    ModbusServer &server = *window->plant()->modbusServer;
    return ReadRegisters(server, ModbusRegisterMap::Running, 1) +
           ReadRegisters(server, ModbusRegisterMap::Verdicts, 3 + 3 * CameraCount);
}

// The cavity check on input 0 without delay, its OK and NG as pulses: a check never stops the machine.
void CavityCheckOnInput0(SysParam &r)
{
    r.slot[Slot::ProductDetection] = 0;
    r.DeriveFromIoMode();
    r.slot[Slot::TriggerDelay0 + 1] = 0;
    r.slot[Slot::OkNgPulses] = 1;
}
}  // namespace

class TestBoardNotConnected : public QObject
{
    Q_OBJECT
private slots:
    void titlesTellTheBoardUntilItIsTaken_data() { Languages(); }
    void titlesTellTheBoardLostUntilItComesBack_data() { Languages(); }

    void titlesTellTheBoardUntilItIsTaken()
    {
        QFETCH(int, language);
        QFETCH(QString, title);
        BoardSimulator board;
        QVERIFY(board.isValid());
        MainWindowFixture fixture;
        const QString device = fixture.dir().filePath(QStringLiteral("board-tty"));
        fixture.useIoDevice(device);
        fixture.addCameras({"A1", "B2"});
        const int previous = LanguageIndex;
        const auto restore = qScopeGuard([previous] { LanguageIndex = previous; });
        LanguageIndex = language;
        MoJuWizard *window = fixture.build();
        ControlPort *port = window->plant()->controlPort;
        QVERIFY(!port->BoardConnected());

        const QStringList missing = TitleTexts(window);
        QCOMPARE(missing.size(), 2 * CameraCount);
        for (const QString &text : missing) {
            QVERIFY2(text.contains(title), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("#FF0000"), Qt::CaseInsensitive), qPrintable(text));
        }
        // Nothing was judged and nothing can be: no verdict shown, detection read as not running.
        QCOMPARE(VerdictTexts(window), Each(QString()));
        QCOMPARE(ReadRegisters(*window->plant()->modbusServer, ModbusRegisterMap::Running, 1), QVector<int>{0});
        const QString refused = TextRow(Plant::TextBoardPortRefused).arg(port->PortText());
        const QString taken = TextRow(Plant::TextBoardPortTaken).arg(port->PortText());
        QVERIFY2(port->PortText().contains(device), qPrintable(port->PortText()));

        // The board appears: the next retry takes it.
        window->plant()->StartIOThread();
        QVERIFY(QFile::link(board.devicePath(), device));
        QTRY_VERIFY_WITH_TIMEOUT(port->BoardConnected(), Bound);
        QVERIFY(board.waitForCommands(4, Bound));
        for (const QString &text : TitleTexts(window))
            QVERIFY2(!text.contains(title), qPrintable(text));
        QCOMPARE(VerdictTexts(window), Each(QStringLiteral("OK")));
        QCOMPARE(ReadRegisters(*window->plant()->modbusServer, ModbusRegisterMap::Running, 1), QVector<int>{1});
        QTRY_COMPARE_WITH_TIMEOUT(MainWindowFixture::RecordRows().filter(taken).size(), 1, Bound);
        QCOMPARE(MainWindowFixture::RecordRows().filter(refused).size(), 1);
    }

    // The adapter is pulled while the board is polled: the titles tell it and the log has one line
    // however often the port is tried; put back, the board is polled, given the output word the plant
    // wants and its input edge runs a check.
    void titlesTellTheBoardLostUntilItComesBack()
    {
        QFETCH(int, language);
        QFETCH(QString, title);
        auto board = std::make_unique<BoardSimulator>();
        QVERIFY(board->isValid());
        MainWindowFixture fixture;
        const QString device = fixture.dir().filePath(QStringLiteral("board-tty"));
        QVERIFY(QFile::link(board->devicePath(), device));
        fixture.useIoDevice(device);
        fixture.addCameras({"A1"});
        CavityCheckOnInput0(fixture.record());
        QVERIFY(fixture.openParamStore());
        TemperatureChartData::instance()->Init();
        const int previous = LanguageIndex;
        const auto restore = qScopeGuard([previous] { LanguageIndex = previous; });
        LanguageIndex = language;
        MoJuWizard *window = fixture.build();
        Plant *plant = window->plant();
        ControlPort *port = plant->controlPort;
        QVERIFY(port->BoardConnected());
        plant->StartIOThread();
        QVERIFY(board->waitForCommands(4, Bound));
        QVERIFY(TitlesClear(window, title));
        const QString lost = TextRow(Plant::TextBoardPortLost).arg(port->PortText());
        const QString refused = TextRow(Plant::TextBoardPortRefused).arg(port->PortText());
        const QString taken = TextRow(Plant::TextBoardPortTaken).arg(port->PortText());

        // The name goes with the device (a pseudo-terminal's number is soon another's).
        board->unplug();
        QVERIFY(QFile::remove(device));
        QTRY_VERIFY_WITH_TIMEOUT(TitlesTell(window, title), Bound);
        QTRY_COMPARE_WITH_TIMEOUT(MainWindowFixture::RecordRows().filter(lost).size(), 1, Bound);
        const int tried = port->ioThread()->OpenAttempts();
        QTRY_VERIFY_WITH_TIMEOUT(port->ioThread()->OpenAttempts() >= tried + 2, Bound);
        QCOMPARE(MainWindowFixture::RecordRows().filter(lost).size(), 1);
        QVERIFY(MainWindowFixture::RecordRows().filter(refused).isEmpty());
        QVERIFY(TitlesTell(window, title));

        auto back = std::make_unique<BoardSimulator>();
        QVERIFY(back->isValid());
        board = std::move(back);
        QVERIFY(QFile::link(board->devicePath(), device));
        QTRY_VERIFY_WITH_TIMEOUT(port->BoardConnected(), Bound);
        QVERIFY(board->waitForCommands(4, Bound));
        QVERIFY(TitlesClear(window, title));
        QTRY_COMPARE_WITH_TIMEOUT(MainWindowFixture::RecordRows().filter(taken).size(), 1, Bound);
        QCOMPARE(MainWindowFixture::RecordRows().filter(lost).size(), 1);
        // The new board holds what the plant wants now, and its mould opening is checked.
        QTRY_COMPARE_WITH_TIMEOUT(board->outputs(), port->WantedWord() & 0x3FF, Bound);
        QCOMPARE(plant->State().counters.mouldsTotal, 0u);
        board->injectInputs(0x1);
        QTRY_COMPARE_WITH_TIMEOUT(plant->State().counters.mouldsTotal, 1u, Bound);
    }

    void silentBoardIsToldUntilItAnswers_data()
    {
        QTest::addColumn<bool>("frozen");
        QTest::newRow("without power: the polls go unanswered") << false;
        QTest::newRow("frozen: nothing is taken off the line") << true;
    }
    // The board stops answering while its port stays open (a cable pulled from a native port, a board
    // without power behind its adapter): it is told as a pulled adapter is, every title says so and shows
    // no verdict, and a supervisor reads detection not running and no verdict, until a manual capture
    // judges; a second loss within the minute is told as the first. Each time it answers again all comes back, it holds the output word
    // the plant wants, and its mould opening is checked.
    void silentBoardIsToldUntilItAnswers()
    {
        QFETCH(bool, frozen);
        const QString title = QString::fromUtf8("IO板未连接");
        BoardSimulator board;
        QVERIFY(board.isValid());
        MainWindowFixture fixture;
        fixture.useIoDevice(board.devicePath());
        fixture.addCameras({"A1"});
        CavityCheckOnInput0(fixture.record());
        QVERIFY(fixture.openParamStore());
        TemperatureChartData::instance()->Init();
        MoJuWizard *window = fixture.build();
        Plant *plant = window->plant();
        ControlPort *port = plant->controlPort;
        plant->StartIOThread();
        QVERIFY(board.waitForCommands(4, Bound));
        // A mould checked before: its verdict is shown and read.
        board.injectInputs(0x1);
        QTRY_COMPARE_WITH_TIMEOUT(plant->State().counters.mouldsTotal, 1u, Bound);
        board.injectInputs(0x0);
        const QStringList shown = VerdictTexts(window);
        QVERIFY2(shown == QStringList{QStringLiteral("OK")} || shown == QStringList{QStringLiteral("NG")},
                 qPrintable(shown.join('|')));
        const QVector<int> judged = RunningAndVerdicts(window);
        QCOMPARE(judged.size(), 7);
        QCOMPARE(judged.first(), 1);
        QVERIFY(!judged.contains(0));
        const QString lost = TextRow(Plant::TextBoardPortLost).arg(port->PortText());
        const QString taken = TextRow(Plant::TextBoardPortTaken).arg(port->PortText());

        for (int loss = 1; loss <= 2; ++loss) {
            board.setSilent(true, frozen);
            QTRY_VERIFY_WITH_TIMEOUT(TitlesTell(window, title), Bound);
            QCOMPARE(VerdictTexts(window), QStringList{QString()});
            QCOMPARE(RunningAndVerdicts(window), QVector<int>(7, 0));
            QTRY_COMPARE_WITH_TIMEOUT(MainWindowFixture::RecordRows().filter(lost).size(), loss, Bound);
            if (loss == 2) {
                // A manual capture judges without the board: its verdict is shown and read; detection
                // of the machine's moulds still reads as not running.
                window->SlotManualTrig(1);
                QTRY_VERIFY_WITH_TIMEOUT(!VerdictTexts(window).first().isEmpty(), Bound);
                QCOMPARE(VerdictTexts(window), shown);
                QCOMPARE(RunningAndVerdicts(window), QVector<int>{0} + judged.mid(1));
            }

            board.setSilent(false, frozen);
            QTRY_VERIFY_WITH_TIMEOUT(TitlesClear(window, title), Bound);
            QCOMPARE(VerdictTexts(window), shown);
            QCOMPARE(RunningAndVerdicts(window), judged);
            QTRY_COMPARE_WITH_TIMEOUT(MainWindowFixture::RecordRows().filter(taken).size(), loss, Bound);
            QTRY_COMPARE_WITH_TIMEOUT(board.outputs(), port->WantedWord() & 0x3FF, Bound);
        }
        QCOMPARE(MainWindowFixture::RecordRows().filter(lost).size(), 2);
        board.injectInputs(0x1);
        QTRY_COMPARE_WITH_TIMEOUT(plant->State().counters.mouldsTotal, 2u, Bound);
    }

private:
    static void Languages()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("Simplified Chinese") << 0 << QString::fromUtf8("IO板未连接");
        QTest::newRow("English") << 1 << QStringLiteral("IO board not connected");
        QTest::newRow("Traditional Chinese") << 2 << QString::fromUtf8("IO板未連接");
        QTest::newRow("Japanese") << 3 << QString::fromUtf8("IOボード未接続");
    }
};

QTEST_MAIN(TestBoardNotConnected)
#include "tst_boardnotconnected.moc"
