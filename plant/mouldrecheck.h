// Re-checking the mould in the NG review and passing it over, decided without a screen: which cameras
// run again, the picture states, the camera shown afterwards, and the outputs that hold the machine
// (output 0 on blocks the mould close, output 1 on the ejector): switched on before the re-detection, so
// that only the cycle's verdict on it releases the machine, never the re-check itself.
#pragma once

#include <functional>

#include <QString>

class EditorHost;
class SysParam;

class MouldReCheck
{
public:
    // The operator's side of a skip: the password box (true: accepted with an access level above 0),
    // a warning and a two-button question (true on confirm).
    struct Ui
    {
        std::function<bool()> password;
        std::function<void(const QString &)> warn;
        std::function<bool(const QString &)> confirm;
    };

    // What the re-check and the skip ask of the screens: the camera shown alone (CameraCount while all
    // are shown), another camera shown alone with the grid laid out for it, and the access level to act
    // with (a password box when needed; 0 refuses). The editor's screens implement it.
    class Screens
    {
    public:
        virtual ~Screens() = default;
        virtual int SelectedCamera() const = 0;
        virtual void SetSelectedCamera(int camera) = 0;
        virtual void ChangeCamera() = 0;
        virtual int CheckPermission() = 0;
    };

    // Position kind of position p: p & 1 in IO modes 1 and 2, p itself in IO mode 0 (0 product, 1 cavity).
    static int Kind(int position, int ioMode);
    // The outputs switched on before a re-check at kind `kind`: bit 0 mould close blocked (cavity, unless
    // the alarm cuts mould close), bit 1 ejector blocked (product, when the product neither stops driving
    // the ejector, pulses it on NG nor has the alarm cut it).
    static int HoldingOutputs(int kind, const SysParam &param);
    // The camera shown after a re-check in the NG review: the first NG camera from `start` on, cyclically;
    // `start` when none is NG.
    static int NextNgCamera(const EditorHost &host, int start);

    // Holds the machine (HoldingOutputs), runs detection again at the cycle position on every enabled
    // camera not skipped there and lets the cycle decide the verdict, which releases the machine when
    // the mould passed.
    // `liveSource`: the editor shows the live frames (the NG camera is then brought forward on `screens`).
    static void Run(EditorHost &host, Screens &screens, const SysParam &param, bool liveSource);

    // Skipping the mould for the shown camera, or accepting it for all cameras. `beforeAccepted` runs
    // once the operator has confirmed (the column saves pending edits there). True when the mould was
    // skipped or accepted.
    static bool Skip(EditorHost &host, Screens &screens, const SysParam &param, const Ui &ui,
                     const std::function<void()> &beforeAccepted, bool liveSource);
};
