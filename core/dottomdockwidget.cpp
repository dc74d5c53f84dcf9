// Bottom bar: lamps, clock and the two operator buttons.
#include "core/dottomdockwidget.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVariant>

#include "core/mojuwizard.h"
#include "devices/io/controlport.h"
#include "widgets/iostatuswidget_2.h"
#include "widgets/stylehelpers.h"

DottomDockWidget::DottomDockWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);
    lamps_ = new IOStatusWidget_2(this);
    lamps_->setObjectName(QStringLiteral("IOStatusWidget_2"));
    layout->addWidget(lamps_);
    layout->addStretch(1);
    clock_ = new QLabel(this);
    clock_->setObjectName(QStringLiteral("DottomDock_Describe_part1"));
    clock_->setMinimumWidth(300);
    clock_->setFixedHeight(60);
    layout->addWidget(clock_);
    reSample_ = new QPushButton(tr("重新取样"), this);
    reSample_->setObjectName(QStringLiteral("_btn_repick"));
    reSample_->setFixedSize(200, 80);
    layout->addWidget(reSample_);
    startStop_ = new QPushButton(tr("开始检测"), this);
    startStop_->setObjectName(QStringLiteral("_btn_startstop"));
    startStop_->setFixedSize(200, 80);
    startStop_->setIconSize(QSize(30, 30));
    layout->addWidget(startStop_);

    auto *window = qobject_cast<MoJuWizard *>(parent);
    if (window) {
        if (window->controlPort)
            connect(window->controlPort, &ControlPort::sigIOChange, this, &DottomDockWidget::OnIOChange,
                    Qt::QueuedConnection);
        connect(reSample_, &QPushButton::clicked, window, &MoJuWizard::SlotReTrain);
        connect(startStop_, &QPushButton::clicked, this, [this, window] {
            window->SlotStartStop();
            SetRunning(window->detectionState != MoJuWizard::DetectStopped);
        });
    }
    SetRunning(!window || window->detectionState != MoJuWizard::DetectStopped);

    const QString normal = QStringLiteral(
        "QPushButton#%1{background-color: #2687F2;font-size:22px;color: #FFFFFF;}"
        "QPushButton#%1:pressed{background-color: #FFC107;color: #2687F2;}");
    ApplyBaseStyleSheet(this, QStringLiteral("QWidget{background-color:#353D45;outline:0px;border:none;}"
                                             "QLabel#DottomDock_Describe_part1{color:white;font-size:16px;}") +
                                  normal.arg(QStringLiteral("_btn_startstop")) +
                                  QStringLiteral("QPushButton#_btn_startstop[is_running = true]{background-color: "
                                                 "#F24C3F;font-size:22px;color: #FFFFFF;}") +
                                  normal.arg(QStringLiteral("_btn_repick")));
    setAttribute(Qt::WA_StyledBackground);
    auto *ticker = new QTimer(this);
    connect(ticker, &QTimer::timeout, this, &DottomDockWidget::RefreshClock);
    ticker->start(500);
    RefreshClock();
}

void DottomDockWidget::SetRunning(bool running)
{
    startStop_->setText(running ? tr("停止检测") : tr("开始检测"));
    startStop_->setProperty("is_running", running);
    startStop_->style()->unpolish(startStop_);
    startStop_->style()->polish(startStop_);
}

void DottomDockWidget::OnIOChange()
{
    lamps_->UpdateLamps();
}

void DottomDockWidget::RefreshClock()
{
    const qint64 cycle = MainWizard ? MainWizard->lastCycleTime : 0;
    clock_->setText(QStringLiteral("%1\n%2")
                        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                             tr("周期%1秒").arg(cycle / 10.0, 4, 'f', 1)));
}
