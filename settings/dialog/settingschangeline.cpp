// The settings change line: a table of the named slots in the order they are reported.
#include "settings/dialog/settingschangeline.h"

#include <QCoreApplication>
#include <cstring>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/textjoin.h"

namespace {

enum Kind { Number, Switch, SwitchInverted, SwitchClamp };

struct Item
{
    int slot;
    Kind kind;
    int templateRow;
    int labelRow;  // -1: a translated label
    const char *label;
};

constexpr int NumberRow = 245;
constexpr int SwitchRow = 240;

// Before the camera pieces.
const Item Leading[] = {
    {72, Number, 236, 263, nullptr},
    {73, Number, 236, 264, nullptr},
    {143, Number, 239, 264, nullptr},
    {149, Number, NumberRow, 22, nullptr},
    {150, Number, NumberRow, 24, nullptr},
    {118, Switch, SwitchRow, 174, nullptr},
    {133, Switch, SwitchRow, 175, nullptr},
    {129, SwitchInverted, SwitchRow, 176, nullptr},
    {127, Switch, SwitchRow, 177, nullptr},
    {132, Switch, SwitchRow, 400, nullptr},
};

// Per camera c: slot base + c with its template.
const Item CameraItems[] = {
    {Slot::Exposure0, Number, 237, -1, nullptr},
    {Slot::Gain0, Number, 238, -1, nullptr},
    {Slot::Sharpness0, Number, 246, -1, nullptr},
    {Slot::Contrast0, Number, 247, -1, nullptr},
    {Slot::Gamma0, Number, 365, -1, nullptr},
    {Slot::ThermalDistance0, Number, 576, -1, nullptr},
    {Slot::ThermalTempSetting0, Number, 577, -1, nullptr},
};

const Item Trailing[] = {
    {139, Number, NumberRow, 244, nullptr},
    {190, Switch, SwitchRow, 271, nullptr},
    {208, Switch, SwitchRow, 387, nullptr},
    {179, Switch, SwitchRow, 582, nullptr},
    {209, Switch, SwitchRow, 388, nullptr},
    {191, Switch, SwitchRow, 337, nullptr},
    {321, Switch, SwitchRow, 519, nullptr},
    {165, Switch, SwitchRow, 196, nullptr},
    {166, Switch, SwitchRow, 197, nullptr},
    {167, Switch, SwitchRow, 198, nullptr},
    {168, Switch, SwitchRow, 199, nullptr},
    {180, Switch, SwitchRow, -1, QT_TRANSLATE_NOOP("SystemParamDialog", "角度矫正")},
    {169, Switch, SwitchRow, 200, nullptr},
    {210, Switch, SwitchRow, 390, nullptr},
    {211, Switch, SwitchRow, 391, nullptr},
    {212, Switch, SwitchRow, 520, nullptr},
    {214, Switch, SwitchRow, 397, nullptr},
    {213, Switch, SwitchRow, 570, nullptr},
    {181, Number, NumberRow, 269, nullptr},
    // The mould side of the two-mould IO modes has no text row of its own.
    {206, Number, NumberRow, -1, QT_TRANSLATE_NOOP("SystemParamDialog", "模具选择")},
    {146, Number, NumberRow, 336, nullptr},
    {207, Number, NumberRow, 166, nullptr},
    {144, Number, NumberRow, 168, nullptr},
    {145, Number, NumberRow, 169, nullptr},
    {153, Number, NumberRow, 203, nullptr},
    {173, Number, NumberRow, 334, nullptr},
    {108, Number, NumberRow, 273, nullptr},
    {109, Number, NumberRow, 274, nullptr},
    {110, Number, NumberRow, 275, nullptr},
    {111, Number, NumberRow, 281, nullptr},
    {130, Switch, SwitchRow, 178, nullptr},
    {128, SwitchClamp, SwitchRow, 179, nullptr},
    {151, Switch, SwitchRow, 192, nullptr},
    {152, Switch, SwitchRow, 190, nullptr},
    {154, Switch, SwitchRow, 193, nullptr},
    {164, Switch, SwitchRow, 195, nullptr},
    {170, Switch, SwitchRow, 265, nullptr},
    {156, Switch, SwitchRow, 202, nullptr},
    {135, Number, NumberRow, 185, nullptr},
    {136, Number, NumberRow, 186, nullptr},
    {137, Number, NumberRow, 187, nullptr},
    {140, Number, NumberRow, 188, nullptr},
    {141, Number, NumberRow, 189, nullptr},
    {174, Number, NumberRow, 213, nullptr},
    {138, Number, NumberRow, 243, nullptr},
    {200, Number, NumberRow, 181, nullptr},
    {215, Number, NumberRow, 403, nullptr},
    {161, Switch, SwitchRow, 194, nullptr},
    {162, Switch, SwitchRow, 341, nullptr},
    {131, Switch, SwitchRow, 170, nullptr},
};

QString Label(const Item &item)
{
    if (item.labelRow >= 0)
        return TextRow(item.labelRow);
    return QCoreApplication::translate("SystemParamDialog", item.label);
}

QString Piece(const Item &item, const QString &label, int before, int after)
{
    const auto switched = [&](int stateRow) {
        return TextJoin::Join(TextJoin::Fill(TextRow(item.templateRow), {label}, LanguageIndex), TextRow(stateRow),
                              LanguageIndex);
    };
    switch (item.kind) {
    case Number:
        return TextJoin::Fill(TextRow(item.templateRow), {label, QString::number(before), QString::number(after)},
                              LanguageIndex);
    case Switch:
        return switched(after != 0 ? 250 : 251);
    case SwitchInverted:
        return switched(after == 0 ? 250 : 251);
    case SwitchClamp:
        return switched(after != 0 ? 252 : 253);
    }
    return QString();
}

void Append(QString &line, const SysParam &before, const SysParam &after, const Item &item, int offset,
            const QString &label)
{
    const int slot = item.slot + offset;
    if (before.slot[slot] != after.slot[slot])
        line = TextJoin::Join(line, Piece(item, label, before.slot[slot], after.slot[slot]), LanguageIndex);
}

}  // namespace

QString SettingsChangeLine::Build(const SysParam &before, const SysParam &after)
{
    QString line = TextRow(235);
    for (const Item &item : Leading)
        Append(line, before, after, item, 0, Label(item));
    for (int c = 0; c < MaxCameras; ++c) {
        for (const Item &item : CameraItems)
            Append(line, before, after, item, c, QString::number(c + 1));
    }
    for (const Item &item : Trailing)
        Append(line, before, after, item, 0, Label(item));
    if (std::strncmp(before.password(), after.password(), SysParam::PasswordBytes) != 0)
        line = TextJoin::Join(line, TextRow(249), LanguageIndex);
    return line;
}
