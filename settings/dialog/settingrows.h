// The row tables of the settings tabs: every setting of the system, input-output and advance tabs in
// screen order, and the settings the camera tab and the cameras edit that the change line names.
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

    static SettingTable System();
    static SettingTable InputOutput();
    static SettingTable Advance();
    // Edited by the camera tab's own per-camera controls and by the cameras; named in the change line.
    static SettingTable CameraValues();

    // The row of `slot` in any of the tables, or nullptr.
    static const SettingRow *Find(int slot);
};
