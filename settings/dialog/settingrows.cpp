// The settings screens' rows, each setting once with its caption, control, limits, change-line wording and
// its place on the tabs and on the settings wizard.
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

constexpr SettingText WizardTr(const char *source)
{
    return TranslatedOf("WizardParaWidget", source);
}

// The wizard's pages and the columns of its controls: fields at x 30, switches at x 930.
constexpr int OnSystem = SettingRow::WizardSystem;
constexpr int OnCamera = SettingRow::WizardCamera;
constexpr int OnIo = SettingRow::WizardIo;
constexpr int OnAdvance = SettingRow::WizardAdvance;
constexpr int FieldX = 30;
constexpr int SwitchX = 930;
constexpr int Wide = 900;
constexpr int High = 50;
// The system page's switches reach to its button column, so longer translations are not cut off.
constexpr int SystemSwitchWidth = 1640 - SwitchX - 10;
constexpr int LongSwitchWidth = 690;

// Delays in tenths of a second, shown in seconds.
constexpr SettingRow Delay(int slot, SettingText caption)
{
    return Field(slot, SettingRows::SystemDelays, caption, 0, 10000)
        .Shown(SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "秒")), 2, 10);
}

const SettingRow SystemRows[] = {
    Delay(Slot::TriggerDelay0, SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "成品延時"))).Logged(Row(263), 236)
        .OnWizard(OnSystem, FieldX, 105, Wide, High).WizardWords(Row(161), Row(SecondsRow)),
    Delay(Slot::TriggerDelay0 + 1, SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "模腔延时"))).Logged(Row(264), 236)
        .OnWizard(OnSystem, FieldX, 165, Wide, High).WizardWords(Row(162), Row(SecondsRow)),
    Delay(Slot::SpareOutput3Delay1, SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "一次延时"))),
    Delay(Slot::SpareOutput3Delay2, SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "二次延时"))),
    Field(Slot::ReDetectCount, SettingRows::SystemReCheck, SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "模腔重检")),
          0, 10).Logged(Row(264), 239).OnWizard(OnSystem, FieldX, 275, Wide, High).WizardWords(Row(167)),
    Field(Slot::FilterSize, SettingRows::SystemFunctions, SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "过滤尺寸")),
          1, 10).Logged(Row(22)).OnWizard(OnSystem, FieldX, 395, Wide, High).WizardWords(Row(22)),
    Field(Slot::DefectAlarmArea, SettingRows::SystemFunctions,
          SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "报警面积")), 0, 1000).Logged(Row(24))
        .OnWizard(OnSystem, FieldX, 455, Wide, High).WizardWords(Row(24)),
    Switch(Slot::ProductDetection, SettingRows::SystemSwitches,
           SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "启用成品检测"))).Logged(Row(175))
        .OnWizard(OnSystem, SwitchX, 115, SystemSwitchWidth, High).WizardWords(Row(175)),
    Switch(Slot::SemiAuto, SettingRows::SystemSwitches, SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "半自动")))
        .Logged(Row(174)).OnWizard(OnSystem, SwitchX, 175, SystemSwitchWidth, High).WizardWords(Row(174)),
    SettingRow::Make(Slot::MotionCorrection, Control::MinusOneSwitch, SettingRows::SystemSwitches,
                     SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "运动矫正"))).Logged(Row(176))
        .OnWizard(OnSystem, SwitchX, 235, SystemSwitchWidth, High).WizardWords(Row(176)),
    Switch(Slot::CavityUsesProductParams, SettingRows::SystemSwitches,
           SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "模腔参数同步成品参数"))).Logged(Row(177))
        .OnWizard(OnSystem, SwitchX, 295, SystemSwitchWidth, High).WizardWords(Row(177)),
    Switch(Slot::PasswordOn, SettingRows::SystemSwitches,
           SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "启用密码保护"))).Logged(Row(170))
        .OnWizard(OnSystem, SwitchX, 355, SystemSwitchWidth, High).WizardWords(Row(170)),
    Switch(Slot::TemplateAutoUpdate, SettingRows::SystemSwitches,
           SystemTr(QT_TRANSLATE_NOOP("SystemParamWidget", "模板自动更新"))).Logged(Row(400))
        .OnWizard(OnSystem, SwitchX, 415, SystemSwitchWidth, High).WizardWords(Row(400)),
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
    Timing(Slot::InputTimeoutSeconds, Row(336), 10000, 1).Logged(Row(336)).OnWizard(OnIo, FieldX, 50, Wide, High),
    Timing(Slot::EjectorPulse, Row(168), 1000).Logged(Row(168)).OnWizard(OnIo, FieldX, 110, Wide, High),
    Timing(Slot::ClampPulse, Row(169), 1000).Logged(Row(169)).OnWizard(OnIo, FieldX, 170, Wide, High),
    Timing(Slot::ClosePreCut, Row(166), 100).Logged(Row(166)).OnWizard(OnIo, FieldX, 230, Wide, High),
    Timing(Slot::InputDebounce, Row(524), 100).OnWizard(OnIo, FieldX, 290, Wide, High),
    Timing(Slot::AlarmDuration, IoTr(QT_TRANSLATE_NOOP("InputOutputParamWidget", "报警时长")), 100)
        .OnWizard(OnIo, FieldX, 350, Wide, High)
        .WizardWords(WizardTr(QT_TRANSLATE_NOOP("WizardParaWidget", "报警时长")), Row(SecondsRow)),
    // In pairs on the screen: input 4 beside output 4, output 1 beside output 2, alarm beside output 4,
    // output 5 alone.
    // On the wizard the combos stand at x 765, their captions painted beside them.
    Combo(Slot::SpareInput3Role, SettingRows::IoStates, Row(203), {4, {Row(455), Row(404), Row(405), Row(406)}})
        .Logged(Row(203)).OnWizard(OnIo, 765, 420, 130, High),
    Combo(Slot::SpareOutput3Role, SettingRows::IoStates, Row(334), {4, {Row(455), Row(407), Row(408), Row(409)}})
        .Logged(Row(334)).OnWizard(OnIo, 765, 480, 130, High),
    OutputState(0, Row(273)).Logged(Row(273)).OnWizard(OnIo, 765, 540, 130, High),
    OutputState(1, Row(274)).Logged(Row(274)).OnWizard(OnIo, 765, 600, 130, High),
    OutputState(2, Row(275)).Logged(Row(275)).OnWizard(OnIo, 765, 660, 130, High),
    OutputState(3, Row(281)).Logged(Row(281)).OnWizard(OnIo, 765, 720, 130, High),
    // Output 5 stands for outputs 5 to 10, which take its state when stored.
    OutputState(4, Row(496, 5)),
    IoSwitch(Slot::StopForbidsClose, Row(179)).Logged(Row(179)).ClampWording().OnWizard(OnIo, SwitchX, 60, LongSwitchWidth, High),
    IoSwitch(Slot::CloseCutsEjector, Row(178)).Logged(Row(178)).OnWizard(OnIo, SwitchX, 120, LongSwitchWidth, High),
    IoSwitch(Slot::ProductNoEjector, Row(192)).Logged(Row(192)).OnWizard(OnIo, SwitchX, 180, LongSwitchWidth, High),
    IoSwitch(Slot::ProductNgEjectorPulse, Row(190)).Logged(Row(190)).OnWizard(OnIo, SwitchX, 240, LongSwitchWidth, High),
    IoSwitch(Slot::OkNgPulses, Row(202)).Logged(Row(202)).OnWizard(OnIo, SwitchX, 300, LongSwitchWidth, High),
    IoSwitch(Slot::CavityOkCutsClose, Row(193)).Logged(Row(193)).OnWizard(OnIo, SwitchX, 360, LongSwitchWidth, High),
    IoSwitch(Slot::ProductOkCutsEjector, Row(513)).OnWizard(OnIo, SwitchX, 420, LongSwitchWidth, High),
    IoSwitch(Slot::SafetyDoorTriggers, Row(265)).Logged(Row(265)).OnWizard(OnIo, SwitchX, 480, LongSwitchWidth, High),
    IoSwitch(Slot::AlarmClearNeedsDoor, Row(195)).Logged(Row(195)).OnWizard(OnIo, SwitchX, 540, LongSwitchWidth, High),
    IoSwitch(Slot::AlarmCutsEjector, Row(515)).OnWizard(OnIo, SwitchX, 600, LongSwitchWidth, High),
    IoSwitch(Slot::AlarmCutsClose, Row(562)).OnWizard(OnIo, SwitchX, 660, LongSwitchWidth, High),
    Switch(Slot::SignalSeparation, SettingRows::IoSecondSwitches,
           IoTr(QT_TRANSLATE_NOOP("InputOutputParamWidget", "检测信号分离"))),
    Switch(Slot::TempAlarmNoStop, SettingRows::IoSecondSwitches,
           IoTr(QT_TRANSLATE_NOOP("InputOutputParamWidget", "温度检测报警不停机")))
        .OnWizard(OnIo, SwitchX, 720, LongSwitchWidth, High)
        .WizardWords(WizardTr(QT_TRANSLATE_NOOP("WizardParaWidget", "温度检测报警不停机"))),
    Combo(Slot::IoModeChosen, SettingRows::IoModeRow, IoTr(QT_TRANSLATE_NOOP("InputOutputParamWidget", "系统功能")),
          {3,
           {IoTr(QT_TRANSLATE_NOOP("InputOutputParamWidget", "  标准")),
            IoTr(QT_TRANSLATE_NOOP("InputOutputParamWidget", " 双色机")),
            IoTr(QT_TRANSLATE_NOOP("InputOutputParamWidget", " 转盘机"))}})
        .OnWizard(OnIo, 1630, 120, 160, High)
        .WizardItems({3, {Row(384), Row(385), Row(386)}}),
    // The mould side of the two-mould modes shares the mode's row and has no caption or text row of its own.
    Combo(Slot::IoSubMode, SettingRows::IoModeRow, SettingText(), {3, {Row(376), Row(377), Row(383)}})
        .Logged(DialogTr(QT_TRANSLATE_NOOP("SystemParamDialog", "模具选择")))
        .OnWizard(OnIo, 1630, 180, 160, High),
    SettingRow::Make(Slot::SerialPortIndex, Control::PortCombo, SettingRows::IoPortRow,
                     IoTr(QT_TRANSLATE_NOOP("InputOutputParamWidget", "通讯端口"))).Logged(Row(269))
        .OnWizard(OnIo, 1630, 60, 160, High),
};

// On the wizard's advanced page the fields stand one under the other from y 320, under the line at y 310
// that closes the parameter groups' block, the switches in one column.
constexpr SettingRow AdvanceField(int slot, int row, int low, int high, int wizardY)
{
    return Field(slot, SettingRows::AdvanceFields, Row(row), low, high).Logged(Row(row))
        .OnWizard(OnAdvance, FieldX, wizardY, 870, High);
}

constexpr SettingRow AdvanceSwitch(int slot, int row, int wizardY)
{
    return Switch(slot, SettingRows::AdvanceSwitches, Row(row)).OnWizard(OnAdvance, SwitchX, wizardY, LongSwitchWidth, High);
}

const SettingRow AdvanceRows[] = {
    AdvanceField(Slot::LocatorMaxOffset, 213, 1, 8000, 320),
    AdvanceField(Slot::DefectFactor, 188, 0, 4, 375),
    AdvanceField(Slot::SmallestSpot, 181, 1, 20, 430),
    AdvanceField(Slot::LocatorRotationRange, 403, 0, 180, 485),
    // 0: the screen is never switched off.
    AdvanceField(Slot::ScreenOffSeconds, 243, 30, 9999, 540).Shown(Row(SecondsRow)).ZeroAllowed(),
    AdvanceField(Slot::LogoutSeconds, 189, 0, 1000, 595).Shown(Row(SecondsRow)),
    AdvanceField(Slot::TemplatesKept, 185, 1, 100, 650),
    AdvanceField(Slot::NgPicturesKept, 186, 0, 500, 705),
    AdvanceField(Slot::OkPicturesKept, 187, 0, 500, 760),
    // Two columns of six on the screen.
    AdvanceSwitch(Slot::FactoryParamsSwitch, 254, 170),
    AdvanceSwitch(Slot::ManualCaptureSwitch, 272, 225),
    AdvanceSwitch(Slot::SkipMouldNeedsPassword, 194, 280).Logged(Row(194)),
    AdvanceSwitch(Slot::AddTemplateNeedsPassword, 341, 335).Logged(Row(341)),
    AdvanceSwitch(Slot::StopDetectNeedsPassword, 556, 390),
    SettingRow::Make(SettingRow::NoSlot, Control::SaveAllSwitch, SettingRows::AdvanceSwitches, Row(201))
        .OnWizard(OnAdvance, SwitchX, 445, LongSwitchWidth, High),
    // The wizard fills and stores it but never shows it.
    AdvanceSwitch(Slot::TemplateIsNg, 457, 500),
    AdvanceSwitch(Slot::LiveRoiDisplay, 470, 555),
    AdvanceSwitch(Slot::StatisticsScreenOn, 554, 610),
    AdvanceSwitch(Slot::LoggingSwitch, 558, 665),
    AdvanceSwitch(Slot::TemperatureChartOn, 579, 720),
};

constexpr SettingText CameraTr(const char *source)
{
    return TranslatedOf("CameraParamWidget", source);
}

// On the wizard's camera page the switches stand in a column at x 930 and a short one at x 1400 from
// y 610; above it the column reaches to the camera-order button, so a long caption
// (カラーチャンネルの代わりにグレーチャンネル) shows at the switches' size.
constexpr SettingRow OnCameraPage(SettingRow row, int y, int x = SwitchX)
{
    return row.OnWizard(OnCamera, x, y, x != SwitchX ? 400 : y < 610 ? 1550 - 10 - SwitchX : 460, High);
}

constexpr SettingRow CameraSwitch(int slot, int row, int wizardY, int wizardX = SwitchX)
{
    return OnCameraPage(Switch(slot, SettingRows::CameraColumnA, Row(row)).Logged(Row(row)), wizardY, wizardX);
}

const SettingRow CameraRows[] = {
    Field(Slot::FrameRateIndex, SettingRows::CameraSpeed, Row(244), 0, 32).Logged(Row(244))
        .OnWizard(OnCamera, FieldX, 420, Wide, High),
    CameraSwitch(Slot::AutoWideDynamic, 388, 70),
    CameraSwitch(Slot::LensOptimisationOff, 337, 130),
    OnCameraPage(Switch(Slot::ColourMode0, SettingRows::CameraColumnA, Row(270)).PerCamera(), 190),
    CameraSwitch(Slot::GreyChannel, 271, 250),
    CameraSwitch(Slot::ExternalTrigger, 519, 310),
    CameraSwitch(Slot::ShowDetails, 200, 370),
    CameraSwitch(Slot::DefectCheckOn, 196, 430),
    CameraSwitch(Slot::SpotCheckOn, 197, 490),
    CameraSwitch(Slot::IgnoreAreasOn, 198, 550),
    CameraSwitch(Slot::ManualPositioningOn, 199, 610),
    CameraSwitch(Slot::BlackSpotCheckOn, 390, 670),
    CameraSwitch(Slot::WhiteSpotCheckOn, 391, 730),
    CameraSwitch(Slot::SimilarityCheckOn, 397, 790),
    CameraSwitch(Slot::WhiteSpotCountCheckOn, 520, 610, 1400),
    CameraSwitch(Slot::TemperatureAlarmCheckOn, 570, 670, 1400),
    CameraSwitch(Slot::MatchTemplateBrightness, 582, 730, 1400),
    OnCameraPage(Switch(Slot::AngleCorrectionByRegistration, SettingRows::CameraColumnA, Row(583))
                     .Logged(DialogTr(QT_TRANSLATE_NOOP("SystemParamDialog", "角度矫正"))),
                 790, 1400)
        .WizardWords(WizardTr(QT_TRANSLATE_NOOP("WizardParaWidget", "角度矫正"))),
    Switch(Slot::MirrorHorizontal0, SettingRows::CameraColumnB, CameraTr(QT_TRANSLATE_NOOP("CameraParamWidget", "水平镜像")))
        .PerCamera(),
    Switch(Slot::MirrorVertical0, SettingRows::CameraColumnB, CameraTr(QT_TRANSLATE_NOOP("CameraParamWidget", "垂直镜像")))
        .PerCamera(),
    Switch(Slot::ContinuousAcquisition, SettingRows::CameraColumnB,
           CameraTr(QT_TRANSLATE_NOOP("CameraParamWidget", "连续采集定时检测"))),
    // Set by a camera's automatic exposure; no tab shows it.
    Switch(Slot::AutoExposure, SettingRows::CameraNotShown, Row(387)).Logged(Row(387)),
};

// A camera's image value: camera 0's slot (camera c's is + c), written and sent to the camera as it changes.
constexpr SettingRow CameraValue(int slot, SettingText caption, int low, int high, SettingRow::Push push, int wizardY,
                                 int wizardRow)
{
    return Field(slot, SettingRows::CameraValueColumn, caption, low, high).PerCamera().Pushed(push)
        .OnWizard(OnCamera, FieldX, wizardY, Wide, High).WizardWords(Row(wizardRow));
}

using Push = SettingRow::Push;

// The camera tab shows the image values relabelled for a thermal camera, the wizard does not.
const SettingRow CameraValueRows[] = {
    CameraValue(Slot::Exposure0, CameraTr(QT_TRANSLATE_NOOP("CameraParamWidget", "曝光时间")), 1, 100, Push::Exposure,
                120, 164)
        .Thermal(CameraTr(QT_TRANSLATE_NOOP("CameraParamWidget", "发射率")), -1, false),
    CameraValue(Slot::Gain0, CameraTr(QT_TRANSLATE_NOOP("CameraParamWidget", "增益调节")), 0, 64, Push::Gain, 180, 165)
        .Thermal(CameraTr(QT_TRANSLATE_NOOP("CameraParamWidget", "反射温度")), -1, false),
    CameraValue(Slot::Sharpness0, CameraTr(QT_TRANSLATE_NOOP("CameraParamWidget", "清晰度")), 0, 100, Push::Sharpness,
                240, 241)
        .Thermal(CameraTr(QT_TRANSLATE_NOOP("CameraParamWidget", "大气温度")), -1, false),
    // A thermal camera takes its measuring range (0 to 2) as its contrast: slot 24+c, which it reads again at
    // every open.
    CameraValue(Slot::Contrast0, CameraTr(QT_TRANSLATE_NOOP("CameraParamWidget", "真实度")), 0, 200, Push::Contrast,
                300, 242)
        .Thermal(CameraTr(QT_TRANSLATE_NOOP("CameraParamWidget", "温度范围")), 2, true),
    CameraValue(Slot::Gamma0, CameraTr(QT_TRANSLATE_NOOP("CameraParamWidget", "Gamma")), 0, 250, Push::Gamma, 360, 364)
        .Thermal(CameraTr(QT_TRANSLATE_NOOP("CameraParamWidget", "目标距离")), -1, true),
    // The wizard's own: kept for the camera, not sent to it.
    Field(Slot::ThermalDistance0, SettingRows::CameraNotShown, Row(575), 0, 300).PerCamera()
        .OnWizard(OnCamera, FieldX, 480, Wide, High),
    // A thermal camera's measuring range is its contrast slot, sent at once; another camera keeps the value.
    Field(Slot::ThermalTempSetting0, SettingRows::CameraNotShown, Row(581), 0, 2).PerCamera()
        .ThermalIn(Slot::Contrast0).OnWizard(OnCamera, FieldX, 540, Wide, High),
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

SettingTable SettingRows::CameraValues()
{
    return TableOf(CameraValueRows);
}

QList<SettingTable> SettingRows::All()
{
    return {System(), CameraValues(), Camera(), InputOutput(), Advance()};
}

const SettingRow *SettingRows::Find(int slot)
{
    for (const SettingTable &table : All()) {
        if (const SettingRow *row = table.Find(slot))
            return row;
    }
    return nullptr;
}
