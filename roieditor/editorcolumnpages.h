// The decisions of the ROI editor column that need no screen: which of its controls each source, page
// and view mode shows, the position the editor opens on, and the camera a camera choice leads to.
#pragma once

#include <QStringList>

class SysParam;

class EditorColumnPages
{
public:
    // Object names of the column's controls, in the order they stand in the column.
    static const QStringList &ControlNames();
    // The controls shown for `source` (-1 none, 0 template .. 4 NG records), the template source's
    // `areaPage` (0 template page, 1 area page) and `viewMode` (2 NG review); the camera choice only
    // with more than one camera.
    static QStringList Shown(int source, int areaPage, int viewMode, int cameraCount);
    // Height of each of `shownCount` controls in a column `columnHeight` high: their full height (100)
    // when it fits, else an even share, so that no control covers the text of the one above it.
    static int ControlHeight(int columnHeight, int shownCount);
    // Heights of `buttons` buttons and `combos` combos sharing a column `columnHeight` high. All keep
    // their full height (100) when it fits; else the combos give up height first, down to what two
    // lines of their entries need, so that the buttons keep room for their picture and caption; only
    // when that is not enough do all share evenly.
    struct Heights
    {
        int button;
        int combo;
    };
    static constexpr int ComboFloor = 50;
    static Heights ControlHeights(int columnHeight, int buttons, int combos);
    // The position the editor opens on: the cycle's position, kept in the NG review, else moved by the
    // IO mode, the side and the shared-parameter and product switches of `param`.
    static int EnterPosition(int cyclePosition, int viewMode, const SysParam &param, int detectCount);
    // The camera after choosing combo row `index` (a camera, or `cameraCount` for all) with `source`;
    // -1 when the choice is refused silently (all cameras with the template source).
    static int CameraAfterChoice(int index, int source, int cameraCount);
};
