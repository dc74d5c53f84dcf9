// Restoring a parameter group: the group's PARAM.db and template folders replace the working ones, by a
// copy into a staging folder that is moved in by recorded renames only when it is complete, so a failed copy
// changes nothing and a cut between the renames is finished or undone at the next start.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "plant/groupmoves.h"

class ParameterManager;
class SysParam;

class ParameterGroupSwitch
{
public:
    static constexpr const char *DefaultGroupsFolder = "./paraGroup";

    enum class Outcome {
        Restored,      // working files replaced, slot 355 and "sysadd.txt" hold the index; PARAM.db closed
        UnknownGroup,  // no group folder at that index; nothing touched
        CopyFailed,    // the group could not be copied; nothing touched, PARAM.db open again
        SwapFailed,    // the copy was good but moving it in failed; taken back, nothing changed; PARAM.db open again
        SwapStuck,     // moving it in failed and could not all be taken back; retried at the next start
    };

    explicit ParameterGroupSwitch(ParameterManager *params,
                                  const QString &groupsFolder = QString::fromLatin1(DefaultGroupsFolder));

    // The group folders in list order: folders only, by name, case-sensitive. The index of a group is
    // its position here, for the settings screens and the remote switch alike.
    static QStringList GroupNames(const QString &groupsFolder);
    QStringList GroupNames() const { return GroupNames(groupsFolder_); }

    // Restores group `index` for the cameras and positions in use: PARAM.db is closed first; the group is
    // copied whole into a staging folder of the working folder; then, recorded before the first rename
    // (GroupMoves), the template folders "cammer<c><p>" in use are replaced by the group's (removed when
    // the group has none) and every other file of the group replaces the working one. Only then slot 355
    // of `live` becomes `index` and is stored, and the record is dropped. `doneLine` gives the caller's
    // operator-log line for the group's name: the record keeps it, so a start that finishes a switch cut
    // off during its renames writes it (GroupMoves::PendingDoneLine).
    Outcome Restore(int index, SysParam *live, int cameraCount, int detectCount,
                    const std::function<QString(const QString &group)> &doneLine = {});

    // The name of the group of the last Restore that found its group.
    QString GroupName() const { return groupName_; }

    // Replaces the single-file copy (tests stand in a failing disk); default QFile::copy.
    void SetFileCopier(std::function<bool(const QString &from, const QString &to)> copier)
    {
        copyFile_ = std::move(copier);
    }

    // Replaces the renames of the swap (tests stand in a disk that fails or a process that dies).
    void SetRenamer(GroupMoves::Renamer rename) { moves_ = GroupMoves(std::move(rename)); }

    // "cammer<camera + 1><position + 1>".
    static QString TemplateFolder(int camera, int position);

private:
    bool CopyTree(const QString &from, const QString &to) const;
    void ReopenParams() const;

    ParameterManager *params_;
    QString groupsFolder_;
    QString groupName_;
    std::function<bool(const QString &, const QString &)> copyFile_;
    GroupMoves moves_;
};
