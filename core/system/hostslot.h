// The one installed host of an interface that the layers below the main window call upward through
// (KitHost, WizardHost, EditorHost, ...): the window installs itself, and until then, or after it is
// gone, a built-in stand-in of the interface answers.
#pragma once

template <class Host>
class HostSlot
{
public:
    // The installed host, or the built-in one when none is installed.
    static Host *Instance() { return installed_ ? installed_ : &BuiltIn(); }
    // The installed host only: null while there is none.
    static Host *Installed() { return installed_; }
    // Installs `host` (nullptr puts the built-in one back). The host is not owned.
    static void Install(Host *host) { installed_ = host; }

protected:
    // From the host's destructor, so that no caller reaches a host that is gone.
    static void Forget(const Host *host)
    {
        if (installed_ == host)
            installed_ = nullptr;
    }

private:
    static Host &BuiltIn()
    {
        static Host host;
        return host;
    }
    static inline Host *installed_ = nullptr;
};
