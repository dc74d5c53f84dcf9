// Shape factory and cloning through the JSON form.
#include "vision/createroi.h"

#include <QJsonObject>

#include "vision/circle.h"
#include "vision/clustomrect.h"
#include "vision/repolygon.h"

ROIInterface *CreateROI(int kind)
{
    switch (kind) {
    case RoiKind::Polygon: return new RePolygon;
    case RoiKind::Circle: return new Circle;
    default: return new ClustomRect;
    }
}

ROIInterface *CloneROI(ROIInterface *source)
{
    QJsonObject geometry;
    source->SaveJson(geometry);
    ROIInterface *copy = CreateROI(source->Type());
    copy->LoadJson(geometry);
    copy->UpdateRect();
    return copy;
}
