// The kit's view of the main window, with a built-in stand-in until the main window installs itself.
#include "widgets/kithost.h"

#include "widgets/edit.h"

KitHost::~KitHost()
{
    Forget(this);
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
