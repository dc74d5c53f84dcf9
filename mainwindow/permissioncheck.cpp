// Access checks of the protected actions.
#include "mainwindow/permissioncheck.h"

#include "core/params/sysparam.h"
#include "core/params/sysparamslots.h"
#include "widgets/accesscheck.h"
#include "widgets/kithost.h"

namespace {
// The null test comes first because the slot can only be read from a record that exists.
bool ProtectionOn(const SysParam *record)
{
    return !record || record->slot[Slot::PasswordOn] != 0;
}
}  // namespace

int PermissionCheck::CheckPermission(const SysParam *record, KitHost *host, const Prompt &ask)
{
    if (!ProtectionOn(record))
        return AccessCheck::Service;
    // Any level other than None passes unasked, so Operator gets through here, while
    // CheckServicePermission would still ask for it.
    if (host->AccessLevel() != AccessCheck::None)
        return host->AccessLevel();
    if (ask)
        ask();
    // The prompt returns nothing, so its outcome can only be learned by reading the host's level
    // again.
    return host->AccessLevel();
}

bool PermissionCheck::CheckServicePermission(KitHost *host, const Prompt &ask)
{
    if (host->AccessLevel() == AccessCheck::Service)
        return true;
    if (ask)
        ask();
    return host->AccessLevel() == AccessCheck::Service;
}

void PermissionCheck::LowerForSettingsDialog(const SysParam *record, KitHost *host)
{
    // Lower levels stay untouched: None is not raised to Operator when protection is on.
    if (host->AccessLevel() == AccessCheck::Service)
        host->SetAccessLevel(ProtectionOn(record) ? AccessCheck::Operator : AccessCheck::None);
}
