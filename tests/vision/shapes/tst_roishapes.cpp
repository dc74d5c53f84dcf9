// ROI shapes: text and JSON forms, clamping on load, masks, hit tests, drags, steps and moves.
#include <QtTest>

#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QTextStream>
#include <memory>

#include "vision/shapes/circle.h"
#include "vision/shapes/clustomrect.h"
#include "vision/shapes/createroi.h"
#include "vision/shapes/repolygon.h"

namespace {
constexpr int W = 640;
constexpr int H = 480;

// Reads a shape from its text form the way the record does: the point count first, then the rest.
std::unique_ptr<ROIInterface> FromText(int kind, QString text, int w = W, int h = H)
{
    std::unique_ptr<ROIInterface> shape(CreateROI(kind));
    QTextStream numbers(&text);
    const int points = ROIInterface::ReadNumber(numbers);
    shape->LoadText(numbers, QJsonObject{{"width", w}, {"height", h}, {"pointCount", points}});
    shape->UpdateRect();
    return shape;
}

QRect Coords(int l, int t, int r, int b)
{
    QRect q;
    q.setCoords(l, t, r, b);
    return q;
}

std::unique_ptr<ClustomRect> Rect(int l, int t, int r, int b)
{
    auto rect = std::make_unique<ClustomRect>();
    rect->setCoords(l, t, r, b);
    return rect;
}

bool Inside(const QRect &rect, int w = W, int h = H)
{
    return rect.left() >= 0 && rect.top() >= 0 && rect.right() < w && rect.bottom() < h && rect.width() >= 0 &&
           rect.height() >= 0;
}
}  // namespace

class TestRoiShapes : public QObject
{
    Q_OBJECT
private slots:
    void createByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::newRow("1 rectangle") << 1 << 1;
        QTest::newRow("2 polygon") << 2 << 2;
        QTest::newRow("4 circle") << 4 << 4;
        QTest::newRow("3 falls back to rectangle") << 3 << 1;
        QTest::newRow("0 falls back to rectangle") << 0 << 1;
    }
    void createByKind()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        std::unique_ptr<ROIInterface> shape(CreateROI(kind));
        QCOMPARE(shape->Type(), type);
        QCOMPARE(shape->IsSelected(), 0);
        QCOMPARE(static_cast<QRect &>(*shape), QRect(0, 0, 0, 0));
    }

    void textRoundTrip_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("rectangle") << 1 << "0 50 50 100 100";
        QTest::newRow("circle") << 4 << "0 200 150 40";
        QTest::newRow("ring") << 4 << QString("0 200 150 %1").arg(10 * 65536 + 40);
        QTest::newRow("polygon, blank at the end") << 2 << "3 10 10 60 10 35 50 ";
    }
    void textRoundTrip()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QCOMPARE(FromText(kind, text)->ToText(), text);
    }

    void jsonRoundTrip_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("rectangle") << 1 << "0 20 30 120 90" << QStringList{"bottom", "right", "x", "y"};
        QTest::newRow("ring") << 4 << QString("0 200 150 %1").arg(10 * 65536 + 40) << QStringList{"r", "rn", "xc", "yc"};
        QTest::newRow("polygon") << 2 << "4 10 10 60 10 60 50 10 50 " << QStringList{"points"};
    }
    void jsonRoundTrip()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, keys);
        auto original = FromText(kind, text);
        original->SetSelected(1);
        QJsonObject json;
        original->SaveJson(json);
        QCOMPARE(json.keys(), keys);
        std::unique_ptr<ROIInterface> copy(CloneROI(original.get()));
        QCOMPARE(copy->ToText(), text);
        QCOMPARE(copy->IsSelected(), 0);
        QVERIFY(copy->IsSame(original.get()));
        QCOMPARE(static_cast<QRect &>(*copy), static_cast<QRect &>(*original));
    }

    void polygonJsonHoldsTheVertices()
    {
        const QPoint pts[3] = {{10, 10}, {60, 10}, {35, 50}};
        RePolygon polygon(3, pts);
        QJsonObject json;
        polygon.SaveJson(json);
        const QJsonArray points = json.value("points").toArray();
        QCOMPARE(points.size(), 3);
        QCOMPARE(points[2].toObject(), (QJsonObject{{"x", 35}, {"y", 50}}));
    }

    void missingJsonKeysReadAsZero()
    {
        Circle circle;
        circle.LoadJson(QJsonObject{{"xc", 50}, {"yc", 60}, {"r", 20}});
        QCOMPARE(circle.rn, 0);
        QCOMPARE(circle.ToText(), QString("0 50 60 20"));
    }

    void circleJsonKeepsTheInvariant()
    {
        Circle circle;
        circle.LoadJson(QJsonObject{{"xc", 50}, {"yc", 60}, {"r", 20}, {"rn", 30}});
        QCOMPARE(circle.rn, 20);
        QCOMPARE(static_cast<QRect &>(circle), QRect(30, 40, 40, 40));
        circle.LoadJson(QJsonObject{{"xc", 50}, {"yc", 60}, {"r", 20}, {"rn", -4}});
        QCOMPARE(circle.rn, 0);
    }

    void loadClampsIntoTheImage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("rectangle beyond the image") << 1 << "0 0 0 2000 2000" << "0 3 3 637 477" << Coords(3, 3, 637, 477);
        QTest::newRow("circle at the corner shrinks")
            << 4 << QString("0 5 5 %1").arg(10 * 65536 + 40) << QString("0 5 5 %1").arg(2 * 65536 + 2) << QRect(3, 3, 4, 4);
        QTest::newRow("circle past the right edge")
            << 4 << "0 630 240 100" << "0 630 240 9" << QRect(621, 231, 18, 18);
        QTest::newRow("circle near the right edge") << 4 << "0 600 240 100" << "0 600 240 39" << QRect(561, 201, 78, 78);
        QTest::newRow("polygon vertices clamped") << 2 << "3 -5 10 900 10 35 2000 " << "3 3 10 637 10 35 477 "
                                                  << QRect(3, 10, 634, 467);
        QTest::newRow("missing numbers read as 0") << 1 << "0 50 50" << "0 50 50 3 3" << Coords(50, 50, 3, 3);
        QTest::newRow("non-numeric reads as 0") << 1 << "0 50 x 100 100" << "0 50 3 100 100" << Coords(50, 3, 100, 100);
    }
    void loadClampsIntoTheImage()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(QRect, rect);
        auto shape = FromText(kind, text);
        QCOMPARE(shape->ToText(), expected);
        QCOMPARE(static_cast<QRect &>(*shape), rect);
    }

    void polygonCountOutOfRangeIsRefused_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("negative") << -1;
        QTest::newRow("above 8096") << 8097;
    }
    void polygonCountOutOfRangeIsRefused()
    {
        QFETCH(int, count);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("polygon text with .* refused"));
        RePolygon polygon;
        QString text = "10 10 20 20 30 30";
        QTextStream numbers(&text);
        polygon.LoadText(numbers, QJsonObject{{"width", W}, {"height", H}, {"pointCount", count}});
        QCOMPARE(polygon.VertexCount(), 0);
        QVERIFY(polygon.CreateMask().empty());
    }

    void polygonJsonAboveTheLimitIsRefused()
    {
        QJsonArray points;
        for (int i = 0; i < RePolygon::MaxVertices + 1; ++i)
            points.append(QJsonObject{{"x", i % 600}, {"y", 10}});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("polygon geometry with 8097 vertices refused"));
        RePolygon polygon;
        polygon.LoadJson(QJsonObject{{"points", points}});
        QCOMPARE(polygon.VertexCount(), 0);
        points.removeLast();
        polygon.LoadJson(QJsonObject{{"points", points}});
        QCOMPARE(polygon.VertexCount(), RePolygon::MaxVertices);
    }

    void rectangleMaskIsFull()
    {
        auto rect = Rect(10, 20, 59, 39);
        const cv::Mat mask = rect->CreateMask();
        QCOMPARE(mask.cols, 50);
        QCOMPARE(mask.rows, 20);
        QCOMPARE(cv::countNonZero(mask), 1000);
    }

    void reversedRectangleHasNoMask()
    {
        QVERIFY(Rect(100, 100, 50, 150)->CreateMask().empty());
    }

    void ringMaskMatchesItsArea_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("rn");
        QTest::newRow("disc 60") << 60 << 0;
        QTest::newRow("ring 80/40") << 80 << 40;
        QTest::newRow("thin ring 100/90") << 100 << 90;
    }
    void ringMaskMatchesItsArea()
    {
        QFETCH(int, r);
        QFETCH(int, rn);
        Circle circle;
        circle.SetCircle(200, 200, r, rn);
        const cv::Mat mask = circle.CreateMask();
        QCOMPARE(mask.rows, 2 * r);
        QCOMPARE(mask.cols, 2 * r);
        const double expected = M_PI * (r * r - rn * rn);
        const double counted = cv::countNonZero(mask);
        // Rasterised outlines add or remove about one pixel along each circumference.
        QVERIFY2(qAbs(counted - expected) <= 2 * M_PI * (r + rn) * 1.0 + 1,
                 qPrintable(QString("%1 vs %2").arg(counted).arg(expected)));
    }

    void discMaskClearsTheCentre()
    {
        Circle circle;
        circle.SetCircle(50, 50, 10, 0);
        const cv::Mat mask = circle.CreateMask();
        QCOMPARE(mask.rows, 20);
        QCOMPARE(int(mask.at<uint8_t>(10, 10)), 0);
        QCOMPARE(int(mask.at<uint8_t>(10, 12)), 255);
    }

    void triangleMask()
    {
        const QPoint pts[3] = {{100, 100}, {300, 100}, {100, 250}};
        RePolygon triangle(3, pts);
        QCOMPARE(static_cast<QRect &>(triangle), QRect(100, 100, 200, 150));
        const cv::Mat mask = triangle.CreateMask();
        QCOMPARE(mask.cols, 200);
        QCOMPARE(mask.rows, 150);
        const double area = 200.0 * 150.0 / 2;
        const double counted = cv::countNonZero(mask);
        QVERIFY2(qAbs(counted - area) <= 200 + 150 + 250, qPrintable(QString::number(counted)));
        QCOMPARE(int(mask.at<uint8_t>(10, 10)), 255);
        QCOMPARE(int(mask.at<uint8_t>(140, 190)), 0);
    }

    void rectangleHandles_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("handle");
        const QRect wide = Coords(100, 100, 199, 139);
        const QRect square = Coords(100, 100, 199, 199);
        QTest::newRow("above the top edge's tolerance") << wide << QPoint(150, 88) << -1;
        QTest::newRow("bottom-left corner before the left edge") << wide << QPoint(92, 120) << 5;
        QTest::newRow("left edge of a square") << square << QPoint(92, 150) << 3;
        QTest::newRow("top-left corner") << square << QPoint(105, 95) << 0;
        QTest::newRow("top-right corner") << square << QPoint(195, 105) << 2;
        QTest::newRow("bottom-right corner") << square << QPoint(210, 210) << 7;
        QTest::newRow("right edge") << square << QPoint(215, 150) << 4;
        QTest::newRow("top edge") << square << QPoint(150, 110) << 1;
        QTest::newRow("bottom edge") << square << QPoint(150, 185) << 6;
        QTest::newRow("middle") << square << QPoint(150, 150) << -1;
        QTest::newRow("left edge outside its span") << square << QPoint(92, 230) << -1;
    }
    void rectangleHandles()
    {
        QFETCH(QRect, rect);
        QFETCH(QPoint, point);
        QFETCH(int, handle);
        ClustomRect shape;
        shape.setCoords(rect.left(), rect.top(), rect.right(), rect.bottom());
        shape.SetSelected(1);
        int hit = 99;
        QCOMPARE(shape.HitHandle(point, hit), handle != -1);
        QCOMPARE(hit, handle);
    }

    void circleHandles_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("handle");
        // Centre (200, 200), radius 100.
        QTest::newRow("below the centre") << QPoint(205, 300) << 1;
        QTest::newRow("above the centre") << QPoint(195, 100) << 6;
        QTest::newRow("left") << QPoint(100, 210) << 3;
        QTest::newRow("right") << QPoint(300, 190) << 4;
        QTest::newRow("lower left") << QPoint(130, 270) << 0;
        QTest::newRow("lower right") << QPoint(270, 270) << 2;
        QTest::newRow("upper left") << QPoint(130, 130) << 5;
        QTest::newRow("upper right") << QPoint(270, 130) << 7;
        QTest::newRow("too far inside") << QPoint(200, 200) << -1;
        QTest::newRow("too far outside") << QPoint(200, 321) << -1;
        QTest::newRow("just within the outer band") << QPoint(200, 319) << 1;
    }
    void circleHandles()
    {
        QFETCH(QPoint, point);
        QFETCH(int, handle);
        Circle circle;
        circle.SetCircle(200, 200, 100, 0);
        circle.SetSelected(1);
        int hit = 99;
        QCOMPARE(circle.HitHandle(point, hit), handle != -1);
        QCOMPARE(hit, handle);
    }

    void polygonHandleIsTheFirstNearVertex()
    {
        const QPoint pts[3] = {{100, 100}, {110, 105}, {200, 200}};
        RePolygon polygon(3, pts);
        polygon.SetSelected(1);
        int hit = 99;
        QVERIFY(polygon.HitHandle(QPoint(108, 104), hit));
        QCOMPARE(hit, 0);
        QVERIFY(polygon.HitHandle(QPoint(195, 210), hit));
        QCOMPARE(hit, 2);
        QVERIFY(!polygon.HitHandle(QPoint(150, 150), hit));
        QCOMPARE(hit, -1);
    }

    void unselectedShapesHaveNoHandles()
    {
        std::unique_ptr<ROIInterface> shapes[3] = {FromText(1, "0 100 100 199 199"), FromText(4, "0 200 200 100"),
                                                   FromText(2, "3 100 100 200 100 150 200 ")};
        for (auto &shape : shapes) {
            int hit = 99;
            QVERIFY(!shape->HitHandle(shape->HandlePoints().first(), hit));
            QCOMPARE(hit, -1);
        }
    }

    void containsUsesTheTouchZone()
    {
        auto rect = Rect(100, 100, 199, 199);
        QVERIFY(rect->Contains(QPoint(80, 80)));
        QVERIFY(rect->Contains(QPoint(219, 219)));
        QVERIFY(!rect->Contains(QPoint(79, 150)));
        // A narrow polygon answers by its grown rectangle, not by the outline.
        const QPoint thin[3] = {{100, 100}, {150, 100}, {100, 600}};
        RePolygon narrow(3, thin);
        QVERIFY(narrow.Contains(QPoint(145, 590)));
        // A large one by the outline: strictly inside only.
        const QPoint big[3] = {{100, 100}, {300, 100}, {100, 300}};
        RePolygon triangle(3, big);
        QVERIFY(triangle.Contains(QPoint(150, 150)));
        QVERIFY(!triangle.Contains(QPoint(280, 280)));
        QVERIFY(!triangle.Contains(QPoint(200, 100)));
    }

    void dragHandleDoesNotReorder()
    {
        auto rect = Rect(100, 100, 199, 199);
        rect->DragHandle(0, QPoint(100, 100), QPoint(250, 260));
        QCOMPARE(rect->left(), 250);
        QCOMPARE(rect->top(), 260);
        QCOMPARE(rect->right(), 199);
        rect->DragHandle(6, QPoint(0, 0), QPoint(0, 5));
        QCOMPARE(rect->bottom(), 204);
        rect->DragHandle(9, QPoint(0, 0), QPoint(50, 50));
        QCOMPARE(rect->bottom(), 204);
    }

    void dragCircleSetsTheRadius()
    {
        Circle circle;
        circle.SetCircle(200, 200, 50, 40);
        circle.DragHandle(3, QPoint(0, 0), QPoint(230, 240));
        QCOMPARE(circle.r, 50);  // sqrt(30^2 + 40^2)
        circle.DragHandle(0, QPoint(0, 0), QPoint(210, 200));
        QCOMPARE(circle.r, 10);
        QCOMPARE(circle.rn, 10);
        QCOMPARE(static_cast<QRect &>(circle), QRect(190, 190, 20, 20));
    }

    void adjustRectangle_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("step");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("top up") << 0 << 0 << Coords(100, 99, 199, 199);
        QTest::newRow("left left") << 0 << 1 << Coords(99, 100, 199, 199);
        QTest::newRow("top down") << 0 << 2 << Coords(100, 101, 199, 199);
        QTest::newRow("left right") << 0 << 3 << Coords(101, 100, 199, 199);
        QTest::newRow("bottom up") << 1 << 0 << Coords(100, 100, 199, 198);
        QTest::newRow("right right") << 1 << 3 << Coords(100, 100, 200, 199);
    }
    void adjustRectangle()
    {
        QFETCH(int, part);
        QFETCH(int, step);
        QFETCH(QRect, expected);
        auto rect = Rect(100, 100, 199, 199);
        rect->Adjust(part, step, W, H);
        QCOMPARE(static_cast<QRect &>(*rect), expected);
    }

    void adjustStaysInsideTheImage()
    {
        auto rect = Rect(3, 3, 637, 477);
        rect->Adjust(0, 1, W, H);
        rect->Adjust(1, 3, W, H);
        QCOMPARE(static_cast<QRect &>(*rect), Coords(3, 3, 637, 477));

        Circle circle;
        circle.SetCircle(60, 240, 50, 0);
        for (int i = 0; i < 5; ++i)
            circle.Adjust(1, 0, W, H);  // radius +10 each
        QVERIFY(Inside(circle));
        QVERIFY(circle.xc - circle.r >= 0 && circle.xc + circle.r <= W);
        QCOMPARE(circle.left(), 3);

        const QPoint pts[3] = {{3, 3}, {100, 3}, {50, 100}};
        RePolygon polygon(3, pts);
        polygon.Adjust(0, 1, W, H);
        polygon.Adjust(0, 0, W, H);
        QCOMPARE(polygon.Vertex(0), QPoint(3, 3));
        polygon.Adjust(1, 3, W, H);
        QCOMPARE(polygon.Vertex(1), QPoint(101, 3));
    }

    void adjustCircleRadii()
    {
        Circle circle;
        circle.SetCircle(200, 200, 50, 20);
        circle.Adjust(0, 0, W, H);
        QCOMPARE(circle.rn, 30);
        circle.Adjust(0, 3, W, H);
        circle.Adjust(0, 3, W, H);
        circle.Adjust(0, 3, W, H);
        QCOMPARE(circle.rn, 0);  // never negative
        circle.Adjust(1, 2, W, H);
        QCOMPARE(circle.r, 49);
        circle.Adjust(2, 3, W, H);  // the centre moves right
        QCOMPARE(circle.xc, 201);
        QCOMPARE(circle.yc, 200);
        for (int i = 0; i < 10; ++i)
            circle.Adjust(1, 3, W, H);  // radius -10 each
        QVERIFY(circle.r >= 0 && circle.r <= 1);
        QCOMPARE(circle.CreateMask().rows, 2 * circle.r);
        circle.SetCircle(100, 100, 0, 0);
        QVERIFY(circle.CreateMask().empty());
    }

    void translatePolygonStopsAtTheEdges()
    {
        const QPoint pts[3] = {{100, 100}, {200, 100}, {150, 200}};
        RePolygon polygon(3, pts);
        polygon.Translate(1000, 1000, W, H);
        QCOMPARE(polygon.Vertex(1).x(), W - 1);
        QCOMPARE(polygon.Vertex(2).y(), H - 1);
        polygon.Translate(-1000, -1000, W, H);
        QCOMPARE(polygon.Vertex(0), QPoint(0, 0));
        const cv::Mat mask = polygon.CreateMask();
        QCOMPARE(mask.cols, 100);
    }

    void translateKeepsRectanglesAndCirclesInside()
    {
        auto rect = Rect(100, 100, 199, 149);
        rect->Translate(1000, -1000, W, H);
        QCOMPARE(static_cast<QRect &>(*rect), Coords(538, 3, 637, 52));
        Circle circle;
        circle.SetCircle(200, 200, 40, 10);
        circle.Translate(-500, 0, W, H);
        QCOMPARE(circle.left(), 3);
        QCOMPARE(circle.xc, 43);
        QCOMPARE(circle.r, 40);
        QCOMPARE(circle.rn, 10);
    }

    void keepInsideBringsDraggedShapesBack()
    {
        const QPoint pts[3] = {{100, 100}, {200, 100}, {150, 200}};
        RePolygon polygon(3, pts);
        polygon.DragHandle(2, QPoint(150, 200), QPoint(150, 900));
        polygon.KeepInside(W, H, false);
        QCOMPARE(polygon.Vertex(2), QPoint(150, H - 1));
        QVERIFY(Inside(polygon));

        Circle circle;
        circle.SetCircle(600, 400, 20, 0);
        circle.DragHandle(0, QPoint(), QPoint(600, 600));
        QCOMPARE(circle.r, 200);
        circle.KeepInside(W, H, false);
        QVERIFY(Inside(circle));
        QVERIFY(circle.xc + circle.r <= W && circle.yc + circle.r <= H);
        QVERIFY(circle.xc - circle.r >= 0 && circle.yc - circle.r >= 0);

        auto rect = Rect(-50, 100, 700, 50);
        rect->KeepInside(W, H, false);
        QCOMPARE(static_cast<QRect &>(*rect), Coords(3, 50, 637, 100));
    }

    void circleFollowsItsRectangle()
    {
        Circle circle;
        circle.setRect(10, 10, 40, 30);
        circle.UpdateRect();
        QCOMPARE(circle.r, 15);
        QCOMPARE(circle.xc, 25);
        QCOMPARE(circle.yc, 25);
        QCOMPARE(static_cast<QRect &>(circle), QRect(10, 10, 30, 30));
    }

    void isSameNeedsTheSameKind()
    {
        ClustomRect rect;
        Circle circle;
        QVERIFY(!rect.IsSame(&circle));
        ClustomRect other;
        other.SetSelected(1);
        QVERIFY(rect.IsSame(&other));
        other.translate(1, 0);
        QVERIFY(!rect.IsSame(&other));
    }

    void handleCounts()
    {
        const QPoint pts[5] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
        RePolygon polygon(5, pts);
        QCOMPARE(polygon.HandleCount(), 5);
        QCOMPARE(polygon.TopLeft(), QPoint(1, 1));
        QCOMPARE(ClustomRect().HandleCount(), 2);
        QCOMPARE(Circle().HandleCount(), 3);
        Circle circle;
        circle.SetCircle(100, 100, 21, 0);
        QCOMPARE(circle.HandlePoints().first(), QPoint(90, 90));
    }

    void drawScaledOutlinesTheShape()
    {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setPen(Qt::green);
        auto rect = Rect(100, 100, 299, 299);
        rect->SetSelected(1);
        rect->DrawScaled(&painter, 0.5f, 0.5f);
        Circle circle;
        circle.SetCircle(100, 300, 40, 20);
        circle.DrawScaled(&painter, 0.5f, 0.5f);
        QCOMPARE(painter.pen().color(), QColor(Qt::green));  // the caller's pen is left alone
        painter.end();
        QCOMPARE(image.pixelColor(50, 100), QColor(Qt::magenta));
        QCOMPARE(image.pixelColor(149, 100), QColor(Qt::magenta));
        QCOMPARE(image.pixelColor(100, 100), QColor(Qt::black));
        QCOMPARE(image.pixelColor(30, 150), QColor(Qt::green));   // outer circle, left
        QCOMPARE(image.pixelColor(40, 150), QColor(Qt::yellow));  // inner circle, left
    }
};

QTEST_GUILESS_MAIN(TestRoiShapes)
#include "tst_roishapes.moc"
