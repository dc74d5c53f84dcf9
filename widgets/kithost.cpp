// The kit's view of the main window, with a built-in stand-in until the main window installs itself.
#include "widgets/kithost.h"

#include "widgets/edit.h"

namespace {
KitHost *installedHost = nullptr;

KitHost &BuiltInHost()
{
    static KitHost host;
    return host;
}
}  // namespace

KitHost::~KitHost()
{
    if (installedHost == this)
        installedHost = nullptr;
}

KitHost *KitHost::Instance()
{
    return installedHost ? installedHost : &BuiltInHost();
}

void KitHost::Install(KitHost *host)
{
    installedHost = host;
}

int KitHost::AccessLevel() const
{
    return accessLevel_;
}

void KitHost::SetAccessLevel(int level)
{
    accessLevel_ = level;
}

Edit *KitHost::CurrentEdit() const
{
    return currentEdit_.data();
}

void KitHost::SetCurrentEdit(Edit *edit)
{
    currentEdit_ = edit;
}

bool KitHost::GetIO(bool output, int index) const
{
    (void)output;
    (void)index;
    return false;
}
