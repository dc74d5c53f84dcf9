// Editor column decisions.
#include "roieditor/editorcolumnpages.h"

#include "core/params/sysparam.h"

const QStringList &EditorColumnPages::ControlNames()
{
    static const QStringList names = {
        "pCButtonReturn", "pComboChangeSource", "pComboChangeCamera", "pComboChangeDetect", "pCButtonChangeOp",
        "pCButtonEditArea", "pCButtonNoCheckCur", "pCButtonDrawRect", "pCButtonTempLast", "pCButtonAddTemp",
        "pCButtonDrawCircle", "pCButtonTempNext", "pCButtonDrawPloygn", "pCButtonTempDeleteCur", "pCButtonDrawHand",
        "pCButtonCopyArea", "pCButtonDeleteROI", "pCButtonReCheck", "pCButtonDeleteAllROI", "pCButtonAutoChange",
        "pCButtonHelp"};
    return names;
}

QStringList EditorColumnPages::Shown(int source, int areaPage, int viewMode, int cameraCount)
{
    if (source < 0 || source > 4)
        return {};
    QStringList shown = {"pComboChangeSource"};
    if (cameraCount > 1)
        shown << "pComboChangeCamera";
    const bool ngReview = viewMode == 2;
    switch (source) {
    case 0:
        shown << "pComboChangeDetect" << "pCButtonReturn";
        if (areaPage == 0) {
            shown << "pCButtonEditArea" << "pCButtonTempLast" << "pCButtonTempNext" << "pCButtonTempDeleteCur";
            if (ngReview)
                shown << "pCButtonAutoChange";
        } else {
            shown << "pCButtonChangeOp" << "pCButtonDrawRect" << "pCButtonDrawCircle" << "pCButtonDrawPloygn"
                  << "pCButtonDrawHand" << "pCButtonCopyArea" << "pCButtonDeleteROI" << "pCButtonDeleteAllROI";
        }
        break;
    case 1:
        if (ngReview)
            shown << "pCButtonAddTemp" << "pCButtonNoCheckCur" << "pCButtonAutoChange" << "pCButtonReCheck"
                  << "pCButtonHelp";
        else
            shown << "pCButtonReturn";
        break;
    case 2:
        shown << "pComboChangeDetect" << "pCButtonReturn" << "pCButtonTempLast" << "pCButtonTempNext"
              << "pCButtonAddTemp";
        break;
    default:
        shown << "pComboChangeDetect" << "pCButtonReturn" << "pCButtonTempLast" << "pCButtonTempNext";
        break;
    }
    return shown;
}

int EditorColumnPages::ControlHeight(int columnHeight, int shownCount)
{
    constexpr int FullHeight = 100;
    // The column's layout: bottom margin 1, spacing 1 between controls.
    if (shownCount <= 0)
        return FullHeight;
    const int share = (columnHeight - 1 - (shownCount - 1)) / shownCount;
    return qBound(0, share, FullHeight);
}

EditorColumnPages::Heights EditorColumnPages::ControlHeights(int columnHeight, int buttons, int combos)
{
    constexpr int FullHeight = 100;
    const int even = ControlHeight(columnHeight, buttons + combos);
    if (even >= FullHeight || combos <= 0 || buttons <= 0)
        return {even, even};
    const int room = columnHeight - 1 - (buttons + combos - 1);
    const int combo = (room - buttons * FullHeight) / combos;
    if (combo >= ComboFloor)
        return {FullHeight, qMin(combo, FullHeight)};
    const int button = (room - combos * ComboFloor) / buttons;
    if (button < ComboFloor)
        return {even, even};
    return {qMin(button, FullHeight), ComboFloor};
}

int EditorColumnPages::EnterPosition(int cyclePosition, int viewMode, const SysParam &param, int detectCount)
{
    int position = cyclePosition;
    if (viewMode == 2)
        return position;
    const int ioMode = param.slot[Slot::IoMode];
    const bool shared = param.slot[Slot::CavityUsesProductParams] != 0;
    const bool productOn = param.slot[Slot::PositionEnabled0] != 0;
    if (ioMode == 1 || ioMode == 2) {
        const int side = param.slot[Slot::IoSubMode];
        if (position > 1 && shared)
            position -= 2;
        if (side == 0 && position > 1)
            position -= 2;
        if (side == 1 && position < 2)
            position = 2;
        if (!productOn && position % 2 == 0)
            position += 1;
        if (position < 0 || position >= detectCount)
            position = 0;
        return position;
    }
    if (!productOn)
        return 1;
    if (shared)
        return 0;
    return position;
}

int EditorColumnPages::CameraAfterChoice(int index, int source, int cameraCount)
{
    if (index != cameraCount)
        return index;
    if (source == 0)
        return -1;
    if (source == 1)
        return cameraCount == 1 ? 0 : cameraCount;
    return cameraCount - 1;
}
