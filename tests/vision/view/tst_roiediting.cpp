// ROI editing on a camera view: gestures of rectangles, circles, clicked and traced polygons turned into
// shapes of the working record in image coordinates, kept inside the image at zoom 1 and zoomed or
// panned; selection, moves, handle drags and nudges; the panel's captions (whole at their buttons' size,
// readable over any picture), packed parameters and the function button; the 50-ROI limit; copy, delete
// and the parameter copy between positions; what the view shows of a rectangle, a ring and a polygon
// being drawn and selected (saved too with MONITOR_SCREENSHOT_DIR set).
#include <QtTest>

#include "core/system/languages.h"

#include <QFontInfo>
#include <QHash>
#include <QLabel>
#include <QScopeGuard>

#include <cmath>
#include <memory>

#include "cameraviewbench.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "fakecamera.h"
#include "modalanswer.h"
#include "screenshot.h"
#include "testworkdir.h"
#include "vision/view/cammerwidget.h"
#include "vision/view/overlaylayout.h"
#include "vision/shapes/circle.h"
#include "vision/shapes/clustomrect.h"
#include "vision/record/funccodes.h"
#include "vision/shapes/repolygon.h"
#include "vision/view/roipanelcontrols.h"
#include "vision/view/roipanellayout.h"
#include "vision/record/roirecordedits.h"
#include "widgets/colorbutton.h"
#include "widgets/kitcaption.h"
#include "widgets/kitglobals.h"
#include "widgets/slider.h"

namespace {
constexpr int W = 200;
constexpr int H = 100;

// One camera view of a W x H stand-in camera, shown alone at twice the image size, editing the
// template of position 0.
struct EditBench : CameraViewBench
{
    EditBench() : CameraViewBench(W, H)
    {
        // Entering the editor: the working record and masks start as the live ones.
        view->station.workRecord.CopyFrom(view->station.liveRecord);
        view->LoadEditMasks();
        QVERIFY2(exposed(), "the camera view was never shown");
    }
    // A rectangle ROI of position 0.
    int AddRect(const QRect &r, int code = FuncCode::Defect) { return CameraViewBench::AddRect(0, r, code); }
    QList<ROIInterface *> &Rois(int position = 0) { return view->station.workRecord.roiLists[position]; }
    static bool Inside(const QRect &r) { return r.left() >= 0 && r.top() >= 0 && r.right() < W && r.bottom() < H; }
};
}  // namespace

class TestRoiEditing : public QObject
{
    Q_OBJECT
private slots:
    void imagePoint()
    {
        QCOMPARE(RoiRecordEdits::ImagePoint(21, 41, 0, 0, 2, 2, 1), QPoint(10, 20));
        QCOMPARE(RoiRecordEdits::ImagePoint(20, 30, -100, -50, 2, 2, 2), QPoint(30, 20));
        QCOMPARE(RoiRecordEdits::ImagePoint(10, 10, 50, 0, 2, 2, 1), QPoint(-20, 5));
        QCOMPARE(RoiRecordEdits::InsideImage(QPoint(-20, 500), W, H), QPoint(3, H - 3));
    }

    void drawRectangle_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("offsetX");
        QTest::addColumn<double>("offsetY");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("committed");  // null: nothing committed
        QTest::newRow("zoom 1") << 1.0 << 0.0 << 0.0 << QPoint(20, 20) << QPoint(100, 80) << QRect(QPoint(10, 10), QPoint(50, 40));
        QTest::newRow("dragged past the right and bottom edge")
            << 1.0 << 0.0 << 0.0 << QPoint(20, 20) << QPoint(900, 700) << QRect(QPoint(10, 10), QPoint(W - 3, H - 3));
        QTest::newRow("zoomed 2x and panned")
            << 2.0 << -100.0 << -50.0 << QPoint(20, 30) << QPoint(180, 110) << QRect(QPoint(30, 20), QPoint(70, 40));
        QTest::newRow("panned: pressed left of the image")
            << 1.0 << 50.0 << 0.0 << QPoint(10, 20) << QPoint(150, 120) << QRect(QPoint(3, 10), QPoint(50, 60));
        QTest::newRow("11 pixels wide: kept") << 1.0 << 0.0 << 0.0 << QPoint(200, 100) << QPoint(220, 198)
                                               << QRect(QPoint(100, 50), QPoint(110, 97));
        QTest::newRow("10 pixels wide: dropped") << 1.0 << 0.0 << 0.0 << QPoint(200, 100) << QPoint(218, 198) << QRect();
        QTest::newRow("drawn backwards: dropped") << 1.0 << 0.0 << 0.0 << QPoint(150, 150) << QPoint(20, 20) << QRect();
    }
    void drawRectangle()
    {
        QFETCH(double, zoom);
        QFETCH(double, offsetX);
        QFETCH(double, offsetY);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, committed);
        EditBench b;
        b.globals.context.zoomFactor = zoom;
        b.globals.context.zoomOffsetX = offsetX;
        b.globals.context.zoomOffsetY = offsetY;
        b.globals.context.drawMode = CameraViewContext::DrawRectangle;
        b.Drag(from, to);
        QCOMPARE(b.globals.context.drawMode, int(CameraViewContext::NoDrawing));
        QCOMPARE(b.view->station.liveRecord.roiCount[0], 0);
        if (committed.isNull()) {
            QCOMPARE(b.Rois().size(), 0);
            return;
        }
        QCOMPARE(b.Rois().size(), 1);
        QCOMPARE(b.view->station.workRecord.roiCount[0], 1);
        QCOMPARE(QRect(*b.Rois()[0]), committed);
        QVERIFY(EditBench::Inside(*b.Rois()[0]));
        QCOMPARE(b.view->station.workRecord.shapeKind[0], int(RoiKind::Rectangle));
        QCOMPARE(b.view->station.editRoiMasks[0].cols, committed.width());
        QCOMPARE(b.view->selectedRoi, 0);
        QVERIFY(b.view->Panel()->moveAllButton->isVisibleTo(b.view.get()));
    }

    void pressWithoutMoveDrawsNothing()
    {
        EditBench b;
        b.globals.context.drawMode = CameraViewContext::DrawRectangle;
        b.Press(QPoint(50, 50));
        b.Release(QPoint(50, 50));
        QCOMPARE(b.Rois().size(), 0);
        QCOMPARE(b.globals.context.drawMode, 0);
    }

    // A ring drawn past the top-left corner of a zoomed view stays inside the image.
    void drawCircle()
    {
        EditBench b;
        b.globals.context.drawMode = CameraViewContext::DrawCircle;
        b.globals.context.zoomFactor = 2.0;
        b.globals.context.zoomOffsetX = -200;
        b.Drag(QPoint(0, 0), QPoint(-300, -300));
        QCOMPARE(b.Rois().size(), 0);  // backwards: dropped
        b.globals.context.drawMode = CameraViewContext::DrawCircle;
        b.Drag(QPoint(20, 20), QPoint(2000, 2000));
        QCOMPARE(b.Rois().size(), 1);
        auto *ring = static_cast<Circle *>(b.Rois()[0]);
        QCOMPARE(ring->Type(), int(RoiKind::Circle));
        QVERIFY(ring->xc - ring->r >= 0 && ring->yc - ring->r >= 0);
        QVERIFY(ring->xc + ring->r < W && ring->yc + ring->r < H);
    }

    void clickedPolygon()
    {
        EditBench b;
        b.globals.context.drawMode = CameraViewContext::DrawPolygon;
        for (QPoint w : {QPoint(20, 20), QPoint(300, 20)}) {
            b.Press(w);
            b.Release(w);
        }
        b.view->SavePolygon();
        QCOMPARE(b.Rois().size(), 0);  // two vertices: still open
        QCOMPARE(b.globals.context.drawMode, int(CameraViewContext::DrawPolygon));
        b.Press(QPoint(900, -50));     // outside the widget
        b.view->SavePolygon();
        b.Release(QPoint(900, -50));
        QCOMPARE(b.Rois().size(), 1);
        auto *polygon = static_cast<RePolygon *>(b.Rois()[0]);
        QCOMPARE(polygon->VertexCount(), 3);
        QCOMPARE(polygon->Vertex(0), QPoint(10, 10));
        QCOMPARE(polygon->Vertex(2), QPoint(W - 3, 3));
        QVERIFY(EditBench::Inside(*polygon));
        QCOMPARE(b.view->station.workRecord.shapeKind[0], int(RoiKind::Polygon));
        QCOMPARE(b.globals.context.drawMode, 0);
    }

    void freehandTrace_data()
    {
        QTest::addColumn<int>("moves");
        QTest::addColumn<bool>("committed");
        QTest::newRow("5 points: abandoned") << 5 << false;
        QTest::newRow("6 points: an ROI") << 6 << true;
    }
    void freehandTrace()
    {
        QFETCH(int, moves);
        QFETCH(bool, committed);
        EditBench b;
        b.globals.context.drawMode = CameraViewContext::DrawPolygon;
        b.globals.context.freehand = true;
        b.Press(QPoint(40, 40));
        for (int i = 0; i < moves; ++i)
            b.Move(QPoint(40 + 30 * i, 40 + (i % 2) * 60));
        b.Release(QPoint(40, 100));
        QCOMPARE(b.Rois().size(), committed ? 1 : 0);
        QCOMPARE(b.globals.context.drawMode, 0);
        QCOMPARE(b.view->polygonCount, 0);
    }

    // Selecting and dragging: moves under 3 pixels are ignored; a drag past the edge keeps the size.
    void selectAndDrag()
    {
        EditBench b;
        b.AddRect(QRect(50, 30, 40, 20));
        b.Press(QPoint(140, 80));  // image (70, 40)
        QCOMPARE(b.view->selectedRoi, 0);
        QVERIFY(b.Rois()[0]->IsSelected());
        b.Move(QPoint(144, 84));   // 2 image pixels
        QCOMPARE(b.Rois()[0]->topLeft(), QPoint(50, 30));
        b.Move(QPoint(160, 80));   // 10 to the right
        QCOMPARE(b.Rois()[0]->topLeft(), QPoint(60, 30));
        b.Move(QPoint(1000, 1000));
        b.Release(QPoint(1000, 1000));
        QCOMPARE(b.Rois()[0]->size(), QSize(40, 20));
        QVERIFY(EditBench::Inside(*b.Rois()[0]));
        QCOMPARE(b.view->editState, 0);
        QCOMPARE(b.view->station.editRoiMasks[0].cols, 40);
        // A press outside only deselects.
        b.Press(QPoint(4, 4));
        b.Release(QPoint(4, 4));
        QCOMPARE(b.view->selectedRoi, -1);
        QCOMPARE(b.view->previousRoi, 0);
        QVERIFY(!b.view->Panel()->moveAllButton->isVisibleTo(b.view.get()));
    }

    // The bottom-right corner dragged out of the image: the rectangle ends inside it.
    void handleDrag()
    {
        EditBench b;
        b.AddRect(QRect(40, 20, 100, 60));
        b.Press(QPoint(140, 80));
        b.Release(QPoint(140, 80));
        const QPoint corner = b.Rois()[0]->bottomRight() * 2;
        b.Press(corner);
        QCOMPARE(b.view->editState, 3);
        QCOMPARE(b.view->handleIndex, 7);
        b.Move(corner + QPoint(20, 10));
        QCOMPARE(b.Rois()[0]->bottomRight(), QPoint(149, 84));
        b.Move(QPoint(3000, 3000));
        b.Release(QPoint(3000, 3000));
        QCOMPARE(b.Rois()[0]->topLeft(), QPoint(40, 20));
        QVERIFY(EditBench::Inside(*b.Rois()[0]));
    }

    void nudges()
    {
        EditBench b;
        b.AddRect(QRect(W - 44, 30, 40, 20));
        b.Press(QPoint(2 * (W - 30), 80));
        b.Release(QPoint(2 * (W - 30), 80));
        QCOMPARE(b.view->selectedRoi, 0);
        b.view->Panel()->moveButtons[3]->click();  // right
        QCOMPARE(b.Rois()[0]->left(), W - 43);
        for (int i = 0; i < 5; ++i)
            b.view->Panel()->moveButtons[3]->click();
        QVERIFY(EditBench::Inside(*b.Rois()[0]));
        QCOMPARE(b.Rois()[0]->width(), 40);
        b.view->Panel()->moveButtons[0]->click();  // up
        QCOMPARE(b.Rois()[0]->top(), 29);
        // Part 1 (bottom-right), step "X +1".
        b.view->SlotChangeObject();
        QCOMPARE(b.view->Panel()->objectButton->text(), TextRow(29));
        const int bottom = b.Rois()[0]->bottom();
        b.view->Panel()->stepButtons[2]->click();  // Y +1
        QCOMPARE(b.Rois()[0]->bottom(), bottom + 1);
        // Move mode 2 moves every ROI.
        b.AddRect(QRect(10, 10, 20, 20));
        b.view->selectedRoi = 0;
        b.Rois()[0]->SetSelected(1);
        b.view->Panel()->moveAllButton->click();
        b.view->Panel()->moveAllButton->click();
        QCOMPARE(b.view->moveMode, 2);
        QVERIFY(!b.view->Panel()->sensitivitySlider->isVisibleTo(b.view.get()));
        b.view->Panel()->moveButtons[1]->click();  // down
        QCOMPARE(b.Rois()[1]->top(), 11);
    }

    // Code 1 with A = 12800: the A slider shows 0 (min grey), after the switch 50 (max grey); 60 then
    // stores 60 * 256 in the high byte.
    void packedSpotParameter()
    {
        EditBench b;
        b.globals.param.slot[Slot::SpotCheckOn] = 1;
        b.AddRect(QRect(50, 30, 40, 20), FuncCode::Spot);
        QCOMPARE(b.view->station.workRecord.minWH[0], 12800);
        b.Press(QPoint(140, 80));
        b.Release(QPoint(140, 80));
        Slider *a = b.view->Panel()->minWHSlider;
        QCOMPARE(a->value(), 0);
        QCOMPARE(a->objectName(), TextRow(10));
        QVERIFY(b.view->Panel()->paraShowButton->isVisibleTo(b.view.get()));
        b.view->Panel()->paraShowButton->click();
        QCOMPARE(a->value(), 50);
        QCOMPARE(a->objectName(), TextRow(11));
        a->setValue(60);
        QCOMPARE(b.view->station.workRecord.minWH[0], 60 * 256);
        b.view->Panel()->sensitivitySlider->setValue(90);
        QCOMPARE(b.view->station.workRecord.sensitivity[0], 90);
        QCOMPARE(b.globals.context.hintRestarts, 1);
    }

    // The function button steps over the offered codes: with only defect and spot on, 7 goes to 0.
    void functionButton()
    {
        EditBench b;
        b.globals.param.slot[Slot::SpotCheckOn] = 1;
        b.AddRect(QRect(50, 30, 40, 20), FuncCode::WhiteCount);
        b.Press(QPoint(140, 80));
        b.Release(QPoint(140, 80));
        QVERIFY(b.view->Panel()->funcButton->isVisibleTo(b.view.get()));
        b.view->Panel()->funcButton->click();
        QCOMPARE(b.view->station.workRecord.funcCode[0], int(FuncCode::Defect));
        QCOMPARE(b.view->Panel()->funcButton->text(), TextRow(FuncPanelTextRow(FuncCode::Defect)));
        b.view->Panel()->funcButton->click();
        QCOMPARE(b.view->station.workRecord.funcCode[0], int(FuncCode::Spot));
        QCOMPARE(b.view->station.workRecord.minWH[0], 12800);
        b.view->Panel()->funcButton->click();
        QCOMPARE(b.view->station.workRecord.funcCode[0], int(FuncCode::Defect));
    }

    void panelPlacement()
    {
        QCOMPARE(RoiPanelLayout::PanelTop(100, 50, 1.0, false, 1017), 155);
        QCOMPARE(RoiPanelLayout::PanelTop(700, 100, 1.0, false, 1017), 572);
        QCOMPARE(RoiPanelLayout::PanelTop(50, 700, 1.0, false, 1017), 1017 - 272);
        QCOMPARE(RoiPanelLayout::ButtonRow(3).at(4), qMakePair(847, 180));
        QCOMPARE(RoiPanelLayout::ButtonRow(1).at(6).first, 766 + 240);
        QCOMPARE(RoiPanelLayout::StepCaptions(RoiKind::Circle, 1).first(), QStringLiteral("+10"));
        QCOMPARE(RoiPanelLayout::StepCaptions(RoiKind::Circle, 2).first(), QStringLiteral("Y -1"));
    }

    // The part button shows every caption of its shape's parts on one line at its own size, the size its
    // step buttons show theirs at, in every language, keeping one width while it steps; the row still
    // ends on the screen.
    void partButtonTakesItsCaptions_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("kind");
        const QPair<const char *, int> kinds[] = {
            {"rectangle", RoiKind::Rectangle}, {"circle", RoiKind::Circle}, {"polygon", RoiKind::Polygon}};
        for (int language = 0; language < Languages::Count; ++language) {
            for (const auto &kind : kinds)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(Languages::Of(language).localeName),
                                                                      QLatin1String(kind.first))))
                    << language << kind.second;
        }
    }
    void partButtonTakesItsCaptions()
    {
        QFETCH(int, language);
        QFETCH(int, kind);
        const int previous = LanguageIndex;
        const auto restore = qScopeGuard([previous] { LanguageIndex = previous; });
        LanguageIndex = language;
        FillTextTable();
        EditBench b;
        ROIInterface *shape = nullptr;
        if (kind == RoiKind::Rectangle) {
            b.AddRect(QRect(40, 20, 100, 60));
            shape = b.Rois()[0];
        } else if (kind == RoiKind::Circle) {
            auto *circle = new Circle;
            circle->SetCircle(100, 50, 30, 10);
            RoiRecordEdits::AddRoi(b.view->station, 0, circle, FuncCode::Defect, b.globals.param);
            shape = circle;
        } else {
            // Twelve vertices: the last caption carries a two-digit number.
            QPoint points[12];
            for (int k = 0; k < 12; ++k)
                points[k] = QPoint(100 + int(40 * std::cos(k * M_PI / 6)), 50 + int(40 * std::sin(k * M_PI / 6)));
            auto *polygon = new RePolygon(12, points);
            RoiRecordEdits::AddRoi(b.view->station, 0, polygon, FuncCode::Defect, b.globals.param);
            shape = polygon;
        }
        shape->SetSelected(1);
        b.view->selectedRoi = 0;
        b.view->handlePart = 0;
        b.view->PlaceMovePanel();
        RoiPanelControls &c = *b.view->Panel();
        const int width = c.objectButton->width();
        const int steps = QFontInfo(CaptionFit::ShownBy(c.stepButtons[0]).font).pixelSize();
        for (int part = 0; part < shape->HandleCount(); ++part) {
            const CaptionFit::Shown shown = CaptionFit::ShownBy(c.objectButton);
            QVERIFY2(!shown.fitted && !shown.text.contains(QLatin1Char('\n')),
                     qPrintable(QStringLiteral("part %1: \"%2\" drawn as \"%3\" at %4 px in a %5-px button")
                                    .arg(part)
                                    .arg(c.objectButton->text(), shown.text)
                                    .arg(QFontInfo(shown.font).pixelSize())
                                    .arg(c.objectButton->width())));
            QCOMPARE(QFontInfo(shown.font).pixelSize(), steps);
            QCOMPARE(c.objectButton->width(), width);
            QVERIFY(c.objectButton->geometry().right() < c.stepButtons[0]->geometry().left());
            QVERIFY(c.stepButtons[3]->geometry().right() < ScreenWidth);
            b.view->SlotChangeObject();
        }
    }

    // The function label and the sliders' captions read over any picture under the panel, as plainly as
    // the step buttons' white on blue does.
    void panelCaptionsReadOverAnyPicture_data()
    {
        QTest::addColumn<int>("grey");
        QTest::newRow("black picture") << 0;
        QTest::newRow("dark picture") << 40;
        QTest::newRow("light picture") << 200;
        QTest::newRow("white picture") << 255;
    }
    void panelCaptionsReadOverAnyPicture()
    {
        QFETCH(int, grey);
        FillTextTable();
        // A view large enough to hold the panel beside the area.
        CameraViewBench b(700, 300);
        b.view->station.workRecord.CopyFrom(b.view->station.liveRecord);
        b.view->LoadEditMasks();
        QVERIFY(b.exposed());
        b.AddRect(0, QRect(40, 20, 100, 60));
        b.Click(QPoint(160, 80));
        QCOMPARE(b.view->selectedRoi, 0);
        RoiPanelControls &c = *b.view->Panel();
        QVERIFY(c.funcLabel->isVisibleTo(b.view.get()));
        QVERIFY(c.sensitivitySlider->isVisibleTo(b.view.get()));
        b.view->station.shownFrame.setTo(grey);
        const QImage shot = b.view->grab().toImage();
        SaveScreenshot(b.view.get(), QStringLiteral("roi-panel-over-grey-%1").arg(grey));
        // Inside the rounded corners.
        const auto inner = [](const QRect &r) { return r.adjusted(4, 4, -4, -4); };
        const double button = CaptionContrast(shot, inner(c.stepButtons[0]->geometry()));
        const double label = CaptionContrast(shot, inner(c.funcLabel->geometry()));
        const double slider =
            CaptionContrast(shot, inner(c.sensitivitySlider->captionRect().translated(c.sensitivitySlider->pos())));
        QVERIFY2(button > 2.0, qPrintable(QString::number(button)));
        QVERIFY2(label >= button, qPrintable(QStringLiteral("function label %1 : 1, buttons %2 : 1").arg(label).arg(button)));
        QVERIFY2(slider >= button, qPrintable(QStringLiteral("slider caption %1 : 1, buttons %2 : 1").arg(slider).arg(button)));
    }

    void panelAboveAnAreaLeavesItsLabel_data()
    {
        QTest::addColumn<int>("roiY");
        QTest::addColumn<int>("roiHeight");
        QTest::addColumn<double>("scaleY");
        QTest::addColumn<bool>("details");
        QTest::newRow("area low on the view") << 700 << 100 << 1.0 << false;
        QTest::newRow("area low on a scaled view, with details") << 420 << 150 << 1.6 << true;
        QTest::newRow("just room above for panel and label") << 129 << 800 << 1.0 << false;
    }

    // The panel that goes above an area ends over the area's label (its number, limit and value), never
    // on it.
    void panelAboveAnAreaLeavesItsLabel()
    {
        QFETCH(int, roiY);
        QFETCH(int, roiHeight);
        QFETCH(double, scaleY);
        QFETCH(bool, details);
        const int top = RoiPanelLayout::PanelTop(roiY, roiHeight, scaleY, details, 1017);
        const int yTop = static_cast<int>(roiY * scaleY);
        QVERIFY(top < yTop);
        // Sliders, then the button row 45 high.
        const int bottom = top + (details ? 150 : 50) + 45;
        QVERIFY2(bottom <= OverlayLayout::LabelRect(QPoint(0, yTop)).top(),
                 qPrintable(QStringLiteral("panel ends at %1, label starts at %2")
                                .arg(bottom)
                                .arg(OverlayLayout::LabelRect(QPoint(0, yTop)).top())));
    }

    // The 51st ROI is refused and the tool disarmed, for the rectangle and the polygon alike.
    void fiftyRoiLimit()
    {
        EditBench b;
        for (int i = 0; i < MaxRois; ++i)
            b.AddRect(QRect(4 + (i % 10) * 19, 4 + (i / 10) * 19, 12, 12));
        b.globals.context.drawMode = CameraViewContext::DrawRectangle;
        {
            ModalAnswer answer(ModalAnswer::Close);
            b.Drag(QPoint(20, 20), QPoint(100, 100));
            QCOMPARE(answer.answered(), 1);
            QCOMPARE(answer.texts().value(0), TextRow(36));
        }
        QCOMPARE(b.Rois().size(), MaxRois);
        QCOMPARE(b.globals.context.drawMode, 0);
        b.globals.context.drawMode = CameraViewContext::DrawPolygon;
        for (QPoint w : {QPoint(20, 20), QPoint(100, 20), QPoint(60, 90)}) {
            b.Press(w);
            b.Release(w);
        }
        {
            ModalAnswer answer(ModalAnswer::Close);
            b.view->SavePolygon();
            QCOMPARE(answer.answered(), 1);
        }
        QCOMPARE(b.Rois().size(), MaxRois);
        QCOMPARE(b.globals.context.drawMode, 0);
    }

    // A copy requested by the editor lands centred on the next press, kept inside the image at full size.
    void copyToTheEdge()
    {
        EditBench b;
        b.AddRect(QRect(20, 20, 100, 50));
        b.AddRect(QRect(10, 10, 10, 10));
        b.view->previousRoi = 0;
        b.globals.context.copyRequest = true;
        ModalAnswer answer(ModalAnswer::Confirm);
        b.Press(QPoint(2 * (W - 10), 80));
        b.Release(QPoint(2 * (W - 10), 80));
        QCOMPARE(answer.answered(), 1);
        QVERIFY(!b.globals.context.copyRequest);
        QCOMPARE(b.Rois().size(), 3);
        QCOMPARE(b.Rois()[2]->size(), QSize(100, 50));
        QCOMPARE(b.Rois()[2]->right(), W - 3);
        QCOMPARE(b.view->selectedRoi, 2);
        QVERIFY(!b.Rois()[0]->IsSelected());
    }

    // Deleting ROI 0 of 3 at position 0: the others move up with everything that belongs to them; the
    // live ignore mask and its file stay until the editor saves.
    void deleteMovesEverythingUp()
    {
        EditBench b;
        b.view->station.ignoreMask[0].setTo(255);
        b.view->LoadEditMasks();
        b.AddRect(QRect(10, 10, 30, 30), FuncCode::Defect);
        b.AddRect(QRect(60, 10, 30, 30), FuncCode::Spot);
        b.AddRect(QRect(110, 10, 30, 30), FuncCode::Similarity);
        CammerSingleton &r = b.view->station.workRecord;
        for (int i = 0; i < 3; ++i) {
            r.outputChoice[i] = i + 4;
            b.view->station.roiValue[i] = 100 + i;
            b.view->station.roiOk[i] = i != 2;
            b.view->station.defectBoxes[i].count = i;
        }
        b.view->DeleteROI(0);
        QCOMPARE(r.roiCount[0], 2);
        QCOMPARE(QList<int>({r.funcCode[0], r.funcCode[1]}), QList<int>({FuncCode::Spot, FuncCode::Similarity}));
        QCOMPARE(QList<int>({r.outputChoice[0], r.outputChoice[1]}), QList<int>({5, 6}));
        QCOMPARE(QList<int>({b.view->station.roiValue[0], b.view->station.roiValue[1]}), QList<int>({101, 102}));
        QCOMPARE(b.view->station.roiOk[1], false);
        QCOMPARE(b.view->station.defectBoxes[1].count, 2);
        QCOMPARE(b.view->station.editRoiMasks[1].cols, 30);
        QVERIFY(b.view->station.editRoiMasks[2].empty());
        QCOMPARE(QRect(*b.Rois()[0]), QRect(60, 10, 30, 30));
        QCOMPARE(cv::countNonZero(b.view->station.ignoreMask[0]), W * H);
        QCOMPARE(cv::countNonZero(b.view->station.editIgnoreMask[0]), W * H - 30 * 30);
        QVERIFY(!QFile::exists(QStringLiteral("cammer11/ignorepoint.bmp")));
        // The save hands the working ignore mask over and says that its file is due.
        QCOMPARE(b.view->ApplyEditMasks(), 1);
        QCOMPARE(cv::countNonZero(b.view->station.ignoreMask[0]), W * H - 30 * 30);
    }

    // IO mode 2: position 1's ROIs, masks and parameters go to position 3, position 0's to 2.
    void copyParaBetweenPositions()
    {
        EditBench b;
        DetectCount = 4;
        b.globals.param.slot[Slot::IoMode] = 2;
        CammerData &d = b.view->station;
        for (int i = 0; i < 3; ++i) {
            auto *shape = new ClustomRect;
            shape->setRect(10 + 20 * i, 10, 15, 15);
            d.liveRecord.roiLists[1].append(shape);
            d.liveRecord.funcCode[RoiSlot(1, i)] = FuncCode::Spot;
            d.liveRecord.sensitivity[RoiSlot(1, i)] = 40 + i;
            d.liveRoiMasks[RoiSlot(1, i)] = shape->CreateMask();
        }
        d.liveRecord.roiCount[1] = 3;
        b.view->CopyPara();
        QCOMPARE(d.liveRecord.roiCount[3], 3);
        QCOMPARE(d.liveRecord.roiLists[3].size(), 3);
        QCOMPARE(QRect(*d.liveRecord.roiLists[3][2]), QRect(50, 10, 15, 15));
        QVERIFY(d.liveRecord.roiLists[3][2] != d.liveRecord.roiLists[1][2]);
        QCOMPARE(d.liveRecord.sensitivity[RoiSlot(3, 2)], 42);
        QCOMPARE(d.liveRecord.funcCode[RoiSlot(3, 0)], int(FuncCode::Spot));
        QCOMPARE(d.liveRoiMasks[RoiSlot(3, 1)].cols, 15);
        QCOMPARE(d.workRecord.roiCount[3], 0);
        DetectCount = 2;
    }

    void followingPositions_data()
    {
        QTest::addColumn<int>("ioMode");
        QTest::addColumn<bool>("position0On");
        QTest::addColumn<QString>("follows");  // positions 0..7
        QTest::newRow("mode 0, position 0 on") << 0 << true << "01010101";
        QTest::newRow("mode 0, position 0 off") << 0 << false << "00000000";
        QTest::newRow("mode 2") << 2 << true << "00111111";
    }
    void followingPositions()
    {
        QFETCH(int, ioMode);
        QFETCH(bool, position0On);
        QFETCH(QString, follows);
        SysParam param;
        param.slot[Slot::CavityUsesProductParams] = 1;
        param.slot[Slot::IoMode] = ioMode;
        param.slot[Slot::PositionEnabled0] = position0On ? 1 : 0;
        QString got;
        for (int p = 0; p < 8; ++p)
            got += RoiRecordEdits::Follows(p, param) ? '1' : '0';
        QCOMPARE(got, follows);
    }

    // What the view shows while a shape is drawn and once it is selected: the drawn outline in magenta
    // over the dragged or clicked area and nowhere else (a circle as a ring, a polygon's first corner
    // marked in cyan), and a ROI no longer selected outlined in the view's dark blue.
    void drawnShapesAsShown()
    {
        EditBench b;
        b.view->resize(1200, 600);
        b.view->station.shownFrame.setTo(cv::Scalar(90));
        QCoreApplication::processEvents();
        const QRect rectangle(QPoint(100, 100), QPoint(400, 300));
        b.globals.context.drawMode = CameraViewContext::DrawRectangle;
        b.Press(rectangle.topLeft());
        b.Move(QPoint(200, 200));
        b.Move(rectangle.bottomRight());
        QVERIFY2(Near(Ink(b, Qt::magenta), rectangle), qPrintable(Text(Ink(b, Qt::magenta))));
        QVERIFY(Outlined(b, Qt::magenta, rectangle));
        SaveScreenshot(b.view.get(), QStringLiteral("roi-rectangle-drawing"));
        b.Release(rectangle.bottomRight());
        QCOMPARE(b.Rois().size(), 1);
        QVERIFY2(Near(Ink(b, Qt::magenta), rectangle), qPrintable(Text(Ink(b, Qt::magenta))));
        QVERIFY(Outlined(b, Qt::magenta, rectangle));
        SaveScreenshot(b.view.get(), QStringLiteral("roi-rectangle-selected"));
        b.view->ClearSelection();
        b.view->PlaceMovePanel();

        const QRect ringArea(QPoint(600, 60), QPoint(840, 300));
        b.globals.context.drawMode = CameraViewContext::DrawCircle;
        b.Press(ringArea.topLeft());
        b.Move(QPoint(700, 160));
        b.Move(ringArea.bottomRight());
        // The rectangle, no longer selected, in dark blue; the ring being drawn in magenta.
        QVERIFY(Outlined(b, Qt::darkBlue, rectangle));
        const QRect ring = Ink(b, Qt::magenta);
        QVERIFY2(Near(ring, ringArea) && !ring.intersects(rectangle), qPrintable(Text(ring)));
        // A ring, not a disc.
        QVERIFY(QColor(b.view->grab().toImage().pixel(ring.center())) != QColor(Qt::magenta));
        SaveScreenshot(b.view.get(), QStringLiteral("roi-ring-drawing"));
        b.Release(ringArea.bottomRight());
        QCOMPARE(b.Rois().size(), 2);
        QVERIFY2(Near(Ink(b, Qt::magenta), ring), qPrintable(Text(Ink(b, Qt::magenta))));

        SaveScreenshot(b.view.get(), QStringLiteral("roi-ring-selected"));
        b.view->ClearSelection();
        b.view->PlaceMovePanel();

        const QList<QPoint> corners{QPoint(900, 100), QPoint(1150, 150), QPoint(1100, 400), QPoint(950, 350)};
        b.globals.context.drawMode = CameraViewContext::DrawPolygon;
        for (QPoint w : corners) {
            b.Press(w);
            b.Release(w);
        }
        // The open polygon: its sides so far in magenta, the first corner ringed in cyan.
        const QRect clicked = QPolygon(corners.toVector()).boundingRect();
        QVERIFY2(Near(Ink(b, Qt::magenta), clicked), qPrintable(Text(Ink(b, Qt::magenta))));
        QVERIFY2(Near(Ink(b, Qt::cyan), QRect(corners[0] - QPoint(5, 5), QSize(11, 11))), qPrintable(Text(Ink(b, Qt::cyan))));
        SaveScreenshot(b.view.get(), QStringLiteral("roi-polygon-drawing"));
        b.view->SavePolygon();
        QCOMPARE(b.Rois().size(), 3);
        QVERIFY2(Near(Ink(b, Qt::magenta), clicked), qPrintable(Text(Ink(b, Qt::magenta))));
        QVERIFY(Ink(b, Qt::cyan).isEmpty());
        SaveScreenshot(b.view.get(), QStringLiteral("roi-polygon-selected"));
    }

private:
    // How far apart two colours stand for a reader: the ratio of their relative luminances (1 to 21).
    static double Contrast(QRgb a, QRgb b)
    {
        const auto luminance = [](QRgb c) {
            const auto linear = [](int v) {
                const double s = v / 255.0;
                return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
        };
        const double la = luminance(a), lb = luminance(b);
        return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
    }
    // A caption in `box` of `shot`: what it stands on (the box's commonest colour) against its text (the
    // pixel standing out from that the most).
    static double CaptionContrast(const QImage &shot, const QRect &box)
    {
        QHash<QRgb, int> counts;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                ++counts[shot.pixel(x, y) | 0xFF000000u];
        QRgb ground = 0;
        int most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > most) {
                most = it.value();
                ground = it.key();
            }
        }
        double best = 1.0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            best = qMax(best, Contrast(ground, it.key()));
        return best;
    }
    // The bounding box of the view's pixels of exactly `colour`, as drawn now.
    static QRect Ink(EditBench &b, Qt::GlobalColor colour)
    {
        const QImage image = b.view->grab().toImage();
        const QRgb wanted = QColor(colour).rgb();
        QRect box;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((line[x] | 0xFF000000u) == wanted)
                    box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }
    // Every point sampled along the sides of `r` has a pixel of `colour` within one image pixel and the
    // pen's width (8 widget pixels at this size).
    static bool Outlined(EditBench &b, Qt::GlobalColor colour, const QRect &r)
    {
        const QImage image = b.view->grab().toImage();
        const QRgb wanted = QColor(colour).rgb();
        auto near = [&](int x, int y) {
            for (int dy = -8; dy <= 8; ++dy) {
                for (int dx = -8; dx <= 8; ++dx) {
                    if (image.valid(x + dx, y + dy) && (image.pixel(x + dx, y + dy) | 0xFF000000u) == wanted)
                        return true;
                }
            }
            qWarning("no outline at (%d, %d)", x, y);
            return false;
        };
        for (int x = r.left(); x <= r.right(); x += 8) {
            if (!near(x, r.top()) || !near(x, r.bottom()))
                return false;
        }
        for (int y = r.top(); y <= r.bottom(); y += 8) {
            if (!near(r.left(), y) || !near(r.right(), y))
                return false;
        }
        return true;
    }
    // Within two image pixels (12 widget pixels at this size) on every side.
    static bool Near(const QRect &got, const QRect &want)
    {
        constexpr int Tolerance = 12;
        return !got.isEmpty() && qAbs(got.left() - want.left()) <= Tolerance &&
               qAbs(got.top() - want.top()) <= Tolerance && qAbs(got.right() - want.right()) <= Tolerance &&
               qAbs(got.bottom() - want.bottom()) <= Tolerance;
    }
    static QString Text(const QRect &r)
    {
        return QStringLiteral("(%1, %2) - (%3, %4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
    }
};

QTEST_MAIN(TestRoiEditing)
#include "tst_roiediting.moc"
