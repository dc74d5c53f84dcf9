// The editor's view of the main window, with a built-in stand-in until the main window installs itself.
#include "roieditor/editorhost.h"

#include <QString>

namespace {
EditorHost *installedHost = nullptr;

EditorHost &BuiltInHost()
{
    static EditorHost host;
    return host;
}
}  // namespace

EditorHost::~EditorHost()
{
    if (installedHost == this)
        installedHost = nullptr;
}

EditorHost *EditorHost::Instance()
{
    return installedHost ? installedHost : &BuiltInHost();
}

void EditorHost::Install(EditorHost *host)
{
    installedHost = host;
}

void EditorHost::EndDrawing() {}

bool EditorHost::ReCheckCurrentPosition()
{
    return false;
}

void EditorHost::InsertRecord(const QString &text)
{
    (void)text;
}

void EditorHost::ReturnToNormalView() {}

void EditorHost::SetEditPosition(int position)
{
    (void)position;
}
