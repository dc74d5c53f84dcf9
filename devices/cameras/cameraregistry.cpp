// Camera enumeration, opening at start-up and the serial binding.
#include "devices/cameras/cameraregistry.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstring>

#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "devices/cameras/cameradriver.h"
#include "devices/cameras/camerainterface.h"
#include "devices/cameras/simulatecamera.h"

// One bit per driver class; EnumerateCameras skips a driver whose bit is cleared here.
int CameraVendorMask = AllCameraVendors();
QList<CameraInfo> CameraInfoList;
// The map owns its prototypes, and ResetCameraRegistry deletes them. CreateAndOpenCamera looks a
// device's driver up here by the interfaceId of its record.
QMap<QString, CameraInterface *> CameraDriverMap;
QList<CameraInterface *> OpenedCameras;
// Starts as the identity, so view k saves its key to slot k until the order is changed.
unsigned int CameraOrder[MaxCameras] = {0, 1, 2, 3, 4, 5, 6, 7};
bool CameraSimulation = false;
std::function<void(const QString &)> CameraOperatorLog;

namespace {

// A serial slot holds at most this much of a device key (the camera view's copy of it).
constexpr int SerialKeyChars = 63;

// The scan is bounded by the slot size, so a slot filled to its last byte is still read within its
// array.
QByteArray SerialSlotText(int slot)
{
    return QByteArray(CameraSerials[slot], static_cast<int>(strnlen(CameraSerials[slot], CameraSerialBytes)));
}

// Clears the whole slot before copying, so no tail of a longer earlier key remains, and copies at
// most CameraSerialBytes - 1 bytes so that a terminating zero is left.
void SetSerialSlot(int slot, const QByteArray &text)
{
    std::memset(CameraSerials[slot], 0, CameraSerialBytes);
    std::memcpy(CameraSerials[slot], text.constData(), static_cast<size_t>(qMin(text.size(), CameraSerialBytes - 1)));
}

void OperatorLog(const QString &line)
{
    if (CameraOperatorLog)
        CameraOperatorLog(line);
    else
        qInfo().noquote() << line;
}

// Sets the row's value; a row that is missing is inserted, so a slot is never silently unsaved.
void WriteSerialRow(QSqlDatabase &db, const QString &name, const QString &value)
{
    // The update comes first and its row count decides whether an insert is needed: a count of 0
    // is taken to mean that no row has this name yet. An update that fails outright ends the call
    // without trying the insert.
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE sysparam SET value = ? WHERE name = ?"));
    update.addBindValue(value);
    update.addBindValue(name);
    if (!update.exec()) {
        qWarning().noquote() << "SN.db: cannot update" << name << ":" << update.lastError().text();
        return;
    }
    if (update.numRowsAffected() > 0)
        return;
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO sysparam (name, value) VALUES (?, ?)"));
    insert.addBindValue(name);
    insert.addBindValue(value);
    if (!insert.exec())
        qWarning().noquote() << "SN.db: cannot insert" << name << ":" << insert.lastError().text();
}

}  // namespace

// Matching devices are moved and the rest keep their relative order. With devices A, B, C and slot
// 0 = C, slot 1 = A, the pass for slot 1 leaves A, B, C and the pass for slot 0 gives C, A, B. A
// slot that matches no device is passed over without leaving a gap, so a device's place in the
// list can be lower than its slot number.
void OrderByCameraSerials(QList<CameraInfo> &devices)
{
    // From the last slot to the first, each match is moved to the front: slot 0's device ends first.
    for (int slot = MaxCameras - 1; slot >= 0; --slot) {
        const QByteArray wanted = SerialSlotText(slot);
        // The scan goes on after a match, so devices sharing one key all move to the front, the
        // later one ending ahead of the earlier.
        for (int i = 0; i < devices.size(); ++i) {
            if (devices.at(i).Key() == wanted)
                devices.move(i, 0);  // the records before it shift by one, so i + 1 is the next one
        }
    }
}

// Asks one unopened prototype per enabled driver for its devices and collects the records in
// driver order. That order decides the place of devices no serial slot names. The prototypes stay
// in CameraDriverMap because CreateAndOpenCamera makes the real camera objects from them, so this
// must run before OpenCameras.
void EnumerateCameras()
{
    CameraInfoList.clear();
    for (const CameraDriver &driver : CameraDriverList()) {
        // A driver takes part only with its vendor bit set and a factory function present.
        if (!(CameraVendorMask & driver.vendorBit) || !driver.makePrototype)
            continue;
        CameraInterface *prototype = driver.makePrototype();
        if (!prototype)
            continue;
        const QList<CameraInfo> devices = prototype->EnumerateDevices();
        qInfo().noquote() << "camera driver" << prototype->GetInterfaceID() << "found" << devices.size()
                          << "device(s)";
        CameraInfoList.append(devices);
        // Registered also when it found nothing.
        CameraDriverMap.insert(prototype->GetInterfaceID(), prototype);
    }
    if (CameraInfoList.isEmpty())
        return;
    OrderByCameraSerials(CameraInfoList);
}

// The caller owns the returned object. The prototype itself is never opened; it only serves as the
// factory for an instance bound to `info`.
CameraInterface *CreateAndOpenCamera(const CameraInfo &info, bool colour)
{
    CameraInterface *prototype = CameraDriverMap.value(info.interfaceId, nullptr);
    if (!prototype)
        return nullptr;
    CameraInterface *camera = prototype->CreateInstance(info);
    if (!camera)
        return nullptr;
    // The colour mode has to be set before the open, because a driver chooses its pixel format and
    // frame size from it while opening.
    camera->SetColorMode(colour);
    if (!camera->OpenCamera()) {
        delete camera;  // an instance whose open failed is not used further
        return nullptr;
    }
    return camera;
}

QList<CameraInterface *> OpenCameras(const SysParam *record)
{
    OpenedCameras.clear();
    CameraSimulation = false;
    // Only the first 8 records are tried. With 10 devices of which one of the first 8 fails, 7
    // cameras open and the ninth device is not used in its place.
    const int tries = qMin(MaxCameras, CameraInfoList.size());
    for (int k = 0; k < tries; ++k) {
        // The colour setting belongs to the camera number, which a failed device does not take.
        const int camera = OpenedCameras.size();
        // Works on a copy, so the cameraSlot set below does not alter the record kept in
        // CameraInfoList.
        CameraInfo info = CameraInfoList.at(k);
        info.cameraSlot = camera;
        // Indexed by the camera number and not by k: if device 0 fails, device 1 becomes camera 0
        // and takes the colour setting of camera 0. A null record gives grey.
        const bool colour = record && record->slot[Slot::ColourMode0 + camera] != 0;
        CameraInterface *opened = CreateAndOpenCamera(info, colour);
        if (!opened) {
            qWarning().noquote() << QStringLiteral("camera device %1 of %2 (key \"%3\") did not open")
                                        .arg(info.index)
                                        .arg(info.interfaceId, QString::fromLatin1(info.Key()));
            continue;
        }
        OpenedCameras.append(opened);
    }
    // Fallback for when there were no devices or none opened. The list of real devices is replaced
    // by the simulated ones, so CameraInfoList keeps describing what is in use.
    if (OpenedCameras.isEmpty()) {
        auto *prototype = new SimulateCamera;
        CameraInfoList = prototype->EnumerateDevices();
        CameraDriverMap.insert(prototype->GetInterfaceID(), prototype);
        CameraSimulation = true;
        qInfo().noquote() << "no camera opened: running on" << CameraInfoList.size() << "simulated cameras";
        for (int k = 0; k < qMin(MaxCameras, CameraInfoList.size()); ++k) {
            CameraInfo info = CameraInfoList.at(k);
            info.cameraSlot = OpenedCameras.size();
            // Simulated cameras are opened in grey whatever the record's colour slots say.
            if (CameraInterface *opened = CreateAndOpenCamera(info, false))
                OpenedCameras.append(opened);
        }
    }
    // Set after both the real and the simulated pass, so it counts the cameras that did open.
    // SaveCameraSerials takes its number of views from it.
    CameraCount = OpenedCameras.size();
    for (int k = 0; k < OpenedCameras.size(); ++k) {
        CameraInterface *camera = OpenedCameras.at(k);
        int width = 0, height = 0;
        camera->GetImageSize(&width, &height);
        qInfo().noquote() << QStringLiteral("camera %1: %2 device %3, key \"%4\", %5 x %6, %7")
                                 .arg(k + 1)
                                 .arg(camera->GetInterfaceID())
                                 .arg(camera->GetCameraInfo().index)
                                 .arg(camera->GetSerialNumber())
                                 .arg(width)
                                 .arg(height)
                                 .arg(camera->IsColorMode() ? "colour" : "grey");
    }
    return OpenedCameras;
}

// Works in two stages: the slots in memory are rebuilt first, then each is written to its database
// row. The next OrderByCameraSerials reads the slots in memory, so the new binding counts there
// even when the database is closed.
void SaveCameraSerials(int reset)
{
    // Every slot is reset first, so a slot that no view is bound to does not keep the key of an
    // earlier camera.
    for (int slot = 0; slot < MaxCameras; ++slot)
        SetSerialSlot(slot, "0");
    if (reset == 0) {
        const int views = qMin(CameraCount, OpenedCameras.size());
        for (int view = 0; view < views; ++view) {
            // With CameraOrder[0] = 2, the key of the camera in view 0 goes to slot 2. The number
            // is checked before use because it indexes the fixed slot array.
            const unsigned int slot = CameraOrder[view];
            if (slot >= static_cast<unsigned int>(MaxCameras)) {
                qWarning() << "camera order of view" << view << "names slot" << slot << "- not bound";
                continue;
            }
            // Latin-1 matches the way keys are turned into QString, so the stored bytes compare
            // equal to CameraInfo::Key() at the next enumeration, up to the 63 characters kept.
            SetSerialSlot(static_cast<int>(slot), OpenedCameras.at(view)->GetSerialNumber().toLatin1().left(SerialKeyChars));
        }
    }
    // The parameter store's SN.db connection.
    QSqlDatabase db = QSqlDatabase::database(ParameterManager::SerialConnection, false);
    if (!db.isOpen())
        qWarning() << "SN.db connection" << ParameterManager::SerialConnection
                   << "is not open: the camera binding is not stored";
    // All 8 rows are written, including those holding "0", so the database drops old bindings too.
    // The log covers only slots below CameraCount and numbers them from 1.
    for (int slot = 0; slot < MaxCameras; ++slot) {
        if (db.isOpen())
            WriteSerialRow(db, QStringLiteral("serialNB%1").arg(slot), QString::fromLatin1(SerialSlotText(slot)));
        if (slot < CameraCount)
            OperatorLog(QStringLiteral("Save SN %1: %2").arg(slot + 1).arg(QString::fromLatin1(SerialSlotText(slot))));
    }
}

// Pointers obtained earlier from OpenedCameras or CameraDriverMap dangle after this call. The
// serial slots are not touched, so a following enumeration still orders by them.
void ResetCameraRegistry()
{
    // qDeleteAll deletes the objects but leaves their pointers in the container, hence the clear
    // after each call.
    qDeleteAll(OpenedCameras);
    OpenedCameras.clear();
    qDeleteAll(CameraDriverMap);
    CameraDriverMap.clear();
    CameraInfoList.clear();
    CameraVendorMask = AllCameraVendors();
    for (int k = 0; k < MaxCameras; ++k)
        CameraOrder[k] = static_cast<unsigned int>(k);
    CameraSimulation = false;
    CameraOperatorLog = nullptr;
    CameraCount = 0;
}
