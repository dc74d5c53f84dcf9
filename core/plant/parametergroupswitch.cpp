// Parameter-group restore by staging copy and rename, with the group list shared by every caller.
#include "core/plant/parametergroupswitch.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "core/plant/databaseflush.h"
#include "platform/osactions.h"

namespace {
// Restores a saved parameter group into the working folder. Restore picks the group by its place
// in the sorted folder list, closes the parameter store, copies the group into a staging folder
// and pauses; then SwapIn exchanges the template folders and lets MoveInto merge the rest. Until
// SwapIn starts, the working files are untouched, so a failed copy changes none of them; a failure
// after that can leave a mix of old and new. The group index is saved last, after a complete
// restore.
constexpr int CopyPauseMs = 300;
// Hidden and system entries are listed too, so that a copy does not leave them out; without
// NoDotAndDotDot the recursion would run into the folder itself and its parent.
constexpr QDir::Filters EveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Replaces `to` by `from` in one step where the platform allows it.
bool RenameOver(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    // Taken right after the failed rename, since the calls below can change errno.
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    // Where rename does not overwrite, an existing file is removed first; a folder is refused
    // here, so callers must clear its name beforehand.
    if (QFileInfo::exists(to) && !QFileInfo(to).isDir() && QFile::remove(to) && QFile::rename(from, to))
        return true;
    qWarning().noquote() << "cannot move" << from << "to" << to << ":" << reason;
    return false;
}
}  // namespace

ParameterGroupSwitch::ParameterGroupSwitch(ParameterManager *params, const QString &groupsFolder)
    : params_(params), groupsFolder_(groupsFolder),
      copyFile_([](const QString &from, const QString &to) { return QFile::copy(from, to); })
{
}

QStringList ParameterGroupSwitch::GroupNames(const QString &groupsFolder)
{
    // The sort gives an index its meaning: a new folder that sorts earlier shifts the numbers of
    // those behind it.
    return QDir(groupsFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString ParameterGroupSwitch::TemplateFolder(int camera, int position)
{
    // Counts from zero become numbers from one: camera 0 and position 2 give cammer13.
    return QStringLiteral("cammer%1%2").arg(camera + 1).arg(position + 1);
}

// Copies depth first into to, which must exist, and stops at the first failure. Copies made so far
// stay there; in Restore they go away with the staging folder.
bool ParameterGroupSwitch::CopyTree(const QString &from, const QString &to) const
{
    const QFileInfoList entries = QDir(from).entryInfoList(EveryEntry, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!QDir().mkpath(target)) {
                qWarning().noquote() << "cannot make" << target;
                return false;
            }
            if (!CopyTree(entry.filePath(), target))
                return false;
        } else if (!copyFile_(entry.filePath(), target)) {
            qWarning().noquote() << "cannot copy" << entry.filePath() << "to" << target;
            return false;
        }
    }
    return true;
}

// Goes through the group entry by entry: a file replaces the one of the same name, and working
// files the group does not have stay.
bool ParameterGroupSwitch::MoveInto(const QString &from, const QString &to) const
{
    const QFileInfoList entries = QDir(from).entryInfoList(EveryEntry, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            // Folders of the group merge into the working ones; only the template folders in use are
            // replaced whole (SwapIn).
            const QFileInfo existing(target);
            if (existing.exists() && !existing.isDir() && !QFile::remove(target)) {
                qWarning().noquote() << "cannot replace" << target << "by a folder";
                return false;
            }
            if (!QDir().mkpath(target)) {
                qWarning().noquote() << "cannot make" << target;
                return false;
            }
            if (!MoveInto(entry.filePath(), target))
                return false;
        } else if (!RenameOver(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

bool ParameterGroupSwitch::SwapIn(const QString &staging, int cameraCount, int detectCount) const
{
    // Both temporary folders lie in the working folder, so that the renames stay within one file
    // system. The old templates are deleted with this one when SwapIn returns.
    QTemporaryDir replaced(QDir::current().absoluteFilePath(QStringLiteral(".paraGroup-replaced-XXXXXX")));
    if (!replaced.isValid()) {
        qWarning().noquote() << "cannot make a folder for the replaced templates:" << replaced.errorString();
        return false;
    }
    for (int c = 0; c < cameraCount; ++c) {
        for (int p = 0; p < detectCount; ++p) {
            const QString name = TemplateFolder(c, p);
            const QString current = QDir::current().absoluteFilePath(name);
            const QString staged = staging + QLatin1Char('/') + name;
            const QString aside = replaced.filePath(name);
            const bool hadCurrent = QFileInfo::exists(current);
            // rename cannot replace a folder that has content, so the current one is moved out of
            // the way first. It stays out when the group has no folder of that name, so the former
            // group's template does not remain in use.
            if (hadCurrent && !RenameOver(current, aside))
                return false;
            if (QFileInfo(staged).isDir() && !RenameOver(staged, current)) {
                // Puts back this one folder; pairs exchanged earlier in the loops keep the new
                // content.
                if (hadCurrent)
                    RenameOver(aside, current);
                return false;
            }
        }
    }
    return MoveInto(staging, QDir::currentPath());
}

void ParameterGroupSwitch::ReopenParams() const { ReopenDatabases(params_, nullptr); }

ParameterGroupSwitch::Outcome ParameterGroupSwitch::Restore(int index, SysParam *live, int cameraCount,
                                                            int detectCount)
{
    const QStringList names = GroupNames();
    // With three groups, 0 to 2 are valid; a wrong index returns before the store is closed or a
    // file is touched.
    if (index < 0 || index >= names.size()) {
        qWarning().noquote() << QStringLiteral("parameter group %1 does not exist in %2 (%3 groups)")
                                    .arg(index)
                                    .arg(groupsFolder_)
                                    .arg(names.size());
        return Outcome::UnknownGroup;
    }
    groupName_ = names.at(index);
    const QString group = QDir(groupsFolder_).absoluteFilePath(groupName_);

    // The store must not be open while its file is replaced.
    if (params_)
        params_->Close();

    QTemporaryDir staging(QDir::current().absoluteFilePath(QStringLiteral(".paraGroup-restore-XXXXXX")));
    if (!staging.isValid()) {
        qWarning().noquote() << "cannot make a staging folder for group" << groupName_ << ":"
                             << staging.errorString();
        ReopenParams();
        return Outcome::CopyFailed;
    }
    if (!CopyTree(group, staging.path())) {
        qWarning().noquote() << "parameter group" << groupName_ << "not restored: the copy failed";
        ReopenParams();
        return Outcome::CopyFailed;
    }
    OsActions::instance()->Sleep(CopyPauseMs);
    if (!SwapIn(staging.path(), cameraCount, detectCount)) {
        qWarning().noquote() << "parameter group" << groupName_ << "only partly restored";
        ReopenParams();
        return Outcome::SwapFailed;
    }

    live->slot[Slot::GroupIndex] = index;
    SysParam::SaveGroupIndex(live);
    return Outcome::Restored;
}
