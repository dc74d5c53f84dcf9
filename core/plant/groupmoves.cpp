// Recorded renames of a parameter-group switch or backup, and their completion or undoing at start.
#include "core/plant/groupmoves.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "core/params/sysparam.h"
#include "core/plant/parametergroupswitch.h"
#include "core/system/databasefile.h"
#include "core/system/statefile.h"

namespace {
constexpr QDir::Filters EveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
// The record lists a few hundred paths at most; anything far larger is not ours.
constexpr qint64 MaxRecordBytes = 4 * 1024 * 1024;

const QString StateFileName = QString::fromLatin1(GroupMoves::StateFile);

// Paths below the working folder are recorded relative to it, so the record still holds when the folder
// is reached by another path.
QString Local(const QString &path)
{
    if (QDir::isRelativePath(path))
        return QDir::cleanPath(path);
    const QString relative = QDir::current().relativeFilePath(path);
    return relative.startsWith(QLatin1String("..")) ? QDir::cleanPath(path) : relative;
}

bool DefaultRename(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    qWarning().noquote() << "cannot move" << from << "to" << to << ":" << QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// The record must be on the disk before the first rename, or a power cut could keep renames without it.
void SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteIndex(int index)
{
    SysParam record;
    record.slot[Slot::GroupIndex] = index;
    return SysParam::SaveGroupIndex(&record);
}

bool ReadRecord(GroupMoves::Change *change, bool *undoing)
{
    QFile file(StateFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical().noquote() << "cannot read" << StateFileName << ":" << file.errorString();
        return false;
    }
    if (file.size() > MaxRecordBytes) {
        qCritical().noquote() << StateFileName << "is too large to be a group-switch record:" << file.size()
                              << "bytes";
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    const QJsonObject root = document.object();
    if (error.error != QJsonParseError::NoError || !root.value(QLatin1String("moves")).isArray()) {
        qCritical().noquote() << StateFileName << "is no group-switch record:" << error.errorString();
        return false;
    }
    change->fromIndex = root.value(QLatin1String("fromIndex")).toInt();
    change->group = root.value(QLatin1String("group")).toString();
    change->groupsFolder = root.value(QLatin1String("groupsFolder")).toString();
    *undoing = root.value(QLatin1String("undoing")).toBool();
    for (const QJsonValue &value : root.value(QLatin1String("moves")).toArray()) {
        const QJsonArray pair = value.toArray();
        const QString from = pair.at(0).toString();
        const QString to = pair.at(1).toString();
        if (pair.size() != 2 || from.isEmpty() || to.isEmpty()) {
            qCritical().noquote() << StateFileName << "holds a move without both paths";
            return false;
        }
        change->moves.append({from, to});
    }
    for (const QJsonValue &value : root.value(QLatin1String("leftovers")).toArray())
        change->leftovers.append(value.toString());
    return true;
}
}  // namespace

GroupMoves::GroupMoves(Renamer rename) : rename_(rename ? std::move(rename) : Renamer(DefaultRename)) {}

bool GroupMoves::Present(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void GroupMoves::PlanMerge(Change *change, const QString &staging, const QString &target, const QString &aside,
                           const QStringList &skip)
{
    const QFileInfoList entries = QDir(staging).entryInfoList(EveryEntry, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (skip.contains(name))
            continue;
        const QString from = staging + QLatin1Char('/') + name;
        const QString to = target + QLatin1Char('/') + name;
        const QString side = aside + QLatin1Char('/') + name;
        const QFileInfo existing(to);
        if (!Present(to)) {
            change->moves.append({from, to});
        } else if (entry.isDir() && !entry.isSymLink() && existing.isDir() && !existing.isSymLink()) {
            PlanMerge(change, from, to, side);
        } else {
            change->moves.append({to, side});
            // A journal left beside a replaced database would be played back into the new one.
            for (const QString &suffix : DatabaseFile::JournalSuffixes()) {
                if (Present(to + suffix) && !Present(from + suffix))
                    change->moves.append({to + suffix, side + suffix});
            }
            change->moves.append({from, to});
        }
    }
}

bool GroupMoves::Record(const Change &change, bool undoing) const
{
    QJsonArray moves;
    for (const Move &move : change.moves)
        moves.append(QJsonArray{Local(move.from), Local(move.to)});
    QJsonArray leftovers;
    for (const QString &folder : change.leftovers)
        leftovers.append(Local(folder));
    const QJsonObject root{{QLatin1String("fromIndex"), change.fromIndex},
                           {QLatin1String("group"), change.group},
                           {QLatin1String("groupsFolder"), Local(change.groupsFolder)},
                           {QLatin1String("undoing"), undoing},
                           {QLatin1String("moves"), moves},
                           {QLatin1String("leftovers"), leftovers}};
    if (!WriteStateFile(StateFileName, QJsonDocument(root).toJson()))
        return false;
    SyncFolder(QDir::currentPath());
    return true;
}

bool GroupMoves::Make(const Move &move) const
{
    QDir().mkpath(QFileInfo(move.to).path());
    return rename_(move.from, move.to);
}

bool GroupMoves::Finish(const Change &change) const
{
    for (const Move &move : change.moves) {
        // Every target is free until its own move: one that stands was made before the cut.
        if (Present(move.to))
            continue;
        if (!Present(move.from)) {
            qWarning().noquote() << "group change: neither" << move.from << "nor" << move.to << "exists";
            return false;
        }
        if (!Make(move))
            return false;
    }
    return true;
}

bool GroupMoves::Undo(const Change &change) const
{
    bool whole = true;
    for (int i = change.moves.size() - 1; i >= 0; --i) {
        const Move &move = change.moves.at(i);
        // The later moves are taken back already, so a source that stands again was never moved: its
        // target may still hold what an earlier move was to clear away.
        if (Present(move.from))
            continue;
        if (!Present(move.to)) {
            qWarning().noquote() << "group change: neither" << move.from << "nor" << move.to
                                 << "exists; nothing to take back";
            continue;
        }
        if (!Make({move.to, move.from}))
            whole = false;
    }
    return whole;
}

bool GroupMoves::Done(const Change &change, SysParam *live) const
{
    const int index = ParameterGroupSwitch::GroupNames(change.groupsFolder).indexOf(change.group);
    bool stored = true;
    if (index < 0) {
        qWarning().noquote() << "group" << change.group << "is not in" << change.groupsFolder
                             << "; the group index stays" << change.fromIndex;
    } else if (live) {
        live->slot[Slot::GroupIndex] = index;
        stored = SysParam::SaveGroupIndex(live);
    } else {
        stored = WriteIndex(index);
    }
    // Without the new index the group would run under the old one: the record stays for the next start.
    if (!stored) {
        qCritical().noquote() << "group" << change.group << "is in place but its index" << index
                              << "could not be stored; it is stored at the next start";
        return false;
    }
    Drop(change);
    return true;
}

void GroupMoves::Drop(const Change &change) const
{
    // The record goes first: without it the leftovers are only staging, removed at the next start too.
    if (!QFile::remove(StateFileName) && QFile::exists(StateFileName))
        qWarning().noquote() << "cannot remove" << StateFileName;
    for (const QString &folder : change.leftovers) {
        if (Present(folder) && !QDir(folder).removeRecursively())
            qWarning().noquote() << "cannot remove" << folder;
    }
}

GroupMoves::Result GroupMoves::Run(const Change &change, SysParam *live)
{
    if (!Record(change, false)) {
        qWarning().noquote() << "group change to" << change.group << "not started: it cannot be recorded";
        Drop(change);
        return Result::Undone;
    }
    if (Finish(change)) {
        Done(change, live);  // the group is in place even when its index waits for the next start
        return Result::Done;
    }
    Record(change, true);
    if (!Undo(change)) {
        qCritical().noquote() << "group change to" << change.group
                              << "failed and could not be taken back; it is retried at the next start";
        return Result::Stuck;
    }
    Drop(change);
    return Result::Undone;
}

GroupMoves::Result GroupMoves::RecoverAtStart(const QString &groupsFolder)
{
    Result result = Result::None;
    if (Present(StateFileName)) {
        Change change;
        bool undoing = false;
        if (!ReadRecord(&change, &undoing))
            return Result::Stuck;
        if (!undoing && Finish(change)) {
            qWarning().noquote() << "an interrupted change to parameter group" << change.group << "was finished";
            if (!Done(change, nullptr))
                return Result::Stuck;
            result = Result::Done;
        } else {
            Record(change, true);
            if (!Undo(change)) {
                qCritical().noquote() << "an interrupted change to parameter group" << change.group
                                      << "can be neither finished nor taken back; see" << StateFileName;
                return Result::Stuck;
            }
            qWarning().noquote() << "an interrupted change to parameter group" << change.group
                                 << "was taken back; the group index stays" << change.fromIndex;
            WriteIndex(change.fromIndex);
            Drop(change);
            result = Result::Undone;
        }
    }
    RemoveLeftovers(groupsFolder);
    return result;
}

void GroupMoves::RemoveLeftovers(const QString &groupsFolder)
{
    const struct { QString folder; QStringList patterns; } places[] = {
        {QDir::currentPath(), {QStringLiteral(".paraGroup-restore-*"), QStringLiteral(".paraGroup-replaced-*")}},
        {groupsFolder, {QStringLiteral(".backup-*")}},
    };
    for (const auto &place : places) {
        const QDir dir(place.folder);
        for (const QFileInfo &entry : dir.entryInfoList(place.patterns, EveryEntry)) {
            const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                     : QFile::remove(entry.filePath());
            if (removed)
                qInfo().noquote() << "removed" << entry.filePath() << ", left by an interrupted group change";
            else
                qWarning().noquote() << "cannot remove" << entry.filePath();
        }
    }
}
