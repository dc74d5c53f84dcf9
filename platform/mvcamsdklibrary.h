// The camera library MVCAMSDK ("MVCAMSDK_X64.dll") as the MVCAMSDK area-camera driver calls it: the
// records and functions it uses, resolved at run time by the library's file name (absent: no device
// is listed). Plain C types only, so the stand-in library in platform/stubs shares the declarations.
#pragma once

#include <cstdint>

class MvCamSdkLibrary
{
public:
    static constexpr const char *LibraryName = "MVCAMSDK_X64.dll";

    static constexpr int Ok = 0;  // every call reports success with 0
    static constexpr int MaxDevices = 12;
    static constexpr uint32_t IspMono8 = 0x01080001;
    static constexpr uint32_t IspColour24 = 0x02180014;
    static constexpr int MediaColour = 0;
    static constexpr int MediaMono = 1;
    static constexpr int ResolutionCustom = 255;
    static constexpr int DefaultTeam = 255;
    static constexpr int TriggerContinuous = 0;
    static constexpr int TriggerHardware = 2;
    static constexpr int StatusLost = 0;
    static constexpr int StatusBack = 1;

    // The device-information record; its serial number is a 32-byte text at byte 224.
    static constexpr int DeviceInfoBytes = 260;
    static constexpr int SerialOffset = 224;
    static constexpr int SerialBytes = 32;
    struct DeviceInfo
    {
        char bytes[DeviceInfoBytes];
    };

    // What the driver reads of the open device's capabilities.
    struct Range
    {
        int32_t min;
        int32_t max;
    };
    struct Capability
    {
        int32_t monoSensor;  // 1: a monochrome sensor
        int32_t maxWidth;
        int32_t maxHeight;
        Range sharpness;
        Range contrast;
        Range gamma;
    };

    struct Resolution
    {
        int32_t index;
        int32_t hOffset;
        int32_t vOffset;
        int32_t fovWidth;
        int32_t fovHeight;
        int32_t width;
        int32_t height;
    };

    // The head of a raw frame handed to the frame callback.
    struct FrameHead
    {
        int32_t width;
        int32_t height;
        int32_t bytes;
        uint32_t mediaType;
    };

    using Handle = int32_t;
    using FrameCallback = void (*)(Handle handle, uint8_t *raw, FrameHead *head, void *context);
    using ConnectionCallback = void (*)(Handle handle, int status, void *context);

#define MVCAMSDK_FUNCTIONS(F)                                                                              \
    F(CameraSetSysOption, (const char *name, const char *value))                                           \
    F(CameraEnumerateDevice, (MvCamSdkLibrary::DeviceInfo * list, int *count))                             \
    F(CameraInit, (MvCamSdkLibrary::DeviceInfo * info, int parameterMode, int team, MvCamSdkLibrary::Handle *handle)) \
    F(CameraUnInit, (MvCamSdkLibrary::Handle handle))                                                      \
    F(CameraGetCapability, (MvCamSdkLibrary::Handle handle, MvCamSdkLibrary::Capability * capability))     \
    F(CameraGetImageResolution, (MvCamSdkLibrary::Handle handle, MvCamSdkLibrary::Resolution * resolution)) \
    F(CameraSetImageResolution, (MvCamSdkLibrary::Handle handle, MvCamSdkLibrary::Resolution * resolution)) \
    F(CameraSetIspOutFormat, (MvCamSdkLibrary::Handle handle, uint32_t format))                            \
    F(CameraSetMonochrome, (MvCamSdkLibrary::Handle handle, int on))                                       \
    F(CameraSetMediaType, (MvCamSdkLibrary::Handle handle, int index))                                     \
    F(CameraSetConnectionStatusCallback, (MvCamSdkLibrary::Handle handle, MvCamSdkLibrary::ConnectionCallback callback, void *context)) \
    F(CameraSetCallbackFunction, (MvCamSdkLibrary::Handle handle, MvCamSdkLibrary::FrameCallback callback, void *context)) \
    F(CameraCommonCall, (MvCamSdkLibrary::Handle handle, const char *command, char *result, uint32_t resultBytes)) \
    F(CameraSetAeState, (MvCamSdkLibrary::Handle handle, int on))                                          \
    F(CameraPlay, (MvCamSdkLibrary::Handle handle))                                                        \
    F(CameraStop, (MvCamSdkLibrary::Handle handle))                                                        \
    F(CameraSetExposureTime, (MvCamSdkLibrary::Handle handle, double microseconds))                        \
    F(CameraGetExposureTime, (MvCamSdkLibrary::Handle handle, double *microseconds))                       \
    F(CameraGetAeAnalogGainRange, (MvCamSdkLibrary::Handle handle, int *min, int *max))                    \
    F(CameraSetAnalogGain, (MvCamSdkLibrary::Handle handle, int gain))                                     \
    F(CameraGetAnalogGain, (MvCamSdkLibrary::Handle handle, int *gain))                                    \
    F(CameraSetSharpness, (MvCamSdkLibrary::Handle handle, int value))                                     \
    F(CameraGetSharpness, (MvCamSdkLibrary::Handle handle, int *value))                                    \
    F(CameraSetContrast, (MvCamSdkLibrary::Handle handle, int value))                                      \
    F(CameraGetContrast, (MvCamSdkLibrary::Handle handle, int *value))                                     \
    F(CameraSetGamma, (MvCamSdkLibrary::Handle handle, int value))                                         \
    F(CameraGetGamma, (MvCamSdkLibrary::Handle handle, int *value))                                        \
    F(CameraSetMirror, (MvCamSdkLibrary::Handle handle, int direction, int on))                            \
    F(CameraSetOnceWB, (MvCamSdkLibrary::Handle handle))                                                   \
    F(CameraSetFrameSpeed, (MvCamSdkLibrary::Handle handle, int speed))                                    \
    F(CameraSetTriggerMode, (MvCamSdkLibrary::Handle handle, int mode))                                    \
    F(CameraSetAeTarget, (MvCamSdkLibrary::Handle handle, int target))                                     \
    F(CameraSetAeExposureRange, (MvCamSdkLibrary::Handle handle, double minMicroseconds, double maxMicroseconds)) \
    F(CameraSetAntiFlick, (MvCamSdkLibrary::Handle handle, int on))                                        \
    F(CameraLoadParameter, (MvCamSdkLibrary::Handle handle, int team))                                     \
    F(CameraSetWbMode, (MvCamSdkLibrary::Handle handle, int automatic))                                    \
    F(CameraImageProcess, (MvCamSdkLibrary::Handle handle, const uint8_t *raw, uint8_t *out, MvCamSdkLibrary::FrameHead *head))

    struct Functions
    {
#define MVCAMSDK_FUNCTION_POINTER(name, args) int(*name) args = nullptr;
        MVCAMSDK_FUNCTIONS(MVCAMSDK_FUNCTION_POINTER)
#undef MVCAMSDK_FUNCTION_POINTER
    };

    // The functions, loading the library on first use from `fileName` (the library's own name when
    // null); null when it or one of its functions is missing, said once at INFO.
    static const Functions *Get(const char *fileName = nullptr);
    // Forgets the loaded functions (the library stays loaded), so a test can load another file.
    static void Reset();
};
