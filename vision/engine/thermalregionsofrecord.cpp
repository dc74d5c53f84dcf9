// Hands a thermal camera the ROIs of a detection record: the QVariant holding the record's pointer
// converts to ThermalRegions, so the camera drivers below read it without knowing the record.
#include <QMetaType>

#include "devices/cameras/thermalregions.h"
#include "vision/record/cammersingleton.h"
#include "vision/shapes/roiinterface.h"

namespace {

// The positions whose temperature-alarm ROIs a thermal camera may measure (each driver takes those its
// device has rules for).
constexpr int RulePositions = 4;

ThermalRegions ThermalRegionsOf(CammerSingleton *record)
{
    ThermalRegions out;
    if (!record)
        return out;
    out.valid = true;
    out.cameraIndex = record->cameraIndex;
    for (int d = 0; d < RulePositions; ++d) {
        const int count = qBound(0, record->roiCount[d], MaxRois);
        for (int j = 0; j < count; ++j) {
            const int s = RoiSlot(d, j);
            ThermalRegion region;
            region.position = d;
            region.roi = j;
            region.funcCode = record->funcCode[s];
            region.shapeKind = record->shapeKind[s];
            region.minWH = record->minWH[s];
            region.sensitivity = record->sensitivity[s];
            region.area = record->area[s];
            if (d < record->roiLists.size() && j < record->roiLists.at(d).size() && record->roiLists.at(d).at(j))
                region.points = record->roiLists.at(d).at(j)->HandlePoints();
            out.regions.append(region);
        }
    }
    return out;
}

const bool conversionRegistered = QMetaType::registerConverter<CammerSingleton *, ThermalRegions>(&ThermalRegionsOf);

}  // namespace
