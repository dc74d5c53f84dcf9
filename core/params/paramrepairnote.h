// The note of the repairs of PARAM.db ("PARAM.db.repairs"): the names the damaged files were kept under,
// one a line, each with what the operator was told of it so far, so a start cut off while telling tells
// the rest at the next start and nothing twice.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ParamRepairNote
{
public:
    static constexpr const char *FileName = "PARAM.db.repairs";

    struct Entry {
        QString aside;        // "PARAM.db.damaged-<date>-<time>[-n]"
        bool logged = false;  // its operator-log line is written
        bool shown = false;   // a box naming it was painted on the screen
        // What the repair recovered nothing of although the damaged file held it: "sysparam" (the system
        // parameters), "cammer<c>" (the areas of camera c, whose templates are stored); empty: nothing.
        QStringList lost;
        QString made;         // the PARAM.db the repair made, as "<device>:<inode>"
    };

    // The entries of the note; only names a repair gives are taken, so nothing else read from the working
    // folder reaches the operator's screen. Empty when there is no note.
    static QList<Entry> Read();
    // Replaces the note by `entries` (removed when they are none). False, with a WARNING, when it failed.
    static bool Write(const QList<Entry> &entries);
    // Removes the note. False, with a WARNING, when it stays.
    static bool Remove();

    // The names of `entries`.
    static QStringList Names(const QList<Entry> &entries);
    // `entries` without those of which nothing is left to tell: logged, shown and nothing lost.
    static QList<Entry> Untold(const QList<Entry> &entries);
};
