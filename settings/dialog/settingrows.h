// The row tables of the settings tabs: every setting of the system, input-output and advance tabs and
// the camera tab's switches and frame-rate field, each in screen order.
#pragma once

#include "settings/dialog/settingrow.h"

class SettingRows
{
public:
    // Groups of controls of the system tab.
    enum SystemPlace { SystemDelays, SystemReCheck, SystemFunctions, SystemSwitches };
    // Groups of controls of the input-output tab.
    enum InputOutputPlace { IoTiming, IoStates, IoSwitches, IoSecondSwitches, IoModeRow, IoPortRow };
    // Groups of controls of the advance tab.
    enum AdvancePlace { AdvanceFields, AdvanceSwitches };
    // Groups of controls of the camera tab; its per-camera fields have a table of their own.
    enum CameraPlace { CameraNotShown, CameraSpeed, CameraColumnA, CameraColumnB };

    static SettingTable System();
    static SettingTable InputOutput();
    static SettingTable Advance();
    static SettingTable Camera();

    // The row of `slot` in any of the tables, or nullptr.
    static const SettingRow *Find(int slot);
};
