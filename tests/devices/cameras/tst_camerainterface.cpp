// A driver that implements only what every camera must (open, frames, identity) is a complete camera:
// the settings and thermal requests it lacks do what a camera without the feature does.
#include <QtTest>

#include <QJsonObject>

#include "devices/cameras/camerainterface.h"

namespace {

// Only the pure operations; everything else comes from the interface.
class BareCamera : public CameraInterface
{
public:
    bool OpenCamera() override { return true; }
    void CloseCamera() override {}
    bool StartGrabbing() override { return true; }
    void StopGrabbing() override {}
    bool Reconnect() override { return false; }
    void SetColorMode(bool colour) override { colour_ = colour; }
    bool FramesSinceLastCheck(int *count) override { return *count = 0; }
    bool IsColorMode() override { return colour_; }
    void GetImageSize(int *width, int *height) override { *width = *height = 1; }
    QString GetInterfaceID() override { return QStringLiteral("bare_IID"); }
    QString GetSerialNumber() override { return QString(); }
    bool GetFrame(uchar *) override { return false; }
    QList<CameraInfo> EnumerateDevices() override { return {}; }
    CameraInterface *CreateInstance(CameraInfo) override { return new BareCamera; }
    int GetCameraKind() override { return 1; }
    bool IsConnected() override { return true; }

private:
    bool colour_ = false;
};

}  // namespace

class TestCameraInterface : public QObject
{
    Q_OBJECT
private slots:
    void automaticExposureOffSettlesNothing_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("switched on") << true;
        QTest::newRow("switched off") << false;
    }
    void automaticExposureOffSettlesNothing()
    {
        QFETCH(bool, on);
        BareCamera camera;
        QVERIFY(camera.SetAutoExposure(on).isEmpty());
    }

    // A visible-light camera asked for a temperature leaves the result invalid, which reads as 0.
    void temperatureOfACameraWithoutThermometryReadsZero()
    {
        BareCamera camera;
        QVariant result;
        camera.GetTemperature(QJsonObject{{"detect", 1}, {"funcNO", 2}}, result, 0);
        QVERIFY(!result.isValid());
        QCOMPARE(result.toInt(), 0);
    }

    // The settings a camera lacks leave it as it was: still grey, still connected, no frame.
    void settingsWithoutTheFeatureChangeNothing()
    {
        BareCamera camera;
        camera.StopAndClose();
        camera.SetExposure(5);
        camera.SetGain(64);
        camera.SetSharpness(100);
        camera.SetContrast(100);
        camera.SetGamma(250);
        camera.SetAutoWDR(true);
        camera.WhiteBalanceOnce();
        camera.SetAutoExp(true);
        camera.SetDisplayWidget(nullptr);
        camera.SetMirror(true, true);
        camera.SetFrameRate(3);
        camera.SetTemperatureRegions(QVariant(), 0);
        camera.SetTriggerMode(true);
        camera.LoadSimulatedFrame();
        camera.LoadUserSet(nullptr, 0);
        QVERIFY(!camera.IsColorMode());
        QVERIFY(camera.IsConnected());
        uchar pixel = 7;
        QVERIFY(!camera.GetFrame(&pixel));
        QCOMPARE(int(pixel), 7);
    }
};

QTEST_GUILESS_MAIN(TestCameraInterface)
#include "tst_camerainterface.moc"
