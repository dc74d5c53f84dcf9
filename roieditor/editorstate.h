// What the ROI editor holds between touches: the position it edits and its drawing tool's requests. One
// plain object that the editor column and the image picker change and the camera views' context reads;
// the window installs its own, and until then (or in a test with none) the built-in one keeps the state.
#pragma once

#include "core/system/hostslot.h"

struct EditorState : HostSlot<EditorState>
{
    EditorState() = default;
    ~EditorState() { Forget(this); }
    EditorState(const EditorState &) = delete;
    EditorState &operator=(const EditorState &) = delete;

    int editPosition = 0;      // the position the camera views edit
    int drawMode = 0;          // 0 none, 1 rectangle, 2 polygon or freehand, 4 circle
    bool freehand = false;     // the polygon tool traces freehand instead of collecting clicked vertices
    bool copyRequest = false;  // a copy at the next press on a view
};
