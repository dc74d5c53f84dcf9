// The editor's questions and warnings as the kit's boxes: kept apart from the editor's decisions,
// which reach them only through the callbacks they are given.
#include "roieditor/editoractions.h"

#include "roieditor/editorscreens.h"
#include "widgets/tipbox.h"
#include "widgets/warnbox.h"

MouldReCheck::Ui EditorActions::Boxes()
{
    MouldReCheck::Ui ui;
    ui.password = [] { return EditorScreens::Instance()->AskPassword(); };
    ui.warn = [](const QString &text) {
        Warnbox box(nullptr);
        box.setText(text);
        box.exec();
    };
    ui.confirm = [](const QString &text) {
        tipbox box(2, nullptr, 600, 420);
        box.setText(text);
        return box.exec() == 1;
    };
    return ui;
}
