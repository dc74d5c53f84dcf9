// What the widget kit needs of the main window: the access level, the field the keypads type into and
// the IO bits of the lamps. The main window installs itself (or a subclass) at start-up; until then a
// built-in instance keeps the state, so the kit also works on its own.
#pragma once

#include "core/system/hostslot.h"

#include <QPointer>

class Edit;

class KitHost : public HostSlot<KitHost>
{
public:
    KitHost() = default;
    virtual ~KitHost();
    KitHost(const KitHost &) = delete;
    KitHost &operator=(const KitHost &) = delete;

    // 0 none, 1 operator, 2 service; set only by the password box.
    virtual int AccessLevel() const;
    virtual void SetAccessLevel(int level);

    // The Edit that NumberInput and NumCharInput type into; set on focus-in, cleared on focus-out.
    virtual Edit *CurrentEdit() const;
    virtual void SetCurrentEdit(Edit *edit);

    // One IO signal as the machine sees it: an output bit of the wanted output word, or an input bit
    // with its polarity applied. The built-in host has no IO port and reports every bit off.
    virtual bool GetIO(bool output, int index) const;

private:
    int accessLevel_ = 0;
    QPointer<Edit> currentEdit_;
};
