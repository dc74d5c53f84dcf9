// What the ROI and template editor column and the image picker need of the running plant: the cycle's
// position, view mode and verdict, the cameras' data and engines, the picture states, the re-check's
// evaluation and verdict, the IO outputs, the operator log, the cameras' live settings and the return to
// the normal view. What only a screen knows they ask of their screens (EditorScreens), and the editor's
// own state is a plain object of its own (EditorState). The plant's host (PlantEditorHost) is installed
// once the window is built; until then a built-in host answers with no cameras, so the column and the
// picker also work on their own.
#pragma once

#include <QSqlQuery>
#include <QStringList>

#include "core/system/hostslot.h"
#include "plant/mouldrecheck.h"

class CammerAlgorithm;
class CammerData;

class EditorHost : public HostSlot<EditorHost>
{
public:
    EditorHost() = default;
    virtual ~EditorHost();
    EditorHost(const EditorHost &) = delete;
    EditorHost &operator=(const EditorHost &) = delete;

    // One line of the operator log.
    virtual void InsertRecord(const QString &text);
    // The change lines of a save recorded through `query` inside the save's open transaction on PARAM.db,
    // so that they reach the operator log with the change or not at all (the next start writes those a
    // power cut left out); false when they could not be recorded, which undoes the save. The built-in host
    // keeps the lines of the last save in memory.
    virtual bool StageRecords(QSqlQuery query, const QStringList &lines);
    // The lines of the committed save written to the operator log.
    virtual void WriteStagedRecords();
    // A committed save changed areas of a camera (they were taught again).
    virtual void AreasTaught();
    // View mode 0; after the area check that follows a training, the editor's hold on the cycle
    // released and the cycle handed back (the plant ends the training).
    virtual void ReturnToNormalView();
    // Every camera's live temperature regions sent to its camera again.
    virtual void SendParamToCameras();
    // The position the machine cycle is at.
    virtual int CyclePosition() const;
    // 0 normal, 1 result, 2 NG review, 3 ROI editing.
    virtual int ViewMode() const;
    // Alarm output (output 2) off and the output word published.
    virtual void AlarmOutputOff();

    // Camera c's data (records, masks, templates, verdict, skip flags) and its detection engine; null
    // when there is no such camera.
    virtual CammerData *Camera(int camera) const;
    virtual CammerAlgorithm *Engine(int camera) const;
    // The last verdict had an NG camera.
    virtual bool LastVerdictNg() const;
    // Picture state of (camera, position): 3 NG picture held, 4 skipped, 5 taken as template, 7 run again.
    virtual int PictureState(int camera, int position) const;
    virtual void SetPictureState(int camera, int position, int state);
    // The cycle's results cleared; the cameras run at position kind `kind` (0 product, 1 cavity); one
    // camera evaluated at a position; the verdict of the mould decided again.
    virtual void ResetRun();
    virtual void SetCameraMask(int kind, int mask);
    virtual void RunAlgorithm(int camera, int position);
    virtual void CheckNG(bool clearNg);
    // An output bit of the IO board wanted on or off, and the wanted word handed to the board.
    virtual void SetOutput(int index, bool on);
    virtual void PublishOutputs();

    // The NG review's re-check of the mould and its skip (MouldReCheck), the plant's own verbs, with the
    // camera shown and the access check of `screens`; the built-in host runs them over its own answers.
    virtual void ReCheckMould(MouldReCheck::Screens &screens, bool liveSource);
    virtual bool SkipMould(MouldReCheck::Screens &screens, const MouldReCheck::Ui &ui,
                           const std::function<void()> &beforeAccepted, bool liveSource);

private:
    QStringList staged_;
};
