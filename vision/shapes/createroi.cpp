// Shape factory and cloning through the JSON form.
#include "vision/shapes/createroi.h"

#include <QJsonObject>

#include "vision/shapes/circle.h"
#include "vision/shapes/clustomrect.h"
#include "vision/shapes/repolygon.h"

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
