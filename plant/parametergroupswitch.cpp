// Parameter-group restore by staging copy and recorded renames, with the group list shared by every caller.
#include "plant/parametergroupswitch.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "plant/databaseflush.h"
#include "plant/groupmoves.h"
#include "platform/osactions.h"

namespace {
constexpr int CopyPauseMs = 300;
// Hidden and system entries are listed so that a group is copied whole, and "." and ".." are left
// out because CopyTree would otherwise descend into the folder itself and its parent without end.
constexpr QDir::Filters EveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

}  // namespace

// The default copier is QFile::copy, which refuses to overwrite an existing target. That suits
// CopyTree, which Restore points at a freshly made, empty staging folder.
ParameterGroupSwitch::ParameterGroupSwitch(ParameterManager *params, const QString &groupsFolder)
    : params_(params), groupsFolder_(groupsFolder),
      copyFile_([](const QString &from, const QString &to) { return QFile::copy(from, to); })
{
}

QStringList ParameterGroupSwitch::GroupNames(const QString &groupsFolder)
{
    // An index is only a position in this sorted list, so adding or removing a folder shifts those
    // after it: with "A" and "C", "C" is 1, and once "B" is added it is 2.
    return QDir(groupsFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString ParameterGroupSwitch::TemplateFolder(int camera, int position)
{
    // Both numbers are one-based and joined without a separator: camera 0, position 2 gives
    // "cammer13". The names stay distinct only while both numbers have a single digit; "cammer111"
    // would fit camera 0, position 10 as well as camera 10, position 0.
    return QStringLiteral("cammer%1%2").arg(camera + 1).arg(position + 1);
}

bool ParameterGroupSwitch::CopyTree(const QString &from, const QString &to) const
{
    const QFileInfoList entries = QDir(from).entryInfoList(EveryEntry, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            // The folder is made before its contents are copied, as a file copy needs its target
            // folder. This also carries empty folders over, and Restore looks at whether a staged
            // template folder exists.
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

void ParameterGroupSwitch::ReopenParams() const { ReopenDatabases(params_, nullptr); }

ParameterGroupSwitch::Outcome ParameterGroupSwitch::Restore(int index, SysParam *live, int cameraCount,
                                                            int detectCount,
                                                            const std::function<QString(const QString &)> &doneLine)
{
    const QStringList names = GroupNames();
    if (index < 0 || index >= names.size()) {
        qWarning().noquote() << QStringLiteral("parameter group %1 does not exist in %2 (%3 groups)")
                                    .arg(index)
                                    .arg(groupsFolder_)
                                    .arg(names.size());
        return Outcome::UnknownGroup;
    }
    // Set only once the index has passed, so an unknown group leaves the earlier name standing.
    // With three groups, 0 to 2 pass, while -1 and 3 return before the store is closed.
    groupName_ = names.at(index);
    const QString group = QDir(groupsFolder_).absoluteFilePath(groupName_);

    // The store must not be open while its file is replaced.
    if (params_)
        params_->Close();

    // Staging sits in the working folder, beside what it will replace, so the group can be moved
    // in by renames instead of a second copy. Until auto-remove is switched off below, each early
    // return deletes the folder with whatever was copied.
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

    // What the group replaces goes aside, to be removed once the group is in place, or moved back.
    QTemporaryDir replaced(QDir::current().absoluteFilePath(QStringLiteral(".paraGroup-replaced-XXXXXX")));
    if (!replaced.isValid()) {
        qWarning().noquote() << "cannot make a folder for the replaced files:" << replaced.errorString();
        ReopenParams();
        return Outcome::CopyFailed;
    }
    // From here on the record of the change owns both folders; a cut leaves them to the next start.
    staging.setAutoRemove(false);
    replaced.setAutoRemove(false);
    const QString stagingPath = QDir::current().relativeFilePath(staging.path());
    const QString asidePath = QDir::current().relativeFilePath(replaced.path());

    GroupMoves::Change change;
    // Taken before the moves run, while the slot still holds the index being left. Unlike params_,
    // live is used without a null check, so the caller must pass a record.
    change.fromIndex = live->slot[Slot::GroupIndex];
    change.group = groupName_;
    change.groupsFolder = groupsFolder_;
    change.leftovers = QStringList{stagingPath, asidePath};
    if (doneLine)
        change.doneLine = doneLine(groupName_);
    // The template folders in use are replaced whole (removed when the group has none); everything else
    // of the group is merged in, file by file.
    QStringList inUse;
    for (int c = 0; c < cameraCount; ++c) {
        for (int p = 0; p < detectCount; ++p) {
            const QString name = TemplateFolder(c, p);
            inUse << name;
            // The order of the two moves matters: the working folder goes aside first, which frees
            // its name for the staged one. If only the working folder exists it is just moved
            // away, and if only the staged one exists it is just moved in.
            if (GroupMoves::Present(name))
                change.moves.append({name, asidePath + QLatin1Char('/') + name});
            if (QFileInfo(stagingPath + QLatin1Char('/') + name).isDir())
                change.moves.append({stagingPath + QLatin1Char('/') + name, name});
        }
    }
    // With one camera and two positions, "cammer11" and "cammer12" are in inUse and were planned
    // above, while a "cammer21" of the group is merged like its other files.
    GroupMoves::PlanMerge(&change, stagingPath, QStringLiteral("."), asidePath, inUse);

    switch (moves_.Run(change, live)) {
    case GroupMoves::Result::Done:
    case GroupMoves::Result::None:
        // Past the index check this is the one outcome that leaves the store closed; the failure
        // returns all reopen it.
        return Outcome::Restored;
    case GroupMoves::Result::Undone:
        qWarning().noquote() << "parameter group" << groupName_ << "not restored: it could not be moved in";
        ReopenParams();
        return Outcome::SwapFailed;
    case GroupMoves::Result::Stuck:
    case GroupMoves::Result::Refused:  // only at start
        break;
    }
    qCritical().noquote() << "parameter group" << groupName_ << "only partly restored";
    ReopenParams();
    return Outcome::SwapStuck;
}
