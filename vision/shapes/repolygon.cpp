// Polygon ROI: vertex list forms, point-in-polygon touch test, filled mask and vertex steps.
#include "vision/shapes/repolygon.h"

#include <algorithm>
#include <vector>

#include <QJsonArray>
#include <QPainter>
#include <QTextStream>
#include <QtDebug>
#include <opencv2/imgproc.hpp>

#include "core/system/globals.h"
#include "vision/models/imagehelpers.h"

namespace {
constexpr int VertexTolerance = 20;
constexpr int TouchMargin = 20;
constexpr int SmallZone = 80;
}  // namespace

RePolygon::RePolygon(int n, const QPoint *source)
{
    if (n > MaxVertices) {
        qWarning("polygon of %d vertices cut to %d", n, MaxVertices);
        n = MaxVertices;
    }
    count = std::max(0, n);
    std::copy(source, source + count, points.begin());
    UpdateRect();
}

void RePolygon::LoadJson(QJsonObject geometry)
{
    const QJsonArray array = geometry.value("points").toArray();
    count = 0;
    if (!IsValidCount(array.size())) {
        qWarning("polygon geometry with %d vertices refused (at most %d)", int(array.size()), MaxVertices);
    } else {
        for (const QJsonValue &v : array) {
            const QJsonObject p = v.toObject();
            points[count++] = QPoint(p.value("x").toInt(), p.value("y").toInt());
        }
    }
    UpdateRect();
}

void RePolygon::LoadText(QTextStream &numbers, QJsonObject image)
{
    const int w = image.value("width").toInt();
    const int h = image.value("height").toInt();
    const qint64 n = static_cast<qint64>(image.value("pointCount").toDouble());
    count = 0;
    if (!IsValidCount(n)) {
        qWarning("polygon text with %lld vertices refused (at most %d)", n, MaxVertices);
    } else {
        for (int i = 0; i < n; ++i) {
            int x = ReadNumber(numbers);
            int y = ReadNumber(numbers);
            ClampSize(x, true, w, h);
            ClampSize(y, false, w, h);
            points[count++] = QPoint(x, y);
        }
    }
    UpdateRect();
}

void RePolygon::SaveJson(QJsonObject &out)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(QJsonObject{{"x", points[i].x()}, {"y", points[i].y()}});
    out.insert("points", array);
}

QString RePolygon::ToText()
{
    QString text = QString("%1 ").arg(count);
    for (int i = 0; i < count; ++i)
        text += QString("%1 %2 ").arg(points[i].x()).arg(points[i].y());
    return text;
}

void RePolygon::Draw(QPainter *painter)
{
    painter->save();
    SetOutlinePen(painter);
    painter->drawPolygon(points.data(), count);
    painter->restore();
}

void RePolygon::DrawScaled(QPainter *painter, float sx, float sy)
{
    std::vector<QPoint> scaled(count);
    for (int i = 0; i < count; ++i)
        scaled[i] = QPoint(static_cast<int>(points[i].x() * sx), static_cast<int>(points[i].y() * sy));
    painter->save();
    SetOutlinePen(painter);
    painter->drawPolygon(scaled.data(), count);
    painter->restore();
}

bool RePolygon::IsSame(const ROIInterface *other)
{
    return SameGeometry(other);
}

bool RePolygon::HitHandle(QPoint p, int &handle)
{
    handle = -1;
    if (!selected)
        return false;
    for (int i = 0; i < count; ++i) {
        if (NearPoint(points[i], p, VertexTolerance)) {
            handle = i;
            return true;
        }
    }
    return false;
}

void RePolygon::UpdateRect()
{
    if (count == 0) {
        setRect(0, 0, 0, 0);
        return;
    }
    int minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x());
        maxX = std::max(maxX, points[i].x());
        minY = std::min(minY, points[i].y());
        maxY = std::max(maxY, points[i].y());
    }
    setRect(minX, minY, maxX - minX, maxY - minY);
}

bool RePolygon::Contains(QPoint p)
{
    const QRect zone(left() - TouchMargin, top() - TouchMargin, width() + TouchMargin, height() + TouchMargin);
    if (zone.width() < SmallZone || zone.height() < SmallZone)
        return zone.contains(p);
    std::vector<cv::Point2f> outline(count);
    for (int i = 0; i < count; ++i)
        outline[i] = cv::Point2f(static_cast<float>(points[i].x()), static_cast<float>(points[i].y()));
    if (outline.empty())
        return false;
    return cv::pointPolygonTest(outline, cv::Point2f(static_cast<float>(p.x()), static_cast<float>(p.y())), false) > 0;
}

cv::Mat RePolygon::CreateMask()
{
    if (width() <= 0 || height() <= 0 || count == 0)
        return cv::Mat();
    cv::Mat mask(height(), width(), CV_8UC1, cv::Scalar(0));
    std::vector<cv::Point> outline(count);
    for (int i = 0; i < count; ++i)
        outline[i] = cv::Point(points[i].x() - left(), points[i].y() - top());
    const cv::Point *polygons[1] = {outline.data()};
    const int counts[1] = {count};
    cv::fillPoly(mask, polygons, counts, 1, cv::Scalar(255), cv::LINE_8, 0);
    return mask;
}

void RePolygon::DragHandle(int handle, QPoint from, QPoint to)
{
    if (handle < 0 || handle >= count)
        return;
    points[handle] += to - from;
}

void RePolygon::Adjust(int part, int step, int imageWidth, int imageHeight)
{
    if (part < 0 || part >= count)
        return;
    QPoint &v = points[part];
    switch (step) {
    case 0: v.ry() -= 1; break;
    case 1: v.rx() -= 1; break;
    case 2: v.ry() += 1; break;
    case 3: v.rx() += 1; break;
    default: break;
    }
    int x = v.x();
    int y = v.y();
    ClampSize(x, true, imageWidth, imageHeight);
    ClampSize(y, false, imageWidth, imageHeight);
    v = QPoint(x, y);
    UpdateRect();
}

void RePolygon::Translate(int dx, int dy, int imageWidth, int imageHeight)
{
    if (count == 0)
        return;
    // The true extremes of the vertices: the rectangle's right and bottom stop one short of them.
    const int maxX = left() + width();
    const int maxY = top() + height();
    if (left() + dx < 0)
        dx = -left();
    if (top() + dy < 0)
        dy = -top();
    if (maxX + dx >= imageWidth)
        dx = imageWidth - maxX - 1;
    if (maxY + dy >= imageHeight)
        dy = imageHeight - maxY - 1;
    for (int i = 0; i < count; ++i)
        points[i] += QPoint(dx, dy);
    UpdateRect();
}

QPoint RePolygon::TopLeft()
{
    return count > 0 ? points[0] : QPoint(0, 0);
}

QList<QPoint> RePolygon::HandlePoints()
{
    QList<QPoint> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(points[i]);
    return list;
}

QString RePolygon::TypeName()
{
    return TextRow(76);
}
