// Rectangle ROI: JSON and text forms, drawing, handles, steps and its all-set mask.
#include "vision/shapes/clustomrect.h"

#include <QPainter>
#include <QTextStream>

#include "core/system/globals.h"
#include "vision/models/imagehelpers.h"

namespace {
constexpr int CornerTolerance = 20;
constexpr int TouchMargin = 20;
}  // namespace

void ClustomRect::LoadJson(QJsonObject geometry)
{
    setCoords(geometry.value("x").toInt(), geometry.value("y").toInt(), geometry.value("right").toInt(),
              geometry.value("bottom").toInt());
}

void ClustomRect::LoadText(QTextStream &numbers, QJsonObject image)
{
    const int w = image.value("width").toInt();
    const int h = image.value("height").toInt();
    int left = ReadNumber(numbers);
    int top = ReadNumber(numbers);
    ClampSize(left, true, w, h);
    ClampSize(top, false, w, h);
    setTopLeft(QPoint(left, top));
    int right = ReadNumber(numbers);
    int bottom = ReadNumber(numbers);
    ClampSize(right, true, w, h);
    ClampSize(bottom, false, w, h);
    setBottomRight(QPoint(right, bottom));
}

void ClustomRect::SaveJson(QJsonObject &out)
{
    out.insert("x", left());
    out.insert("y", top());
    out.insert("right", right());
    out.insert("bottom", bottom());
}

QString ClustomRect::ToText()
{
    return QString("%1 %2 %3 %4 %5").arg(0).arg(left()).arg(top()).arg(right()).arg(bottom());
}

void ClustomRect::Draw(QPainter *painter)
{
    painter->save();
    SetOutlinePen(painter);
    painter->drawRect(static_cast<const QRect &>(*this));
    painter->restore();
}

void ClustomRect::DrawScaled(QPainter *painter, float sx, float sy)
{
    painter->save();
    SetOutlinePen(painter);
    painter->drawRect(QRect(static_cast<int>(left() * sx), static_cast<int>(top() * sy),
                            static_cast<int>(width() * sx), static_cast<int>(height() * sy)));
    painter->restore();
}

bool ClustomRect::IsSame(const ROIInterface *other)
{
    return SameGeometry(other);
}

bool ClustomRect::HitHandle(QPoint p, int &handle)
{
    handle = -1;
    if (!selected)
        return false;
    if (NearPoint(topLeft(), p, CornerTolerance))
        handle = 0;
    else if (NearPoint(topRight(), p, CornerTolerance))
        handle = 2;
    else if (NearPoint(bottomLeft(), p, CornerTolerance))
        handle = 5;
    else if (NearPoint(bottomRight(), p, CornerTolerance))
        handle = 7;
    else if (NearValueInRange(p.x(), left(), p.y(), top(), bottom(), width() / 4))
        handle = 3;
    else if (NearValueInRange(p.x(), right(), p.y(), top(), bottom(), width() / 4))
        handle = 4;
    else if (NearValueInRange(p.y(), top(), p.x(), left(), right(), height() / 4))
        handle = 1;
    else if (NearValueInRange(p.y(), bottom(), p.x(), left(), right(), height() / 4))
        handle = 6;
    return handle != -1;
}

void ClustomRect::UpdateRect()
{
}

bool ClustomRect::Contains(QPoint p)
{
    return adjusted(-TouchMargin, -TouchMargin, TouchMargin, TouchMargin).contains(p);
}

cv::Mat ClustomRect::CreateMask()
{
    if (width() <= 0 || height() <= 0)
        return cv::Mat();
    return cv::Mat(height(), width(), CV_8UC1, cv::Scalar(255));
}

void ClustomRect::DragHandle(int handle, QPoint from, QPoint to)
{
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    switch (handle) {
    case 0: setLeft(left() + dx); setTop(top() + dy); break;
    case 1: setTop(top() + dy); break;
    case 2: setTop(top() + dy); setRight(right() + dx); break;
    case 3: setLeft(left() + dx); break;
    case 4: setRight(right() + dx); break;
    case 5: setLeft(left() + dx); setBottom(bottom() + dy); break;
    case 6: setBottom(bottom() + dy); break;
    case 7: setRight(right() + dx); setBottom(bottom() + dy); break;
    default: break;
    }
}

void ClustomRect::Adjust(int part, int step, int imageWidth, int imageHeight)
{
    const bool first = part == 0;
    switch (step) {
    case 0: first ? setTop(top() - 1) : setBottom(bottom() - 1); break;
    case 1: first ? setLeft(left() - 1) : setRight(right() - 1); break;
    case 2: first ? setTop(top() + 1) : setBottom(bottom() + 1); break;
    case 3: first ? setLeft(left() + 1) : setRight(right() + 1); break;
    default: break;
    }
    ClampRect(*this, imageWidth, imageHeight, false);
}

void ClustomRect::Translate(int dx, int dy, int imageWidth, int imageHeight)
{
    translate(dx, dy);
    KeepInside(imageWidth, imageHeight, true);
}

QPoint ClustomRect::TopLeft()
{
    return topLeft();
}

QList<QPoint> ClustomRect::HandlePoints()
{
    return {topLeft(), topRight(), bottomRight(), bottomLeft()};
}

QString ClustomRect::TypeName()
{
    return TextRow(74);
}
