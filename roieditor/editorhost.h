// What the ROI and template editor column and the image picker need of the main window: ending the
// drawing, the re-check of the current position, the operator log, the return to the normal view and the
// position being edited. The main window installs its host; until then a built-in host does nothing, so
// the column also works on its own.
#pragma once

#include "core/system/hostslot.h"

class QString;

class EditorHost : public HostSlot<EditorHost>
{
public:
    EditorHost() = default;
    virtual ~EditorHost();
    EditorHost(const EditorHost &) = delete;
    EditorHost &operator=(const EditorHost &) = delete;

    // Draw mode off and the camera views repainted.
    virtual void EndDrawing();
    // Evaluates the current position again on every camera's shown image and runs the NG check;
    // true when the NG view is shown afterwards.
    virtual bool ReCheckCurrentPosition();
    // One line of the operator log.
    virtual void InsertRecord(const QString &text);
    // The editor's hold on the cycle released, normal view on every panel, and the cycle handed back
    // (training again where needed).
    virtual void ReturnToNormalView();
    // The position the camera views edit.
    virtual void SetEditPosition(int position);
};
