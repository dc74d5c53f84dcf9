// Bottom bar of the main window.
#include "mainwindow/dottomdockwidget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVariant>

#include "mainwindow/docktexts.h"
#include "mainwindow/dottomdock_describe.h"
#include "mainwindow/wizardhost.h"
#include "devices/io/controlport.h"
#include "widgets/captionfit.h"
#include "widgets/iostatuswidget_2.h"
#include "widgets/stylehelpers.h"

namespace {
// Builds the bottom bar and keeps its start/stop button in step with the detection state held by
// WizardHost. The state travels from DetectionState through DockTexts::IsRunning to SetRunning,
// which sets the caption and the is_running property; the property in turn selects the red or blue
// style rule. Clicks go to WizardHost, and the bar keeps no state variable of its own. Captions
// are fitted to the space that the style rules leave beside the icon, so the pixel constants and
// the rules must change together.
const char RunningProperty[] = "is_running";
constexpr int Padding = 10;     // left and right, as in the rules below
constexpr int IconWidth = 30;   // the icons' width
constexpr int IconGap = 6;      // between icon and caption

QString NormalRule(const QString &name, const QString &icon)
{
    return QStringLiteral(
               "QPushButton#%1{padding-left: 10px;padding-right: 10px;background-image: url(%2);"
               "background-repeat: no-repeat;background-origin: content;background-position: left;"
               "background-color: #2687F2;text-align: right;color: #FFFFFF;}"
               "QPushButton#%1:pressed{padding-left: 10px;padding-right: 10px;background-image: url(%2);"
               "background-repeat: no-repeat;background-origin: content;background-position: left;"
               "background-color: #FFC107;text-align: right;color: #2687F2;}")
        .arg(name, icon);
}

QString RunningRule(const QString &name, const QString &icon)
{
    // The selector compares the dynamic property named by RunningProperty, so the two spellings
    // must agree or the button never turns red.
    return QStringLiteral(
               "QPushButton#%1[is_running = true]{padding-left: 10px;padding-right: 10px;"
               "background-image: url(%2);background-repeat: no-repeat;background-origin: content;"
               "background-position: left;background-color: #F24C3F;text-align: right;"
               "color: #FFFFFF;}")
        .arg(name, icon);
}
}  // namespace

DottomDockWidget::DottomDockWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);

    lamps_ = new IOStatusWidget_2(this);
    lamps_->setObjectName(QStringLiteral("IOStatusWidget_2"));
    // Without an IO port the bar still works, just without this refresh. The queued connection
    // runs OnIOChange from the bar's own event loop, not inside the code that emits the signal.
    if (ControlPort *port = WizardHost::Instance()->IoPort())
        connect(port, &ControlPort::sigIOChange, this, &DottomDockWidget::OnIOChange, Qt::QueuedConnection);
    lamps_->show();
    layout->addWidget(lamps_);
    layout->addStretch();

    describe_ = new DottomDock_Describe(this);
    layout->addWidget(describe_);

    repick_ = new QPushButton(this);
    // The object names of both buttons are the #names in StyleSheetExtra; renaming one here alone
    // loses its icon and colours without an error.
    repick_->setObjectName(QStringLiteral("_btn_repick"));
    repick_->setFixedSize(200, 80);
    connect(repick_, &QPushButton::clicked, this, [] { WizardHost::Instance()->SlotReTrain(); });
    layout->addWidget(repick_);

    startStop_ = new QPushButton(tr("开始检测"), this);
    startStop_->setObjectName(QStringLiteral("_btn_startstop"));
    startStop_->setFixedSize(200, 80);
    startStop_->setIconSize(QSize(30, 30));
    connect(startStop_, &QPushButton::clicked, this, [this] {
        WizardHost::Instance()->SlotStartStop();
        // The state is read back after the click instead of being toggled, so a click that did not
        // change it leaves the button as it was.
        SetRunning(DockTexts::IsRunning(WizardHost::Instance()->DetectionState()));
    });
    layout->addWidget(startStop_);

    SetRunning(DockTexts::IsRunning(WizardHost::Instance()->DetectionState()));

    ApplyBaseStyleSheet(this, StyleSheetExtra());
    // A QWidget subclass without its own painting needs this attribute to draw the background
    // colour from the style sheet.
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    FitCaption(repick_, tr("重新取样"));
    // Fits the caption SetRunning chose above once more, now that the style sheet is applied.
    FitCaption(startStop_, CaptionFit::Caption(startStop_));
    show();
}

QRect DottomDockWidget::CaptionBox(const QPushButton *button)
{
    // The caption starts at 10 + 30 + 6 = 46; on a button 200 wide it gets 200 - 46 - 10 = 144
    // pixels. A button narrower than the fixed parts gives width 0, not a negative one.
    const int left = Padding + IconWidth + IconGap;
    return QRect(left, 0, qMax(0, button->width() - left - Padding), button->height());
}

void DottomDockWidget::FitCaption(QPushButton *button, const QString &caption)
{
    CaptionFit::Apply(button, caption, CaptionPixelSize, CaptionBox(button).size());
}

QString DottomDockWidget::StyleSheetExtra()
{
    // The running rule stays behind the normal ones: its property selector weighs as much as
    // :pressed, and the later of two equal rules wins, so a running button stays red while
    // pressed.
    return QStringLiteral("QWidget{background-color:#353D45;outline:0px;border:none;}")
           + NormalRule(QStringLiteral("_btn_startstop"), QStringLiteral(":/StartStop.png"))
           + RunningRule(QStringLiteral("_btn_startstop"), QStringLiteral(":/Stop.png"))
           + NormalRule(QStringLiteral("_btn_repick"), QStringLiteral(":/Retrain.png"));
}

void DottomDockWidget::SetRunning(bool running)
{
    FitCaption(startStop_, DockTexts::StartStopText(running));
    startStop_->setProperty(RunningProperty, running);
    // Property selectors are matched at polish time only.
    startStop_->style()->unpolish(startStop_);
    startStop_->style()->polish(startStop_);
    startStop_->update();
}

void DottomDockWidget::SyncRunning()
{
    const bool running = DockTexts::IsRunning(WizardHost::Instance()->DetectionState());
    // Comparing first spares frequent callers a new polish when nothing changed. The caption is
    // checked as well as the property, so a stale text is replaced even when the running state is
    // the same.
    if (startStop_->property(RunningProperty).toBool() != running
        || CaptionFit::Caption(startStop_) != DockTexts::StartStopText(running))
        SetRunning(running);
}

void DottomDockWidget::OnIOChange()
{
    lamps_->UpdateLamps();
}
