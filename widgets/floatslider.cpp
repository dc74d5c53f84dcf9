// The zoom slider with its read-out and reset timer.
#include "widgets/floatslider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVariant>

// Lets an integer slider stand for a fractional value. Each change of the slider runs updateLabel,
// which divides by scale_, writes the read-out, restarts the timer and emits updateValue. When the
// timer runs out, Reset moves the slider back, which takes the same path if the value really
// changes. The scale has to be set before the values matter, because setScale recomputes nothing.
FloatSlider::FloatSlider(QWidget *parent)
    : QWidget(parent), slider_(new QSlider(Qt::Horizontal, this)), label_(new QLabel(QStringLiteral("0.00"), this)),
      button_(new QPushButton(this)), timer_(new QTimer(this))
{
    slider_->setRange(0, 100);
    slider_->setContentsMargins(20, 0, 20, 0);
    label_->setAlignment(Qt::AlignCenter);
    label_->setStyleSheet(QStringLiteral("QLabel{outline:0px;border:none;font-size:25px;color:#00FF00;}"));
    // Sized before the first ShowButtonIcon, which scales the picture to the button's size.
    button_->setFixedSize(25, 35);
    ShowButtonIcon(QStringLiteral(":/hide.png"));
    // Not started here: the countdown begins with the first value change or a call of
    // RestartResetTimer.
    timer_->setSingleShot(true);
    timer_->setInterval(30000);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_, 0, Qt::AlignCenter);
    layout->addWidget(button_, 0, Qt::AlignCenter);
    layout->addWidget(slider_, 0, Qt::AlignCenter);
    layout->addStretch();

    setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal{border: 0px solid #bbb;}"
        "QSlider::sub-page:horizontal{border-image:url(./images/slideru.png);background: rgb(90,49,255);"
        "border-radius: 2px;margin-top:8px;margin-bottom:8px;}"
        "QSlider::add-page:horizontal{border-image:url(./images/sliderd.png);background: rgb(255,255, 255);"
        "border: 0px solid #777;border-radius: 2px;margin-top:9px;margin-bottom:9px;}"
        "QSlider::handle:horizontal{border-image:url(./images/slidert.png);background: rgb(193,204,208);width: 25px;"
        "border: 1px solid rgb(193,204,208);border-radius: 2px;margin-top:1px;margin-bottom:1px;}"));

    connect(slider_, &QSlider::valueChanged, this, &FloatSlider::updateLabel);
    connect(timer_, &QTimer::timeout, this, &FloatSlider::Reset);
    connect(button_, &QPushButton::clicked, this, &FloatSlider::ToggleSlider);
}

void FloatSlider::Reset()
{
    // If this moves the slider, updateLabel runs inside the call, emits updateValue and starts the
    // timer once more. The next timeout finds the slider at its minimum, no signal comes, and the
    // timer rests.
    slider_->setValue(slider_->minimum());
    // Needed when the slider already stands at its minimum and setValue signals nothing, for
    // instance after a new scale: minimum 100 with scale 100 shows 1.00.
    current_ = slider_->minimum() / scale_;
    label_->setText(QString::number(current_, 'f', 2));
}

void FloatSlider::RestartResetTimer()
{
    // Starting a running timer begins its interval anew, so the reset comes only after a full
    // interval without changes.
    timer_->start();
}

void FloatSlider::updateLabel(int intValue)
{
    // The scale is a float, so 250 with scale 100 gives 2.5 and not 2.
    current_ = intValue / scale_;
    label_->setText(QString::number(current_, 'f', 2));
    RestartResetTimer();
    emit updateValue(current_);
}

void FloatSlider::ToggleSlider()
{
    slider_->setHidden(!slider_->isHidden());
    ShowButtonIcon(slider_->isHidden() ? QStringLiteral(":/show.png") : QStringLiteral(":/hide.png"));
}

void FloatSlider::ShowButtonIcon(const QString &picture)
{
    const QPixmap pixmap = QPixmap(picture).scaled(button_->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    button_->setIcon(QIcon(pixmap));
    button_->setIconSize(button_->size());
    // An icon made from a pixmap does not keep the path it came from, so the path is kept beside
    // it.
    button_->setProperty("iconPicture", picture);
}

void FloatSlider::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The slider takes what the label and button leave: 400 wide with a label of 60 and the button
    // of 25 gives 305.
    slider_->setFixedWidth(width() - label_->width() - button_->width() - 10);
    slider_->setFixedHeight(height());
}
