// Shut down, exit, clock and calibration of the settings screens.
#include "settings/maintenance/settingsmaintenance.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include "platform/appsettings.h"
#include "core/system/boardhelpers.h"
#include "core/system/globals.h"
#include "platform/osactions.h"
#include "settings/settingshost.h"

namespace {
QString Tr(const char *text)
{
    return QCoreApplication::translate("SettingsMaintenance", text);
}
}  // namespace

bool SettingsMaintenance::SaveLiveRecord()
{
    SettingsHost *host = SettingsHost::Instance();
    if (host->SaveLiveRecord())
        return true;
    qWarning() << "the system parameters could not be saved to PARAM.db";
    host->InsertRecord(Tr("系统参数保存失败"));
    Warn(Tr("系统参数保存失败！"));
    return false;
}

bool SettingsMaintenance::ChangeLanguage(int language, const ApplyScreen &apply)
{
    if (!Ask(TextRow(318)))
        return false;
    SettingsHost *host = SettingsHost::Instance();
    // The road ends in a reboot: the close is held before anything is saved or slept.
    host->HoldBeforeMachineEnd();
    host->InsertRecord(TextRow(319));
    const int previous = LanguageIndex;
    LanguageIndex = language;
    if (apply)
        apply();
    if (!SaveLiveRecord()) {
        // Not stored: the running program keeps its language.
        LanguageIndex = previous;
        host->EndHoldBeforeRestart();
        return false;
    }
    SleepOneSecond();
    host->FlushAll();
    host->Reboot();
    return true;
}

void SettingsMaintenance::ShutDown(const ApplyScreen &apply)
{
    SettingsHost *host = SettingsHost::Instance();
    if (!Ask(TextRow(291)))
        return;
    // Both answers end the machine, and the cycle runs on while the second question waits: the close
    // is held from the first answer, before anything is saved, slept or flushed.
    host->HoldBeforeMachineEnd();
    if (apply)
        apply();
    SaveLiveRecord();
    host->InsertRecord(TextRow(292));
    SleepOneSecond();
    host->FlushAll();
    if (Ask(TextRow(293)))
        host->Reboot();
    else
        host->PowerOff();
}

void SettingsMaintenance::Exit(const ApplyScreen &apply, bool closeCameras)
{
    SettingsHost *host = SettingsHost::Instance();
    if (!host->CheckServicePermission())
        return;
    if (!Ask(TextRow(294)))
        return;
    host->InsertRecord(TextRow(295));
    if (apply)
        apply();
    SaveLiveRecord();
    Notice(TextRow(296));
    if (closeCameras)
        host->CloseCameras();
    host->ExitProgram(0);
}

void SettingsMaintenance::SetClockAndRestart(const QDateTime &time, const ApplyScreen &apply)
{
    SettingsHost *host = SettingsHost::Instance();
    if (!host->CheckServicePermission())
        return;
    if (!Ask(TextRow(402)))
        return;
    // The road ends in a reboot: the close is held before the clock is asked for.
    host->HoldBeforeMachineEnd();
    if (!OsActions::instance()->SetClock(time)) {
        host->EndHoldBeforeRestart();
        qWarning() << "setting the clock to" << time << "failed";
        Warn(Tr("系统时间修改失败！"));
        return;
    }
    if (apply)
        apply();
    SaveLiveRecord();
    host->InsertRecord(TextRow(401));
    SleepOneSecond();
    host->FlushAll();
    OsActions::instance()->Sleep(1000);
    host->Reboot();
}

QString SettingsMaintenance::CalibrationProgram()
{
    return AppSettings::Value(QStringLiteral("calibration/program"), QStringLiteral("./tsc")).toString();
}

bool SettingsMaintenance::Calibrate(QObject *context)
{
    if (!SettingsHost::Instance()->CheckServicePermission())
        return false;
    const QString program = CalibrationProgram();
    // The calibration runs beside the event loop, so the machine cycle goes on meanwhile.
    QThread *worker = QThread::create([program] {
        const OsActions::Result result =
            OsActions::instance()->Run(program, {}, CalibrationTimeoutMs, OsActions::Local);
        if (!result.started || !result.finished)
            qWarning() << "touch calibration" << program << (result.started ? "ran out of time" : "did not start");
    });
    QObject::connect(worker, &QThread::finished, context, [worker] {
        worker->deleteLater();
        SettingsHost *host = SettingsHost::Instance();
        // The reboot's road begins here: the close is held before the pause.
        host->HoldBeforeMachineEnd();
        OsActions::instance()->Sleep(500);
        host->FlushAll();
        host->Reboot();
    });
    worker->start();
    return true;
}
