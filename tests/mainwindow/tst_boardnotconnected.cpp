// The whole window with an IO board whose port does not open: every camera title says so in red in the
// operator's language and the operator log has one line, until the IO thread's retry takes the port when
// the board appears; then the titles clear, the log says so once and the board is polled.
#include <QtTest>

#include <QLabel>

#include "boardsimulator.h"
#include "devices/io/controlport.h"
#include "mainwindow/mojuwizard.h"
#include "mainwindowfixture.h"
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
        CameraWgt_DataWidget *panel = window->cameraBox->GetDataWidget(c);
        const QList<CameraWgt_DataWidget_Title *> titles{panel->NormalTitle(), panel->SetROITitle()};
        for (CameraWgt_DataWidget_Title *title : titles) {
            title->UpdateStatus();
            texts << title->findChild<QLabel *>(QStringLiteral("_lab_runstatus"))->text();
        }
    }
    return texts;
}
}  // namespace

class TestBoardNotConnected : public QObject
{
    Q_OBJECT
private slots:
    void titlesTellTheBoardUntilItIsTaken_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("Simplified Chinese") << 0 << QString::fromUtf8("IO板未连接");
        QTest::newRow("English") << 1 << QStringLiteral("IO board not connected");
        QTest::newRow("Traditional Chinese") << 2 << QString::fromUtf8("IO板未連接");
        QTest::newRow("Japanese") << 3 << QString::fromUtf8("IOボード未接続");
    }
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
};

QTEST_MAIN(TestBoardNotConnected)
#include "tst_boardnotconnected.moc"
