// The main window as what the running plant shows on the screens: the report tables, the NG view and its
// re-check, the start/stop button.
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
    void EnterNgView() override;
    void LeaveNgView() override;
    void ReCheckShown() override;
    void Repaint() override;
    void DetectionStateChanged() override;

private:
    MoJuWizard &w_;
    WindowViewState &view_;
    WindowWidgets &ui_;
};
