// The result screens' view of the main window, with a built-in stand-in until the main window installs itself.
#include "results/screens/resultscreenhost.h"

#include <QString>

ResultScreenHost::~ResultScreenHost()
{
    Forget(this);
}

QWidget *ResultScreenHost::Window() const
{
    return nullptr;
}

int ResultScreenHost::AccessLevel() const
{
    return 0;
}

void ResultScreenHost::InsertRecord(const QString &text)
{
    (void)text;
}
