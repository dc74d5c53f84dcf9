// Builds the whole main window for a test: a fresh working folder, installation settings on loopback
// (Modbus on a free port, no IO board device), a live record with plain output polarities, the text
// table, the shared mutexes and the OS-actions double; the start-up confirmation boxes are answered.
#pragma once

#include <QByteArray>
#include <QList>
#include <QScopedPointer>
#include <QStringList>

#include "core/params/sysparam.h"
#include "fakecamera.h"
#include "fakeosactions.h"
#include "modalanswer.h"
#include "screenrecords.h"
#include "testworkdir.h"

class MoJuWizard;

class MainWindowFixture
{
public:
    MainWindowFixture();
    ~MainWindowFixture();
    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;

    SysParam &record() { return record_; }
    TestWorkDir &dir() { return dir_; }
    FakeOsActions &os() { return os_; }

    // The IO board's serial device (a board simulator's pseudo-terminal); before build.
    void useIoDevice(const QString &device);

    // The addresses where the thermal camera driver looks for cameras (a stand-in camera's); before build.
    void useThermalCameraAddresses(const QByteArray &addresses);

    // Appends lines to monitor.ini (before the window is built) and reloads the settings.
    void writeSettings(const QByteArray &extraLines);

    // Builds the window; the boxes of start-up (the camera-binding question, a failure notice) get the
    // answers in order, `whileFirstBox` running while the first is open. The texts of the boxes answered
    // are kept in startupBoxTexts().
    MoJuWizard *build(const QList<ModalAnswer::Action> &answers = {ModalAnswer::Cancel},
                      ModalAnswer::Before whileFirstBox = {});
    // Stand-in camera devices with these keys replace the simulated pair (before build); frames of
    // width x height pixels. Returns what their driver shares (the opens, a hook at each open).
    std::shared_ptr<FakeCamera::Bench> addCameras(const QList<QByteArray> &keys, int width = 64, int height = 32);
    MoJuWizard *window() const { return window_.data(); }
    const QStringList &startupBoxTexts() const { return boxTexts_; }

    // Creates PARAM.db from the record and opens it on the parameter store's connection, as the start-up
    // load leaves it; closed and removed again when the fixture ends.
    bool openParamStore();
    static bool ParamStoreOpen();

    // Destroys the window (tests that build twice).
    void destroy();

    // Rows of table RECORD of `file` ("RECORD.db" by default) as "time|level|remark".
    static QStringList RecordRows(const QString &file = QStringLiteral("RECORD.db"));

private:
    TestWorkDir dir_;
    FakeOsActions os_;
    SysParam record_;
    SysParam edit_;
    ScreenRecords records_{record_, edit_};
    QByteArray settings_;
    QScopedPointer<MoJuWizard> window_;
    QStringList boxTexts_;
    bool paramStore_ = false;
};
