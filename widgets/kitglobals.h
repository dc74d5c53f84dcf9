// Globals of the touch-screen widget kit: the layout size and the shared boxes and keypads.
#pragma once

#include <QPointer>

class Warnbox;
class tipbox;
class NumberKeyPad;
class NumberInput;
class NumCharInput;
class DateTimeWidget;
class _RollingTime;

// Layout size of the panel on which pop-ups are centred and keypads are placed; the main window sets
// them before it builds any box. Not the physical screen size.
extern int ScreenWidth;
extern int ScreenHeight;

// The main window's shared warning box and two-button confirmation box (no parent, never destroyed).
extern Warnbox *gpWarnbox;
extern tipbox *gpTipbox;

// The open digit pad of the field being typed into. Guarded: the pad lives inside the field's
// container and dies with it.
extern QPointer<NumberKeyPad> gpNumKeyPad;

// The single digit and letter keypads. Each clears its pointer when it is destroyed.
extern NumberInput *gpNumberInput;
extern NumCharInput *gpNumCharInput;

// Makes the missing keypad singletons (without a parent) and, when no digit pad is open, a digit pad
// bound to no field. Returns true when something had to be made.
bool EnsureKeypads();

// The open range picker and the open time pop-up, at most one of each; each pointer clears itself when
// its pop-up is destroyed.
extern QPointer<DateTimeWidget> OpenRangePicker;
extern QPointer<_RollingTime> OpenTimePopup;
// Closes the open time pop-up, if any (it is destroyed as it closes).
void CloseOpenTimePopup();
