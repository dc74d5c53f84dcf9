// What a test of the REST thermal camera driver stands on: a fresh working folder, a live record of its
// own and the loopback stand-in camera at the test's address (a 4 x 2 sensor sending a frame every 20 ms).
#pragma once

#include <memory>
#include <string>

#include "core/params/sysparam.h"
#include "devices/cameras/camerafotric.h"
#include "fakefotriccamera.h"
#include "testworkdir.h"

class FotricDriverFixture
{
public:
    explicit FotricDriverFixture(const std::string &address);
    ~FotricDriverFixture();
    FotricDriverFixture(const FotricDriverFixture &) = delete;
    FotricDriverFixture &operator=(const FotricDriverFixture &) = delete;

    // Whether the stand-in camera listens.
    bool started() const { return started_; }
    TestWorkDir &dir() { return dir_; }
    SysParam &record() { return record_; }
    FakeFotricCamera &fake() { return *fake_; }

    // The record of camera 0 at `address`, as the driver's listing gives it.
    static CameraInfo Record(const std::string &address);
    // The driver on the stand-in camera, opened in grey or colour mode; null when it does not open.
    std::unique_ptr<CameraFotric> open(bool colour = false);

private:
    std::string address_;
    TestWorkDir dir_;
    SysParam record_;
    SysParam *previous_;
    std::unique_ptr<FakeFotricCamera> fake_;
    bool started_ = false;
};
