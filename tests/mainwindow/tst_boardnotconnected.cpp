// The whole window with an IO board whose port does not open, or whose adapter is pulled while it is
// polled: every camera title says so in red in the operator's language and the operator log has one
// line, until the IO thread's retry takes the port when the board (back) appears; then the titles clear,
// the log says so once and the board is polled.
#include <QtTest>

#include <QLabel>
#include <memory>

#include "boardsimulator.h"
#include "core/params/sysparam.h"
#include "devices/io/controlport.h"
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
