// The settings change line: the order in which the named slots are reported; each piece is worded from
// the slot's settings row.
#include "settings/dialog/settingschangeline.h"

#include <cstring>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/textjoin.h"
#include "settings/dialog/settingrows.h"

namespace {

// Before the camera pieces.
const int Leading[] = {
    Slot::TriggerDelay0, Slot::TriggerDelay0 + 1, Slot::ReDetectCount, Slot::FilterSize, Slot::DefectAlarmArea,
    Slot::SemiAuto, Slot::ProductDetection, Slot::MotionCorrection, Slot::CavityUsesProductParams,
    Slot::TemplateAutoUpdate,
};

// Per camera c: slot base + c with its template, and a thermal camera's where the slot holds another
// setting there (-1: the same); the label is the camera number.
const struct { int base; int templateRow; int thermalRow; } CameraItems[] = {
    {Slot::Exposure0, 237, -1}, {Slot::Gain0, 238, -1}, {Slot::Sharpness0, 246, -1},
    // A thermal camera's measuring range lives in its contrast slot.
    {Slot::Contrast0, 247, 649}, {Slot::Gamma0, 365, -1}, {Slot::ThermalDistance0, 576, -1},
    {Slot::ThermalTempSetting0, 577, -1},
};

// Reported after the camera pieces. The order here is the order in the log line, and a slot listed
// here also needs a row in SettingRows, since its label and wording come from there.
const int Trailing[] = {
    Slot::FrameRateIndex, Slot::GreyChannel, Slot::AutoExposure, Slot::MatchTemplateBrightness,
    Slot::AutoWideDynamic, Slot::LensOptimisationOff, Slot::ExternalTrigger, Slot::DefectCheckOn, Slot::SpotCheckOn,
    Slot::IgnoreAreasOn, Slot::ManualPositioningOn, Slot::AngleCorrectionByRegistration, Slot::ShowDetails,
    Slot::BlackSpotCheckOn, Slot::WhiteSpotCheckOn, Slot::WhiteSpotCountCheckOn, Slot::SimilarityCheckOn,
    Slot::TemperatureAlarmCheckOn, Slot::SerialPortIndex, Slot::IoSubMode, Slot::InputTimeoutSeconds,
    Slot::ClosePreCut, Slot::EjectorPulse, Slot::ClampPulse, Slot::SpareInput3Role, Slot::SpareOutput3Role,
    Slot::OutputPolarity0, Slot::OutputPolarity0 + 1, Slot::OutputPolarity0 + 2, Slot::OutputPolarity0 + 3,
    Slot::CloseCutsEjector, Slot::StopForbidsClose, Slot::ProductNoEjector, Slot::ProductNgEjectorPulse,
    Slot::CavityOkCutsClose, Slot::AlarmClearNeedsDoor, Slot::SafetyDoorTriggers, Slot::OkNgPulses,
    Slot::TemplatesKept, Slot::NgPicturesKept, Slot::OkPicturesKept, Slot::DefectFactor, Slot::LogoutSeconds,
    Slot::LocatorMaxOffset, Slot::ScreenOffSeconds, Slot::SmallestSpot, Slot::LocatorRotationRange,
    Slot::SkipMouldNeedsPassword, Slot::AddTemplateNeedsPassword, Slot::PasswordOn,
};

// The template receives the label, the old value and the new value in that order, so a text row
// used here has to place them accordingly.
QString Number(int templateRow, const QString &label, int before, int after)
{
    return TextJoin::Fill(TextRow(templateRow), {label, QString::number(before), QString::number(after)},
                          LanguageIndex);
}

// Turns one changed slot into words by the kind its row names. Only Number shows the old value;
// the switch kinds look at the new value alone, which is why the caller must have established that
// the slot changed. Piece::None yields an empty string.
QString Piece(const SettingRow &row, int before, int after)
{
    const QString label = row.pieceLabel.text();
    // The label goes into the row's template first, and the state word is then joined on as a
    // separate text.
    const auto switched = [&](int stateRow) {
        return TextJoin::Join(TextJoin::Fill(TextRow(row.pieceTemplate), {label}, LanguageIndex), TextRow(stateRow),
                              LanguageIndex);
    };
    switch (row.piece) {
    case SettingRow::Piece::None:
        break;
    case SettingRow::Piece::Number:
        return Number(row.pieceTemplate, label, before, after);
    case SettingRow::Piece::Switch:
        return switched(after != 0 ? 250 : 251);
    // For a slot that stores the opposite of what its label says: a new value of 0 picks row 250
    // and 1 picks row 251, the reverse of Switch.
    case SettingRow::Piece::SwitchInverted:
        return switched(after == 0 ? 250 : 251);
    case SettingRow::Piece::SwitchClamp:
        return switched(after != 0 ? 252 : 253);
    }
    return QString();
}

void Append(QString &line, const QString &piece)
{
    line = TextJoin::Join(line, piece, LanguageIndex);
}

// Adds nothing when the slot is unchanged or has no settings row; the null test comes first
// because Piece() needs the row.
void AppendNamed(QString &line, const SysParam &before, const SysParam &after, int slot)
{
    const SettingRow *row = SettingRows::Find(slot);
    if (row != nullptr && before.slot[slot] != after.slot[slot])
        Append(line, Piece(*row, before.slot[slot], after.slot[slot]));
}

}  // namespace

// Joins the two lists in the order Build() walks them, so both stay in step when a slot is added
// to either list.
QList<int> SettingsChangeLine::ReportedSlots()
{
    QList<int> reported;
    for (int slot : Leading)
        reported << slot;
    for (int slot : Trailing)
        reported << slot;
    return reported;
}

QString SettingsChangeLine::Build(const SysParam &before, const SysParam &after, const std::function<bool(int)> &thermal)
{
    QString line = TextRow(235);
    for (int slot : Leading)
        AppendNamed(line, before, after, slot);
    // Runs over MaxCameras rather than the cameras in use, so a changed slot of an unused camera
    // is reported too.
    for (int c = 0; c < MaxCameras; ++c) {
        // An empty std::function throws when called, so it is tested first; without one, no camera
        // counts as thermal.
        const bool isThermal = thermal && thermal(c);
        for (const auto &item : CameraItems) {
            const int slot = item.base + c;
            // For a thermal camera the contrast slot takes template 649 instead of 247, while its
            // gain slot, marked -1, keeps 238.
            const int templateRow = isThermal && item.thermalRow >= 0 ? item.thermalRow : item.templateRow;
            // The label counts from 1, so slot base + 0 is reported as camera 1.
            if (before.slot[slot] != after.slot[slot])
                Append(line, Number(templateRow, QString::number(c + 1), before.slot[slot], after.slot[slot]));
        }
    }
    for (int slot : Trailing)
        AppendNamed(line, before, after, slot);
    // The comparison stops at the terminator or after PasswordBytes, whichever comes first. Only a
    // fixed notice is added, so neither password reaches the log.
    if (std::strncmp(before.password(), after.password(), SysParam::PasswordBytes) != 0)
        Append(line, TextRow(249));
    return line;
}
