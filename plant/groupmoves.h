// A change of the working folder made of renames (a parameter-group switch or backup), recorded in a state
// file before its first rename, so that a change cut off part way is finished or undone at the next start.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class SysParam;

class GroupMoves
{
public:
    // The record of the change in progress, in the working folder.
    static constexpr const char *StateFile = ".paraGroup-switch.json";

    struct Move {
        QString from;
        QString to;  // free when the move comes: what stood there was moved away by an earlier move
    };

    struct Change {
        int fromIndex = 0;     // slot 355 before the change
        QString group;         // the group in place once the change is made; its position is the new index
        QString groupsFolder;  // where that position is looked up
        QList<Move> moves;     // in order
        QStringList leftovers; // staging and set-aside folders, removed once the change is made or undone
        QString doneLine;      // the operator-log line of the change once made; empty: none
        bool indexTold = false; // the group is in place but its index could not be stored, and that was
                                // noted for the operator log (IndexNote)
    };

    enum class Result {
        None,    // no change was recorded
        Done,    // every move made; slot 355 and "sysadd.txt" name the group
        Undone,  // a move failed and every move made was taken back; nothing changed
        Stuck,   // a move failed and the moves made could not all be taken back; the record stays
        Refused, // the record names an entry outside the working folder or cannot be read: nothing
                 // changed, the record went aside (PendingRefusal)
    };

    // A record start-up did not act on: kept aside for the service staff and told to the operator.
    struct Refusal {
        bool unreadable = false;  // false: an entry lies outside the working folder
        QString aside;            // the record's name now (its own when it could not be moved)
        QString reason;           // for the log: the entry and why
    };
    // A refusal not yet told to the operator. It is noted on disk ("RefusalNote"), so that a restart or
    // reboot before the screen is up does not lose it; the main window tells it (box and operator log)
    // and then calls RefusalTold.
    static bool PendingRefusal(Refusal *refusal);
    static void RefusalTold();
    static constexpr const char *RefusalNote = ".paraGroup-refusal.json";
    // The operator's text for `refusal`, in the current language.
    static QString RefusalText(const Refusal &refusal);

    // The operator-log line of a change that a start finished (its doneLine), noted on disk
    // ("DoneNote") since the operator log is not open yet then; the main window writes it and calls
    // DoneLineTold.
    static bool PendingDoneLine(QString *line);
    static void DoneLineTold();
    static constexpr const char *DoneNote = ".paraGroup-done.json";

    // The operator-log line saying that a group is in place whose index could not be stored ("sysadd.txt"
    // a folder, a full disk): the index in force names another group. Noted once per change
    // ("IndexNote"), however often later starts finish the change again; the main window writes it and
    // calls IndexLineTold.
    static bool PendingIndexLine(QString *line);
    static void IndexLineTold();
    static constexpr const char *IndexNote = ".paraGroup-index.json";

    // Renames a path to a free name. Tests stand in a disk that fails, or a process that dies, at a chosen
    // rename; the default is rename(2).
    using Renamer = std::function<bool(const QString &from, const QString &to)>;

    explicit GroupMoves(Renamer rename = Renamer());

    // Records `change`, then makes its moves in order; when one fails, those made are taken back in reverse.
    // Done sets slot 355 of `live` (when given) to the group's position and stores it, then drops the record.
    Result Run(const Change &change, SysParam *live);

    // At start, before PARAM.db is read: a change left recorded is finished, or undone when it cannot be
    // finished or was being undone; then the staging folders that interrupted switches and backups left
    // (".paraGroup-restore-*", ".paraGroup-replaced-*", "<groups>/.backup-*") are removed. The record
    // names every entry relative to the working folder (absolute paths of earlier records are taken when
    // they lie inside it); a record with any entry outside it (absolute, "..", through a symbolic link)
    // or that cannot be read changes nothing: it goes aside as "<StateFile>.<yyyyMMdd-hhmmss>" and the
    // staging folders stay for this start.
    Result RecoverAtStart(const QString &groupsFolder);

    // Adds to `change` the moves that put every entry of `staging` in place under `target`: a file or folder
    // that is not there yet is moved in whole, a file there is first moved to the same place under `aside`
    // (with the journals SQLite left beside it), a folder there is merged entry by entry. `skip` names
    // entries of `staging` (top level only) left out.
    static void PlanMerge(Change *change, const QString &staging, const QString &target, const QString &aside,
                          const QStringList &skip = QStringList());

    // True when `path` names anything, a dangling link included.
    static bool Present(const QString &path);

private:
    bool Record(const Change &change, bool undoing) const;
    bool Make(const Move &move) const;
    // Forward from wherever an earlier run stopped: a move whose target stands and whose source is gone was made.
    bool Finish(const Change &change) const;
    bool Undo(const Change &change) const;
    // Stores the group's index and drops the record; false (the record kept) when the index cannot be stored.
    bool Done(const Change &change, SysParam *live) const;
    void Drop(const Change &change) const;
    static void RemoveLeftovers(const QString &groupsFolder);
    Result SetAside(bool unreadable, const QString &reason) const;

    Renamer rename_;
};
