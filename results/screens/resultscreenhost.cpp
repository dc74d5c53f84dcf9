// The result screens' view of the main window, with a built-in stand-in until the main window installs itself.
#include "results/screens/resultscreenhost.h"

#include <QString>

namespace {
ResultScreenHost *installedHost = nullptr;

ResultScreenHost &BuiltInHost()
{
    static ResultScreenHost host;
    return host;
}
}  // namespace

ResultScreenHost::~ResultScreenHost()
{
    if (installedHost == this)
        installedHost = nullptr;
}

ResultScreenHost *ResultScreenHost::Instance()
{
    return installedHost ? installedHost : &BuiltInHost();
}

void ResultScreenHost::Install(ResultScreenHost *host)
{
    installedHost = host;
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
