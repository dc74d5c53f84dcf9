// The editor's view of the main window, with a built-in stand-in until the main window installs itself.
#include "roieditor/editorhost.h"

#include <QString>

EditorHost::~EditorHost()
{
    Forget(this);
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
