// What the ROI and template editor column and the image picker need of the main window: ending the
// drawing, the re-check of the current position, the operator log, the return to the normal view and the
// position being edited. The main window installs its host; until then a built-in host does nothing, so
// the column also works on its own.
#pragma once

class QString;

class EditorHost
{
public:
    EditorHost() = default;
    virtual ~EditorHost();
    EditorHost(const EditorHost &) = delete;
    EditorHost &operator=(const EditorHost &) = delete;

    // The installed host, or the built-in one when none is installed.
    static EditorHost *Instance();
    // Installs `host` (nullptr puts the built-in one back). The host is not owned.
    static void Install(EditorHost *host);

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
