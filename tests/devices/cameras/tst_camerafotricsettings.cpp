// The REST thermal camera driver's settings against the loopback stand-in camera: each setting changes
// its one member of the camera's configuration and writes the whole of it back, an impossible value is not
// written and is said once, an unread configuration is not written, and automatic exposure calibrates
// only when switched on.
#include <QRegularExpression>
#include <QtTest>

#include "devices/cameras/camerafotric.h"
#include "fotricdriverfixture.h"
#include "messagecapture.h"
#include "portlock.h"

namespace {
// The address of this test alone, so that it runs beside the driver's other tests on the fixed camera
// ports; the same test of another build takes turns with it through a lock of the address.
const std::string Here = "127.0.33.2";
}  // namespace

class TestCameraFotricSettings : public QObject
{
    Q_OBJECT

    PortLock portLock_{QStringLiteral("thermal-camera-") + QString::fromStdString(Here)};  // before anything runs
    // Declared after the lock, because members are destroyed in reverse order: a fixture still
    // standing goes before the lock on its address is released.
    std::unique_ptr<FotricDriverFixture> fixture_;

private slots:
    void init()
    {
        fixture_ = std::make_unique<FotricDriverFixture>(Here);
        QVERIFY(fixture_->started());
    }
    // The assignment in init builds the new fixture before it drops the old one, so without this
    // reset two of them would exist at one address for a moment.
    void cleanup() { fixture_.reset(); }

    void eachImpossibleSettingSaidOnce()
    {
        auto camera = fixture_->open();
        QVERIFY(camera);
        // Capturing starts after the camera is open, so a warning from opening would not be
        // counted.
        MessageCapture log;
        for (int pushed = 0; pushed < 3; ++pushed) {
            camera->SetExposure(0);
            camera->SetGain(-300);
            camera->SetSharpness(-274);
            // The setter takes hundredths, so -1 becomes the -0.01 expected below, while the two
            // temperatures pass unscaled.
            camera->SetGamma(-1);
        }
        const QStringList warnings = log.texts(QtWarningMsg);
        // Twelve refused calls leave four warnings. With one match per setting below, this shows
        // that a refusal neither repeats nor silences that of another setting.
        QCOMPARE(warnings.size(), 4);
        for (const char *setting : {"\"emissivity\" of 0", "\"reflect-t\" of -300", "\"ambient-t\" of -274",
                                    "\"distance\" of -0.01"})
            QCOMPARE(warnings.filter(setting).size(), 1);
    }

    void configurationWritesChangeOneMember_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("body");
        // The bodies are compared as exact text, so member order, number format and the final
        // newline all count.
        const QString rest = R"("rh":0.5})" "\n";
        // 95 stands for 0.95, which has no exact double; printed with 17 significant digits it
        // reads 0.94999999999999996.
        QTest::newRow("emissivity") << 0 << 95
                                    << R"({"ambient-t":20,"distance":1.0,"emissivity":0.94999999999999996,"reflect-t":20,)" + rest;
        QTest::newRow("reflected temperature") << 1 << 35
                                               << R"({"ambient-t":20,"distance":1.0,"emissivity":1.0,"reflect-t":35,)" + rest;
        QTest::newRow("ambient temperature") << 2 << -5
                                             << R"({"ambient-t":-5,"distance":1.0,"emissivity":1.0,"reflect-t":20,)" + rest;
        QTest::newRow("distance") << 3 << 250
                                  << R"({"ambient-t":20,"distance":2.5,"emissivity":1.0,"reflect-t":20,)" + rest;
        QTest::newRow("emissivity at the top of its range") << 0 << 100
                                  << R"({"ambient-t":20,"distance":1.0,"emissivity":1.0,"reflect-t":20,)" + rest;
        // Zero is a legal distance although it is refused as an emissivity, so the two lower
        // limits must stay separate.
        QTest::newRow("distance 0") << 3 << 0
                                  << R"({"ambient-t":20,"distance":0.0,"emissivity":1.0,"reflect-t":20,)" + rest;
        QTest::newRow("ambient temperature 0") << 2 << 0
                                  << R"({"ambient-t":0,"distance":1.0,"emissivity":1.0,"reflect-t":20,)" + rest;
    }

    // An impossible value is not written: the camera keeps its own, and the refusal is said once.
    void impossibleSettingsAreNotWritten_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("warning");
        QTest::newRow("emissivity 0 of the factory set") << 0 << 0 << "\"emissivity\" of 0 is not possible";
        QTest::newRow("emissivity above 1") << 0 << 101 << "\"emissivity\" of 1.01 is not possible";
        QTest::newRow("negative emissivity") << 0 << -5 << "\"emissivity\" of -0.05 is not possible";
        QTest::newRow("negative distance") << 3 << -1 << "\"distance\" of -0.01 is not possible";
        QTest::newRow("reflected temperature below absolute zero") << 1 << -300 << "\"reflect-t\" of -300 is not possible";
        // -274 is the first whole degree below absolute zero at -273.15, so it probes the limit
        // itself.
        QTest::newRow("ambient temperature below absolute zero") << 2 << -274 << "\"ambient-t\" of -274 is not possible";
    }
    void impossibleSettingsAreNotWritten()
    {
        QFETCH(int, setting);
        QFETCH(int, value);
        QFETCH(QString, warning);
        auto camera = fixture_->open();
        QVERIFY(camera);
        // Drops whatever opening the camera requested; the list can then stay empty only if the
        // refused setter sends nothing, not even a read.
        fixture_->fake().ClearRequests();
        MessageCapture log;
        // The second push of the same value must stay silent, which the single warning below
        // confirms.
        for (int pushed = 0; pushed < 2; ++pushed) {
            switch (setting) {
            case 0: camera->SetExposure(value); break;
            case 1: camera->SetGain(value); break;
            case 2: camera->SetSharpness(value); break;
            default: camera->SetGamma(value); break;
            }
        }
        QVERIFY(fixture_->fake().Requests().empty());
        const QStringList warnings = log.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].contains(warning) && warnings[0].contains("keeps its own value"), qPrintable(warnings[0]));
    }
    void configurationWritesChangeOneMember()
    {
        QFETCH(int, setting);
        QFETCH(int, value);
        QFETCH(QString, body);
        auto camera = fixture_->open();
        QVERIFY(camera);
        switch (setting) {
        case 0: camera->SetExposure(value); break;
        case 1: camera->SetGain(value); break;
        case 2: camera->SetSharpness(value); break;
        default: camera->SetGamma(value); break;
        }
        // Comparing with a list of one body also proves that the setter wrote exactly once.
        QCOMPARE(fixture_->fake().BodiesOf("PUT", "/isp/instrument/jconfig"), std::vector<std::string>{body.toStdString()});
    }

    void unreadConfigurationIsNotWritten()
    {
        auto camera = fixture_->open();
        QVERIFY(camera);
        // The reply is removed only after the camera has opened, so the failure falls on the read
        // that the setter makes before its write.
        fixture_->fake().RemoveReply("GET", "/isp/instrument/jconfig");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("configuration unreadable, \"emissivity\" not written"));
        // 90 is a possible emissivity, so the unreadable configuration is the only reason left for
        // not writing.
        camera->SetExposure(90);
        QVERIFY(fixture_->fake().BodiesOf("PUT", "/isp/instrument/jconfig").empty());
    }

    void autoExposureCalibratesOnlyWhenSwitchedOn()
    {
        auto camera = fixture_->open();
        QVERIFY(camera);
        // Off is tried first because the recorded requests accumulate: after a calibration the
        // empty check could no longer hold.
        QVERIFY(camera->SetAutoExposure(false).isEmpty());
        QVERIFY(fixture_->fake().BodiesOf("POST", "/sensor/cali").empty());
        QVERIFY(camera->SetAutoExposure(true).isEmpty());
        QCOMPARE(fixture_->fake().BodiesOf("POST", "/sensor/cali"), std::vector<std::string>{"null\n"});
    }
};

QTEST_GUILESS_MAIN(TestCameraFotricSettings)
#include "tst_camerafotricsettings.moc"
