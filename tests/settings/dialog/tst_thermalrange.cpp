// A network thermal camera's measuring range set on the camera tab, over the stand-in of the device library:
// each step reaches the camera at once as one write of its measuring parameters, the apply keeps it or puts
// the live range back, the wizard's camera page leaves it, and the saved record opens the camera with it;
// the wizard's temperature range field shows and sets that range too, another camera's keeps its own slot,
// and the wizard shows a thermal camera's range once; the operator log names it as the range.
#include <QtTest>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "devices/cameras/hikircamera.h"
#include "fakeosactions.h"
#include "fakesettingshost.h"
#include "modalanswer.h"
#include "platform/appsettings.h"
#include "platform/hcnetsdklibrary.h"
#include "screenrecords.h"
#include "settings/dialog/cameraparamwidget.h"
#include "settings/dialog/systemparamdialog.h"
#include "settings/wizard/wizardparawidget.h"
#include "stublibraries.h"
#include "testworkdir.h"
#include "vision/engine/cameralink.h"
#include "widgets/checkbox.h"
#include "widgets/editbox.h"

namespace {

constexpr const char *Device = "127.0.0.64";
constexpr const char *Password = "pw-of-the-range-panel";
constexpr int Channel = 1;
constexpr int RangeByte = 7;

// The stand-in's own controls: its devices, the calls it took and the blocks written to it.
struct Stubs {
    Stubs() : sdk(StubPath("HCNetSDK.dll"))
    {
        reset = reinterpret_cast<void (*)()>(sdk.resolve("HikStub_Reset"));
        addDevice = reinterpret_cast<decltype(addDevice)>(sdk.resolve("HikStub_AddDevice"));
        callLog = reinterpret_cast<decltype(callLog)>(sdk.resolve("HikStub_CallLog"));
        writtenBlock = reinterpret_cast<decltype(writtenBlock)>(sdk.resolve("HikStub_WrittenBlock"));
        if (!reset || !addDevice || !callLog || !writtenBlock)
            qFatal("stand-in controls missing: %s", qPrintable(sdk.errorString()));
    }
    // How many times the measuring parameters were written.
    int rangeWrites()
    {
        QByteArray text(callLog(nullptr, 0) + 1, 0);
        callLog(text.data(), text.size());
        const QString call = QStringLiteral("NET_DVR_SetSTDConfig %1 %2")
                                 .arg(HcNetSdk::NET_DVR_SET_THERMOMETRY_BASICPARAM)
                                 .arg(Channel);
        return QString::fromLatin1(text.constData()).split('\n', Qt::SkipEmptyParts).count(call);
    }
    // The measuring range the device holds now (-1 before any write).
    int range()
    {
        const int size = writtenBlock(HcNetSdk::NET_DVR_SET_THERMOMETRY_BASICPARAM, Channel, nullptr, 0);
        if (size <= RangeByte)
            return -1;
        QByteArray block(size, 0);
        writtenBlock(HcNetSdk::NET_DVR_SET_THERMOMETRY_BASICPARAM, Channel, block.data(), size);
        return static_cast<uchar>(block.at(RangeByte));
    }

    QLibrary sdk;
    void (*reset)() = nullptr;
    void (*addDevice)(const char *, const char *, int, const char *, int, int, int) = nullptr;
    int (*callLog)(char *, int) = nullptr;
    int (*writtenBlock)(uint32_t, int, void *, int) = nullptr;
};

// The settings screens' host with the opened camera as camera 0's view, shown as a thermal camera or not.
struct ScreensOn
{
    ScreensOn(HikIRCamera *camera, bool thermal) : view(0, camera)
    {
        host.views.insert(0, &view);
        host.thermal[0] = thermal;
    }
    CameraLink view;
    FakeSettingsHost host;
};

}  // namespace

class TestThermalRange : public QObject
{
    Q_OBJECT
    SysParam live_;
    SysParam edit_;
    ScreenRecords records_{live_, edit_};

private slots:
    void initTestCase()
    {
        HcNetSdkLibrary::UseFiles(StubPath("HCNetSDK.dll"), StubPath("PlayCtrl.dll"));
        QVERIFY(HcNetSdkLibrary::Instance());
        stubs_.reset(new Stubs);
    }

    void init()
    {
        stubs_->reset();
        work_.reset(new TestWorkDir);
        QVERIFY(work_->writeFile("monitor.ini", QByteArray("[hikir]\naddressPattern=127.0.%1.64\npassword=")
                                                    + Password + "\n"));
        AppSettings::Reload();
        LanguageIndex = 0;
        CameraCount = 1;
        DetectCount = 2;
        live_ = SysParam();
        live_.slot[Slot::CameraEnabled0] = 1;
        live_.slot[Slot::PositionEnabled0] = 1;
        live_.slot[Slot::PositionEnabled0 + 1] = 1;
        live_.slot[Slot::DefectCheckOn] = 1;
        stubs_->addDevice(Device, "DS-1", 1, Password, 16, 0, 0);
    }

    void cleanup()
    {
        cameras_.clear();
        work_.reset();
        SysParamLive = &live_;
    }

    void stepReachesTheCameraAtOnce_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("range");
        QTest::newRow("0 to 1") << 0 << 1 << 1;
        QTest::newRow("2 to 0") << 2 << 0 << 0;
        QTest::newRow("above the range is 2") << 0 << 5 << 2;
    }
    void stepReachesTheCameraAtOnce()
    {
        QFETCH(int, stored);
        QFETCH(int, typed);
        QFETCH(int, range);
        live_.slot[Slot::Contrast0] = stored;
        edit_ = live_;
        HikIRCamera *camera = Open();
        QVERIFY(camera);
        QCOMPARE(stubs_->range(), stored);  // the open sets the stored range
        ScreensOn screens(camera, true);
        SystemParamDialog dialog;
        EditBox *field = dialog.cameraTab()->field(CameraParamWidget::FieldContrast);
        QVERIFY(field->isVisibleTo(dialog.cameraTab()));
        const int writes = stubs_->rangeWrites();
        field->setValue(typed);
        QCOMPARE(stubs_->rangeWrites(), writes + 1);
        QCOMPARE(stubs_->range(), range);
        QCOMPARE(edit_.slot[Slot::Contrast0], range);
    }

    void applyKeepsOrPutsBack_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("range");
        QTest::newRow("confirmed keeps the new range") << int(ModalAnswer::Confirm) << 1;
        QTest::newRow("declined puts the live range back") << int(ModalAnswer::Cancel) << 2;
    }
    void applyKeepsOrPutsBack()
    {
        QFETCH(int, answer);
        QFETCH(int, range);
        FakeOsActions os;
        live_.slot[Slot::Contrast0] = 2;
        edit_ = live_;
        HikIRCamera *camera = Open();
        QVERIFY(camera);
        ScreensOn screens(camera, true);
        {
            SystemParamDialog dialog;
            dialog.cameraTab()->field(CameraParamWidget::FieldContrast)->setValue(1);
            ModalAnswer answered(static_cast<ModalAnswer::Action>(answer));
            dialog.acceptDialog();
            QCOMPARE(answered.answered(), 1);
        }
        QCOMPARE(live_.slot[Slot::Contrast0], range);
        QCOMPARE(stubs_->range(), range);
        // The operator log names the change as the camera's range.
        if (answer == int(ModalAnswer::Confirm)) {
            QCOMPARE(screens.host.records.size(), 1);
            QVERIFY2(screens.host.records[0].contains("，1号相机温度范围从2改为1") &&
                         !screens.host.records[0].contains("真实度"),
                     qPrintable(screens.host.records[0]));
        } else
            QVERIFY(screens.host.records.isEmpty());

        // The wizard's camera page shows the range and sends it as it is; a Confirm without edits keeps it.
        CameraCount = 2;
        edit_ = live_;
        {
            WizardParaWidget wizard;
            wizard.show();
            wizard.SlotChangeCamera();
            wizard.SlotChangeCamera();
            QCOMPARE(wizard.GetoutSet(), 0);
            QCOMPARE(stubs_->range(), range);
            wizard.accept();
            QCOMPARE(stubs_->range(), range);
        }
        CameraCount = 1;

        // After a restart: the saved record, read again, opens the camera with that range.
        SysParam restarted;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("restart"));
            db.setDatabaseName(QStringLiteral("PARAM.db"));
            QVERIFY(db.open());
            QVERIFY(SysParam::CreateParamTable(QSqlQuery(db), SysParam()));
            QVERIFY(SysParam::Save(&live_, QSqlQuery(db)));
            QVERIFY(SysParam::Load(&restarted, QSqlQuery(db)));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("restart"));
        cameras_.clear();
        stubs_->reset();
        stubs_->addDevice(Device, "DS-1", 1, Password, 16, 0, 0);
        SysParamLive = &restarted;
        QVERIFY(Open());
        QCOMPARE(stubs_->range(), range);
    }

    void wizardRangeField_data()
    {
        QTest::addColumn<bool>("thermal");
        QTest::newRow("thermal camera: its range, sent at once") << true;
        QTest::newRow("other camera: its own value, not sent") << false;
    }
    void wizardRangeField()
    {
        QFETCH(bool, thermal);
        live_.slot[Slot::Contrast0] = 2;
        live_.slot[Slot::ThermalTempSetting0] = 0;
        edit_ = live_;
        HikIRCamera *camera = Open();
        QVERIFY(camera);
        ScreensOn screens(camera, thermal);
        WizardParaWidget wizard;
        wizard.show();
        EditBox *range = wizard.field(WizardParaWidget::PageCamera, Slot::ThermalTempSetting0);
        QVERIFY(range);
        QCOMPARE(range->value(), thermal ? 2 : 0);
        const int writes = stubs_->rangeWrites();
        range->setValue(1);
        if (thermal) {
            QCOMPARE(stubs_->rangeWrites(), writes + 1);
            QCOMPARE(stubs_->range(), 1);
            QCOMPARE(edit_.slot[Slot::Contrast0], 1);
            QCOMPARE(edit_.slot[Slot::ThermalTempSetting0], 0);
            // The contrast field shows the same slot.
            QCOMPARE(wizard.field(WizardParaWidget::PageCamera, Slot::Contrast0)->value(), 1);
        } else {
            QCOMPARE(stubs_->rangeWrites(), writes);
            QCOMPARE(stubs_->range(), 2);
            QCOMPARE(edit_.slot[Slot::Contrast0], 2);
            QCOMPARE(edit_.slot[Slot::ThermalTempSetting0], 1);
        }
    }

    // The wizard's factory camera page shows a thermal camera's range once, as its range; another camera
    // shows its truth and its own temperature-range value; the page follows the camera chosen.
    void wizardShowsTheRangeOnce()
    {
        live_.slot[Slot::Contrast0] = 2;
        edit_ = live_;
        HikIRCamera *camera = Open();
        QVERIFY(camera);
        ScreensOn screens(camera, true);
        screens.host.thermal[1] = false;
        screens.host.accessLevel = 2;
        CameraCount = 2;
        WizardParaWidget wizard;
        wizard.show();
        wizard.switchFor(WizardParaWidget::PageAdvance, Slot::FactoryParamsSwitch)->setChecked(true);
        wizard.SlotToCamera();
        EditBox *truth = wizard.field(WizardParaWidget::PageCamera, Slot::Contrast0);
        EditBox *range = wizard.field(WizardParaWidget::PageCamera, Slot::ThermalTempSetting0);
        QVERIFY(truth && range);
        for (const bool thermal : {true, false, true}) {
            QVERIFY(range->isVisibleTo(&wizard));
            QCOMPARE(truth->isVisibleTo(&wizard), !thermal);
            wizard.SlotChangeCamera();
        }
        CameraCount = 1;
    }

private:
    // Enumerates the device and opens it as camera slot 0.
    HikIRCamera *Open()
    {
        HikIRCamera prototype;
        QList<CameraInfo> devices = prototype.EnumerateDevices();
        if (devices.isEmpty())
            return nullptr;
        devices[0].cameraSlot = 0;
        auto *camera = static_cast<HikIRCamera *>(prototype.CreateInstance(devices[0]));
        cameras_.emplace_back(camera);
        return camera->OpenCamera() ? camera : nullptr;
    }

    std::unique_ptr<Stubs> stubs_;
    std::unique_ptr<TestWorkDir> work_;
    std::vector<std::unique_ptr<HikIRCamera>> cameras_;
};

QTEST_MAIN(TestThermalRange)
#include "tst_thermalrange.moc"
