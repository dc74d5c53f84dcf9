// The access checks of the protected actions: which level an action may use, when the password box is
// asked, and how the service level is dropped before the settings dialog.
#pragma once

#include <functional>

class KitHost;
class SysParam;

class PermissionCheck
{
public:
    // Shows the password box modally; the box itself sets the host's access level on a match.
    using Prompt = std::function<void()>;

    // With password protection off (slot 131 = 0) 2 without asking; otherwise the current level, or,
    // at level 0, the level after `ask` (0 when the operator cancelled). A missing record counts as
    // protection on.
    static int CheckPermission(const SysParam *record, KitHost *host, const Prompt &ask);
    // True at the service level; otherwise after `ask`, whether it is now the service level.
    static bool CheckServicePermission(KitHost *host, const Prompt &ask);
    // Before the settings dialog: the service level falls to 1 with protection on, to 0 with it off.
    static void LowerForSettingsDialog(const SysParam *record, KitHost *host);
};
