// The settings screens' view of the main window, with a built-in stand-in until the main window installs itself.
#include "settings/settingshost.h"

#include <QDate>

#include <QJsonObject>
#include <QString>

SettingsHost::~SettingsHost()
{
    Forget(this);
}

QWidget *SettingsHost::Window() const { return nullptr; }
int SettingsHost::AccessLevel() const { return 0; }
bool SettingsHost::CheckServicePermission() { return AccessLevel() == 2; }
void SettingsHost::InsertRecord(const QString &) {}
void SettingsHost::ClearRecord() {}
QString SettingsHost::CheckLogDay() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
CameraLink *SettingsHost::CameraView(int) const { return nullptr; }
bool SettingsHost::CameraIsThermal(int) const { return false; }
int SettingsHost::SelectedCamera() const { return 0; }
void SettingsHost::SetSelectedCamera(int) {}
void SettingsHost::ChangeCammer() {}
void SettingsHost::RepaintCameras() {}
void SettingsHost::OneKeyExposure(int) {}
QJsonObject SettingsHost::AutoExposure(int, bool) { return QJsonObject(); }
void SettingsHost::ShowCameraOrder() {}
void SettingsHost::ApplyFrameRate() {}
void SettingsHost::ApplyCameraEnable() {}
void SettingsHost::InitLocate(int, int) {}
void SettingsHost::InitRegister(int, int) {}
void SettingsHost::Train(int, int) {}
void SettingsHost::CopyCavityParams(int) {}
void SettingsHost::SetMouldSide(int) {}
void SettingsHost::ApplyInactivityTimes() {}
bool SettingsHost::SaveAllAsTestImages() const { return false; }
void SettingsHost::SetSaveAllAsTestImages(bool) {}
bool SettingsHost::SaveLiveRecord() { return false; }
void SettingsHost::ClearCounters(bool) {}
void SettingsHost::FlushAll() {}
bool SettingsHost::Reboot() { return false; }
bool SettingsHost::PowerOff() { return false; }
void SettingsHost::CloseCameras() {}
void SettingsHost::ExitProgram(int) {}
void SettingsHost::ShowWizard() {}
void SettingsHost::ShowIoNames() {}
bool SettingsHost::FirstCameraSimulated() const { return false; }
bool SettingsHost::LensOptimisedAtStartup() const { return true; }
void SettingsHost::SetAccessLevel(int) {}
bool SettingsHost::RestartProgram() { return false; }
void SettingsHost::HoldBeforeRestart() {}
void SettingsHost::HoldBeforeMachineEnd() {}
void SettingsHost::EndHoldBeforeRestart() {}
