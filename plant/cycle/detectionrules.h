// The rules of starting and stopping detection: which outputs each step switches, which access check a
// stop needs and how the status LEDs follow, as plain functions of the system-parameter record.
#pragma once

#include <QList>
#include <QPair>

class SysParam;

namespace DetectionRules {

// Outputs switched on, after every output went idle, when detection starts: the ejector when closing
// cuts it (slot 130), and when signal separation with a product-OK ejector pulse asks for it.
QList<int> StartOutputs(const SysParam &p);

// Whether an operator's start (and the start-up, and re-sampling from the stopped state) also blocks the
// mould close: cavity OK releases it through a pulse (slot 154 with slot 145 > 0).
bool StartHoldsClose(const SysParam &p);

// Outputs switched on, after every output went idle, when the operator stops detection.
QList<int> StopOutputs(const SysParam &p);

// How a stop is authorised.
enum class StopCheck {
    Permission,   // the ordinary access check (a password box only below operator level)
    PasswordBox,  // always a fresh password box: a stop password is asked although protection is off
};
StopCheck StopAccess(const SysParam &p);

// Leaving template editing: whether the outputs change at all (not in pulse mode), and whether the
// ejector stays blocked (closing cuts the ejector at an enabled cavity position in IO mode 0).
struct BackTrainOutputs {
    bool change = false;
    bool ejectorOn = false;
};
BackTrainOutputs BackTrainOutputsFor(const SysParam &p);

// The status LED writes (line, level) after a start (true) or a stop (false): LED 2 green for running,
// red for stopped.
QList<QPair<int, int>> StartStopLeds(bool started);

// The pending-camera mask a stop clears: the odd (cavity) mask at an odd position, else the even one.
inline int PendingMaskIndex(int position) { return position & 1; }

}  // namespace DetectionRules
