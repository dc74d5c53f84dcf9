// Detection record: load with defaults and limits, save, copy and comparison.
#include "vision/record/cammersingleton.h"

#include <algorithm>
#include <cstring>

#include <QJsonObject>
#include <QSqlDriver>
#include <QSqlError>
#include <QTextStream>
#include <QtDebug>

#include "core/params/camerarecordtable.h"
#include "vision/shapes/createroi.h"
#include "vision/shapes/repolygon.h"
#include "vision/shapes/roiinterface.h"

namespace {

// Statements on one camera table. The table name is built from the camera index alone; row names and
// values are always bound. The first failure of a kind is logged once per load or save.
class CameraTable
{
public:
    CameraTable(QSqlQuery &query, int cameraIndex)
        : q(query), table(CameraRecordTableName(cameraIndex)) {}

    bool failed = false;

    // The value of row `name`; false when there is no such row or the select failed.
    bool Select(const QString &name, QString *value)
    {
        if (!Prepare(QString("SELECT value FROM \"%1\" WHERE name = ?"), "select", name))
            return false;
        q.addBindValue(name);
        if (!q.exec()) {
            Fail("select", name);
            return false;
        }
        if (!q.next())
            return false;
        *value = q.value(0).toString();
        return true;
    }
    bool Insert(const QString &name, const QString &value)
    {
        if (!Prepare(QString("INSERT INTO \"%1\" (name, value) VALUES (?, ?)"), "insert", name))
            return false;
        q.addBindValue(name);
        q.addBindValue(value);
        return Run("insert", name);
    }
    // Rows changed, or -1 when the statement failed.
    int Update(const QString &name, const QString &value)
    {
        if (!Prepare(QString("UPDATE \"%1\" SET value = ? WHERE name = ?"), "update", name))
            return -1;
        q.addBindValue(value);
        q.addBindValue(name);
        return Run("update", name) ? q.numRowsAffected() : -1;
    }
    bool Delete(const QString &name)
    {
        if (!Prepare(QString("DELETE FROM \"%1\" WHERE name = ?"), "delete", name))
            return false;
        q.addBindValue(name);
        return Run("delete", name);
    }
    // Update or, when the row is missing, insert.
    bool Store(const QString &name, const QString &value)
    {
        const int rows = Update(name, value);
        if (rows < 0)
            return false;
        return rows > 0 || Insert(name, value);
    }

private:
    bool Prepare(const QString &sql, const char *what, const QString &name)
    {
        if (q.prepare(sql.arg(table)))
            return true;
        Fail(what, name);
        return false;
    }
    bool Run(const char *what, const QString &name)
    {
        if (q.exec())
            return true;
        Fail(what, name);
        return false;
    }
    void Fail(const char *what, const QString &name)
    {
        if (!failed)
            qWarning().noquote() << QString("%1 of row %2 in table %3 failed: %4")
                                        .arg(what, name, table, q.lastError().text());
        failed = true;
    }

    QSqlQuery &q;
    QString table;
};

bool IsOpen(const QSqlQuery &query)
{
    return query.driver() && query.driver()->isOpen();
}

QString DetectName(int d) { return QString("detect%1").arg(d); }
QString RoiName(int d, int i) { return QString("ROI%1-%2").arg(d).arg(i); }

}  // namespace

CammerSingleton::CammerSingleton(int index) : cameraIndex(index)
{
    static const int registered = qRegisterMetaType<CammerSingleton *>("CammerSingleton *");
    Q_UNUSED(registered);
    std::memset(roiCount, 0, sizeof roiCount);
    std::memset(minWH, 0, sizeof minWH);
    std::memset(sensitivity, 0, sizeof sensitivity);
    std::memset(area, 0, sizeof area);
    std::memset(funcCode, 0, sizeof funcCode);
    std::memset(shapeKind, 0, sizeof shapeKind);
    std::memset(outputChoice, 0, sizeof outputChoice);
    std::memset(extra, 0, sizeof extra);
}

CammerSingleton::~CammerSingleton()
{
    ClearAllLists();
}

void CammerSingleton::ClearROIList(QList<ROIInterface *> &list)
{
    while (!list.isEmpty())
        delete list.takeLast();
}

void CammerSingleton::ClearAllLists()
{
    for (auto &list : roiLists)
        ClearROIList(list);
    roiLists.clear();
}

bool CammerSingleton::LoadFromDB(QSqlQuery query, int imageWidth, int imageHeight, RoiMaskTable &masks,
                                 const WarnHandler &warn)
{
    ClearAllLists();
    if (!IsOpen(query)) {
        qWarning().noquote() << QString("PARAM.db is not open: detection record of camera %1 left empty")
                                    .arg(cameraIndex);
        for (int d = 0; d < MaxPositions; ++d) {
            roiCount[d] = 0;
            roiLists.append(QList<ROIInterface *>());
        }
        return false;
    }
    // An older parameter group may lack the table; without it every ROI edit would be lost on save.
    const bool tableOk = EnsureCameraRecordTable(query, cameraIndex);
    CameraTable table(query, cameraIndex);
    QJsonObject geometry{{"width", imageWidth}, {"height", imageHeight}};

    for (int d = 0; d < MaxPositions; ++d) {
        QString value;
        if (table.Select(DetectName(d), &value)) {
            QTextStream numbers(&value);
            roiCount[d] = ROIInterface::ReadNumber(numbers);
            for (int k = 0; k < ExtraPerPosition; ++k)
                extra[d][k] = ROIInterface::ReadNumber(numbers);
        } else {
            roiCount[d] = 0;
            table.Insert(DetectName(d), "0");
        }

        QList<ROIInterface *> list;
        if (static_cast<uint32_t>(roiCount[d]) > MaxRois) {
            qWarning().noquote() << QString("%1 %2: ROI count %3 out of range, position left empty")
                                        .arg(CameraRecordTableName(cameraIndex), DetectName(d)).arg(roiCount[d]);
            if (warn)
                warn(0);
            roiCount[d] = 0;
            roiLists.append(list);
            continue;
        }

        for (int i = 0; i < roiCount[d]; ++i) {
            const int slot = RoiSlot(d, i);
            ROIInterface *shape = nullptr;
            if (table.Select(RoiName(d, i), &value)) {
                QTextStream numbers(&value);
                const int a = ROIInterface::ReadNumber(numbers);
                const int b = ROIInterface::ReadNumber(numbers);
                const int c = ROIInterface::ReadNumber(numbers);
                const int code = ROIInterface::ReadNumber(numbers);
                const int kind = ROIInterface::ReadNumber(numbers);
                int output = ROIInterface::ReadNumber(numbers);
                const qint64 points = ROIInterface::ReadLongNumber(numbers);
                if (kind == RoiKind::Polygon && !RePolygon::IsValidCount(points)) {
                    // The shape cannot hold it: the row counts as missing and gets the defaults.
                    qWarning().noquote() << QString("%1 %2: polygon of %3 vertices refused")
                                                .arg(CameraRecordTableName(cameraIndex), RoiName(d, i)).arg(points);
                } else {
                    if (static_cast<uint32_t>(output) > MaxOutputChoice)
                        output = 0;
                    minWH[slot] = a;
                    sensitivity[slot] = b;
                    area[slot] = c;
                    funcCode[slot] = code;
                    shapeKind[slot] = kind;
                    outputChoice[i] = output;
                    shape = CreateROI(kind);
                    QJsonObject image = geometry;
                    image.insert("pointCount", points);
                    shape->LoadText(numbers, image);
                }
            }
            if (!shape) {
                minWH[slot] = 3;
                sensitivity[slot] = 25;
                area[slot] = 100;
                funcCode[slot] = 0;
                shapeKind[slot] = RoiKind::Rectangle;
                outputChoice[i] = 0;
                shape = CreateROI(RoiKind::Rectangle);
                // Read like a stored row so that it is kept inside a small image as well.
                QString square = QStringLiteral("50 50 100 100");
                QTextStream numbers(&square);
                shape->LoadText(numbers, geometry);
            }
            shape->UpdateRect();
            masks[slot] = shape->CreateMask();
            list.append(shape);
        }
        roiLists.append(list);
    }
    return tableOk && !table.failed;
}

bool CammerSingleton::SaveToDB(QSqlQuery query, bool callersTransaction)
{
    if (!IsOpen(query)) {
        qWarning().noquote() << QString("detection record of camera %1 not saved: PARAM.db is not open")
                                    .arg(cameraIndex);
        return false;
    }
    // The driver object of the connection; its transaction calls do not change the query.
    auto *driver = const_cast<QSqlDriver *>(query.driver());
    const bool transaction =
        !callersTransaction && driver && driver->hasFeature(QSqlDriver::Transactions) && driver->beginTransaction();
    CameraTable table(query, cameraIndex);
    bool ok = true;
    for (int d = 0; d < MaxPositions && ok; ++d) {
        QString detect = QString::number(roiCount[d]);
        for (int k = 0; k < ExtraPerPosition; ++k)
            detect += ' ' + QString::number(extra[d][k]);
        // A missing detect row is inserted: without it the ROI rows below would never load again.
        ok = table.Store(DetectName(d), detect);

        const int listSize = d < roiLists.size() ? roiLists[d].size() : 0;
        const int count = std::clamp(static_cast<int>(roiCount[d]), 0, MaxRois);
        if (count > listSize)
            qWarning().noquote() << QString("%1 %2: count %3 but %4 shapes; missing ROIs not written")
                                        .arg(CameraRecordTableName(cameraIndex), DetectName(d)).arg(count).arg(listSize);
        for (int i = 0; i < std::min(count, listSize) && ok; ++i) {
            const int slot = RoiSlot(d, i);
            const QString value = QString("%1 %2 %3 %4 %5 %6 ")
                                      .arg(minWH[slot])
                                      .arg(sensitivity[slot])
                                      .arg(area[slot])
                                      .arg(funcCode[slot])
                                      .arg(shapeKind[slot])
                                      .arg(outputChoice[i]) +
                                  roiLists[d][i]->ToText();
            ok = table.Store(RoiName(d, i), value);
        }
        for (int j = count; j < MaxRois && ok; ++j)
            ok = table.Delete(RoiName(d, j));
    }
    if (!ok) {
        if (transaction)
            driver->rollbackTransaction();
        qWarning().noquote() << QString("detection record of camera %1 not saved").arg(cameraIndex);
        return false;
    }
    if (transaction && !driver->commitTransaction()) {
        qWarning().noquote() << QString("detection record of camera %1 not saved: commit failed: %2")
                                    .arg(cameraIndex)
                                    .arg(driver->lastError().text());
        driver->rollbackTransaction();
        return false;
    }
    return true;
}

void CammerSingleton::CopyFrom(const CammerSingleton &source)
{
    if (&source == this)
        return;
    cameraIndex = source.cameraIndex;
    std::memcpy(roiCount, source.roiCount, sizeof roiCount);
    std::memcpy(minWH, source.minWH, sizeof minWH);
    std::memcpy(sensitivity, source.sensitivity, sizeof sensitivity);
    std::memcpy(area, source.area, sizeof area);
    std::memcpy(funcCode, source.funcCode, sizeof funcCode);
    std::memcpy(shapeKind, source.shapeKind, sizeof shapeKind);
    std::memcpy(outputChoice, source.outputChoice, sizeof outputChoice);
    std::memcpy(extra, source.extra, sizeof extra);
    for (auto &list : roiLists)
        ClearROIList(list);
    for (int j = 0; j < source.roiLists.size(); ++j) {
        QList<ROIInterface *> copies;
        for (ROIInterface *shape : source.roiLists[j])
            copies.append(CloneROI(shape));
        if (j < roiLists.size())
            roiLists[j] = copies;
        else
            roiLists.append(copies);
    }
}

bool CammerSingleton::IsEqual(const CammerSingleton &other) const
{
    if (cameraIndex != other.cameraIndex)
        return false;
    if (std::memcmp(roiCount, other.roiCount, sizeof roiCount) != 0 ||
        std::memcmp(minWH, other.minWH, sizeof minWH) != 0 ||
        std::memcmp(sensitivity, other.sensitivity, sizeof sensitivity) != 0 ||
        std::memcmp(area, other.area, sizeof area) != 0 ||
        std::memcmp(funcCode, other.funcCode, sizeof funcCode) != 0 ||
        std::memcmp(shapeKind, other.shapeKind, sizeof shapeKind) != 0 ||
        std::memcmp(outputChoice, other.outputChoice, sizeof outputChoice) != 0 ||
        std::memcmp(extra, other.extra, sizeof extra) != 0)
        return false;
    if (roiLists.size() != other.roiLists.size())
        return false;
    for (int j = 0; j < roiLists.size(); ++j) {
        if (roiLists[j].size() != other.roiLists[j].size())
            return false;
        for (int i = 0; i < roiLists[j].size(); ++i) {
            if (!roiLists[j][i]->IsSame(other.roiLists[j][i]))
                return false;
        }
    }
    return true;
}
