// Entry point of the mould monitor: builds the long-lived objects in their fixed order, shows the main
// window full screen and runs the event loop.
#include <QList>
#include <QLoggingCategory>
#include <QMutex>
#include <QTextCodec>
#include <cstdlib>
#include <cstring>

#include "mainwindow/mapplication.h"
#include "mainwindow/mojuwizard.h"
#include "mainwindow/taskmanager.h"
#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "plant/databaseflush.h"
#include "plant/groupmoves.h"
#include "plant/parametergroupswitch.h"
#include "core/system/globals.h"
#include "core/system/logmanager.h"
#include "core/system/skinpictures.h"
#include "core/system/stopsignals.h"
#include "core/text/texttable.h"
#include "core/text/translation.h"
#include "devices/io/controlport.h"
#include "platform/gpiolibrary.h"
#include "results/temperaturechartdata.h"
#include "vision/engine/parallelevaluation.h"
#include "widgets/kitstyle.h"

int main(int argc, char *argv[])
{
    // Memory a frame's image work frees serves the next frame instead of going back to the kernel.
    ParallelEvaluation::KeepWorkingMemory(true);
    QLoggingCategory::defaultCategory()->setEnabled(QtDebugMsg, true);
    QLoggingCategory::defaultCategory()->setEnabled(QtInfoMsg, true);
    // Every press passes the application first: touch log, inactivity timers, waking the screen.
    MApplication app(argc, argv);
    // Every text drawn through the style shows whole, in every language.
    KitStyle::Install();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    qRegisterMetaType<QList<int>>("QList<int>");

    // File logging before anything logs; the log takes the program's path from the application.
    new LogManager();
    // SIGTERM and SIGINT stop in order: the stores closed as before a reboot, one log line, exit 0. Taken
    // over from the crash handler, which stays for real crashes. The process ends at once, so a stop
    // inside a question box of the start does not run on into the rest of the start.
    QObject::connect(new StopSignals(&app), &StopSignals::stopRequested, [](int number) {
        if (MainWizard)
            MainWizard->plant()->FLushAll();
        else
            FlushDatabases(ParameterManager::instance(), nullptr);
        qInfo().noquote() << StopSignals::StopLine(number);
        LogManager::Flush();
        std::_Exit(EXIT_SUCCESS);
    });
    // The 100 ms task ticker, started once the main window is shown.
    TaskManager::instance();
    qInfo().noquote() << QStringLiteral("MouldMonitor %1 release").arg(QStringLiteral(MONITOR_VERSION));

    GpioLibrary::SetUp(QString::fromLatin1(GpioLibrary::LibraryName), GpioEnabled);

    IoMutex = new QMutex();
    FailImageMutex = new QMutex();
    std::memset(StatusFlags, 0, sizeof(StatusFlags));
    // The parameter load takes the IO lamp labels from the text table, so the table comes first.
    FillTextTable();

    // A group switch or backup cut off part way is finished or undone before PARAM.db is read.
    GroupMoves().RecoverAtStart(QString::fromLatin1(ParameterGroupSwitch::DefaultGroupsFolder));
    ParameterManager *parameters = ParameterManager::instance();
    parameters->Load();
    SysParamLive = parameters->LiveParam();
    SysParamEdit = parameters->EditParam();

    // The language is known only now that the parameters are loaded.
    InstallTranslation(LanguageIndex);
    LoadSkinPictures();

    // The result data is ready before the main window, its screens and the cycle use it.
    TemperatureChartData::instance()->Init();
    // The main window builds the IO port, the cameras and their views, the Modbus server and every screen.
    MainWizard = new MoJuWizard();
    TemperatureChartData::instance()->SetRegularInterval(SysParamLive->slot[Slot::RegularRecordMinutes]);
    // The IO thread delivers its input changes to the running plant, so it starts only now.
    MainWizard->plant()->StartIOThread();
    MainWizard->showFullScreen();
    TaskManager::instance()->Start();
    return app.exec();
}
