// Definitions of the widget kit's globals.
#include "widgets/kitglobals.h"

#include "widgets/_rollingtime.h"
#include "widgets/datetimewidget.h"
#include "widgets/numberinput.h"
#include "widgets/numberkeypad.h"
#include "widgets/numcharinput.h"

// Holds the kit's shared state and builds keypads on demand. The QPointer entries turn null by
// themselves when their widget dies, while each plain pointer changes only where code assigns it.
int ScreenWidth = 1818;
int ScreenHeight = 1017;
Warnbox *gpWarnbox = nullptr;
tipbox *gpTipbox = nullptr;
QPointer<NumberKeyPad> gpNumKeyPad;
NumberInput *gpNumberInput = nullptr;
NumCharInput *gpNumCharInput = nullptr;
QPointer<DateTimeWidget> OpenRangePicker;
QPointer<_RollingTime> OpenTimePopup;

void CloseOpenTimePopup()
{
    if (OpenTimePopup)
        OpenTimePopup->close();
    OpenTimePopup = nullptr;
}

bool EnsureKeypads()
{
    // A digit pad missing on its own does not count: with both keypads present this returns false
    // and gpNumKeyPad stays null.
    if (gpNumCharInput && gpNumberInput)
        return false;
    if (!gpNumCharInput)
        gpNumCharInput = new NumCharInput(nullptr);
    if (!gpNumberInput)
        gpNumberInput = new NumberInput(nullptr);
    if (!gpNumKeyPad)
        gpNumKeyPad = new NumberKeyPad(nullptr);
    return true;
}
