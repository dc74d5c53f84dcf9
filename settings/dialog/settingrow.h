// One setting of the settings screens as one row: its named slot, its caption, its control with the
// control's limits, the place the tab and the settings wizard give it and the way the settings change line
// names it. The tabs and the wizard build, fill and store their controls from the rows, and the change line
// words a changed slot from the same row, so a setting is described once.
#pragma once

#include <QString>

// A text of the settings screens: a text-table row in the current language (its %1 filled when `arg` is
// set) or a source text of `context` shown through the translator.
struct SettingText
{
    int row = -1;
    int arg = -1;
    const char *context = nullptr;
    const char *source = nullptr;

    bool isEmpty() const { return row < 0 && source == nullptr; }
    QString text() const;
};

constexpr SettingText TextRowOf(int row, int arg = -1)
{
    return SettingText{row, arg, nullptr, nullptr};
}

// Write the source as QT_TRANSLATE_NOOP(context, "...") so lupdate finds it under the same context.
constexpr SettingText TranslatedOf(const char *context, const char *source)
{
    return SettingText{-1, -1, context, source};
}

// The choices of a combo box, item i with data i.
struct SettingItems
{
    static constexpr int Max = 4;
    int count = 0;
    SettingText item[Max];
};

struct SettingRow
{
    static constexpr int NoSlot = -1;

    enum class Control {
        Field,          // EditBox over the slot's integer
        Switch,         // CheckBox: ticked 1, else 0
        MinusOneSwitch, // CheckBox: ticked stores 0, not ticked -1; shown ticked for any value but -1
        Combo,          // ComboBox of `items`, the slot holds the item's data
        PortCombo,      // ComboBox "  COM1" to "  COM9", the slot holds the port number minus 1
        SaveAllSwitch,  // CheckBox of the main window's "save all as test images" flag, not in the record
    };
    // How the change line words a change of the slot.
    // The running camera's setter a per-camera value goes to as it changes.
    enum class Push { None, Exposure, Gain, Sharpness, Contrast, Gamma };
    // The wizard's pages a row can stand on (the wizard's own page numbers).
    enum WizardPage { NotOnWizard = -1, WizardSystem = 0, WizardCamera = 1, WizardIo = 3, WizardAdvance = 4 };
    struct Box
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    enum class Piece {
        None,           // never named
        Number,         // label, old value, new value
        Switch,         // label, then "active" for a non-zero new value, else "deactive"
        SwitchInverted, // "active" for a new value of 0, else "deactive"
        SwitchClamp,    // "Prohibit to clamp" for a non-zero new value, else "Allow to clamp"
    };

    int slot = NoSlot;
    Control control = Control::Field;
    int place = 0;           // the tab's own group of controls, in screen order within it
    // The slot is camera 0's; camera c's is slot + c. The tab writes it when the control changes.
    bool perCamera = false;
    SettingText caption;
    // Field: range, unit, display kind (0 decimal, 2 divided) and divisor; a screen-off style field also
    // takes 0 below its range.
    int low = 0;
    int high = 0;
    SettingText unit;
    int display = 0;
    int divisor = 1;
    bool zeroAllowed = false;
    SettingItems items;
    // Change line: the piece, its template row and its label.
    Piece piece = Piece::None;
    int pieceTemplate = -1;
    SettingText pieceLabel;
    // A per-camera value: the camera's setter, and for a thermal camera the slot the value lives in instead
    // (NoSlot: its own) and the camera tab's caption, top of range (-1: the same) and whether it is shown.
    Push push = Push::None;
    int thermalSlot = NoSlot;
    SettingText thermalCaption;
    int thermalHigh = -1;
    bool thermalShown = true;
    // The wizard: its page and place, and its own caption, unit and items where it words them otherwise
    // (empty: the row's).
    int wizardPage = NotOnWizard;
    Box wizardAt;
    SettingText wizardCaption;
    SettingText wizardUnit;
    SettingItems wizardItems;

    static constexpr SettingRow Make(int slot, Control control, int place, SettingText caption)
    {
        SettingRow r;
        r.slot = slot;
        r.control = control;
        r.place = place;
        r.caption = caption;
        return r;
    }
    // The row with `member` set to `value`: each change below is a copy of the row with its members set.
    template <class T, class V>
    constexpr SettingRow With(T SettingRow::*member, V value) const
    {
        SettingRow r = *this;
        r.*member = value;
        return r;
    }
    constexpr SettingRow PerCamera() const { return With(&SettingRow::perCamera, true); }
    constexpr SettingRow Range(int from, int to) const
    {
        return With(&SettingRow::low, from).With(&SettingRow::high, to);
    }
    constexpr SettingRow Shown(SettingText unitText, int kind = 0, int by = 1) const
    {
        return With(&SettingRow::unit, unitText).With(&SettingRow::display, kind).With(&SettingRow::divisor, by);
    }
    constexpr SettingRow ZeroAllowed() const { return With(&SettingRow::zeroAllowed, true); }
    constexpr SettingRow Items(SettingItems choices) const { return With(&SettingRow::items, choices); }
    // Named in the change line with `label`: a number piece of text row 245 or a switch piece of text row
    // 240 unless `templateRow` names another template.
    constexpr SettingRow Logged(SettingText label, int templateRow = -1) const
    {
        const bool isSwitch = control == Control::Switch || control == Control::MinusOneSwitch;
        const Piece kind = control == Control::MinusOneSwitch ? Piece::SwitchInverted
                                                              : isSwitch ? Piece::Switch : Piece::Number;
        return With(&SettingRow::piece, kind)
            .With(&SettingRow::pieceTemplate, templateRow >= 0 ? templateRow : isSwitch ? 240 : 245)
            .With(&SettingRow::pieceLabel, label);
    }
    constexpr SettingRow Pushed(Push setter) const { return With(&SettingRow::push, setter); }
    constexpr SettingRow Thermal(SettingText caption, int high, bool shown) const
    {
        return With(&SettingRow::thermalCaption, caption)
            .With(&SettingRow::thermalHigh, high)
            .With(&SettingRow::thermalShown, shown);
    }
    constexpr SettingRow ThermalIn(int otherSlot) const { return With(&SettingRow::thermalSlot, otherSlot); }
    constexpr SettingRow OnWizard(int page, int x, int y, int width, int height) const
    {
        return With(&SettingRow::wizardPage, page).With(&SettingRow::wizardAt, Box{x, y, width, height});
    }
    constexpr SettingRow WizardWords(SettingText caption, SettingText unitText = SettingText()) const
    {
        return With(&SettingRow::wizardCaption, caption).With(&SettingRow::wizardUnit, unitText);
    }
    constexpr SettingRow WizardItems(SettingItems choices) const { return With(&SettingRow::wizardItems, choices); }
    // A switch named with "Prohibit to clamp" / "Allow to clamp" instead of "active" / "deactive".
    constexpr SettingRow ClampWording() const { return With(&SettingRow::piece, Piece::SwitchClamp); }

    bool isSwitch() const
    {
        return control == Control::Switch || control == Control::MinusOneSwitch || control == Control::SaveAllSwitch;
    }
    bool isCombo() const { return control == Control::Combo || control == Control::PortCombo; }
    // The stored value for a ticked or unticked switch, and whether a stored value shows ticked.
    int SwitchValue(bool ticked) const;
    bool SwitchTicked(int value) const;
    // The caption, unit and items the wizard shows.
    SettingText WizardCaption() const { return wizardCaption.isEmpty() ? caption : wizardCaption; }
    SettingText WizardUnit() const { return wizardCaption.isEmpty() ? unit : wizardUnit; }
    const SettingItems &WizardChoices() const { return wizardItems.count > 0 ? wizardItems : items; }
};

// The rows of one tab in screen order.
struct SettingTable
{
    const SettingRow *first = nullptr;
    const SettingRow *last = nullptr;

    const SettingRow *begin() const { return first; }
    const SettingRow *end() const { return last; }
    int size() const { return int(last - first); }
    // The row of `slot`, or nullptr.
    const SettingRow *Find(int slot) const;
};
