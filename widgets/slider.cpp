// The finger slider.
#include "widgets/slider.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "core/system/skinpictures.h"
#include "widgets/colorbutton.h"
#include "widgets/edit.h"
#include "widgets/stylehelpers.h"

namespace {
// Room between the caption and the ends of its plate.
constexpr int CaptionMargin = 6;

QFont CaptionFont()
{
    return QFont(QStringLiteral("SimHei"), 16);
}

// The skin pictures exist once the start-up has loaded them; before that nothing is drawn.
void DrawSkin(QPainter &painter, const QRect &target, const QPixmap *picture)
{
    if (picture && !picture->isNull())
        painter.drawPixmap(target, *picture);
}
}  // namespace

Slider::Slider(int minimum, int maximum, int pageStep, int value, QWidget *parent, const QString &name)
    : QAbstractSlider(parent), plus_(new ColorButton(QStringLiteral("+ 1"), this, 0)),
      minus_(new ColorButton(QStringLiteral("- 1"), this, 0)),
      entry_(new Edit(Edit::IntegerField | Edit::KeypadInGrandparent, this))
{
    setOrientation(Qt::Horizontal);
    setObjectName(name);
    setMinimum(minimum);
    setMaximum(maximum);
    setPageStep(pageStep);
    setValue(value);
    plus_->resize(70, 41);
    minus_->resize(70, 41);
    SetAutoRepeatButton(plus_);
    SetAutoRepeatButton(minus_);
    // The entry is never seen; it only opens the digit keypad and receives what is typed there.
    entry_->setGeometry(0, 0, 0, 60);
    connect(plus_, &QPushButton::clicked, this, &Slider::Add);
    connect(minus_, &QPushButton::clicked, this, &Slider::Sub);
    connect(entry_, &QLineEdit::textChanged, this, &Slider::SetText);
    connect(this, &QAbstractSlider::valueChanged, this, [this] {
        UpdateHandle();
        update();
    });
}

void Slider::Add()
{
    setValue(value() + 1);
}

void Slider::Sub()
{
    setValue(value() - 1);
}

void Slider::SetText(const QString &text)
{
    if (text.isEmpty())
        return;
    bool ok = false;
    const qulonglong typed = text.toULongLong(&ok, 10);
    setValue(ok ? int(qMin<qulonglong>(typed, INT_MAX)) : 0);
}

void Slider::mousePressEvent(QMouseEvent *event)
{
    const int x = event->pos().x();
    if (SliderGeometry::OnHandle(x, handle_.x()))
        dragStart_ = event->pos();
    else
        ForgetDrag();
}

void Slider::mouseMoveEvent(QMouseEvent *event)
{
    if (dragStart_.x() <= 0)
        return;
    const int steps = geometry_.DragSteps(event->pos().x() - dragStart_.x(), minimum(), maximum());
    if (steps == 0)
        return;
    setValue(value() + steps);
    dragStart_ = event->pos();
}

void Slider::mouseReleaseEvent(QMouseEvent *event)
{
    ForgetDrag();
    if (!SliderGeometry::OnValueBox(event->pos().x()))
        return;
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(entry_, &focusIn);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(entry_, &release);
}

void Slider::UpdateHandle()
{
    const int fill = geometry_.FillLength(value(), minimum(), maximum());
    handle_ = QRect(SliderGeometry::TrackLeft + geometry_.margin() + fill, 3, SliderGeometry::HandleWidth, height() - 6);
}

void Slider::paintEvent(QPaintEvent *event)
{
    (void)event;
    QPainter painter(this);
    painter.setFont(CaptionFont());
    if (!objectName().isEmpty()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(CaptionPlateColour());
        painter.drawRoundedRect(captionRect(), 4, 4);
        painter.restore();
    }
    painter.setPen(Qt::green);
    painter.drawText(QRect(CaptionMargin, 0, 140, height()), Qt::AlignLeft | Qt::AlignVCenter, objectName());
    const QRect box(155, 3, 80, height() - 6);
    DrawSkin(painter, box, SkinEditBox);
    painter.drawText(box, Qt::AlignCenter, QString::number(value()));
    DrawSkin(painter, QRect(SliderGeometry::TrackLeft, 3, geometry_.trackWidth(), height() - 6), SkinSliderGroove);
    const int fill = geometry_.FillLength(value(), minimum(), maximum());
    DrawSkin(painter, QRect(SliderGeometry::TrackLeft + geometry_.margin(), 11, fill, height() - 22), SkinSliderFill);
    UpdateHandle();
    DrawSkin(painter, handle_, SkinSliderHandle);
}

QRect Slider::captionRect() const
{
    const int text = QFontMetrics(CaptionFont()).horizontalAdvance(objectName());
    return QRect(0, 3, qMin(text + 2 * CaptionMargin, 150), height() - 6);
}

void Slider::resizeEvent(QResizeEvent *event)
{
    QAbstractSlider::resizeEvent(event);
    geometry_ = SliderGeometry(width());
    const int y = (height() - 28) / 2 - 6;
    plus_->move(width() - 70, y);
    minus_->move(240, y);
    UpdateHandle();
}

void SetupSlider(Slider *slider, int minimum, int maximum, int pageStep, int value, const QString &name)
{
    slider->setObjectName(name);
    slider->setMinimum(minimum);
    slider->setMaximum(maximum);
    slider->setPageStep(pageStep);
    slider->setValue(value);
    slider->ForgetDrag();
    slider->update();
}
