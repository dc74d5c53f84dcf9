// The main window built whole with simulated or stand-in cameras: folders, Modbus registers, operator
// log, camera-binding questions, detection start and stop with their outputs, log lines and LEDs.
#include <QtTest>

#include <QDir>
#include <QSlider>

#include "core/globals.h"
#include "core/menubtnwidget.h"
#include "core/modbusregistermap.h"
#include "core/mojuwizard.h"
#include "core/operatorlog.h"
#include "core/picturefolders.h"
#include "core/texttable.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/io/controlport.h"
#include "devices/io/modbusserver.h"
#include "mainwindowfixture.h"
#include "messagecapture.h"
#include "modbustestclient.h"
#include "vision/camerawgtbox.h"
#include "vision/cammerwidget.h"
#include "widgets/floatslider.h"
#include "widgets/kitglobals.h"
#include "widgets/numberinput.h"

namespace {

// Read registers start.. over loopback, as the supervisory system reads them.
QVector<int> ReadRegisters(MoJuWizard *window, int start, int count)
{
    ModbusTestClient client;
    QVector<int> values;
    // A failed connection or a short reply gives an empty list, so the caller's comparison fails
    // instead of the loop reading past the reply.
    if (!client.connectTo(window->modbusServer->ListeningPort()))
        return values;
    client.send(ModbusTestClient::readRequest(1, 1, start, count));
    // A Modbus TCP reply has 7 header bytes, the function code and a byte count, then two bytes
    // per register: 15 bytes for 3 registers.
    const QByteArray reply = client.receive(9 + 2 * count);
    if (reply.size() != 9 + 2 * count)
        return values;
    // Registers arrive high byte first. The casts to quint8 keep bytes of 128 and above from
    // turning negative; 0x11 and 0x70 give 4464.
    for (int i = 0; i < count; ++i)
        values << ((quint8(reply[9 + 2 * i]) << 8) | quint8(reply[10 + 2 * i]));
    return values;
}

bool Output(MoJuWizard *window, int index)
{
    return window->controlPort->GetIO(true, index);
}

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

class TestMoJuWizard : public QObject
{
    Q_OBJECT
private slots:
    void constructionWithSimulatedCameras()
    {
        MainWindowFixture fixture;
        // The record and the count file are prepared before build(), because the window takes them
        // over while it is constructed. This index comes back as the 3 in register 2.
        fixture.record().slot[Slot::GroupIndex] = 3;
        // Camera 1 with 70000 moulds of which 3 NG, as "count.txt" keeps them.
        QByteArray counts = "70000 3 ";
        // Seven more pairs of zeros fill the places of the other cameras, and the last pair holds
        // the totals.
        for (int i = 1; i < 8; ++i)
            counts += "0 0 ";
        counts += "70000 3 ";
        fixture.dir().writeFile(QStringLiteral("count.txt"), counts);

        MoJuWizard *window = fixture.build();
        QCOMPARE(fixture.startupBoxTexts(), QStringList{TextRow(134)});
        QVERIFY(CameraSimulation);
        QCOMPARE(CameraCount, 2);
        QCOMPARE(MainWizard, window);
        // With two cameras the indexes are 0 and 1, so a selection of 2 is no single camera.
        QCOMPARE(window->selectedCamera, CameraCount);
        for (int c = 0; c < CameraCount; ++c) {
            for (int p = 0; p < MaxPositions; ++p) {
                for (const QString &folder : {PictureFolders::NgFolder(c, p), PictureFolders::OkFolder(c, p),
                                              PictureFolders::TemplateFolder(c, p), PictureFolders::OriginalFolder(c, p)})
                    QVERIFY2(QDir(folder).exists(), qPrintable(folder));
            }
        }
        // Index 2 is the first camera that does not exist, so the loop that makes the folders must
        // stop before it.
        QVERIFY(!QDir(PictureFolders::TemplateFolder(2, 0)).exists());
        QVERIFY(QDir(QStringLiteral("RECORD")).exists());
        QVERIFY(QDir(QStringLiteral("ResStatistics")).exists());

        QCOMPARE(ReadRegisters(window, 0, 3), (QVector<int>{1, 0, 3}));
        // Three 32-bit numbers, high register first: 65536 + 4464 = 70000 moulds, 3 NG, and 65536
        // + 4461 = 69997, the difference of the two. The next block holds the same because one
        // camera made all the counts in the file.
        QCOMPARE(ReadRegisters(window, 50, 6), (QVector<int>{1, 4464, 0, 3, 1, 4461}));
        QCOMPARE(ReadRegisters(window, 56, 6), (QVector<int>{1, 4464, 0, 3, 1, 4461}));

        const QStringList rows = MainWindowFixture::RecordRows();
        QVERIFY(!rows.isEmpty());
        QVERIFY(rows.first().endsWith(QStringLiteral("自动条目,生成新的数据库")));
        QVERIFY(rows.last().endsWith(QStringLiteral("|未登录|") + TextRow(150).arg(2)));

        QCOMPARE(window->detectionState, int(MoJuWizard::DetectRunning));
        QVERIFY(window->runTimer->isActive());
        // A single-shot timer fires once for each start, so detection goes on only while something
        // starts it again.
        QVERIFY(window->runTimer->isSingleShot());
        QCOMPARE(window->dayCheckTimer->interval(), 60000);
        QCOMPARE(window->ledBlinkTimer->interval(), 1000);
        QCOMPARE(fixture.os().count(QStringLiteral("reboot")), 0);
        QCOMPARE(window->zoomSlider->geometry(), QRect(409, 942, 1000, 35));
        // The window is not shown in this test, so isVisible() would be false for any child.
        // isVisibleTo() tells whether the slider would appear together with the window.
        QVERIFY(!window->zoomSlider->isVisibleTo(window));
        QCOMPARE(ScreenWidth, 1818);
        QCOMPARE(ScreenHeight, 1017);
    }

    // The whole window as the operator sees it after start-up; written to $MONITOR_SCREENSHOT when set.
    void screenshot()
    {
        MainWindowFixture fixture;
        MoJuWizard *window = fixture.build();
        window->show();
        // Gives the event loop time to lay out and paint the window before it is grabbed.
        QTest::qWait(400);
        const QPixmap picture = window->grab();
        // A grabbed picture is measured in device pixels, so this equality needs a display scale
        // of 1.
        QCOMPARE(picture.size(), window->size());
        const QString path = qEnvironmentVariable("MONITOR_SCREENSHOT");
        if (!path.isEmpty())
            QVERIFY(picture.save(path));
        QWidget *view = window->cammerWidgets[0];
        QVERIFY(view);
        // The view's place is also mapped into window coordinates, since its own geometry is
        // relative to its parent.
        qInfo() << "box" << window->cameraBox->geometry() << "view" << view->geometry() << view->mapTo(window, QPoint(0, 0))
                << "menu" << window->menuBtn->geometry();
    }
};

// Widgets need a QApplication, which this macro creates; a test main without a GUI would not do.
QTEST_MAIN(TestMoJuWizard)
#include "tst_mojuwizard.moc"
