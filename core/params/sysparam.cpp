// The system-parameter record: constructor defaults, range checks, IO-mode derivation, and its rows in
// table sysparam of PARAM.db (one row per key, the value the key's slots as blank-separated integers).
#include "core/params/sysparam.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "core/system/globals.h"
#include "core/system/statefile.h"
#include "core/system/languages.h"

namespace {

// Marks the position of a stored row that carries LanguageIndex instead of a slot.
constexpr int LanguagePosition = -1;
// Marks the position that loads into slot 204 and saves from slot 205.
constexpr int IoModePosition = -2;

struct KeyDef {
    QString name;
    std::vector<int> targets;      // empty for the password key
    const char *insertWhenMissing; // row a load inserts when the key is missing, or nullptr
};

std::vector<int> Run(int first, int count)
{
    std::vector<int> targets;
    for (int i = 0; i < count; ++i)
        targets.push_back(first + i);
    return targets;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> targets;
    for (const auto &part : parts)
        targets.insert(targets.end(), part.begin(), part.end());
    return targets;
}

const char *const Zeros20 = "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";

// The keys in load order, each with its targets in the order of the stored numbers.
const std::vector<KeyDef> &Keys()
{
    using namespace Slot;
    static const std::vector<KeyDef> keys = {
        {"trigInDelay", Run(TriggerDelay0, 8), nullptr},
        {"exposeTime", Run(Exposure0, 4), nullptr},
        {"adjustPlus", Run(Gain0, 4), nullptr},
        {"numFailDetect",
         {IoModePosition, IoSubMode, AutoExposure, AutoWideDynamic, Sink, BlackSpotCheckOn, WhiteSpotCheckOn,
          SimilarityCheckOn},
         nullptr},
        {"numAllDetect", Run(Gamma0, 8), nullptr},
        {"isPswUsed", {PasswordOn}, nullptr},
        {"password", {}, nullptr},
        {"system1",
         {SemiAuto, ProductDetection, CavityUsesProductParams, MotionCorrection, StopForbidsClose, ClosePreCut,
          ReDetectCount, OkPicturesKept, Sink},
         nullptr},
        {"system2",
         {CloseCutsEjector, TemplatesKept, SmallestSpot, NgPicturesKept, EjectorPulse, ClampPulse,
          ProductNgEjectorPulse, CavityOkCutsClose, ProductNoEjector, SkipMouldNeedsPassword,
          AddTemplateNeedsPassword, Sink, LanguagePosition, SpareOutput3Role, LocatorMaxOffset,
          ScreenOffSeconds, FrameRateIndex, InputTimeoutSeconds},
         nullptr},
        {"system3",
         {SpareInput3Role, AlarmClearNeedsDoor, DefectFactor, DefectCheckOn, SpotCheckOn, IgnoreAreasOn,
          ManualPositioningOn, ShowDetails, LogoutSeconds, StoredUnused171, SafetyDoorTriggers},
         nullptr},
        {"system4", {TemplateAutoUpdate, FilterSize, DefectAlarmArea}, nullptr},
        {"sharp", Run(Sharpness0, 4), nullptr},
        {"contrast", Run(Contrast0, 4), nullptr},
        {"system5",
         Join({{Exposure0 + 4, Exposure0 + 5, Gain0 + 4, Gain0 + 5, Sharpness0 + 4, Sharpness0 + 5,
                Contrast0 + 4, Contrast0 + 5},
               {OkNgPulses, LocatorRotationRange, AlarmCutsEjector, ExternalTrigger, AlarmCutsClose}}),
         nullptr},
        {"system6",
         Join({{Exposure0 + 6, Exposure0 + 7, Gain0 + 6, Gain0 + 7, Sharpness0 + 6, Sharpness0 + 7,
                Contrast0 + 6, Contrast0 + 7},
               {InputDebounce, StatisticsScreenOn, StoredUnused178, StopDetectNeedsPassword}}),
         nullptr},
        {"system7",
         {SerialPortIndex, Sink, GreyChannel, ManualCaptureSwitch, OutputPolarity0, OutputPolarity0 + 1,
          OutputPolarity0 + 2, LensOptimisationOff, OutputPolarity0 + 3, FactoryParamsSwitch, TemplateIsNg,
          StoredUnused242, LiveRoiDisplay, Sink, OutputPolarity0 + 4, AlarmDuration, Sink, Sink, Sink,
          WhiteSpotCountCheckOn},
         "0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0"},
        {"system8",
         Join({{MultiSteps}, Run(MultiStepTrigger0, 8), Run(MultiStepCutMode0, 8),
               {ProductOkCutsEjector, LoggingSwitch, MatchTemplateBrightness}}),
         Zeros20},
        {"system9",
         Join({Run(MultiOutputStep0, 8), {Sink, TemperatureAlarmCheckOn}, Run(ThermalDistance0, 8),
               {ContinuousAcquisition, TemperatureChartOn}}),
         Zeros20},
        {"system10", Join({Run(InputNameIndex0, 8), Run(OutputNameIndex0, 8), Run(ThermalTempSetting0, 4)}),
         Zeros20},
        // The 9th and 10th IO names and multiple-detection entries sit where older files kept unused
        // numbers, so those files still load (as names and steps 0).
        {"system11",
         Join({{InputNameIndex0 + 8, InputNameIndex0 + 9, OutputNameIndex0 + 8, OutputNameIndex0 + 9,
                MultiStepTrigger0 + 8, MultiStepTrigger0 + 9, MultiStepCutMode0 + 8, MultiStepCutMode0 + 9},
               {MultiOutputStep0 + 8, MultiOutputStep0 + 9}, Run(StoredUnusedB0 + 2, 6),
               Run(ThermalTempSetting0 + 4, 4)}),
         Zeros20},
        {"system12",
         Join({{AngleCorrectionByRegistration, SpareOutput3Delay1, SpareOutput3Delay2}, Run(StoredUnusedC0, 6),
               {SignalSeparation, TempAlarmNoStop, RegularRecordMinutes}, Run(ColourMode0, 8)}),
         Zeros20},
        {"mirror", Join({Run(MirrorHorizontal0, 8), Run(MirrorVertical0, 8)}),
         "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
        {"enable", Run(CameraEnabled0, 8), "1 1 1 1 1 1 1 1"},
    };
    return keys;
}

const KeyDef *FindKey(const QString &name)
{
    for (const KeyDef &key : Keys()) {
        if (key.name == name)
            return &key;
    }
    return nullptr;
}

const QString PasswordKey = QStringLiteral("password");

// The order in which a save writes the keys.
const QStringList &SaveOrder()
{
    static const QStringList order = {
        "trigInDelay", "exposeTime", "sharp", "contrast", "adjustPlus", "numFailDetect", "numAllDetect",
        "isPswUsed", "password", "system1", "system2", "system3", "system4", "system5", "system6",
        "system7", "system8", "system9", "system10", "system11", "system12", "mirror", "enable"};
    return order;
}

bool Outside(int32_t value, int32_t low, int32_t high) { return value < low || value > high; }

// Reads blank-separated integers into the key's targets; numbers missing at the end (or past the first
// text that is no number) read as 0, numbers beyond the key's count are ignored.
void ReadNumbers(SysParam *record, const KeyDef &key, const QString &text)
{
    const QStringList numbers = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool readable = true;
    for (size_t i = 0; i < key.targets.size(); ++i) {
        int value = 0;
        if (readable && static_cast<int>(i) < numbers.size())
            value = numbers[static_cast<int>(i)].toInt(&readable);
        if (!readable)
            value = 0;
        const int target = key.targets[i];
        if (target == LanguagePosition)
            LanguageIndex = value;
        else if (target == IoModePosition)
            record->slot[Slot::IoMode] = value;
        else
            record->slot[target] = value;
    }
}

QString FieldText(const SysParam &record)
{
    const char *field = record.password();
    return QString::fromLatin1(field, static_cast<int>(strnlen(field, SysParam::PasswordBytes)));
}

bool Exec(QSqlQuery &query, const char *what)
{
    if (query.exec())
        return true;
    qWarning().noquote() << "table sysparam:" << what << "failed:" << query.lastError().text();
    return false;
}

bool InsertRow(QSqlQuery &query, const QString &name, const QString &value)
{
    query.prepare(QStringLiteral("INSERT INTO sysparam (name, value) VALUES (?, ?)"));
    query.addBindValue(name);
    query.addBindValue(value);
    return Exec(query, "insert");
}

// Looks up the value of row `name`; false when the statement failed, `found` false when no row exists.
bool SelectValue(QSqlQuery &query, const QString &name, bool *found, QString *value)
{
    query.prepare(QStringLiteral("SELECT value FROM sysparam WHERE name = ?"));
    query.addBindValue(name);
    *found = false;
    if (!Exec(query, "select"))
        return false;
    if (query.next()) {
        *found = true;
        *value = query.value(0).toString();
    }
    query.finish();
    return true;
}

// Labels 0..4 of the IO lamps per IO mode, as text rows.
constexpr int InputLabelRows[3][5] = {{301, 302, 303, 304, 304}, {301, 302, 376, 377, 304}, {379, 380, 381, 382, 304}};
constexpr int OutputLabelRows[3][5] = {{305, 306, 307, 304, 304}, {305, 378, 307, 304, 304}, {378, 306, 307, 304, 304}};

constexpr int NameFileLines = 8;
// A hand-written list of 8 short names; anything beyond is not read.
constexpr qint64 MaxNameFileBytes = 4096;

// The lines of "name.txt" (UTF-8, with or without a byte-order mark, LF or CRLF line ends), 8 entries,
// an entry with no line empty. False when the file does not open.
bool ReadNameFile(QStringList *lines)
{
    QFile file(QStringLiteral("name.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.read(MaxNameFileBytes));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    *lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines->removeLast();
    while (lines->size() < NameFileLines)
        lines->append(QString());
    *lines = lines->mid(0, NameFileLines);
    return true;
}

// The lamp labels by IO mode in the current language, and the signal names of "name.txt". Which name
// would belong to which lamp is not known, so the names label none, and a file must not leave the
// lamps without labels.
void LoadIoNames(const SysParam &record)
{
    const int mode = qBound(0, record.slot[Slot::IoMode], 2);
    for (int i = 0; i < 5; ++i) {
        IoInputLabels[i] = TextRow(InputLabelRows[mode][i]);
        IoOutputLabels[i] = TextRow(OutputLabelRows[mode][i]);
    }
    QStringList lines;
    if (!ReadNameFile(&lines))
        return;
    for (int i = 0; i < NameFileLines; ++i)
        IoSignalNames[i] = lines[i];
}

// The parameter groups are the sub-folders of this folder, by name; slot 355 is a position in that list.
const char *const GroupsFolder = "./paraGroup";
// Enough digits for any group position; a longer file is no index.
constexpr qint64 MaxGroupIndexBytes = 64;

void LoadGroupIndex(SysParam *record)
{
    record->slot[Slot::GroupIndex] = 0;
    QFile file(QStringLiteral("sysadd.txt"));
    // Missing, or a link that is not followed: group 0, written in its place.
    if (!OpenStateFile(&file, QIODevice::ReadOnly | QIODevice::Text)) {
        WriteStateFile(file.fileName(), QByteArray::number(record->slot[Slot::GroupIndex]));
        return;
    }
    // An empty file leaves group 0, as it always did. Anything else must name one of the group folders:
    // the index is published to the supervisor (register 2) and a switch is judged against it.
    const QByteArray text = file.read(MaxGroupIndexBytes + 1).trimmed();
    if (text.isEmpty())
        return;
    const int groups = QDir(QString::fromLatin1(GroupsFolder)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    bool ok = false;
    const qint64 index = text.size() <= MaxGroupIndexBytes ? text.toLongLong(&ok) : 0;
    if (!ok || index < 0 || index >= qMax(groups, 1)) {
        qWarning().noquote() << QStringLiteral("sysadd.txt holds \"%1\", not one of the %2 parameter groups; group 0 taken")
                                    .arg(QString::fromLatin1(text.left(40)))
                                    .arg(groups);
        return;
    }
    record->slot[Slot::GroupIndex] = int(index);
}

}  // namespace

SysParam::SysParam()
{
    std::memset(slot, 0, sizeof(slot));
    for (int c = 0; c < 8; ++c)
        slot[Slot::CameraEnabled0 + c] = 1;
    for (int i = 0; i < 10; ++i)
        slot[Slot::OutputPolarity0 + i] = 1;
    slot[Slot::PositionEnabled0 + 1] = 1;
    slot[Slot::MultiSteps] = 2;
    slot[Slot::RegularRecordMinutes] = 30;
}

namespace {

// One repair of a loaded value: a value outside low..high is replaced. The ranges and replacements are
// the record's own, wider than the screens' controls allow, so a value a screen cannot set still loads.
struct RangeCheck
{
    enum Kind {
        Range,           // the slot
        EveryCamera,     // the slot of each of the 8 cameras
        RangeUnlessZero, // the slot, 0 standing for "never" and kept
    };
    int slot;
    Kind kind;
    int32_t low;
    int32_t high;
    int32_t replacement;
};

// In the order they run.
const RangeCheck RangeChecks[] = {
    {Slot::Exposure0, RangeCheck::EveryCamera, 0, 10000, 30},
    {Slot::Gain0, RangeCheck::EveryCamera, 0, 10000, 32},
    {Slot::Sharpness0, RangeCheck::EveryCamera, 0, 10000, 0},
    {Slot::Contrast0, RangeCheck::EveryCamera, 0, 10000, 50},
    {Slot::Gamma0, RangeCheck::EveryCamera, 0, 10000, 70},
    {Slot::ThermalTempSetting0, RangeCheck::EveryCamera, 0, 2, 1},
    {Slot::MultiSteps, RangeCheck::Range, 2, 8, 2},
    {Slot::IoMode, RangeCheck::Range, 0, 2, 0},
    {Slot::ClosePreCut, RangeCheck::Range, 0, 10000, 0},
    {Slot::ReDetectCount, RangeCheck::Range, 0, 10000, 0},
    {Slot::FilterSize, RangeCheck::Range, 1, 100, 3},
    {Slot::DefectAlarmArea, RangeCheck::Range, 1, 100000, 100},
    {Slot::TemplatesKept, RangeCheck::Range, 1, 100, 10},
    {Slot::NgPicturesKept, RangeCheck::Range, 0, 10000, 0},
    {Slot::OkPicturesKept, RangeCheck::Range, 0, 10000, 0},
    {Slot::EjectorPulse, RangeCheck::Range, 0, 10000, 0},
    {Slot::ClampPulse, RangeCheck::Range, 0, 10000, 0},
    // Debounce and alarm duration become timer intervals: a negative one must not reach a timer.
    {Slot::InputDebounce, RangeCheck::Range, 0, INT32_MAX, 0},
    {Slot::AlarmDuration, RangeCheck::Range, 0, INT32_MAX, 0},
    // Off (-1) or on (0).
    {Slot::MotionCorrection, RangeCheck::Range, -1, 0, -1},
    {Slot::LocatorRotationRange, RangeCheck::Range, 0, 180, 0},
    {Slot::LogoutSeconds, RangeCheck::Range, 0, 10000, 0},
    {Slot::DefectFactor, RangeCheck::Range, 0, 4, 0},
    {Slot::LocatorMaxOffset, RangeCheck::Range, 1, 8000, 8000},
    {Slot::ScreenOffSeconds, RangeCheck::RangeUnlessZero, 30, 9999, 600},
    {Slot::FrameRateIndex, RangeCheck::Range, 0, 100, 12},
    {Slot::InputTimeoutSeconds, RangeCheck::Range, 0, 100000000, 60},
    {Slot::SerialPortIndex, RangeCheck::Range, 0, 100, 0},
    {Slot::SmallestSpot, RangeCheck::Range, 1, 100, 3},
    {Slot::Sink, RangeCheck::Range, 0, 100000000, 0},
};

void Repair(int32_t &value, const RangeCheck &check)
{
    if (check.kind == RangeCheck::RangeUnlessZero && value == 0)
        return;
    if (Outside(value, check.low, check.high))
        value = check.replacement;
}

}  // namespace

void SysParam::ApplyRangeChecks()
{
    using namespace Slot;
    // Output bits 5 to 9 take the polarity of output bit 4.
    for (int i = 5; i < 10; ++i)
        slot[OutputPolarity0 + i] = slot[OutputPolarity0 + 4];
    for (const RangeCheck &check : RangeChecks) {
        const int count = check.kind == RangeCheck::EveryCamera ? 8 : 1;
        for (int c = 0; c < count; ++c)
            Repair(slot[check.slot + c], check);
    }
    slot[IoModeChosen] = slot[IoMode];
    if (Outside(LanguageIndex, 0, Languages::Count - 1))
        LanguageIndex = 0;
    if (slot[DefectCheckOn] == 0 && slot[SpotCheckOn] == 0 && slot[BlackSpotCheckOn] == 0
        && slot[WhiteSpotCheckOn] == 0 && slot[SimilarityCheckOn] == 0 && slot[WhiteSpotCountCheckOn] == 0)
        slot[DefectCheckOn] = 1;
}

int SysParam::DeriveFromIoMode()
{
    using namespace Slot;
    const int32_t product = slot[ProductDetection] != 0 ? 1 : 0;
    const bool semiAuto = slot[SemiAuto] != 0;
    const int mode = slot[IoMode];
    if (mode != 1 && mode != 2) {
        slot[PositionEnabled0] = product;
        slot[PositionEnabled0 + 1] = 1;
        slot[TriggerInput0] = 0;
        slot[TriggerInput0 + 1] = semiAuto ? 2 : 0;
        return -1;
    }
    if (Outside(slot[IoSubMode], 0, 3))
        slot[IoSubMode] = 0;
    const int sub = slot[IoSubMode];
    int side = -1;
    if (sub == 0) {
        slot[PositionEnabled0] = product;
        slot[PositionEnabled0 + 1] = 1;
        slot[PositionEnabled0 + 2] = 0;
        slot[PositionEnabled0 + 3] = 0;
        side = 1;
        slot[TriggerInput0] = 0;
        slot[TriggerInput0 + 1] = mode == 1 ? 2 : (semiAuto ? 2 : 0);
    } else if (sub == 1) {
        slot[PositionEnabled0] = 0;
        slot[PositionEnabled0 + 1] = 0;
        slot[PositionEnabled0 + 2] = product;
        slot[PositionEnabled0 + 3] = 1;
        side = 0;
        slot[TriggerInput0] = mode == 1 ? 0 : 3;
        slot[TriggerInput0 + 1] = mode == 1 ? 3 : (semiAuto ? 2 : 3);
    } else {
        slot[PositionEnabled0] = product;
        slot[PositionEnabled0 + 1] = 1;
        slot[PositionEnabled0 + 2] = product;
        slot[PositionEnabled0 + 3] = 1;
        slot[TriggerInput0] = mode == 1 ? 0 : 255;
        slot[TriggerInput0 + 1] = mode == 1 ? 255 : (semiAuto ? 2 : 255);
    }
    return side;
}

int SysParam::DetectCountForIoMode() const
{
    return slot[Slot::IoMode] == 1 || slot[Slot::IoMode] == 2 ? 4 : 2;
}

bool SysParam::Load(SysParam *record, QSqlQuery query)
{
    LoadGroupIndex(record);
    bool ok = true;
    for (const KeyDef &key : Keys()) {
        bool found = false;
        QString value;
        if (!SelectValue(query, key.name, &found, &value)) {
            ok = false;
            continue;
        }
        if (!found) {
            if (key.insertWhenMissing)
                ok = InsertRow(query, key.name, QString::fromLatin1(key.insertWhenMissing)) && ok;
            continue;
        }
        if (key.name == PasswordKey) {
            const QByteArray text = value.toLatin1();
            if (text.size() < PasswordBytes)
                std::memcpy(record->password(), text.constData(), text.size() + 1);
            continue;
        }
        ReadNumbers(record, key, value);
    }
    record->ApplyRangeChecks();
    record->DeriveFromIoMode();
    DetectCount = record->DetectCountForIoMode();
    LoadIoNames(*record);
    return ok;
}

bool SysParam::LoadCameraSerials(SysParam *record, QSqlQuery query)
{
    record->slot[Slot::CameraSerialCount] = 0;
    bool ok = true;
    for (int i = 0; i < MaxCameras; ++i) {
        const QString name = QStringLiteral("serialNB%1").arg(i);
        bool found = false;
        QString value;
        if (!SelectValue(query, name, &found, &value)) {
            ok = false;
            continue;
        }
        if (!found) {
            std::strcpy(CameraSerials[i], "0");
            ok = InsertRow(query, name, QStringLiteral("0")) && ok;
            continue;
        }
        const QByteArray text = value.toLatin1();
        if (text.size() < CameraSerialBytes && text.size() > 8) {
            std::memcpy(CameraSerials[i], text.constData(), text.size() + 1);
            ++record->slot[Slot::CameraSerialCount];
        }
    }
    return ok;
}

QString SysParam::ValueText(const SysParam &record, const QString &key, int languageIndex)
{
    if (key == PasswordKey)
        return FieldText(record);
    const KeyDef *def = FindKey(key);
    if (!def)
        return QString();
    QStringList numbers;
    for (int target : def->targets) {
        if (target == LanguagePosition)
            numbers << QString::number(languageIndex);
        else if (target == IoModePosition)
            numbers << QString::number(record.slot[Slot::IoModeChosen]);
        else
            numbers << QString::number(record.slot[target]);
    }
    return numbers.join(QLatin1Char(' '));
}

bool SysParam::Save(SysParam *record, QSqlQuery query)
{
    HashClearPassword(*record);
    // One transaction: a save is written whole or not at all, and costs one disk sync.
    QSqlDriver *driver = const_cast<QSqlDriver *>(query.driver());
    const bool inTransaction = driver && driver->beginTransaction();
    bool ok = true;
    for (const QString &key : SaveOrder()) {
        query.prepare(QStringLiteral("UPDATE sysparam SET value = ? WHERE name = ?"));
        query.addBindValue(ValueText(*record, key, LanguageIndex));
        query.addBindValue(key);
        if (!Exec(query, "update")) {
            ok = false;
        } else if (query.numRowsAffected() < 1) {
            qWarning().noquote() << "table sysparam has no row" << key << "; its values are not saved";
            ok = false;
        }
    }
    if (inTransaction && !driver->commitTransaction()) {
        qWarning().noquote() << "table sysparam: commit failed:" << driver->lastError().text();
        driver->rollbackTransaction();
        ok = false;
    }
    return ok;
}

bool SysParam::SaveGroupIndex(const SysParam *record)
{
    return WriteStateFile(QStringLiteral("sysadd.txt"),
                          QByteArray::number(record->slot[Slot::GroupIndex]) + '\n');
}

bool SysParam::CreateParamTable(QSqlQuery query, const SysParam &record)
{
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS sysparam (name TEXT PRIMARY KEY, value TEXT)"))) {
        qWarning().noquote() << "cannot create table sysparam:" << query.lastError().text();
        return false;
    }
    bool ok = true;
    for (const KeyDef &key : Keys())
        ok = InsertRow(query, key.name, ValueText(record, key.name, 0)) && ok;
    return ok;
}

bool SysParam::CreateSerialTable(QSqlQuery query)
{
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS sysparam (name TEXT PRIMARY KEY, value TEXT)"))) {
        qWarning().noquote() << "cannot create table sysparam:" << query.lastError().text();
        return false;
    }
    bool ok = true;
    for (int i = 0; i < MaxCameras; ++i)
        ok = InsertRow(query, QStringLiteral("serialNB%1").arg(i), QStringLiteral("0")) && ok;
    return ok;
}

QStringList SysParam::KeyNames()
{
    QStringList names;
    for (const KeyDef &key : Keys())
        names << key.name;
    return names;
}

bool CheckOperatorPassword(const SysParam &record, const QString &typed)
{
    return CheckPasswordField(record.password(), typed);
}

void SetOperatorPassword(SysParam &record, const QString &password)
{
    SetPasswordField(record.password(), password);
}

bool HashClearPassword(SysParam &record)
{
    return HashClearPasswordField(record.password());
}
