// The decisions of the settings wizard's apply: the access level it lowers, the values it normalises,
// the algorithm check, what a declined apply pushes back into the cameras, the follow-up work of a
// confirmed one and its restart notes. A plain class over two records, tested without a screen.
#pragma once

#include <QList>

class SysParam;

class WizardApply
{
public:
    // Camera settings a camera view can be told to read again.
    enum class Setting { Exposure, Gain, Sharpness, Contrast, Gamma, AutoWdr };
    struct Push
    {
        int camera;
        Setting setting;
        bool operator==(const Push &o) const { return camera == o.camera && setting == o.setting; }
    };
    enum class Work { TriggerModeOff, FrameRate, InitLocate, InitRegister, CopyCavity, Train };
    struct FollowUp
    {
        Work work;
        int camera;    // -1 for work of the whole system
        int position;  // -1 for work of a whole camera
        bool operator==(const FollowUp &o) const
        {
            return work == o.work && camera == o.camera && position == o.position;
        }
    };

    // Level 2 becomes 1 with password protection on in `live`, else 0; other levels stay.
    static int LoweredAccessLevel(int level, const SysParam &live);
    // After the store: the shading switch as 1 or 0, and the details switch on when an algorithm that
    // needs its details is on.
    static void Normalise(SysParam &work);
    // True when no detection algorithm is on: the apply is refused.
    static bool AlgorithmsOff(const SysParam &work);
    static bool Equal(const SysParam &a, const SysParam &b);
    // Declined: the settings of each camera in use whose working value differs from the live one.
    static QList<Push> DeclinedPushes(const SysParam &live, const SysParam &work, int cameraCount);
    // Confirmed: the work for the new record `now`, compared with the old live record `old`.
    static QList<FollowUp> FollowUps(const SysParam &old, const SysParam &now, int cameraCount, int detectCount);
    // Confirmed: the text rows of the restart notes, in order.
    static QList<int> RestartNotes(const SysParam &old, const SysParam &now);
};
