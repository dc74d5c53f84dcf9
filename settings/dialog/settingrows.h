// The row tables of the settings screens: every setting of the system, input-output and advance tabs, the
// camera tab's switches and frame-rate field and the cameras' own image values, each in screen order, with
// the settings wizard's places of those it shows.
#pragma once

#include <QList>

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
    // Groups of controls of the camera tab; its image values have a table of their own.
    enum CameraPlace { CameraNotShown, CameraSpeed, CameraColumnA, CameraColumnB, CameraValueColumn };

    static SettingTable System();
    static SettingTable InputOutput();
    static SettingTable Advance();
    static SettingTable Camera();
    // The image values of camera 0 (camera c's slot is + c), which the camera takes as they change.
    static SettingTable CameraValues();
    // Every table above.
    static QList<SettingTable> All();

    // The row of `slot` in any of the tables, or nullptr.
    static const SettingRow *Find(int slot);
};
