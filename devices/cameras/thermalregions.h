// What a thermal camera needs of a camera's detection record to program its measurement rules: the
// ROIs of detection positions 0 and 1 with their function code, shape, parameters and corner points.
// The detection record lives above the devices, so it is handed down in this form (a registered
// QVariant conversion from the record's pointer, made where the record is defined).
#pragma once

#include <QList>
#include <QMetaType>
#include <QPoint>

#include <cstdint>

struct ThermalRegion
{
    int position = 0;
    int roi = 0;
    int funcCode = 0;
    int shapeKind = 0;
    int32_t minWH = 0;        // bits 0..15 emissivity x 100, bits 16..31 compensation (signed)
    int32_t sensitivity = 0;  // bits 16..31 temperature type
    int32_t area = 0;         // bits 16..31 reflected temperature (signed)
    QList<QPoint> points;     // image coordinates: a rectangle's corners or a polygon's vertices
};

struct ThermalRegions
{
    bool valid = false;       // false: no record behind it (a null pointer)
    int cameraIndex = 0;
    QList<ThermalRegion> regions;  // position 0, then position 1, each in ROI order
};

Q_DECLARE_METATYPE(ThermalRegions)
