// Engine fixture without a widget.
#include "cammerfixture.h"

#include <cstring>

#include "vision/shapes/clustomrect.h"

CammerFixture::CammerFixture(int width, int height, bool fourByte, int positions, int templates, int cameraIndex)
    : previousParam_(SysParamLive)
{
    // The initializer list saved the previous pointer before this line replaces it; nested
    // fixtures restore correctly when they end in reverse order.
    SysParamLive = &param;
    SetDetectionSlots(param, templates);
    plant.operatorLog = [this](const QString &line) { operatorLog.append(line); };
    data = std::make_unique<CammerData>(cameraIndex, width, height, fourByte, positions, templates);
    // One empty list for each possible position, not just the `positions` in use, so AddRect can
    // index the lists with any d below MaxPositions.
    for (int d = 0; d < MaxPositions; ++d)
        data->liveRecord.roiLists.append(QList<ROIInterface *>());
    for (int d = 0; d < MaxPositions; ++d)
        data->workRecord.roiLists.append(QList<ROIInterface *>());
}

void CammerFixture::SetDetectionSlots(SysParam &param, int templates)
{
    param.slot[Slot::PositionEnabled0] = 1;
    param.slot[Slot::PositionEnabled0 + 1] = 1;
    param.slot[Slot::MotionCorrection] = -1;
    param.slot[Slot::AngleCorrectionByRegistration] = 0;
    param.slot[Slot::FilterSize] = 3;
    param.slot[Slot::DefectAlarmArea] = 100;
    param.slot[Slot::SmallestSpot] = 3;
    param.slot[Slot::ShowDetails] = 1;
    param.slot[Slot::DefectFactor] = 1;
    param.slot[Slot::TemplatesKept] = templates;
    param.slot[Slot::GreyChannel] = 1;
}

CammerFixture::~CammerFixture()
{
    // The engine holds raw pointers to the data and its record, so it goes first; the live record
    // is switched back after both.
    engine.reset();
    data.reset();
    SysParamLive = previousParam_;
}

int CammerFixture::AddRect(int d, const QRect &rect, int code, int a, int b, int c)
{
    CammerSingleton &record = data->liveRecord;
    // The old count is the new ROI's index. Count and list must grow together, or the shape and
    // its slot values no longer match.
    const int i = record.roiCount[d]++;
    const int slot = RoiSlot(d, i);
    auto *shape = new ClustomRect;
    shape->setRect(rect.x(), rect.y(), rect.width(), rect.height());
    record.roiLists[d].append(shape);
    record.funcCode[slot] = code;
    record.shapeKind[slot] = 1;
    record.minWH[slot] = a;
    record.sensitivity[slot] = b;
    record.area[slot] = c;
    data->liveRoiMasks[slot] = shape->CreateMask();
    return slot;
}

void CammerFixture::SetTemplate(int d, int k, const cv::Mat &image)
{
    image.copyTo(data->templates[d][k]);
    // Counts a template only when it is first enabled: setting the same k twice replaces the
    // picture and leaves the total alone.
    if (!data->templateEnabled[d][k]) {
        data->templateEnabled[d][k] = 1;
        ++data->templateTotal[d];
    }
}

void CammerFixture::SetFrame(const cv::Mat &image)
{
    // The size must match to the byte: 100 x 80 pixels of four 8-bit channels are 32000 bytes. The
    // image must also be continuous, as one memcpy takes all rows.
    CV_Assert(image.total() * image.elemSize() == static_cast<size_t>(data->frameBytes));
    std::memcpy(data->rawFrame.data, image.data, data->frameBytes);
}

CammerAlgorithm &CammerFixture::BuildEngine()
{
    engine = std::make_unique<CammerAlgorithm>(&data->liveRecord, data.get(), &plant);
    // Looks up `temperature` at each call, so a test may set or change it after the engine is
    // built; without one the answer is 0.
    engine->temperatureOf = [this](int position, int roi) { return temperature ? temperature(position, roi) : 0; };
    return *engine;
}

// BuildEngine must have run before, as the engine starts out null.
void CammerFixture::Evaluate(int d)
{
    engine->Register(d);
    engine->Locate(d);
    engine->Detect(d);
}
