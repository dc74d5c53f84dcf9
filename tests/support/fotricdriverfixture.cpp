// The working folder, live record and stand-in camera of the REST thermal camera driver's tests.
#include "fotricdriverfixture.h"

#include "core/system/globals.h"

FotricDriverFixture::FotricDriverFixture(const std::string &address)
    : address_(address), previous_(SysParamLive), fake_(std::make_unique<FakeFotricCamera>(address))
{
    SysParamLive = &record_;
    started_ = fake_->Start();
    fake_->SetSensor(4, 2);
    fake_->SetFrameIntervalMs(20);
}

FotricDriverFixture::~FotricDriverFixture()
{
    fake_.reset();
    SysParamLive = previous_;
}

CameraInfo FotricDriverFixture::Record(const std::string &address)
{
    CameraInfo info;
    info.index = 0;
    info.interfaceId = CameraFotric::InterfaceId;
    info.SetKey(QByteArray::fromStdString(address));
    return info;
}

std::unique_ptr<CameraFotric> FotricDriverFixture::open(bool colour)
{
    auto camera = std::make_unique<CameraFotric>(Record(address_));
    camera->SetColorMode(colour);
    return camera->OpenCamera() ? std::move(camera) : nullptr;
}
