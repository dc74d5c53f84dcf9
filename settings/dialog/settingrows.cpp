// The settings tabs' rows, each setting once with its caption, control, limits and change-line wording.
#include "settings/dialog/settingrows.h"

#include <QtGlobal>

#include "core/params/sysparamslots.h"

namespace {

using Control = SettingRow::Control;

constexpr int SecondsRow = 540;

constexpr SettingRow Field(int slot, int place, SettingText caption, int low, int high)
{
    return SettingRow::Make(slot, Control::Field, place, caption).Range(low, high);
}

constexpr SettingRow Switch(int slot, int place, SettingText caption)
{
    return SettingRow::Make(slot, Control::Switch, place, caption);
}

constexpr SettingRow Combo(int slot, int place, SettingText caption, SettingItems items)
{
    return SettingRow::Make(slot, Control::Combo, place, caption).Items(items);
}

constexpr SettingText Row(int row, int arg = -1)
{
    return TextRowOf(row, arg);
}

constexpr SettingText SystemTr(const char *source)
{
    return TranslatedOf("SystemParamWidget", source);
}

constexpr SettingText IoTr(const char *source)
{
    return TranslatedOf("InputOutputParamWidget", source);
}

constexpr SettingText DialogTr(const char *source)
{
    return TranslatedOf("SystemParamDialog", source);
}

// Delays in tenths of a second, shown in seconds.
constexpr SettingRow Delay(int slot, SettingText caption)
{
    return Field(slot, SettingRows::SystemDelays, caption, 0, 10000)
        .Shown(SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "秒")), 2, 10);
}

const SettingRow SystemRows[] = {
    Delay(Slot::TriggerDelay0, SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "成品延時"))).Logged(Row(263), 236),
    Delay(Slot::TriggerDelay0 + 1, SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "模腔延时"))).Logged(Row(264), 236),
    Delay(Slot::SpareOutput3Delay1, SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "一次延时"))),
    Delay(Slot::SpareOutput3Delay2, SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "二次延时"))),
    Field(Slot::ReDetectCount, SettingRows::SystemReCheck, SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "模腔重检")),
          0, 10).Logged(Row(264), 239),
    Field(Slot::FilterSize, SettingRows::SystemFunctions, SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "过滤尺寸")),
          1, 10).Logged(Row(22)),
    Field(Slot::DefectAlarmArea, SettingRows::SystemFunctions,
          SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "报警面积")), 0, 1000).Logged(Row(24)),
    Switch(Slot::ProductDetection, SettingRows::SystemSwitches,
           SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "启用成品检测"))).Logged(Row(175)),
    Switch(Slot::SemiAuto, SettingRows::SystemSwitches, SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "半自动")))
        .Logged(Row(174)),
    SettingRow::Make(Slot::MotionCorrection, Control::MinusOneSwitch, SettingRows::SystemSwitches,
                     SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "运动矫正"))).Logged(Row(176)),
    Switch(Slot::CavityUsesProductParams, SettingRows::SystemSwitches,
           SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "模腔参数同步成品参数"))).Logged(Row(177)),
    Switch(Slot::PasswordOn, SettingRows::SystemSwitches,
           SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "启用密码保护"))).Logged(Row(170)),
    Switch(Slot::TemplateAutoUpdate, SettingRows::SystemSwitches,
           SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "模板自动更新"))).Logged(Row(400)),
};

// Machine-side times in tenths of a second, shown in seconds.
constexpr SettingRow Timing(int slot, SettingText caption, int high, int divisor = 10)
{
    return Field(slot, SettingRows::IoTiming, caption, 0, high).Shown(Row(SecondsRow), 2, divisor);
}

constexpr SettingItems OutputStates{2, {Row(204), Row(211)}};

constexpr SettingRow OutputState(int bit, SettingText caption)
{
    return Combo(Slot::OutputPolarity0 + bit, SettingRows::IoStates, caption, OutputStates);
}

constexpr SettingRow IoSwitch(int slot, SettingText caption)
{
    return Switch(slot, SettingRows::IoSwitches, caption);
}

const SettingRow InputOutputRows[] = {
    Timing(Slot::InputTimeoutSeconds, Row(336), 10000, 1).Logged(Row(336)),
    Timing(Slot::EjectorPulse, Row(168), 1000).Logged(Row(168)),
    Timing(Slot::ClampPulse, Row(169), 1000).Logged(Row(169)),
    Timing(Slot::ClosePreCut, Row(166), 100).Logged(Row(166)),
    Timing(Slot::InputDebounce, Row(524), 100),
    Timing(Slot::AlarmDuration, IoTr(QT_TRANSLATE_NOOP("InputOutputParamWidget", "报警时长")), 100),
    // In pairs on the screen: input 4 beside output 4, output 1 beside output 2, alarm beside output 4,
    // output 5 alone.
    Combo(Slot::SpareInput3Role, SettingRows::IoStates, Row(203), {4, {Row(455), Row(404), Row(405), Row(406)}})
        .Logged(Row(203)),
    Combo(Slot::SpareOutput3Role, SettingRows::IoStates, Row(334), {4, {Row(455), Row(407), Row(408), Row(409)}})
        .Logged(Row(334)),
    OutputState(0, Row(273)).Logged(Row(273)),
    OutputState(1, Row(274)).Logged(Row(274)),
    OutputState(2, Row(275)).Logged(Row(275)),
    OutputState(3, Row(281)).Logged(Row(281)),
    // Output 5 stands for outputs 5 to 10, which take its state when stored.
    OutputState(4, Row(496, 5)),
    IoSwitch(Slot::StopForbidsClose, Row(179)).Logged(Row(179)).ClampWording(),
    IoSwitch(Slot::CloseCutsEjector, Row(178)).Logged(Row(178)),
    IoSwitch(Slot::ProductNoEjector, Row(192)).Logged(Row(192)),
    IoSwitch(Slot::ProductNgEjectorPulse, Row(190)).Logged(Row(190)),
    IoSwitch(Slot::OkNgPulses, Row(202)).Logged(Row(202)),
    IoSwitch(Slot::CavityOkCutsClose, Row(193)).Logged(Row(193)),
    IoSwitch(Slot::ProductOkCutsEjector, Row(513)),
    IoSwitch(Slot::SafetyDoorTriggers, Row(265)).Logged(Row(265)),
    IoSwitch(Slot::AlarmClearNeedsDoor, Row(195)).Logged(Row(195)),
    IoSwitch(Slot::AlarmCutsEjector, Row(515)),
    IoSwitch(Slot::AlarmCutsClose, Row(562)),
    Switch(Slot::SignalSeparation, SettingRows::IoSecondSwitches,
           IoTr(QT_TRANSLATE_NOOP("InputOutputParamWidget", "检测信号分离"))),
    Switch(Slot::TempAlarmNoStop, SettingRows::IoSecondSwitches,
           IoTr(QT_TRANSLATE_NOOP("InputOutputParamWidget", "温度检测报警不停机"))),
    Combo(Slot::IoModeChosen, SettingRows::IoModeRow, IoTr(QT_TRANSLATE_NOOP("InputOutputParamWidget", "系统功能")),
          {3,
           {IoTr(QT_TRANSLATE_NOOP("InputOutputParamWidget", "  标准")),
            IoTr(QT_TRANSLATE_NOOP("InputOutputParamWidget", " 双色机")),
            IoTr(QT_TRANSLATE_NOOP("InputOutputParamWidget", " 转盘机"))}}),
    // The mould side of the two-mould modes shares the mode's row and has no caption or text row of its own.
    Combo(Slot::IoSubMode, SettingRows::IoModeRow, SettingText(), {3, {Row(376), Row(377), Row(383)}})
        .Logged(DialogTr(QT_TRANSLATE_NOOP("SystemParamDialog", "模具选择"))),
    SettingRow::Make(Slot::SerialPortIndex, Control::PortCombo, SettingRows::IoPortRow,
                     IoTr(QT_TRANSLATE_NOOP("InputOutputParamWidget", "通讯端口"))).Logged(Row(269)),
};

constexpr SettingRow AdvanceField(int slot, int row, int low, int high)
{
    return Field(slot, SettingRows::AdvanceFields, Row(row), low, high).Logged(Row(row));
}

constexpr SettingRow AdvanceSwitch(int slot, int row)
{
    return Switch(slot, SettingRows::AdvanceSwitches, Row(row));
}

const SettingRow AdvanceRows[] = {
    AdvanceField(Slot::LocatorMaxOffset, 213, 1, 8000),
    AdvanceField(Slot::DefectFactor, 188, 0, 4),
    AdvanceField(Slot::SmallestSpot, 181, 1, 20),
    AdvanceField(Slot::LocatorRotationRange, 403, 0, 180),
    // 0: the screen is never switched off.
    AdvanceField(Slot::ScreenOffSeconds, 243, 30, 9999).Shown(Row(SecondsRow)).ZeroAllowed(),
    AdvanceField(Slot::LogoutSeconds, 189, 0, 1000).Shown(Row(SecondsRow)),
    AdvanceField(Slot::TemplatesKept, 185, 1, 100),
    AdvanceField(Slot::NgPicturesKept, 186, 0, 500),
    AdvanceField(Slot::OkPicturesKept, 187, 0, 500),
    // Two columns of six on the screen.
    AdvanceSwitch(Slot::FactoryParamsSwitch, 254),
    AdvanceSwitch(Slot::ManualCaptureSwitch, 272),
    AdvanceSwitch(Slot::SkipMouldNeedsPassword, 194).Logged(Row(194)),
    AdvanceSwitch(Slot::AddTemplateNeedsPassword, 341).Logged(Row(341)),
    AdvanceSwitch(Slot::StopDetectNeedsPassword, 556),
    SettingRow::Make(SettingRow::NoSlot, Control::SaveAllSwitch, SettingRows::AdvanceSwitches, Row(201)),
    AdvanceSwitch(Slot::TemplateIsNg, 457),
    AdvanceSwitch(Slot::LiveRoiDisplay, 470),
    AdvanceSwitch(Slot::StatisticsScreenOn, 554),
    AdvanceSwitch(Slot::LoggingSwitch, 558),
    AdvanceSwitch(Slot::TemperatureChartOn, 579),
};

constexpr SettingText CameraTr(const char *source)
{
    return TranslatedOf("CameraParamWidget", source);
}

constexpr SettingRow CameraSwitch(int slot, int row, int place = SettingRows::CameraColumnA)
{
    return Switch(slot, place, Row(row)).Logged(Row(row));
}

const SettingRow CameraRows[] = {
    Field(Slot::FrameRateIndex, SettingRows::CameraSpeed, Row(244), 0, 32).Logged(Row(244)),
    CameraSwitch(Slot::AutoWideDynamic, 388),
    CameraSwitch(Slot::LensOptimisationOff, 337),
    Switch(Slot::ColourMode0, SettingRows::CameraColumnA, Row(270)).PerCamera(),
    CameraSwitch(Slot::GreyChannel, 271),
    CameraSwitch(Slot::ExternalTrigger, 519),
    CameraSwitch(Slot::ShowDetails, 200),
    CameraSwitch(Slot::DefectCheckOn, 196),
    CameraSwitch(Slot::SpotCheckOn, 197),
    CameraSwitch(Slot::IgnoreAreasOn, 198),
    CameraSwitch(Slot::ManualPositioningOn, 199),
    CameraSwitch(Slot::BlackSpotCheckOn, 390),
    CameraSwitch(Slot::WhiteSpotCheckOn, 391),
    CameraSwitch(Slot::SimilarityCheckOn, 397),
    CameraSwitch(Slot::WhiteSpotCountCheckOn, 520),
    CameraSwitch(Slot::TemperatureAlarmCheckOn, 570),
    CameraSwitch(Slot::MatchTemplateBrightness, 582),
    Switch(Slot::AngleCorrectionByRegistration, SettingRows::CameraColumnA, Row(583))
        .Logged(DialogTr(QT_TRANSLATE_NOOP("SystemParamDialog", "角度矫正"))),
    Switch(Slot::MirrorHorizontal0, SettingRows::CameraColumnB, CameraTr(QT_TRANSLATE_NOOP("CameraParamWidget", "水平镜像")))
        .PerCamera(),
    Switch(Slot::MirrorVertical0, SettingRows::CameraColumnB, CameraTr(QT_TRANSLATE_NOOP("CameraParamWidget", "垂直镜像")))
        .PerCamera(),
    Switch(Slot::ContinuousAcquisition, SettingRows::CameraColumnB,
           CameraTr(QT_TRANSLATE_NOOP("CameraParamWidget", "连续采集定时检测"))),
    // Set by a camera's automatic exposure; no tab shows it.
    Switch(Slot::AutoExposure, SettingRows::CameraNotShown, Row(387)).Logged(Row(387)),
};

template <int N>
SettingTable TableOf(const SettingRow (&rows)[N])
{
    return SettingTable{rows, rows + N};
}

}  // namespace

SettingTable SettingRows::System()
{
    return TableOf(SystemRows);
}

SettingTable SettingRows::InputOutput()
{
    return TableOf(InputOutputRows);
}

SettingTable SettingRows::Advance()
{
    return TableOf(AdvanceRows);
}

SettingTable SettingRows::Camera()
{
    return TableOf(CameraRows);
}

const SettingRow *SettingRows::Find(int slot)
{
    for (const SettingTable &table : {System(), InputOutput(), Advance(), Camera()}) {
        if (const SettingRow *row = table.Find(slot))
            return row;
    }
    return nullptr;
}
