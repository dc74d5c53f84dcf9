// The 100 ms task ticker.
#include "mainwindow/taskmanager.h"

#include <QTimer>
#include <QWidget>

#include "mainwindow/dottomdock_describe_first.h"
#include "mainwindow/dottomdockwidget.h"
#include "mainwindow/wizardhost.h"

TaskManager *TaskManager::instance(QObject *parent)
{
    static TaskManager *ticker = new TaskManager(parent);
    return ticker;
}

TaskManager::TaskManager(QObject *parent) : QObject(parent), timer_(new QTimer(this))
{
    connect(timer_, &QTimer::timeout, this, &TaskManager::SlotLoopShowTask, Qt::QueuedConnection);
}

void TaskManager::Start()
{
    timer_->start(IntervalMs);
}

void TaskManager::SlotLoopShowTask()
{
    WizardHost *host = WizardHost::Installed();
    QWidget *window = host ? host->Window() : nullptr;
    if (!window)
        return;
    if (auto *clock = window->findChild<DottomDock_Describe_part1 *>(QStringLiteral("DottomDock_Describe_part1")))
        clock->update();
    // A state changed by the cycle, a remote command or a settings screen shows here within a tick.
    for (DottomDockWidget *bar : window->findChildren<DottomDockWidget *>())
        bar->SyncRunning();
    host->RefreshCameraPanels();
}
