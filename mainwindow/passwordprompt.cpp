// The password box of the access checks.
#include "mainwindow/passwordprompt.h"

#include "widgets/inputbox.h"

void RunPasswordBox()
{
    inputbox box(1, nullptr);
    box.exec();
}
