// A stand-in camera driver for tests.
#include "fakecamera.h"

// Enumeration turns the bench's keys into CameraInfo records, CreateInstance builds a camera from
// one of them, and OpenCamera looks that same key up in the bench again. Prototype and instances
// hold one Bench, so a test can change keys or refusals after construction.
FakeCamera::FakeCamera(const QString &interfaceId, std::shared_ptr<Bench> bench, const CameraInfo &info)
    : CameraInterface(info), interfaceId_(interfaceId), bench_(std::move(bench))
{
}

bool FakeCamera::OpenCamera()
{
    const QByteArray key = cameraInfo_.Key();
    if (bench_->failingKeys.contains(key))
        return false;
    if (bench_->onOpen)
        bench_->onOpen();
    // The size is read after onOpen has run, so the hook can still change it.
    frames_.Allocate(bench_->width, bench_->height);
    bench_->openedKeys.append(key);
    return true;
}

void FakeCamera::GetImageSize(int *width, int *height)
{
    if (width)
        *width = frames_.Width();
    if (height)
        *height = frames_.Height();
}

QList<CameraInfo> FakeCamera::EnumerateDevices()
{
    QList<CameraInfo> devices;
    for (int i = 0; i < bench_->keys.size(); ++i) {
        CameraInfo info;
        info.index = i;
        info.interfaceId = interfaceId_;
        info.SetKey(bench_->keys.at(i));
        devices.append(info);
    }
    return devices;
}

CameraInterface *FakeCamera::CreateInstance(CameraInfo info) { return new FakeCamera(interfaceId_, bench_, info); }
