// ROI and template editor column: saving the edits, re-checking the mould and skipping it.
#include "roieditor/drawroiwidget.h"

#include <QTimer>

#include "core/system/globals.h"
#include "plant/editorhost.h"
#include "widgets/combobox.h"

void DrawROIWidget::SlotReCheck()
{
    actions_.ReCheck(ImageSource == SourceLive, false);
    // The re-check may have moved on to the next NG camera.
    SetQuietly(pComboChangeCamera, Host()->SelectedCamera());
    if (EditorHost::Instance()->ViewMode() != 2)
        ImageSource = -1;
}

void DrawROIWidget::ReCheckFromCycle()
{
    actions_.ReCheck(ImageSource == SourceLive, true);
    SetQuietly(pComboChangeCamera, Host()->SelectedCamera());
    if (EditorHost::Instance()->ViewMode() != 2)
        ImageSource = -1;
    if (actions_.AnyChanged())
        QTimer::singleShot(0, this, [this] { SlotSaveData(); });
}

void DrawROIWidget::SlotNoCheckCur()
{
    EditorHost *host = EditorHost::Instance();
    host->HidePicker();
    const bool all = host->SelectedCamera() >= CameraCount;
    const bool done = actions_.Skip(ImageSource == SourceLive);
    SetQuietly(pComboChangeCamera, host->SelectedCamera());
    if (done && (all || host->ViewMode() != 2))
        ImageSource = -1;
}

bool DrawROIWidget::SlotSaveData()
{
    return actions_.SaveData();
}
