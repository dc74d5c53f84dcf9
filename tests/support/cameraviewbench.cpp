// The camera view the ROI editing tests draw on, and their pointer gestures.
#include "cameraviewbench.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

#include "cammerfixture.h"
#include "core/system/globals.h"
#include "vision/record/roirecordedits.h"
#include "vision/shapes/clustomrect.h"

// The steps depend on their order: the globals member has already made the test record live, the
// slots and the view context follow, and the widget comes last, on an opened camera.
CameraViewBench::CameraViewBench(int width, int height, const std::function<void(SysParam &)> &record,
                                 CameraViewState *context)
    : globals(3)
{
    CameraCount = 1;
    CammerFixture::SetDetectionSlots(globals.param, 3);
    globals.param.slot[Slot::DefectCheckOn] = 1;
    // Runs after the default slots, so what the callback sets wins over them.
    if (record)
        record(globals.param);
    // A context handed in is made current by address and must outlive the bench.
    CameraViewState &shown = context ? *context : globals.context;
    shown.selectedCamera = 0;
    shown.imageSource = CameraViewContext::TemplateSource;
    CameraViewContext::SetCurrent(&shown);
    auto bench = std::make_shared<FakeCamera::Bench>();
    bench->width = width;
    bench->height = height;
    camera = std::make_unique<FakeCamera>(QStringLiteral("fake_IID"), bench);
    camera->OpenCamera();
    view = std::make_unique<CammerWidget>(nullptr, 0, camera.get());
    view->resize(2 * width, 2 * height);
    view->show();
    exposed_ = QTest::qWaitForWindowExposed(view.get());
}

CameraViewBench::~CameraViewBench()
{
    // Destroys the widget while the camera, the globals and a CameraCount of 1 are still in place.
    view.reset();
    CameraCount = 0;
}

void CameraViewBench::Press(QPoint w)
{
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, w);
}

void CameraViewBench::Move(QPoint w)
{
    // A move changes no button, so the event carries NoButton, while the held buttons name the
    // left one; that marks it as a drag.
    QMouseEvent event(QEvent::MouseMove, w, view->mapToGlobal(w), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &event);
}

void CameraViewBench::Release(QPoint w)
{
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, w);
}

void CameraViewBench::Click(QPoint w)
{
    Press(w);
    Release(w);
}

void CameraViewBench::Drag(QPoint from, QPoint to)
{
    Press(from);
    // One step halfway gives the view a move before the last: from (10, 10) to (30, 50) it passes
    // (20, 30).
    Move((from + to) / 2);
    Move(to);
    Release(to);
}

int CameraViewBench::AddRect(int position, const QRect &r, int code)
{
    auto *shape = new ClustomRect;
    shape->setRect(r.x(), r.y(), r.width(), r.height());
    const int i = RoiRecordEdits::AddRoi(view->station, position, shape, code, globals.param);
    // Clears the selection on the shape and in the view, so the next gesture starts with nothing
    // selected.
    shape->SetSelected(0);
    view->selectedRoi = -1;
    return i;
}
