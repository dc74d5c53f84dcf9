// The main window as what the running plant needs of the screens: the report tables, the NG view, the
// editor and the settings wizard, the warning boxes and the backlight, the start/stop button.
#pragma once

#include "plant/plantscreens.h"
#include "core/system/globals.h"

class MoJuWizard;
struct WindowViewState;
struct WindowWidgets;

class MainWindowPlantScreens : public PlantScreens
{
public:
    MainWindowPlantScreens(MoJuWizard &window, WindowViewState &view, WindowWidgets &widgets)
        : w_(window), view_(view), ui_(widgets)
    {
    }

    void SetReportItems(int camera, const CameraReportItems &items) override;
    void ShowWarning(const QString &text) override;
    void HideWarning() override;
    void WarnModal(const QString &text) override;
    void ShowNotice(const QString &text) override;
    bool BacklightOff() const override;
    void WakeScreen() override;
    bool SettingsWizardShown() const override;
    bool EditorColumnShown() const override;
    void HideSettingsWizard() override;
    bool ImageSourceLiveOrUnset() const override;
    void EnterNgView() override;
    void LeaveNgView() override;
    void ReCheckShown() override;
    int CheckPermission() override;
    void OpenEditorForCheck() override;
    void Repaint() override;
    void DetectionStateChanged() override;

private:
    MoJuWizard &w_;
    WindowViewState &view_;
    WindowWidgets &ui_;
};
