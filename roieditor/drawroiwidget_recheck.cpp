// ROI and template editor column: saving the edits, re-checking the mould and skipping it.
#include "roieditor/drawroiwidget.h"

#include <QTimer>

#include "core/system/globals.h"
#include "plant/editorhost.h"
#include "roieditor/editorscreens.h"
#include "widgets/combobox.h"

void DrawROIWidget::SlotReCheck()
{
    actions_.ReCheck(ImageSource == SourceLive, false);
    // The re-check may have moved on to the next NG camera.
    SetQuietly(pComboChangeCamera, Screens()->SelectedCamera());
    if (Host()->ViewMode() != 2)
        ImageSource = -1;
}

void DrawROIWidget::ReCheckFromCycle()
{
    actions_.ReCheck(ImageSource == SourceLive, true);
    SetQuietly(pComboChangeCamera, Screens()->SelectedCamera());
    if (Host()->ViewMode() != 2)
        ImageSource = -1;
    if (actions_.AnyChanged())
        QTimer::singleShot(0, this, [this] { SlotSaveData(); });
}

void DrawROIWidget::SlotNoCheckCur()
{
    EditorHost *host = Host();
    EditorScreens *screens = Screens();
    screens->HidePicker();
    const bool all = screens->SelectedCamera() >= CameraCount;
    const bool done = actions_.Skip(ImageSource == SourceLive);
    SetQuietly(pComboChangeCamera, screens->SelectedCamera());
    if (done && (all || host->ViewMode() != 2))
        ImageSource = -1;
}

bool DrawROIWidget::SlotSaveData()
{
    return actions_.SaveData();
}
