// Circle and ring ROI: packed text form, ring mask, radius handles and steps.
#include "vision/shapes/circle.h"

#include <cmath>

#include <QPainter>
#include <QTextStream>
#include <opencv2/imgproc.hpp>

#include "core/system/globals.h"
#include "vision/models/imagehelpers.h"

namespace {
constexpr int HandleTolerance = 20;
constexpr int TouchMargin = 20;

// Limits a radius so that the circle about (x, y) stays in a w x h image.
void LimitRadius(int32_t &radius, int x, int y, int w, int h)
{
    if (x + radius > w)
        radius = w - x - 1;
    if (x - radius < 0)
        radius = x - 3;
    if (y + radius > h)
        radius = h - y - 1;
    if (y - radius < 0)
        radius = y - 3;
}
}  // namespace

void Circle::KeepInvariant()
{
    // A negative radius has no meaning and would give a mask of negative size.
    if (r < 0)
        r = 0;
    if (rn > r)
        rn = r;
    else if (rn < 0)
        rn = 0;
    setRect(xc - r, yc - r, 2 * r, 2 * r);
}

void Circle::SetCircle(int centreX, int centreY, int radius, int innerRadius)
{
    xc = centreX;
    yc = centreY;
    r = radius;
    rn = innerRadius;
    KeepInvariant();
}

void Circle::LoadJson(QJsonObject geometry)
{
    SetCircle(geometry.value("xc").toInt(), geometry.value("yc").toInt(), geometry.value("r").toInt(),
              geometry.value("rn").toInt());
}

void Circle::LoadText(QTextStream &numbers, QJsonObject image)
{
    const int w = image.value("width").toInt();
    const int h = image.value("height").toInt();
    int x = ReadNumber(numbers);
    int y = ReadNumber(numbers);
    ClampSize(x, true, w, h);
    ClampSize(y, false, w, h);
    const quint32 packed = static_cast<quint32>(ReadLongNumber(numbers));
    xc = x;
    yc = y;
    r = static_cast<int32_t>(packed & 0xFFFF);
    rn = static_cast<int32_t>(packed >> 16);
    LimitRadius(r, xc, yc, w, h);
    LimitRadius(rn, xc, yc, w, h);
    KeepInvariant();
}

void Circle::SaveJson(QJsonObject &out)
{
    out.insert("xc", xc);
    out.insert("yc", yc);
    out.insert("r", r);
    out.insert("rn", rn);
}

QString Circle::ToText()
{
    const qint64 packed = static_cast<qint64>(rn) * 65536 + r;
    return QString("%1 %2 %3 %4").arg(0).arg(xc).arg(yc).arg(packed);
}

void Circle::Draw(QPainter *painter)
{
    painter->save();
    SetOutlinePen(painter);
    painter->drawEllipse(static_cast<const QRect &>(*this));
    QPen inner = painter->pen();
    inner.setColor(Qt::yellow);
    painter->setPen(inner);
    painter->drawEllipse(QPoint(xc, yc), rn, rn);
    painter->restore();
}

void Circle::DrawScaled(QPainter *painter, float sx, float sy)
{
    painter->save();
    SetOutlinePen(painter);
    painter->drawEllipse(QRect(static_cast<int>(left() * sx), static_cast<int>(top() * sy),
                               static_cast<int>(width() * sx), static_cast<int>(height() * sy)));
    QPen inner = painter->pen();
    inner.setColor(Qt::yellow);
    painter->setPen(inner);
    painter->drawEllipse(QRect(static_cast<int>((xc - rn) * sx), static_cast<int>((yc - rn) * sy),
                               static_cast<int>(2 * rn * sx), static_cast<int>(2 * rn * sy)));
    painter->restore();
}

bool Circle::IsSame(const ROIInterface *other)
{
    return SameGeometry(other);
}

bool Circle::HitHandle(QPoint p, int &handle)
{
    handle = -1;
    if (!selected)
        return false;
    const qint64 dx = p.x() - xc;
    const qint64 dy = p.y() - yc;
    const qint64 d2 = dx * dx + dy * dy;
    const qint64 rr = r;
    if (d2 > rr * (rr + 40) + 400 || d2 < rr * (rr - 40) + 400)
        return false;
    if (NearValue(p.x(), xc, HandleTolerance))
        handle = p.y() > yc ? 1 : 6;
    else if (NearValue(p.y(), yc, HandleTolerance))
        handle = p.x() < xc ? 3 : 4;
    else if (p.x() < xc && p.y() > yc)
        handle = 0;
    else if (p.x() > xc && p.y() > yc)
        handle = 2;
    else if (p.x() < xc && p.y() < yc)
        handle = 5;
    else if (p.x() > xc && p.y() < yc)
        handle = 7;
    return handle != -1;
}

void Circle::UpdateRect()
{
    r = std::min(width() / 2, height() / 2);
    xc = left() + r;
    yc = top() + r;
    KeepInvariant();
}

bool Circle::Contains(QPoint p)
{
    return adjusted(-TouchMargin, -TouchMargin, TouchMargin, TouchMargin).contains(p);
}

cv::Mat Circle::CreateMask()
{
    if (r <= 0)
        return cv::Mat();
    cv::Mat mask(2 * r, 2 * r, CV_8UC1, cv::Scalar(0));
    cv::circle(mask, cv::Point(r, r), r, cv::Scalar(255), cv::FILLED, cv::LINE_8);
    cv::circle(mask, cv::Point(r, r), rn, cv::Scalar(0), cv::FILLED, cv::LINE_8);
    return mask;
}

void Circle::DragHandle(int, QPoint, QPoint to)
{
    const double dx = to.x() - xc;
    const double dy = to.y() - yc;
    r = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
    KeepInvariant();
}

void Circle::Adjust(int part, int step, int imageWidth, int imageHeight)
{
    static const int radiusSteps[4] = {10, 1, -1, -10};
    if (part == 0 || part == 1) {
        if (step >= 0 && step < 4)
            (part == 0 ? rn : r) += radiusSteps[step];
    } else {
        switch (step) {
        case 0: --yc; break;
        case 1: --xc; break;
        case 2: ++yc; break;
        case 3: ++xc; break;
        default: break;
        }
    }
    KeepInvariant();
    ClampRect(*this, imageWidth, imageHeight, false);
    // Re-derive centre and radii from the clipped square so that they, and not only the rectangle,
    // stay inside the image.
    UpdateRect();
}

void Circle::Translate(int dx, int dy, int imageWidth, int imageHeight)
{
    translate(dx, dy);
    KeepInside(imageWidth, imageHeight, true);
}

QPoint Circle::TopLeft()
{
    return topLeft();
}

QList<QPoint> Circle::HandlePoints()
{
    const int h = r / 2;
    return {QPoint(xc - h, yc - h), QPoint(xc + h, yc - h), QPoint(xc + h, yc + h), QPoint(xc - h, yc + h)};
}

QString Circle::TypeName()
{
    return TextRow(75);
}
