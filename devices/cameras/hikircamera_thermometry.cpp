// The network thermal camera's thermometry: the measuring defaults, the rules of the temperature ROIs,
// the temperature queries and the readings the device uploads.
#include "devices/cameras/hikircamera.h"

#include <QDebug>
#include <QJsonObject>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "devices/cameras/cameratype.h"
#include "devices/cameras/hikirblock.h"
#include "devices/cameras/thermalregions.h"
#include "platform/hcnetsdklibrary.h"

namespace {

using namespace HcNetSdk;
using HikIRBlock::Get;
using HikIRBlock::Put;

// Turns temperature ROIs into measurement rules on the device and turns the readings it uploads
// back into answers to temperature queries. Rules are edited inside a block read from the device
// and written back whole, while the choice of minimum, average or maximum and the compensation
// stay on this side, one entry per ROI. Uploads arrive through a library callback and fill a table
// indexed by rule id, which the queries read; the frame mutex guards that table. Device calls need
// a logged-in session, and rules must be written before a query can find a reading.
constexpr int TemperatureAlarmCode = 9;
constexpr int RectangleKind = 1;
constexpr int PolygonKind = 2;
constexpr int MaxRegionPoints = 10;
constexpr int ResetRules = 21;

// Fills all 32 bytes at offset 16, zeros included, so nothing of a longer earlier name survives
// behind the new one. Rule id 7 gives "ID:7".
void PutName(uchar *rule, int ruleId)
{
    char name[32] = {};
    std::snprintf(name, sizeof name, "ID:%d", ruleId);  // at most 31 characters and the zero
    std::memcpy(rule + 16, name, sizeof name);
}

// Reads the setting of one camera, stored at consecutive slots from `first`. It returns -1 when
// the parameters are not loaded or the camera number is out of range, so callers must handle a
// negative value before using it.
int SlotSetting(int first, int camera)
{
    if (!SysParamLive || camera < 0 || camera >= MaxCameras)
        return -1;
    return SysParamLive->slot[first + camera];
}

}  // namespace

// The result is zero-based, while the device counts rule ids from 1, so callers add 1 for the id.
// Position 1, ROI 0 gives index 10 and id 11; position 1, ROI 29 gives index 39 and id 40.
int HikIRCamera::RuleIndex(int position, int roi)
{
    // The preset block holds 40 rules: 10 for position 0, the other 30 for position 1.
    if (position == 0 && roi >= 0 && roi < 10)
        return roi;
    if (position == 1 && roi >= 0 && roi < PresetRules - 10)
        return 10 + roi;
    return -1;
}

QPointF HikIRCamera::Centroid(const QVector<QPointF> &points)
{
    const int n = points.size();
    if (n < 3)
        return QPointF(0, 0);
    double twiceArea = 0, x = 0, y = 0;
    for (int k = 0; k < n; ++k) {
        const QPointF &p = points.at(k);
        // The modulo joins the last point to the first, so the polygon need not repeat its
        // starting point.
        const QPointF &q = points.at((k + 1) % n);
        const double cross = q.y() * p.x() - p.y() * q.x();
        twiceArea += cross;
        x += (p.x() + q.x()) * cross;
        y += (p.y() + q.y()) * cross;
    }
    const double area = twiceArea / 2;
    // Points on one line or all equal have no area, and the division below would blow up.
    if (std::fabs(area) <= 1e-12)
        return QPointF(0, 0);
    // The area keeps its sign, so clockwise and anticlockwise outlines give the same point. The
    // square (0,0), (1,0), (1,1), (0,1) sums to twiceArea 2 and x = y = 3, hence area 1 and centre
    // 3/6 = 0.5 each way.
    return QPointF(x / (6 * area), y / (6 * area));
}

// The channel number is the condition that selects the block. A failure is only logged and not
// returned, so callers carry on either way.
void HikIRCamera::BasicParameters(bool set, uint32_t *channel, uchar *basic)
{
    const uint32_t command = set ? NET_DVR_SET_THERMOMETRY_BASICPARAM : NET_DVR_GET_THERMOMETRY_BASICPARAM;
    const char *const verb = set ? "set" : "get";
    if (StandardConfig(set, command, channel, sizeof *channel, basic, ThermometryBasicBytes))
        qInfo().noquote() << QStringLiteral("测温基本参数配置 %1 is successful!").arg(QLatin1String(verb));
    else
        qInfo().noquote() << QString::asprintf("测温基本参数配置 %s failed, error code: %d\n", verb,
                                               static_cast<int>(sdk_->NET_DVR_GetLastError()));
}

// Needs a valid login and the final channel number, as it uses both without checking. The four
// blocks are handled one after another, and a failure in one is logged without stopping the next.
void HikIRCamera::ThermometryDefaults()
{
    uint32_t channel = static_cast<uint32_t>(channel_);
    uchar mode[ThermometryModeBytes] = {};
    Put<uint32_t>(mode, 0, ThermometryModeBytes);
    Put<uint16_t>(mode, 4, 1);
    if (!StandardConfig(true, ThermometryMode, &channel, sizeof channel, mode, ThermometryModeBytes))
        qInfo() << "测温基本参数配置 set failed, error code:" << sdk_->NET_DVR_GetLastError();

    uchar basic[ThermometryBasicBytes] = {};
    // Reading first keeps the device's own values in the bytes that are not assigned below.
    BasicParameters(false, &channel, basic);
    basic[4] = 1;
    basic[5] = 0;
    // The stored setting is capped at 2, so 5 is written as 2. Without a slot the byte just read
    // goes back unchanged.
    const int range = SlotSetting(Slot::Contrast0, cameraInfo_.cameraSlot);
    if (range >= 0)
        basic[7] = static_cast<uchar>(qMin(range, 2));
    else
        qWarning() << "network thermal camera" << serialText_
                   << "opened without a camera slot: the measuring range stays as the device has it";
    basic[8] = 0;
    basic[11] = 0;
    Put<float>(basic, 12, 0.2f);
    basic[16] = 2;
    Put<uint32_t>(basic, 40, 28);
    basic[49] = 1;
    Put<uint16_t>(basic, 50, 1);
    Put<float>(basic, 52, 26.0f);
    basic[72] = basic[73] = basic[74] = basic[75] = 1;
    basic[84] = 255;
    BasicParameters(true, &channel, basic);

    uint32_t returned = 0;
    uchar thermal[ThermalImageBytes] = {};
    // The block is written back only after a successful read; otherwise zeros would replace the
    // device's other thermal image settings.
    if (sdk_->NET_DVR_GetDVRConfig(loginId_, ThermalImageGet, channel_, thermal, ThermalImageBytes, &returned)) {
        Put<uint16_t>(thermal, 4, 2);
        if (!sdk_->NET_DVR_SetDVRConfig(loginId_, ThermalImageSet, channel_, thermal, ThermalImageBytes))
            qInfo() << "thermal image configuration set failed, error code:" << sdk_->NET_DVR_GetLastError();
    } else {
        qInfo() << "thermal image configuration get failed, error code:" << sdk_->NET_DVR_GetLastError();
    }

    // The last field set below sits at offset 7676 and takes four bytes, so the block must hold at
    // least 7680.
    std::vector<uchar> image(ImageSettingsBytes, 0);
    if (sdk_->NET_DVR_GetDVRConfig(loginId_, ImageSettingsGet, channel_, image.data(), ImageSettingsBytes,
                                   &returned)) {
        Put<uint32_t>(image.data(), 104, 0);
        Put<uint32_t>(image.data(), 7676, 0);
        if (!sdk_->NET_DVR_SetDVRConfig(loginId_, ImageSettingsSet, channel_, image.data(), ImageSettingsBytes))
            qInfo() << "image configuration set failed, error code:" << sdk_->NET_DVR_GetLastError();
    } else {
        qInfo() << "image configuration get failed, error code:" << sdk_->NET_DVR_GetLastError();
    }
}

// A negative contrast leaves the measuring range alone, which is how the exposure, gain, sharpness
// and gamma setters use it: they read the block and write the same content back.
void HikIRCamera::WriteThermometryParameters(int contrast)
{
    // The login id starts at -2, so this also covers a camera that was never opened.
    if (!sdk_ || loginId_ < 0)
        return;
    if (cameraKind_ == CAMERA_VISIBLE) {
        // The visible channel has no thermometry: its front-end block is read and left as it is.
        uchar frontEnd[FrontEndBytes] = {};
        uint32_t returned = 0;
        sdk_->NET_DVR_GetDVRConfig(loginId_, FrontEndGet, channel_, frontEnd, FrontEndBytes, &returned);
        return;
    }
    uint32_t channel = static_cast<uint32_t>(channel_);
    uchar basic[ThermometryBasicBytes] = {};
    BasicParameters(false, &channel, basic);
    if (contrast >= 0)
        basic[7] = static_cast<uchar>(qMin(contrast, 2));
    BasicParameters(true, &channel, basic);
}

// Switching on triggers one single focus run of the device; switching off sends nothing. The
// returned object is empty in both cases.
QJsonObject HikIRCamera::SetAutoExposure(bool on)
{
    if (on && sdk_ && loginId_ >= 0)
        sdk_->NET_DVR_FocusOnePush(loginId_, channel_);
    return QJsonObject();
}

// Another version, a value of another type or a record not marked valid is ignored silently, and
// the rules and readings in place stay as they are.
void HikIRCamera::SetTemperatureRegions(QVariant regions, int version)
{
    if (version != 0 || !regions.canConvert<ThermalRegions>())
        return;
    const ThermalRegions record = regions.value<ThermalRegions>();
    if (record.valid)
        WriteRules(record);
}

// Works in a fixed order: read the preset block, forget the old per-ROI settings and readings, put
// rules into a neutral state, fill in those that have an ROI, then write the block once. Without a
// login it returns before anything is cleared.
void HikIRCamera::WriteRules(const ThermalRegions &record)
{
    if (!sdk_ || loginId_ < 0)
        return;
    const int c = record.cameraIndex;
    uchar condition[PresetConditionBytes] = {};
    Put<uint32_t>(condition, 0, PresetConditionBytes);
    Put<uint32_t>(condition, 4, static_cast<uint32_t>(channel_));
    Put<uint16_t>(condition, 8, 1);
    std::vector<uchar> preset(PresetBytes, 0);
    Put<uint32_t>(preset.data(), 0, PresetBytes);
    Put<uint16_t>(preset.data(), 4, 1);
    if (StandardConfig(false, NET_DVR_GET_THERMOMETRY_PRESETINFO, condition, PresetConditionBytes, preset.data(),
                       PresetBytes))
        qInfo().noquote() << "预置点 get is successful!";
    else
        qInfo().noquote() << "预置点 get failed, error code:" << sdk_->NET_DVR_GetLastError();

    // An ROI absent from the new record must not keep its former choice or offset; 0 stands for
    // the minimum with no compensation.
    temperatureTypes_.fill(0);
    compensations_.fill(0);
    {
        // Readings of the rules as they were would be taken for the new ones.
        std::lock_guard<std::mutex> lock(frames_.Mutex());
        // The upload callback writes this table too, hence the lock. Until the device sends a new
        // reading for a rule, queries for it fail instead of returning an old value.
        readings_ = {};
    }
    // Takes the zero-based rule index, not the id; the id stored in byte 1 is one higher.
    auto rule = [&preset](int r) { return preset.data() + PresetRuleOffset + r * PresetRuleBytes; };
    // This pass must come before the ROI loop, which would otherwise have its rules overwritten.
    // Byte 0 becomes 0 here and 1 for a rule that receives an ROI.
    for (int r = 0; r < ResetRules; ++r) {
        uchar *p = rule(r);
        p[0] = 0;
        p[1] = static_cast<uchar>(r + 1);
        Put<float>(p, 4, 0.9f);
        p[8] = 2;
        p[11] = 0;
        Put<float>(p, 12, 20.0f);
        PutName(p, r + 1);
        p[48] = 255;
        p[111] = 0;
        Put<float>(p, 112, 0.5f);
        Put<float>(p, 116, 0.5f);
        Put<uint32_t>(p, 120, MaxRegionPoints);
        // Ten points of two floats each are 80 bytes, so coordinates of an earlier polygon are
        // wiped.
        std::memset(p + 124, 0, 8 * MaxRegionPoints);
    }

    // A missing setting comes back as -1 and would turn into 65535 in the 16-bit field, so it is
    // raised to 0.
    const int distance = qMax(0, SlotSetting(Slot::ThermalDistance0, c));
    QStringList unplaced;
    for (const ThermalRegion &roi : record.regions) {
        if (roi.funcCode != TemperatureAlarmCode || (roi.shapeKind != RectangleKind && roi.shapeKind != PolygonKind))
            continue;
        // The device's rules serve positions 0 and 1; the later positions are measured by other cameras.
        if (roi.position >= 2)
            continue;
        const int r = RuleIndex(roi.position, roi.roi);
        if (r < 0 || roi.roi < 0 || roi.roi >= MaxRois) {
            // Numbers are shown from 1: position 0, ROI 12 has no rule and is listed as 1/13.
            unplaced << QStringLiteral("%1/%2").arg(roi.position + 1).arg(roi.roi + 1);
            continue;
        }
        // GetTemperature computes the same index from its query, so the two formulas must stay
        // alike.
        const int s = roi.position * MaxRois + roi.roi;
        // The upper half of the sensitivity selects the value to report: 1 the average, 2 the
        // maximum, anything else the minimum.
        temperatureTypes_[s] = (static_cast<uint32_t>(roi.sensitivity) >> 16) & 0xFFFF;
        // One integer carries two settings. The upper 16 bits are a signed compensation in whole
        // degrees and the lower 16 bits are used further down: 0xFFFE005F gives -2 here and 95
        // there.
        compensations_[s] = static_cast<int16_t>(static_cast<uint32_t>(roi.minWH) >> 16);
        QVector<QPointF> points;
        // The device block takes coordinates as fractions of the picture. With a width of 640, x =
        // 320 becomes 0.5; the points must therefore be in pixels of the current stream size.
        for (const QPoint &point : roi.points)
            points.append(QPointF(static_cast<float>(point.x()) / static_cast<float>(width_),
                                  static_cast<float>(point.y()) / static_cast<float>(height_)));
        uchar *p = rule(r);
        // Position 1 is measured over the polygon itself, with points beyond the tenth dropped.
        // Position 0 is measured at one point, the centroid of the outline.
        if (roi.position == 1) {
            const int n = qMin(points.size(), MaxRegionPoints);
            for (int k = 0; k < n; ++k) {
                Put<float>(p, 124 + 8 * k, static_cast<float>(points.at(k).x()));
                Put<float>(p, 128 + 8 * k, static_cast<float>(points.at(k).y()));
            }
            Put<uint32_t>(p, 120, static_cast<uint32_t>(n));
            p[111] = 1;
        } else {
            const QPointF centre = Centroid(points);
            Put<float>(p, 112, static_cast<float>(centre.x()));
            Put<float>(p, 116, static_cast<float>(centre.y()));
            p[111] = 0;
        }
        p[0] = 1;
        Put<uint16_t>(p, 2, static_cast<uint16_t>(distance));
        p[1] = static_cast<uchar>(r + 1);
        // The lower half holds hundredths: 95 is written as 0.95.
        Put<float>(p, 4, static_cast<float>(static_cast<uint32_t>(roi.minWH) & 0xFFFF) / 100.0f);
        p[8] = 2;
        p[11] = 1;
        p[48] = 255;
        // The upper half of the area field is read as a signed number, so 0xFFFB0000 gives -5.0.
        Put<float>(p, 12, static_cast<float>(static_cast<int16_t>(static_cast<uint32_t>(roi.area) >> 16)));
        PutName(p, r + 1);
    }
    if (!unplaced.isEmpty())
        qWarning().noquote() << "network thermal camera" << serialText_
                             << "has measurement rules for ROIs 1 to 10 of position 1 and 1 to 30 of position 2"
                                " only; no rule for (position/ROI)"
                             << unplaced.join(QStringLiteral(", "));

    if (StandardConfig(true, NET_DVR_SET_THERMOMETRY_PRESETINFO, condition, PresetConditionBytes, preset.data(),
                       PresetBytes))
        qInfo().noquote() << "预置点设置 is successful!";
    else
        qInfo().noquote() << QString::asprintf("预置点 failed, error code: %d\n",
                                               static_cast<int>(sdk_->NET_DVR_GetLastError()));
}

// Checks run from the camera down to the single reading, so the warning names the broadest cause.
// A version other than 0 leaves the result untouched, whereas each failed check empties it.
void HikIRCamera::GetTemperature(QVariant request, QVariant &result, int version)
{
    if (version != 0)
        return;
    const QJsonObject query = request.toJsonObject();
    // A missing or non-numeric key reads as 0, so an empty query asks for position 0, ROI 0.
    const int d = query.value(QStringLiteral("detect")).toInt();
    const int j = query.value(QStringLiteral("funcNO")).toInt();
    const QString region = QStringLiteral("position %1, ROI %2").arg(d + 1).arg(j + 1);
    if (!sdk_ || loginId_ < 0)
        return QueryFailed(region, QStringLiteral("the camera is not open"), result);
    // Readings received before the loss are still in the table, so without this check an outdated
    // temperature would be returned.
    if (!connected_.load())
        return QueryFailed(region, QStringLiteral("the connection to the device is lost"), result);
    const int r = RuleIndex(d, j);
    if (r < 0)
        return QueryFailed(region, QStringLiteral("the device has no measurement rule for it"), result);
    const int s = d * MaxRois + j;
    Reading reading;
    {
        std::lock_guard<std::mutex> lock(frames_.Mutex());
        // Copying the whole entry under the lock keeps its three values from one upload. Position
        // 1, ROI 2 has index 12 and is read at id 13.
        reading = readings_[static_cast<size_t>(r + 1)];
    }
    if (!reading.received)
        return QueryFailed(region, QStringLiteral("no reading of rule %1 has come from the device").arg(r + 1), result);
    const float value = temperatureTypes_[s] == 1 ? reading.average
                        : temperatureTypes_[s] == 2 ? reading.maximum
                                                    : reading.minimum;
    const double measured = static_cast<double>(value) + compensations_[s];
    // Written as a negated range so that NaN, for which both comparisons are false, is rejected as
    // well.
    if (!(measured >= -273.15 && measured <= 5000.0))
        return QueryFailed(region, QStringLiteral("the reading %1 is no measurement").arg(measured), result);
    // The conversion cuts the fraction towards zero: a reading of 36.6 with compensation -2 is
    // 34.6 and returns 34.
    result = QVariant(static_cast<int>(measured));
}

void HikIRCamera::QueryFailed(const QString &region, const QString &reason, QVariant &result)
{
    // Emptied before the limiter is asked, so the caller sees the failure even when the log line
    // is held back.
    result = QVariant();
    // One line a minute for the camera, whatever region and reason: a dead camera fails every query.
    if (!clock_.isValid())
        clock_.start();
    // One fixed key makes all failures share a single allowance.
    const RepeatLimiter::Decision decision = queryWarnings_.Pass(QStringLiteral("temperature query"), clock_.elapsed());
    if (!decision.write)
        return;
    const QString held = decision.HeldBack(QStringLiteral("failed queries"));
    qWarning().noquote() << QStringLiteral("network thermal camera %1: temperature of %2 not measured, %3; its ROI is NG%4")
                                .arg(serialText_, region, reason, held);
}

// The library hands back the camera through `user`, so that object must outlive the running
// upload. Each branch checks the length before reading, and other types or short packets are
// ignored.
void HikIRCamera::HikIRThermometryCallback(uint32_t type, void *data, uint32_t length, void *user)
{
    auto *camera = static_cast<HikIRCamera *>(user);
    if (!camera || !data)
        return;
    if (type == CallbackData && length >= sizeof(NetDvrThermometryUpload)) {
        // Copying into a local structure avoids relying on the alignment of the library's buffer.
        NetDvrThermometryUpload upload;
        std::memcpy(&upload, data, sizeof upload);
        camera->ThermometryUpload(upload);
    } else if (type == CallbackStatus && length >= 4) {
        const uint32_t status = Get<uint32_t>(data, 0);
        if (status == StatusSuccess)
            qInfo().noquote() << "dwStatus:NET_SDK_CALLBACK_STATUS_SUCCESS\n";
        else if (status == StatusFailed && length >= 8)
            qInfo() << "NET_DVR_GET_REALTIME_THERMOMETRY failed, error code:" << Get<uint32_t>(data, 4);
    }
}

// Stores the reading under its rule id for GetTemperature and logs it. Ids outside the accepted
// range are logged but not stored, which keeps the index inside the table.
void HikIRCamera::ThermometryUpload(const NetDvrThermometryUpload &upload)
{
    // The time is packed into 32 bits: year since 2000 from bit 26, then 4 bits of month, 5 of
    // day, 5 of hour, 6 of minute and 6 of second. Fields 24, 3, 15, 8, 30, 5 print as
    // 20240315083005.
    const uint32_t t = upload.dwAbsTime;
    qInfo().noquote() << QString::asprintf(
        "实时测温结果:byRuleID[%d]wPresetNo[%d]byRuleCalibType[%d]byThermometryUnit[%d]byDataType[%d]"
        "dwAbsTime[%4.4d%2.2d%2.2d%2.2d%2.2d%2.2d]\n",
        upload.byRuleID, upload.wPresetNo, upload.byRuleCalibType, upload.byThermometryUnit, upload.byDataType,
        static_cast<int>((t >> 26) + 2000), static_cast<int>((t >> 22) & 15), static_cast<int>((t >> 17) & 31),
        static_cast<int>((t >> 12) & 31), static_cast<int>((t >> 6) & 63), static_cast<int>(t & 63));
    const int id = upload.byRuleID;
    if (upload.byRuleCalibType == 0) {
        const float temperature = upload.fTemperature;
        if (id >= 1 && id <= 49) {
            std::lock_guard<std::mutex> lock(frames_.Mutex());
            // A point has a single temperature; filling all three values with it makes the ROI's
            // choice of minimum, average or maximum irrelevant.
            readings_[static_cast<size_t>(id)] = Reading{temperature, temperature, temperature, true};
        }
        qInfo().noquote() << QString::asprintf("点测温信息:fTemperature[%f]\n", static_cast<double>(temperature));
    } else if (upload.byRuleCalibType == 1 || upload.byRuleCalibType == 2) {
        if (id >= 1 && id <= 50) {
            std::lock_guard<std::mutex> lock(frames_.Mutex());
            // The entry is replaced as a whole and marked received, so a query sees either the
            // previous upload or this one, not a mixture.
            readings_[static_cast<size_t>(id)] =
                Reading{upload.fMinTemperature, upload.fAverageTemperature, upload.fMaxTemperature, true};
        }
        qInfo().noquote() << QString::asprintf(
            "框/线测温信息:fMaxTemperature[%f]fMinTemperature[%f]fAverageTemperature[%f]fTemperatureDiff[%f]\n",
            static_cast<double>(upload.fMaxTemperature), static_cast<double>(upload.fMinTemperature),
            static_cast<double>(upload.fAverageTemperature), static_cast<double>(upload.fTemperatureDiff));
    }
}
