// Backing up, deleting and restoring parameter groups by name: a typed name never leaves the groups
// folder, a backup is copied into a staging folder and replaces a group of that name only when complete,
// and the index of the current group (slot 355, "sysadd.txt") keeps following that group by name.
#pragma once

#include <QString>
#include <QStringList>

#include "plant/groupmoves.h"
#include "plant/parametergroupswitch.h"
#include "settings/maintenance/foldercopy.h"

class ParameterManager;
class SysParam;

class ParameterGroups
{
public:
    enum class Outcome {
        Done,
        BadName,     // empty, or would leave the groups folder
        NoSuchGroup,
        CopyFailed,  // nothing changed (the staging copy is gone)
        RemoveFailed,
        FactoryGroup,  // "default", the factory set a restore and a first start need: never deleted
        InUse,         // the group in use (slot 355): deleting it would leave the index on another group
    };

    static constexpr const char *FactoryGroupName = "default";

    explicit ParameterGroups(ParameterManager *params,
                             const QString &groupsFolder = QString::fromLatin1(ParameterGroupSwitch::DefaultGroupsFolder));

    // A name the operator may give a group: not empty nor only blanks, no "/", "\" or "..", not "." and
    // no leading "-" or ".", no control characters and nothing that is not whole UTF-8.
    static bool ValidName(const QString &name);

    // The groups in list order (the order of the Modbus group switch).
    QStringList Names() const { return ParameterGroupSwitch::GroupNames(groupsFolder_); }
    bool Exists(const QString &name) const { return ValidName(name) && Names().contains(name); }
    // Creates the groups folder when missing.
    bool MakeFolder() const;

    // Copies the template folders "cammer<c><p>" in use and PARAM.db of the working folder into group
    // `name` (replacing a group of that name whole); then slot 355 of `live` becomes its index, stored.
    Outcome Backup(const QString &name, SysParam *live, int cameraCount, int detectCount);
    // Whether group `name` may be deleted: Done, or why not (BadName, NoSuchGroup, FactoryGroup, InUse).
    Outcome CanDelete(const QString &name, const SysParam *live) const;
    // Removes group `name` when CanDelete allows it; slot 355 then still names the current group (its
    // index is moved when groups before it went).
    Outcome Delete(const QString &name, SysParam *live);
    // Restores group `name` through the group switch (staging copy, swap, index stored, PARAM.db closed).
    ParameterGroupSwitch::Outcome Restore(const QString &name, SysParam *live, int cameraCount, int detectCount);

    void SetFileCopier(FolderCopy::FileCopier copier);
    // Replaces the renames that put a backup or a restored group in place (tests).
    void SetRenamer(GroupMoves::Renamer rename);

private:
    QString groupsFolder_;
    ParameterGroupSwitch switch_;
    FolderCopy copy_;
    GroupMoves moves_;
};
