// Parameter-group backup and delete on the groups folder; restore through the shared group switch.
#include "settings/parametergroups.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "core/params/sysparam.h"
#include "core/params/sysparamslots.h"

ParameterGroups::ParameterGroups(ParameterManager *params, const QString &groupsFolder)
    : groupsFolder_(groupsFolder), switch_(params, groupsFolder)
{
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
    return !name.startsWith(QLatin1Char('.')) && !name.contains(QChar(0));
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

    // The old group goes aside first and is removed only once the new one stands in its place.
    const QString target = groups.absoluteFilePath(name);
    QString aside;
    if (QFileInfo::exists(target)) {
        aside = staging.path() + QStringLiteral("-replaced");
        if (!QDir().rename(target, aside)) {
            qWarning().noquote() << "cannot move the old group" << target << "aside";
            return Outcome::CopyFailed;
        }
    }
    if (!QDir().rename(staging.path(), target)) {
        qWarning().noquote() << "cannot move the backup into" << target;
        if (!aside.isEmpty())
            QDir().rename(aside, target);
        return Outcome::CopyFailed;
    }
    staging.setAutoRemove(false);
    if (!aside.isEmpty() && !QDir(aside).removeRecursively())
        qWarning().noquote() << "cannot remove the replaced group" << aside;

    live->slot[Slot::GroupIndex] = Names().indexOf(name);
    SysParam::SaveGroupIndex(live);
    return Outcome::Done;
}

ParameterGroups::Outcome ParameterGroups::Delete(const QString &name, SysParam *live)
{
    if (!ValidName(name))
        return Outcome::BadName;
    const QStringList before = Names();
    if (!before.contains(name))
        return Outcome::NoSuchGroup;
    const int index = live->slot[Slot::GroupIndex];
    const QString current = index >= 0 && index < before.size() ? before.at(index) : QString();

    if (!QDir(QDir(groupsFolder_).absoluteFilePath(name)).removeRecursively()) {
        qWarning().noquote() << "cannot remove parameter group" << name;
        return Outcome::RemoveFailed;
    }
    if (!current.isEmpty() && current != name) {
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
    return switch_.Restore(index, live, cameraCount, detectCount);
}
