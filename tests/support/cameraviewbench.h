// One camera view of a stand-in camera, shown alone at twice the image size on the template of position 0
// with the detection slots of a test record, and the pointer gestures the editing tests draw with.
#pragma once

#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>

#include "cameraviewglobals.h"
#include "fakecamera.h"
#include "testworkdir.h"
#include "vision/record/funccodes.h"
#include "vision/view/cammerwidget.h"

class CameraViewBench
{
public:
    // `record` may change the record before the view is built. The view reads `context` when one is given,
    // else the globals' context.
    CameraViewBench(int width, int height, const std::function<void(SysParam &)> &record = {},
                    CameraViewState *context = nullptr);
    ~CameraViewBench();
    CameraViewBench(const CameraViewBench &) = delete;
    CameraViewBench &operator=(const CameraViewBench &) = delete;

    // Whether the view was shown on the screen.
    bool exposed() const { return exposed_; }

    // Gestures at widget point `w`.
    void Press(QPoint w);
    void Move(QPoint w);
    void Release(QPoint w);
    void Click(QPoint w);
    void Drag(QPoint from, QPoint to);

    // A rectangle ROI in image pixels at `position`, committed as the editor would, not selected; its index.
    int AddRect(int position, const QRect &r, int code = FuncCode::Defect);

    TestWorkDir dir;
    CameraViewGlobals globals;
    std::unique_ptr<FakeCamera> camera;
    std::unique_ptr<CammerWidget> view;

private:
    bool exposed_ = false;
};
