// How the kit's boxes come up: above the window that opened them and with the input, with or without a
// window manager. A full-screen main window would otherwise cover a modal box mapped under it on a bare
// X server, and the box would block every touch while nobody can see it.
#pragma once

class QWidget;

namespace BoxStacking {
// From now on, each time `box` (a top-level box) is shown it is tied to the window that opened it (as
// its transient parent, so a window manager keeps it above), raised over it and activated.
void KeepAboveOpener(QWidget *box);

// The window a box shown now belongs over: the modal box in front (or the active window standing over
// it), else the active window, else the full-screen window (with no window manager nothing may be
// active); never `box` or a window tied to it.
QWidget *Opener(const QWidget *box);

// Ties `box` to its opener, raises and activates it; what KeepAboveOpener does on every show.
void ComeUp(QWidget *box);
}  // namespace BoxStacking
