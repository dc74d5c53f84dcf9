// The thermal camera's picture conversion loop.
#include "devices/cameras/hkhotcamerathread.h"

#include "devices/cameras/hikircamera.h"
#include "devices/cameras/yv12conversion.h"

namespace {
constexpr int StartDelayMs = 300;
constexpr int PollMs = 30;
constexpr int StartDelaySlices = 10;
}  // namespace

HKHotCameraThread::HKHotCameraThread(HikIRCamera *camera) : QThread(camera), camera_(camera) {}

HKHotCameraThread::~HKHotCameraThread()
{
    running = false;
    wait();
}

void HKHotCameraThread::run()
{
    // The start delay is cut short when the preview stops meanwhile.
    for (int slice = 0; slice < StartDelaySlices && running.load(); ++slice)
        msleep(StartDelayMs / StartDelaySlices);
    while (running.load()) {
        if (camera_->pictureReady_.load())
            ConvertPicture();
        msleep(PollMs);
    }
}

void HKHotCameraThread::ConvertPicture()
{
    HikIRCamera &camera = *camera_;
    // WriteFrame holds the frame mutex, which also guards the decoded picture. A picture that does not
    // convert (a size the converters refuse) is dropped: no frame is counted for it.
    camera.frames_.WriteFrame([&camera](uchar *frame, int frameBytes) {
        camera.pictureReady_ = false;
        const int w = camera.width_, h = camera.height_;
        const bool colour = camera.frames_.IsColorMode();
        if (frameBytes < w * h * (colour ? 4 : 1)
            || camera.decoded_.size() < static_cast<size_t>(YV12PictureBytes(w, h)))
            return false;
        return colour ? ConvertYV12ToRGB32(camera.decoded_.data(), frame, w, h)
                      : ConvertYV12ToGray(camera.decoded_.data(), frame, w, h);
    });
}
