// The editor's host, with a built-in stand-in until the plant's host is installed.
#include "plant/editorhost.h"

#include <QString>
#include <utility>

#include "core/system/globals.h"

EditorHost::~EditorHost()
{
    Forget(this);
}

void EditorHost::EndDrawing()
{
    drawMode_ = 0;
}

void EditorHost::InsertRecord(const QString &text)
{
    (void)text;
}

bool EditorHost::StageRecords(QSqlQuery query, const QStringList &lines)
{
    (void)query;
    staged_ = lines;
    return true;
}

void EditorHost::AreasTaught() {}

void EditorHost::WriteStagedRecords()
{
    const QStringList lines = std::exchange(staged_, QStringList());
    for (const QString &line : lines)
        InsertRecord(line);
}

void EditorHost::ReturnToNormalView() {}

void EditorHost::ShowViewMode() {}

void EditorHost::HideCharKeypad() {}

void EditorHost::HidePicker() {}

void EditorHost::SendParamToCameras() {}

void EditorHost::SetEditPosition(int position)
{
    editPosition_ = position;
}

int EditorHost::EditPosition() const
{
    return editPosition_;
}

int EditorHost::CyclePosition() const
{
    return 0;
}

int EditorHost::SelectedCamera() const
{
    return selectedCamera_;
}

void EditorHost::SetSelectedCamera(int camera)
{
    selectedCamera_ = camera;
}

void EditorHost::ChangeCamera() {}

int EditorHost::ViewMode() const
{
    return 3;
}

int EditorHost::WindowHeight() const
{
    return 1017;
}

int EditorHost::CheckPermission()
{
    return 2;
}

void EditorHost::AlarmOutputOff() {}

void EditorHost::ZoomToMin() {}

void EditorHost::SetZoomSliderVisible(bool visible)
{
    (void)visible;
}

bool EditorHost::IsPanelVisible(int camera) const
{
    (void)camera;
    return true;
}

CammerWidget *EditorHost::CameraView(int camera) const
{
    (void)camera;
    return nullptr;
}

int EditorHost::DrawMode() const
{
    return drawMode_;
}

void EditorHost::SetDrawMode(int mode)
{
    drawMode_ = mode;
}

bool EditorHost::Freehand() const
{
    return freehand_;
}

void EditorHost::SetFreehand(bool freehand)
{
    freehand_ = freehand;
}

bool EditorHost::CopyRequest() const
{
    return copyRequest_;
}

void EditorHost::SetCopyRequest(bool request)
{
    copyRequest_ = request;
}

void EditorHost::SelectPickerDetect(int position)
{
    (void)position;
}

void EditorHost::Repaint() {}

void EditorHost::ShowAlarmHelp() {}

CammerData *EditorHost::Camera(int) const
{
    return nullptr;
}

CammerAlgorithm *EditorHost::Engine(int) const
{
    return nullptr;
}

bool EditorHost::LastVerdictNg() const
{
    return false;
}

int EditorHost::PictureState(int, int) const
{
    return 0;
}

void EditorHost::SetPictureState(int, int, int) {}

void EditorHost::ResetRun() {}

void EditorHost::SetCameraMask(int, int) {}

void EditorHost::RunAlgorithm(int, int) {}

void EditorHost::CheckNG(bool) {}

void EditorHost::SetOutput(int, bool) {}

void EditorHost::PublishOutputs() {}

bool EditorHost::AskPassword()
{
    return false;
}

void EditorHost::ReCheckMould(bool liveSource)
{
    if (SysParamLive)
        MouldReCheck::Run(*this, *SysParamLive, liveSource);
}

bool EditorHost::SkipMould(const MouldReCheck::Ui &ui, const std::function<void()> &beforeAccepted, bool liveSource)
{
    return SysParamLive && MouldReCheck::Skip(*this, *SysParamLive, ui, beforeAccepted, liveSource);
}
