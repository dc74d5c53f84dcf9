// The GigE Vision area-camera driver's settings against simulated cameras that lack a feature or
// whose range a value leaves: a number is clamped to the camera's range as the library's own setters
// clamp it, and what does not take as asked leaves one WARNING with the camera's serial, the feature,
// the value and the library's words, however often the setting is sent again.
#include <QRegularExpression>
#include <QtTest>

#include <memory>

#include "core/params/sysparam.h"
#include "core/system/repeatlimiter.h"
#include "devices/cameras/hikcamera.h"
#include "gigeloopback.h"
#include "messagecapture.h"
#include "platform/appsettings.h"
#include "simulatedgigecamera.h"
#include "simulatorlock.h"
#include "testworkdir.h"

namespace {

using Sim = SimulatedGigeCamera;

// The simulator's register description without the node named `name` (a feature, or an entry of an
// enumeration), so that the camera lacks it.
QString Without(const TestWorkDir &dir, const QString &name)
{
    QFile source(Sim::XmlPath());
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    QString xml = QString::fromUtf8(source.readAll());
    const QString quoted = QRegularExpression::escape(name);
    const int before = xml.size();
    xml.remove(QRegularExpression(QStringLiteral("<(\\w+) Name=\"%1\"[^>]*>.*?</\\1>").arg(quoted),
                                  QRegularExpression::DotMatchesEverythingOption));
    xml.remove(QStringLiteral("<pFeature>%1</pFeature>").arg(name));
    if (xml.size() == before)
        return QString();
    const QString file = QStringLiteral("without-%1.xml").arg(name);
    return dir.writeFile(file, xml.toUtf8()) ? dir.filePath(file) : QString();
}

// The simulator's register description with the integer feature `name` given the range `min` to `max`.
QString Ranged(const TestWorkDir &dir, const QString &name, int min, int max)
{
    QFile source(Sim::XmlPath());
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    QString xml = QString::fromUtf8(source.readAll());
    const QRegularExpression node(QStringLiteral("(<Integer Name=\"%1\"[^>]*>.*?<Min>)[^<]*(</Min>\\s*<Max>)[^<]*(</Max>)")
                                      .arg(QRegularExpression::escape(name)),
                                  QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch found = node.match(xml);
    if (!found.hasMatch())
        return QString();
    xml = xml.left(found.capturedEnd(1)) + QString::number(min) + found.captured(2) + QString::number(max) +
          xml.mid(found.capturedStart(3));
    const QString file = QStringLiteral("ranged-%1.xml").arg(name);
    return dir.writeFile(file, xml.toUtf8()) ? dir.filePath(file) : QString();
}

}  // namespace

class TestHikCameraFeatures : public QObject
{
    Q_OBJECT
private slots:
    void settingsThatDoNotTake_data()
    {
        QTest::addColumn<QString>("lacks");     // a feature the camera does not have, or empty
        QTest::addColumn<QString>("ranged");    // "Feature min max": an integer feature of another range, or empty
        QTest::addColumn<int>("side");          // width and height of the picture (64 x 48 unless set)
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("value");
        QTest::addColumn<quint32>("address");   // a register the setting reaches, and what it holds then
        QTest::addColumn<quint32>("holds");
        QTest::addColumn<QString>("warning");   // the one WARNING, after "camera SIMGIGE0001: "
        QTest::newRow("exposure above the camera's range is its maximum")
            << "" << "" << 0 << "exposure" << 2000 << quint32(Sim::ExposureRegister) << 1000000u
            << "\"ExposureTime\" 2000000 is outside the camera's range 10 to 1000000; 1000000 set instead";
        QTest::newRow("exposure below the camera's range is its minimum")
            << "" << "" << 0 << "exposure" << 0 << quint32(Sim::ExposureRegister) << 10u
            << "\"ExposureTime\" 0 is outside the camera's range 10 to 1000000; 10 set instead";
        // 4000 x 4000 pixels: at most 7.8 frames a second, of which an eighth is below the minimum 1.
        QTest::newRow("a frame rate below the camera's range is its minimum")
            << "" << "" << 4000 << "framerate" << 5 << quint32(Sim::FramePeriodRegister) << 1000000u
            << "\"AcquisitionFrameRate\" 0.976563 is outside the camera's range 1 to 7.8125; 1 set instead";
        QTest::newRow("gamma on a camera without it")
            << "Gamma" << "" << 0 << "gamma" << 125 << quint32(Sim::GammaRegister) << 0u
            << "\"Gamma\" not set to step 125 of 250, its range is unknown: ";
        QTest::newRow("gain on a camera without automatic gain")
            << "GainAuto" << "" << 0 << "gain" << 32 << quint32(Sim::GainAutoRegister) << 2u
            << "\"GainAuto\" not set to 0: ";
        QTest::newRow("gain on a camera without gain")
            << "Gain" << "" << 0 << "gain" << 32 << quint32(Sim::GainAutoRegister) << 0u
            << "\"Gain\" not set to step 32 of 64, its range is unknown: ";
        QTest::newRow("trigger on a camera without a trigger source")
            << "TriggerSource" << "" << 0 << "trigger" << 1 << quint32(Sim::TriggerModeRegister) << 1u
            << "\"TriggerSource\" not set to 0: ";
        QTest::newRow("the user set's colour format on a camera without Bayer RG")
            << "BayerRG8" << "" << 0 << "userset" << 1 << quint32(Sim::PixelFormatRegister) << 0x02180014u
            << "\"PixelFormat\" not set to BayerRG8 (0x01080009): ";
        QTest::newRow("the open on a camera without sharpness enable")
            << "SharpnessEnable" << "" << 0 << "open" << 0 << quint32(Sim::SharpnessEnableRegister) << 0u
            << "\"SharpnessEnable\" not set to true: ";
        QTest::newRow("a sharpness step above the camera's range is its maximum")
            << "" << "" << 0 << "sharpness" << 150 << quint32(Sim::SharpnessRegister) << 200u
            << "\"Sharpness\" 300 is outside the camera's range 0 to 200; 200 set instead";
        QTest::newRow("the open's heartbeat time-out below the camera's range is its minimum")
            << "" << "GevHeartbeatTimeout 5000 60000" << 0 << "open" << 0 << quint32(Sim::HeartbeatTimeoutRegister)
            << 5000u << "\"GevHeartbeatTimeout\" 1000 is outside the camera's range 5000 to 60000; 5000 set instead";
    }

    // Sent twice (opened twice), said once.
    void settingsThatDoNotTake()
    {
        QFETCH(QString, lacks);
        QFETCH(QString, ranged);
        QFETCH(int, side);
        QFETCH(QString, setting);
        QFETCH(int, value);
        QFETCH(quint32, address);
        QFETCH(quint32, holds);
        QFETCH(QString, warning);
        GigeLoopbackSettings settings;
        Sim::Setup setup;
        if (side) {
            setup.width = side;
            setup.height = side;
        }
        setup.pixelFormat = 0x02180014;  // RGB8: neither of the user set's formats
        if (!lacks.isEmpty()) {
            setup.xml = Without(settings.dir, lacks);
            QVERIFY(!setup.xml.isEmpty());
        }
        if (!ranged.isEmpty()) {
            const QStringList range = ranged.split(QLatin1Char(' '));
            setup.xml = Ranged(settings.dir, range[0], range[1].toInt(), range[2].toInt());
            QVERIFY(!setup.xml.isEmpty());
        }
        Sim sim(setup);
        QVERIFY(sim.Start());
        sim.WriteRegister(Sim::GainAutoRegister, 2);
        MessageCapture log;
        std::unique_ptr<HikCamera> camera = OpenGigeCamera(true);
        QVERIFY(camera);
        for (int round = 0; round < 2; ++round) {
            if (setting == "exposure") {
                camera->SetExposure(value);
            } else if (setting == "framerate") {
                camera->SetFrameRate(value);
            } else if (setting == "sharpness") {
                camera->SetSharpness(value);
            } else if (setting == "gamma") {
                camera->SetGamma(value);
            } else if (setting == "gain") {
                camera->SetGain(value);
            } else if (setting == "trigger") {
                camera->SetTriggerMode(value != 0);
            } else if (setting == "userset") {
                SysParam record;
                camera->LoadUserSet(&record, 0);
                camera->StopGrabbing();
            } else if (setting == "open") {
                camera->CloseCamera();
                QTRY_VERIFY_WITH_TIMEOUT(camera->OpenCamera(), 5000);
            }
        }
        QCOMPARE(sim.ReadRegister(address), holds);
        const QStringList warnings = log.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        const QString prefix = QStringLiteral("camera SIMGIGE0001: ") + warning;
        QVERIFY2(warnings.first().startsWith(prefix), qPrintable(warnings.first()));
        // A refusal ends in the library's own words and the code.
        if (!lacks.isEmpty())
            QVERIFY2(warnings.first().size() > prefix.size() + 12 && warnings.first().endsWith(QStringLiteral("(80000006)")),
                     qPrintable(warnings.first()));
    }

    // A value the camera took makes its next refusal news again; a value that takes says nothing.
    void aValueThatTookIsForgotten()
    {
        GigeLoopbackSettings settings;
        Sim sim;
        QVERIFY(sim.Start());
        std::unique_ptr<HikCamera> camera = OpenGigeCamera(false);
        QVERIFY(camera);
        MessageCapture log;
        camera->SetExposure(2000);
        camera->SetExposure(20);
        QCOMPARE(sim.ReadRegister(Sim::ExposureRegister), 20000u);
        QCOMPARE(log.texts(QtWarningMsg).size(), 1);
        camera->SetExposure(2000);
        QCOMPARE(log.texts(QtWarningMsg).size(), 2);
        camera->SetGain(32);
        camera->SetGamma(250);
        camera->SetSharpness(100);
        camera->SetFrameRate(0);
        camera->SetTriggerMode(true);
        camera->SetTriggerMode(false);
        QCOMPARE(log.texts(QtWarningMsg).size(), 2);
    }

    // The memory itself: each feature and value once, a value that took forgets the feature's.
    void onceForEachFeatureAndValue()
    {
        RepeatLimiter said;
        QVERIFY(said.First("TriggerMode", "1"));
        QVERIFY(said.First("TriggerMode", "0"));
        QVERIFY(!said.First("TriggerMode", "1"));
        QVERIFY(!said.First("TriggerMode", "0"));
        QVERIFY(said.First("Gain", "1"));
        said.Forget("TriggerMode");
        QVERIFY(said.First("TriggerMode", "1"));
        QVERIFY(!said.First("Gain", "1"));
    }

private:
    SimulatorLock simulatorLock_;
};

QTEST_MAIN(TestHikCameraFeatures)
#include "tst_hikcamerafeatures.moc"
