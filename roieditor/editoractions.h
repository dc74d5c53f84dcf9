// What the editor column's buttons do to the cameras, apart from the column's widgets: saving the ROI
// edits with the change log and the retraining they need, adding and deleting templates, the re-check
// and the skip of the mould. Boxes go through `Ui`, so tests answer them without a screen.
#pragma once

#include <QString>

#include "core/system/globals.h"
#include "plant/mouldrecheck.h"

class EditorActions
{
public:
    // The system's own boxes: the password box for level 1, the warning box and the two-button
    // confirmation box.
    static MouldReCheck::Ui Boxes();

    explicit EditorActions(MouldReCheck::Ui ui = Boxes()) : ui_(std::move(ui)) {}

    // Some camera's working record differs from its live one.
    bool AnyChanged() const;
    // When something changed and the operator confirms: every changed camera saved with its change
    // lines as one change, then every flagged camera trained. When a store fails no camera is saved and
    // every camera keeps its edits; the box and the operator log name the camera and the reason. False
    // when a store failed, so the column stays open for another try; a declined save is no failure.
    bool SaveData();
    // Every camera flagged for retraining trained at every enabled position; the flags cleared.
    void TrainFlagged();

    // Adds the picture on screen as a template of the shown camera: the positioned frame in the NG review
    // with the live source (`source` 1), the recent NG picture shown (`source` 2). True when added.
    bool AddTemplate(int source, int editPosition);
    // Deletes the template shown at the editor position of the shown camera; true when deleted.
    bool DeleteShownTemplate(int editPosition);
    // Every template of every camera and position but the first deleted, the first re-synthesised.
    void DeleteAllTemplates();

    // The re-check of the NG mould after pending edits were offered for saving; `fromCycle`: asked by the
    // machine cycle, which must not wait for a question, so skip flags are cleared, flagged cameras
    // trained and the save question is left to the caller.
    void ReCheck(bool liveSource, bool fromCycle);
    // Skipping the mould for the shown camera or all cameras; true when done.
    bool Skip(bool liveSource);

    // Per camera, whether its models must be trained again.
    bool retrain[MaxCameras] = {};

private:
    MouldReCheck::Ui ui_;
};
