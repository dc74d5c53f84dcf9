// The editor's screens, with a built-in stand-in until the window installs itself.
#include "roieditor/editorscreens.h"

EditorScreens::~EditorScreens()
{
    Forget(this);
}

int EditorScreens::SelectedCamera() const
{
    return selectedCamera_;
}

void EditorScreens::SetSelectedCamera(int camera)
{
    selectedCamera_ = camera;
}

void EditorScreens::ChangeCamera() {}

int EditorScreens::CheckPermission()
{
    return 2;
}

void EditorScreens::Repaint() {}

void EditorScreens::ShowViewMode(int viewMode)
{
    (void)viewMode;
}

void EditorScreens::HideCharKeypad() {}

void EditorScreens::HidePicker() {}

void EditorScreens::SelectPickerDetect(int position)
{
    (void)position;
}

int EditorScreens::WindowHeight() const
{
    return 1017;
}

void EditorScreens::ZoomToMin() {}

void EditorScreens::SetZoomSliderVisible(bool visible)
{
    (void)visible;
}

bool EditorScreens::IsPanelVisible(int camera) const
{
    (void)camera;
    return true;
}

CammerWidget *EditorScreens::CameraView(int camera) const
{
    (void)camera;
    return nullptr;
}

void EditorScreens::ShowAlarmHelp() {}

bool EditorScreens::AskPassword()
{
    return false;
}
