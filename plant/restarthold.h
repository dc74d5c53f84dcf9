// The note that the machine was held (an NG stop, or no usable PARAM.db) when the program restarted
// itself: a small state file of the working folder, written just before the process is replaced and
// removed only once the fresh run holds the machine again, so no cut in between lets a mould close unwatched.
#pragma once

#include <QString>

class RestartHold
{
public:
    static constexpr const char *FileName = "restarthold.txt";
    // Larger than any note this program writes: a longer file is not read.
    static constexpr int MaxBytes = 1024;

    // What held the machine; -1 where the note does not say (the fresh run then holds all it can).
    struct Held
    {
        int position = -1;    // the cycle's position at the stop (0..7)
        int side = -1;        // the mould side of IO modes 1 and 2 (0 or 1)
        int outputs = -1;     // the outputs that were on, bit i = output i (0..9), in their logical states
        int ngCameras = -1;   // the cameras that were NG, bit c = camera c
    };

    enum class Found {
        None,        // no note: the run before did not restart while the machine was held
        Held,        // a note, read
        Unreadable,  // a note that cannot be read (a link, a folder, damaged): held all the same, with a WARNING
    };

    // Writes the note atomically, never through a link; false with the reason in `error` when it cannot.
    static bool Write(const Held &held, QString *error = nullptr);
    // Reads the note; `held` gets what it says (left at its unknowns when it cannot be read).
    static Found Read(Held *held);
    // Removes the note (a link in its place goes itself, never what it points to); true when none is
    // left, else false with a WARNING.
    static bool Remove();

    // The note's text and its parse (false for anything this program does not write).
    static QByteArray Text(const Held &held);
    static bool Parse(const QByteArray &text, Held *held);
};
