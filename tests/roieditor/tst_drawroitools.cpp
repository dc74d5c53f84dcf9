// The editor column's drawing, copy and delete tools on a real camera view: each tool arms one gesture
// that the view turns into an ROI of the working record, the polygon button starts and ends a polygon,
// the 50-ROI limit holds for every tool, and the delete tools ask first and touch only the position
// edited.
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "cameraviewbench.h"
#include "core/system/globals.h"
#include "fakecamera.h"
#include "fakeeditorhost.h"
#include "modalanswer.h"
#include "roieditor/drawroiwidget.h"
#include "testworkdir.h"
#include "vision/view/cammerwidget.h"
#include "vision/shapes/clustomrect.h"
#include "vision/record/funccodes.h"
#include "vision/record/roirecordedits.h"

namespace {
constexpr int W = 200;
constexpr int H = 100;

// The camera view's context as the main window's: the editor's state is the one object the column
// changes.
class EditorViewContext : public CameraViewState
{
public:
    int EditorPosition() const override { return Editor().editPosition; }
    int DrawMode() const override { return Editor().drawMode; }
    void SetDrawMode(int mode) override { Editor().drawMode = mode; }
    bool Freehand() const override { return Editor().freehand; }
    bool CopyRequest() const override { return Editor().copyRequest; }
    void SetCopyRequest(bool request) override { Editor().copyRequest = request; }

private:
    static EditorState &Editor() { return *EditorState::Instance(); }
};

// The main window as both the column and the camera view see it: one camera shown.
class ViewHost : public FakeEditorHost
{
public:
    explicit ViewHost(CameraViewState &context) : c_(context) {}
    int SelectedCamera() const override { return c_.selectedCamera; }
    void SetSelectedCamera(int camera) override { c_.selectedCamera = camera; }

private:
    CameraViewState &c_;
};

// Made before the view, which keeps the context it was built with.
struct ViewContextFirst
{
    EditorViewContext viewContext;
};

// One camera view of a W x H stand-in camera shown at twice its size, the column open on its template.
struct ToolBench : ViewContextFirst, CameraViewBench
{
    ToolBench() : CameraViewBench(W, H, [](SysParam &r) { r.slot[Slot::ProductDetection] = 1; }, &viewContext)
    {
        if (!exposed())
            qWarning("the camera view was not exposed: the gestures below may miss it");
        host = std::make_unique<ViewHost>(viewContext);
        host->views[0] = view.get();
        ImageSource = -1;
        column = std::make_unique<DrawROIWidget>();
        column->EnterEdit(false);
    }
    ~ToolBench()
    {
        column.reset();
        host.reset();
        view.reset();
        ImageSource = -1;
    }
    int Count(int position = 0) const { return view->station.workRecord.roiLists[position].size(); }
    QString PolygonText() const
    {
        return column->findChild<QPushButton *>(QStringLiteral("pCButtonDrawPloygn"))->text();
    }

    std::unique_ptr<ViewHost> host;
    std::unique_ptr<DrawROIWidget> column;
};
}  // namespace

class TestDrawRoiTools : public QObject
{
    Q_OBJECT
private slots:
    void rectangleAndCircleToolsArmOneGesture_data()
    {
        QTest::addColumn<bool>("circle");
        QTest::newRow("rectangle") << false;
        QTest::newRow("circle") << true;
    }
    void rectangleAndCircleToolsArmOneGesture()
    {
        QFETCH(bool, circle);
        ToolBench b;
        QCOMPARE(ImageSource, 0);
        if (circle)
            b.column->SlotDrawCircle();
        else
            b.column->SlotDrawRect();
        QCOMPARE(b.host->editor.drawMode, circle ? 4 : 1);
        b.Drag(QPoint(20, 20), QPoint(100, 100));
        QCOMPARE(b.Count(), 1);
        QCOMPARE(b.host->editor.drawMode, 0);
        // Disarmed: the next drag selects or does nothing, it adds no ROI.
        b.Drag(QPoint(120, 120), QPoint(180, 180));
        QCOMPARE(b.Count(), 1);
    }

    void polygonButtonStartsAndEndsAPolygon()
    {
        ToolBench b;
        b.column->SlotDrawPloygn();
        QCOMPARE(b.PolygonText(), TextRow(33));
        b.Click(QPoint(20, 20));
        b.Click(QPoint(200, 20));
        b.column->SlotDrawPloygn();  // two vertices: not committed, still collecting
        QCOMPARE(b.Count(), 0);
        QCOMPARE(b.PolygonText(), TextRow(33));
        b.Click(QPoint(100, 150));
        b.column->SlotDrawPloygn();
        QCOMPARE(b.Count(), 1);
        QCOMPARE(b.PolygonText(), TextRow(53));
        QCOMPARE(b.host->editor.drawMode, 0);
    }

    void freehandTraceEndsOnRelease()
    {
        ToolBench b;
        b.column->SlotDrawHand();
        QVERIFY(b.host->editor.freehand);
        QTest::mousePress(b.view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        for (int i = 1; i <= 8; ++i)
            b.Move(QPoint(20 + 15 * i, 20 + (i % 2) * 40));
        QTest::mouseRelease(b.view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(140, 60));
        QCOMPARE(b.Count(), 1);
        QCOMPARE(b.host->editor.drawMode, 0);
    }

    // At 50 ROIs every adding tool is refused with the same message and the count stays.
    void fiftyRoisRefuseEveryTool_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::newRow("rectangle") << "rect";
        QTest::newRow("circle") << "circle";
        QTest::newRow("polygon") << "polygon";
        QTest::newRow("copy") << "copy";
    }
    void fiftyRoisRefuseEveryTool()
    {
        QFETCH(QString, tool);
        ToolBench b;
        for (int i = 0; i < MaxRois; ++i)
            b.AddRect(0, QRect(4 + (i % 10) * 19, 4 + (i / 10) * 19, 12, 12));
        QCOMPARE(b.Count(), MaxRois);
        if (tool == QLatin1String("copy")) {
            b.view->previousRoi = 0;
            b.column->SlotCopyArea();
            QVERIFY(b.host->editor.copyRequest);
            ModalAnswer answer(ModalAnswer::Confirm);
            answer.Then(ModalAnswer::Close);
            b.Click(QPoint(100, 100));
            QCOMPARE(answer.texts(), (QStringList{TextRow(38), TextRow(36)}));
        } else if (tool == QLatin1String("polygon")) {
            b.column->SlotDrawPloygn();
            for (QPoint w : {QPoint(20, 20), QPoint(100, 20), QPoint(60, 90)})
                b.Click(w);
            ModalAnswer answer(ModalAnswer::Close);
            b.column->SlotDrawPloygn();
            QCOMPARE(answer.texts(), QStringList{TextRow(36)});
        } else {
            if (tool == QLatin1String("rect"))
                b.column->SlotDrawRect();
            else
                b.column->SlotDrawCircle();
            ModalAnswer answer(ModalAnswer::Close);
            b.Drag(QPoint(20, 20), QPoint(100, 100));
            QCOMPARE(answer.texts(), QStringList{TextRow(36)});
        }
        QCOMPARE(b.Count(), MaxRois);
    }

    void deleteSelectedAsksFirst_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("left");
        QTest::newRow("confirmed") << int(ModalAnswer::Confirm) << 2;
        QTest::newRow("cancelled") << int(ModalAnswer::Cancel) << 3;
    }
    void deleteSelectedAsksFirst()
    {
        QFETCH(int, action);
        QFETCH(int, left);
        ToolBench b;
        for (int i = 0; i < 3; ++i)
            b.AddRect(0, QRect(10 + 50 * i, 10, 30, 30));
        b.view->selectedRoi = 1;
        ModalAnswer answer(static_cast<ModalAnswer::Action>(action));
        b.column->SlotDeleteROI();
        QCOMPARE(answer.texts(), QStringList{TextRow(66)});
        QCOMPARE(b.Count(), left);
        QCOMPARE(b.view->selectedRoi, left == 2 ? -1 : 1);
    }

    void deleteWithoutSelectionSaysSo()
    {
        ToolBench b;
        b.AddRect(0, QRect(10, 10, 30, 30));
        ModalAnswer answer(ModalAnswer::Confirm);
        b.column->SlotDeleteROI();
        QCOMPARE(answer.texts(), QStringList{TextRow(65)});
        QCOMPARE(b.Count(), 1);
    }

    // Deleting all ROIs of the cavity position leaves the product position as it was.
    void deleteAllTouchesOnlyThePositionEdited()
    {
        ToolBench b;
        b.AddRect(0, QRect(10, 10, 30, 30));
        b.AddRect(1, QRect(10, 10, 30, 30));
        b.AddRect(1, QRect(60, 10, 30, 30));
        b.view->station.editIgnoreMask[1].setTo(255);
        b.view->station.editIgnoreMask[0].setTo(255);
        b.column->SlotChangeDetect(1);
        QCOMPARE(b.host->editor.editPosition, 1);
        {
            ModalAnswer answer(ModalAnswer::Cancel);
            b.column->SlotDeleteAllROI();
            QCOMPARE(answer.texts(), QStringList{TextRow(67)});
        }
        QCOMPARE(b.Count(1), 2);
        ModalAnswer answer(ModalAnswer::Confirm);
        b.column->SlotDeleteAllROI();
        QCOMPARE(b.Count(1), 0);
        QCOMPARE(b.view->station.workRecord.roiCount[1], 0);
        QCOMPARE(b.Count(0), 1);
        QCOMPARE(cv::countNonZero(b.view->station.editIgnoreMask[1]), 0);
        QVERIFY(cv::countNonZero(b.view->station.editIgnoreMask[0]) > 0);
    }

    // With the live source the tools do nothing.
    void toolsIdleOnLiveFrames()
    {
        ToolBench b;
        b.AddRect(0, QRect(10, 10, 30, 30));
        b.column->SetSourceIndex(DrawROIWidget::SourceLive);
        b.column->SlotDrawRect();
        QCOMPARE(b.host->editor.drawMode, 0);
        b.view->selectedRoi = 0;
        b.column->SlotDeleteROI();  // no box: nothing happens
        b.column->SlotDeleteAllROI();
        QCOMPARE(b.Count(), 1);
    }
};

QTEST_MAIN(TestDrawRoiTools)
#include "tst_drawroitools.moc"
