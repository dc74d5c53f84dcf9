// The Do3think camera library "DVPCamera64.dll" as the Do3think area-camera driver calls it: the records
// and functions it uses, resolved at run time by the library's file name (absent: no device is listed).
// Plain C types only, so the stand-in library in platform/stubs shares the declarations.
#pragma once

#include <cstdint>

class DvpCameraLibrary
{
public:
    static constexpr const char *LibraryName = "DVPCamera64.dll";

    using Handle = uint32_t;

    static constexpr int Ok = 1;  // every call reports success with 1
    static constexpr int OpenNormal = 1;
    static constexpr int FormatColour = 10;  // 3-byte colour pixels
    static constexpr int FormatGrey = 30;    // 1-byte grey pixels
    static constexpr int EventDisconnected = 7;
    static constexpr int StreamFrameReady = 2;
    static constexpr int StreamStopped = 0;
    static constexpr int StreamRunning = 2;

    // The camera-information record of one device.
    static constexpr int InfoBytes = 1216;
    static constexpr int InfoNameOffset = 640;  // the name the device is opened by
    static constexpr int InfoNameBytes = 64;
    static constexpr int InfoKeyOffset = 1088;  // identification text: the device key
    static constexpr int InfoKeyBytes = 64;
    struct CameraInfo
    {
        char bytes[InfoBytes];
    };

    // Region of interest; width and height are the frame size.
    struct Region
    {
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
    };

    // What the stream callback is told about a frame; the format comes first.
    struct FrameInfo
    {
        int32_t format;
        int32_t width;
        int32_t height;
        int32_t bytes;
        uint64_t frameId;
    };

    using EventCallback = int (*)(Handle handle, int event, void *context, int param, void *reserved);
    using StreamCallback = int (*)(Handle handle, int event, void *context, FrameInfo *info, void *data);

#define DVP_CAMERA_FUNCTIONS(F)                                                        \
    F(dvpRefresh, (uint32_t * count))                                                  \
    F(dvpEnum, (uint32_t index, DvpCameraLibrary::CameraInfo * info))                  \
    F(dvpOpenByName, (const char *name, int mode, DvpCameraLibrary::Handle *handle))   \
    F(dvpClose, (DvpCameraLibrary::Handle handle))                                     \
    F(dvpIsValid, (DvpCameraLibrary::Handle handle, bool *valid))                      \
    F(dvpGetStreamState, (DvpCameraLibrary::Handle handle, int *state))                \
    F(dvpStart, (DvpCameraLibrary::Handle handle))                                     \
    F(dvpStop, (DvpCameraLibrary::Handle handle))                                      \
    F(dvpSetGammaState, (DvpCameraLibrary::Handle handle, bool on))                    \
    F(dvpSetContrastState, (DvpCameraLibrary::Handle handle, bool on))                 \
    F(dvpSetSharpnessState, (DvpCameraLibrary::Handle handle, bool on))                \
    F(dvpSetTargetFormat, (DvpCameraLibrary::Handle handle, int format))               \
    F(dvpSetConfigString, (DvpCameraLibrary::Handle handle, const char *name, const char *value)) \
    F(dvpSetAeOperation, (DvpCameraLibrary::Handle handle, int operation))             \
    F(dvpGetRoi, (DvpCameraLibrary::Handle handle, DvpCameraLibrary::Region * region)) \
    F(dvpSetRoi, (DvpCameraLibrary::Handle handle, DvpCameraLibrary::Region region))   \
    F(dvpSetLinkTimeout, (DvpCameraLibrary::Handle handle, uint32_t milliseconds))     \
    F(dvpRegisterEventCallback, (DvpCameraLibrary::Handle handle, DvpCameraLibrary::EventCallback callback, int event, void *context)) \
    F(dvpRegisterStreamCallback, (DvpCameraLibrary::Handle handle, DvpCameraLibrary::StreamCallback callback, int event, void *context)) \
    F(dvpSetExposure, (DvpCameraLibrary::Handle handle, double microseconds))          \
    F(dvpGetExposure, (DvpCameraLibrary::Handle handle, double *microseconds))         \
    F(dvpSetAnalogGain, (DvpCameraLibrary::Handle handle, float gain))                 \
    F(dvpGetAnalogGain, (DvpCameraLibrary::Handle handle, float *gain))                \
    F(dvpSetSharpness, (DvpCameraLibrary::Handle handle, int value))                   \
    F(dvpGetSharpness, (DvpCameraLibrary::Handle handle, int *value))                  \
    F(dvpSetContrast, (DvpCameraLibrary::Handle handle, int value))                    \
    F(dvpGetContrast, (DvpCameraLibrary::Handle handle, int *value))                   \
    F(dvpSetGamma, (DvpCameraLibrary::Handle handle, int value))                       \
    F(dvpGetGamma, (DvpCameraLibrary::Handle handle, int *value))                      \
    F(dvpSetTriggerState, (DvpCameraLibrary::Handle handle, bool on))                  \
    F(dvpSetTriggerSource, (DvpCameraLibrary::Handle handle, int source))              \
    F(dvpLoadDefault, (DvpCameraLibrary::Handle handle))

    struct Functions
    {
#define DVP_FUNCTION_POINTER(name, args) int(*name) args = nullptr;
        DVP_CAMERA_FUNCTIONS(DVP_FUNCTION_POINTER)
#undef DVP_FUNCTION_POINTER
    };

    // The functions, loading the library on first use from `fileName` (the library's own name when
    // null); null when it or one of its functions is missing, said once at INFO.
    static const Functions *Get(const char *fileName = nullptr);
    // Forgets the loaded functions (the library stays loaded), so a test can load another file.
    static void Reset();
};
