// Shared parts of the ROI shapes: reading numbers of the text form and keeping shapes inside the image.
#include "vision/shapes/roiinterface.h"

#include <algorithm>

#include <QPainter>
#include <QTextStream>

#include "vision/models/imagehelpers.h"
#include "vision/shapes/repolygon.h"

void ROIInterface::KeepInside(int imageWidth, int imageHeight, bool keepSize)
{
    if (Type() == RoiKind::Polygon) {
        auto *polygon = static_cast<RePolygon *>(this);
        for (int i = 0; i < polygon->VertexCount(); ++i) {
            const QPoint v = polygon->Vertex(i);
            const QPoint inside(std::clamp(v.x(), 0, std::max(0, imageWidth - 1)),
                                std::clamp(v.y(), 0, std::max(0, imageHeight - 1)));
            if (inside != v)
                polygon->DragHandle(i, v, inside);
        }
        UpdateRect();
        return;
    }
    QRect &rect = *this;
    if (keepSize)
        ClampRect(rect, imageWidth, imageHeight, true);
    // A shape larger than the image may still start outside after the move.
    ClampRect(rect, imageWidth, imageHeight, false);
    UpdateRect();
}

int ROIInterface::ReadNumber(QTextStream &numbers)
{
    QString word;
    numbers >> word;
    bool ok = false;
    const int value = word.toInt(&ok, 10);
    return ok ? value : 0;
}

qint64 ROIInterface::ReadLongNumber(QTextStream &numbers)
{
    QString word;
    numbers >> word;
    bool ok = false;
    const qint64 value = word.toLongLong(&ok, 10);
    return ok ? value : 0;
}

bool ROIInterface::SameGeometry(const ROIInterface *other)
{
    // SaveJson only reads the shape; the interface declares it without const.
    auto *o = const_cast<ROIInterface *>(other);
    if (!o || o->Type() != Type())
        return false;
    QJsonObject mine, theirs;
    SaveJson(mine);
    o->SaveJson(theirs);
    return mine == theirs;
}

void ROIInterface::SetOutlinePen(QPainter *painter) const
{
    QPen pen = painter->pen();
    pen.setWidth(3);
    if (selected)
        pen.setColor(Qt::magenta);
    painter->setPen(pen);
}
