// Recorded renames of a parameter-group switch or backup, and their completion or undoing at start.
#include "plant/groupmoves.h"

#include <QDateTime>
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
#include "plant/parametergroupswitch.h"
#include "core/system/databasefile.h"
#include "core/system/globals.h"
#include "core/system/statefile.h"

namespace {
// An operator-log line, not a document.
constexpr int MaxDoneLineChars = 1024;
constexpr QDir::Filters EveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
// The record lists a few hundred paths at most; anything far larger is not ours.
constexpr qint64 MaxRecordBytes = 4 * 1024 * 1024;

const QString StateFileName = QString::fromLatin1(GroupMoves::StateFile);
// Operator texts of a record start-up did not act on.
constexpr int TextRecordOutside = 627;
constexpr int TextRecordUnreadable = 628;
constexpr int TextIndexNotStored = 656;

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

enum class Reading { Read, Unreadable, Outside };

// `*path` as a path strictly below the working folder, relative to it. Outside: it names the folder
// itself or lies outside it, by its letters or through a symbolic link on the way (the last part
// included: a link is followed when a leftover is removed).
Reading Confine(QString *path, QString *why)
{
    if (path->isEmpty()) {
        *why = QStringLiteral("an empty path");
        return Reading::Unreadable;
    }
    const QString root = QDir::current().canonicalPath();
    const QString inside = root + QLatin1Char('/');
    QString clean = QDir::cleanPath(*path);
    if (QDir::isAbsolutePath(clean)) {
        // Earlier records may name an entry by its absolute path.
        if (!clean.startsWith(inside)) {
            *why = QStringLiteral("%1 lies outside the working folder").arg(*path);
            return Reading::Outside;
        }
        clean = clean.mid(inside.size());
    }
    if (clean == QLatin1String(".")) {
        *why = QStringLiteral("%1 names the working folder itself").arg(*path);
        return Reading::Outside;
    }
    if (clean == QLatin1String("..") || clean.startsWith(QLatin1String("../"))) {
        *why = QStringLiteral("%1 lies outside the working folder").arg(*path);
        return Reading::Outside;
    }
    QString walked = root;
    for (const QString &part : clean.split(QLatin1Char('/'))) {
        walked += QLatin1Char('/') + part;
        const QFileInfo info(walked);
        if (!info.exists() && !info.isSymLink())
            break;  // what follows is made by the change, below a folder that is inside
        QString resolved = info.canonicalFilePath();
        if (resolved.isEmpty())  // a link that leads nowhere yet
            resolved = QDir::cleanPath(info.symLinkTarget());
        if (!resolved.startsWith(inside)) {
            *why = QStringLiteral("%1 leads out of the working folder through %2 (to %3)")
                       .arg(*path, walked, resolved);
            return Reading::Outside;
        }
    }
    *path = clean;
    return Reading::Read;
}

Reading ReadPath(const QJsonValue &value, QString *path, QString *why)
{
    if (!value.isString()) {
        *why = QStringLiteral("an entry that is no path");
        return Reading::Unreadable;
    }
    *path = value.toString();
    return Confine(path, why);
}

// Reads the record, every path confined to the working folder; a reason in `why` otherwise.
Reading ReadRecord(GroupMoves::Change *change, bool *undoing, QString *why)
{
    // A record reached through a link is not ours to act on, whatever it says; one that is no file (a
    // FIFO would hold the start until something writes to it) is no record.
    QFile file(StateFileName);
    QString refusal;
    if (!OpenStateFile(&file, QIODevice::ReadOnly, &refusal)) {
        *why = refusal.isEmpty() ? QStringLiteral("cannot read it: %1").arg(file.errorString())
                                 : QStringLiteral("%1: not read through it").arg(refusal);
        return Reading::Unreadable;
    }
    if (file.size() > MaxRecordBytes) {
        *why = QStringLiteral("too large to be a group-switch record: %1 bytes").arg(file.size());
        return Reading::Unreadable;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    const QJsonObject root = document.object();
    if (error.error != QJsonParseError::NoError || !root.value(QLatin1String("moves")).isArray()) {
        *why = QStringLiteral("no group-switch record: %1").arg(error.errorString());
        return Reading::Unreadable;
    }
    const QJsonValue fromIndex = root.value(QLatin1String("fromIndex"));
    const double index = fromIndex.toDouble(-1);
    if (!fromIndex.isDouble() || index < 0 || index > 65535 || index != int(index)) {
        *why = QStringLiteral("no group index to go back to");
        return Reading::Unreadable;
    }
    change->fromIndex = int(index);
    change->group = root.value(QLatin1String("group")).toString();
    change->doneLine = root.value(QLatin1String("doneLine")).toString().left(MaxDoneLineChars);
    change->indexTold = root.value(QLatin1String("indexTold")).toBool();
    *undoing = root.value(QLatin1String("undoing")).toBool();
    // Every path is checked before anything is acted on: one outside refuses the whole record.
    Reading reading = ReadPath(root.value(QLatin1String("groupsFolder")), &change->groupsFolder, why);
    for (const QJsonValue &value : root.value(QLatin1String("moves")).toArray()) {
        if (reading != Reading::Read)
            return reading;
        const QJsonArray pair = value.toArray();
        if (!value.isArray() || pair.size() != 2) {
            *why = QStringLiteral("a move without both paths");
            return Reading::Unreadable;
        }
        GroupMoves::Move move;
        reading = ReadPath(pair.at(0), &move.from, why);
        if (reading == Reading::Read)
            reading = ReadPath(pair.at(1), &move.to, why);
        change->moves.append(move);
    }
    for (const QJsonValue &value : root.value(QLatin1String("leftovers")).toArray()) {
        if (reading != Reading::Read)
            return reading;
        QString folder;
        reading = ReadPath(value, &folder, why);
        change->leftovers.append(folder);
    }
    return reading;
}

const QString RefusalNoteName = QString::fromLatin1(GroupMoves::RefusalNote);
const QString DoneNoteName = QString::fromLatin1(GroupMoves::DoneNote);
const QString IndexNoteName = QString::fromLatin1(GroupMoves::IndexNote);
constexpr qint64 MaxNoteBytes = 64 * 1024;

// The operator-log line a note keeps for the next start; a note without one is told already.
bool PendingNoteLine(const QString &name, void (*told)(), QString *line)
{
    QFile file(name);
    if (!OpenStateFile(&file))
        return false;
    *line = QJsonDocument::fromJson(file.read(MaxNoteBytes)).object().value(QLatin1String("line")).toString().left(MaxDoneLineChars);
    if (line->isEmpty()) {
        told();
        return false;
    }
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
                           {QLatin1String("doneLine"), change.doneLine},
                           {QLatin1String("indexTold"), change.indexTold},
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
    // Checked again at each rename: an earlier move may have brought a link onto the way.
    QString from = move.from;
    QString to = move.to;
    QString why;
    if (Confine(&from, &why) != Reading::Read || Confine(&to, &why) != Reading::Read) {
        qWarning().noquote() << "group change: not moving" << move.from << "to" << move.to << ":" << why;
        return false;
    }
    QDir().mkpath(QFileInfo(to).path());
    return rename_(from, to);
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
    // Without the new index the group would run under the old one: the record stays for the next start,
    // and the operator is told once that the index in force names another group.
    if (!stored) {
        qCritical().noquote() << "group" << change.group << "is in place but its index" << index
                              << "could not be stored; it is stored at the next start";
        if (!change.indexTold) {
            const QJsonObject note{{QLatin1String("line"), TextRow(TextIndexNotStored).arg(change.group).arg(index)}};
            Change told = change;
            told.indexTold = true;
            if (WriteStateFile(IndexNoteName, QJsonDocument(note).toJson()))
                Record(told, false);
        }
        return false;
    }
    // Stored at last: a line still waiting to say that it was not is no longer true.
    if (change.indexTold)
        IndexLineTold();
    Drop(change);
    return true;
}

void GroupMoves::Drop(const Change &change) const
{
    // The record goes first: without it the leftovers are only staging, removed at the next start too.
    if (!QFile::remove(StateFileName) && QFile::exists(StateFileName))
        qWarning().noquote() << "cannot remove" << StateFileName;
    for (QString folder : change.leftovers) {
        QString why;
        if (!Present(folder))
            continue;
        if (Confine(&folder, &why) != Reading::Read)
            qWarning().noquote() << "not removing" << folder << ":" << why;
        else if (!QDir(folder).removeRecursively())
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
        QString why;
        switch (ReadRecord(&change, &undoing, &why)) {
        case Reading::Unreadable:
            return SetAside(true, why);
        case Reading::Outside:
            return SetAside(false, why);
        case Reading::Read:
            break;
        }
        if (!undoing && Finish(change)) {
            qWarning().noquote() << "an interrupted change to parameter group" << change.group << "was finished";
            if (!Done(change, nullptr))
                return Result::Stuck;
            if (!change.doneLine.isEmpty())
                WriteStateFile(DoneNoteName, QJsonDocument(QJsonObject{{QLatin1String("line"), change.doneLine}}).toJson());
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

GroupMoves::Result GroupMoves::SetAside(bool unreadable, const QString &reason) const
{
    // Renamed, not removed: the service staff may need it to see what was meant. The staging folders
    // stay for this start too; nothing of the working folder changes because of a record not acted on.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = StateFileName + QLatin1Char('.') + stamp;
    for (int n = 2; Present(aside); ++n)
        aside = StateFileName + QLatin1Char('.') + stamp + QLatin1Char('-') + QString::number(n);
    if (!rename_(StateFileName, aside))
        aside = StateFileName;
    qCritical().noquote() << StateFileName << (unreadable ? "cannot be read" : "is refused") << ":" << reason
                          << "; nothing was changed, the record is kept as" << aside;
    const QJsonObject note{{QLatin1String("unreadable"), unreadable},
                           {QLatin1String("aside"), aside},
                           {QLatin1String("reason"), reason}};
    WriteStateFile(RefusalNoteName, QJsonDocument(note).toJson());
    return Result::Refused;
}

bool GroupMoves::PendingRefusal(Refusal *refusal)
{
    QFile file(RefusalNoteName);
    if (!OpenStateFile(&file))
        return false;
    const QJsonObject note = QJsonDocument::fromJson(file.read(MaxNoteBytes)).object();
    refusal->unreadable = note.value(QLatin1String("unreadable")).toBool(true);
    refusal->aside = note.value(QLatin1String("aside")).toString(StateFileName);
    refusal->reason = note.value(QLatin1String("reason")).toString();
    return true;
}

void GroupMoves::RefusalTold()
{
    if (!QFile::remove(RefusalNoteName) && QFile::exists(RefusalNoteName))
        qWarning().noquote() << "cannot remove" << RefusalNoteName << "; the refused record is told again";
}

bool GroupMoves::PendingDoneLine(QString *line)
{
    return PendingNoteLine(DoneNoteName, &GroupMoves::DoneLineTold, line);
}

bool GroupMoves::PendingIndexLine(QString *line)
{
    return PendingNoteLine(IndexNoteName, &GroupMoves::IndexLineTold, line);
}

void GroupMoves::IndexLineTold()
{
    if (!QFile::remove(IndexNoteName) && QFile::exists(IndexNoteName))
        qWarning().noquote() << "cannot remove" << IndexNoteName << "; the group index not stored is told again";
}

void GroupMoves::DoneLineTold()
{
    if (!QFile::remove(DoneNoteName) && QFile::exists(DoneNoteName))
        qWarning().noquote() << "cannot remove" << DoneNoteName << "; the finished group change is told again";
}

QString GroupMoves::RefusalText(const Refusal &refusal)
{
    return TextRow(refusal.unreadable ? TextRecordUnreadable : TextRecordOutside).arg(refusal.aside);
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
