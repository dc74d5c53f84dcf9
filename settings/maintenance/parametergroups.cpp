// Parameter-group backup and delete on the groups folder; restore through the shared group switch.
#include "settings/maintenance/parametergroups.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/params/sysparam.h"
#include "core/params/sysparamslots.h"
#include "core/system/globals.h"

ParameterGroups::ParameterGroups(ParameterManager *params, const QString &groupsFolder)
    : groupsFolder_(groupsFolder), switch_(params, groupsFolder)
{
}

void ParameterGroups::SetRenamer(GroupMoves::Renamer rename)
{
    moves_ = GroupMoves(rename);
    switch_.SetRenamer(std::move(rename));
}

void ParameterGroups::SetFileCopier(FolderCopy::FileCopier copier)
{
    copy_ = FolderCopy(copier);
    switch_.SetFileCopier(copier);
}

bool ParameterGroups::ValidName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name.startsWith(QLatin1Char('-')))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return false;
    // A hidden name would be a staging folder, never listed.
    if (name.startsWith(QLatin1Char('.')) || name.trimmed().isEmpty())
        return false;
    // A group is a folder shown in a list and named in the operator log: no control characters (line
    // ends, tabs), nothing that is not whole UTF-8 (a replacement character marks bytes that were not, a
    // lone surrogate half cannot be written as a file name).
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter || c.isNonCharacter())
            return false;
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return false;
    }
    return true;
}

bool ParameterGroups::MakeFolder() const { return QDir().mkpath(groupsFolder_); }

ParameterGroups::Outcome ParameterGroups::Backup(const QString &name, SysParam *live, int cameraCount,
                                                 int detectCount)
{
    if (!ValidName(name))
        return Outcome::BadName;
    if (!MakeFolder()) {
        qWarning().noquote() << "cannot make" << groupsFolder_;
        return Outcome::CopyFailed;
    }
    const QDir groups(groupsFolder_);
    QTemporaryDir staging(groups.absoluteFilePath(QStringLiteral(".backup-XXXXXX")));
    if (!staging.isValid()) {
        qWarning().noquote() << "cannot make a staging folder in" << groupsFolder_ << ":" << staging.errorString();
        return Outcome::CopyFailed;
    }
    for (int c = 0; c < cameraCount; ++c) {
        for (int p = 0; p < detectCount; ++p) {
            const QString folder = ParameterGroupSwitch::TemplateFolder(c, p);
            if (QFileInfo(folder).isDir() && !copy_.CopyTree(folder, staging.filePath(folder))) {
                qWarning().noquote() << "parameter group" << name << "not backed up: the copy failed";
                return Outcome::CopyFailed;
            }
        }
    }
    if (!copy_.CopyFile(QStringLiteral("PARAM.db"), staging.filePath(QStringLiteral("PARAM.db")))) {
        qWarning().noquote() << "parameter group" << name << "not backed up: the copy failed";
        return Outcome::CopyFailed;
    }

    // The old group goes aside first and is removed only once the new one stands in its place; the two
    // renames are recorded, so a cut between them is finished at the next start.
    staging.setAutoRemove(false);
    const QString target = groups.absoluteFilePath(name);
    const QString aside = staging.path() + QStringLiteral("-replaced");
    GroupMoves::Change change;
    change.fromIndex = live->slot[Slot::GroupIndex];
    change.group = name;
    change.groupsFolder = groupsFolder_;
    if (GroupMoves::Present(target))
        change.moves.append({target, aside});
    change.moves.append({staging.path(), target});
    change.leftovers = QStringList{staging.path(), aside};
    switch (moves_.Run(change, live)) {
    case GroupMoves::Result::Done:
    case GroupMoves::Result::None:
        return Outcome::Done;
    case GroupMoves::Result::Undone:
        qWarning().noquote() << "cannot move the backup into" << target;
        return Outcome::CopyFailed;
    case GroupMoves::Result::Stuck:
    case GroupMoves::Result::Refused:  // only at start
        break;
    }
    return Outcome::CopyFailed;
}

ParameterGroups::Outcome ParameterGroups::CanDelete(const QString &name, const SysParam *live) const
{
    if (!ValidName(name))
        return Outcome::BadName;
    const QStringList names = Names();
    if (!names.contains(name))
        return Outcome::NoSuchGroup;
    if (name == QLatin1String(FactoryGroupName))
        return Outcome::FactoryGroup;
    const int index = live ? live->slot[Slot::GroupIndex] : -1;
    if (index >= 0 && index < names.size() && names.at(index) == name)
        return Outcome::InUse;
    return Outcome::Done;
}

ParameterGroups::Outcome ParameterGroups::Delete(const QString &name, SysParam *live)
{
    const Outcome allowed = CanDelete(name, live);
    if (allowed != Outcome::Done)
        return allowed;
    const QStringList before = Names();
    const int index = live->slot[Slot::GroupIndex];
    const QString current = index >= 0 && index < before.size() ? before.at(index) : QString();

    if (!QDir(QDir(groupsFolder_).absoluteFilePath(name)).removeRecursively()) {
        qWarning().noquote() << "cannot remove parameter group" << name;
        return Outcome::RemoveFailed;
    }
    if (!current.isEmpty()) {
        const int moved = Names().indexOf(current);
        if (moved >= 0 && moved != index) {
            live->slot[Slot::GroupIndex] = moved;
            SysParam::SaveGroupIndex(live);
        }
    }
    return Outcome::Done;
}

ParameterGroupSwitch::Outcome ParameterGroups::Restore(const QString &name, SysParam *live, int cameraCount,
                                                      int detectCount)
{
    if (!ValidName(name))
        return ParameterGroupSwitch::Outcome::UnknownGroup;
    const int index = Names().indexOf(name);
    if (index < 0)
        return ParameterGroupSwitch::Outcome::UnknownGroup;
    return switch_.Restore(index, live, cameraCount, detectCount,
                           [](const QString &group) { return TextRow(286).arg(group); });
}
