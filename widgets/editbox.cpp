// The numeric settings field.
#include "widgets/editbox.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>

#include "widgets/captionfit.h"
#include "widgets/captionlabel.h"
#include "widgets/colorbutton.h"
#include "widgets/editparam.h"
#include "widgets/kitglobals.h"
#include "widgets/numberkeypad.h"
#include "widgets/stylehelpers.h"

namespace {
// The caption's own width and the margin left of it, which a caption too long for the width takes.
constexpr int CaptionWidth = 120;
constexpr int CaptionMargin = 40;
constexpr int RowHeight = 50;
// What a caption grown left of its box keeps clear of its parent's edge and of a control beside it.
constexpr int EdgeMargin = 4;

bool InLayout(QLayout *layout, const QWidget *widget)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget || InLayout(item->layout(), widget))
            return true;
    }
    return false;
}

int DrawnSize(const QLabel *label)
{
    return QFontInfo(CaptionFit::ShownBy(label).font).pixelSize();
}

ColorButton *MakeStep(const QString &sign, double amount, QWidget *parent)
{
    auto *button = new ColorButton(QStringLiteral("%1 %2").arg(sign, QString::number(amount, 'g', 6)), parent, 0);
    button->setFixedSize(130, 50);
    SetAutoRepeatButton(button);
    return button;
}
}  // namespace

EditBox::EditBox(int min, int max, QWidget *parent, const QString &caption, const QString &unit, int kind, int divisor)
    : QWidget(parent), entry_(min, max, kind, divisor)
{
    const double d = entry_.divisor();
    caption_ = new CaptionLabel(caption, this);
    caption_->setFixedSize(CaptionWidth, RowHeight);
    caption_->setFont(QFont(QStringLiteral("SimHei"), 27));
    setLabelColor(Qt::yellow);
    caption_->setAlignment(Qt::AlignCenter);

    minusFive_ = MakeStep(QStringLiteral("-"), 5 / d, this);
    minusOne_ = MakeStep(QStringLiteral("-"), 1 / d, this);
    plusOne_ = MakeStep(QStringLiteral("+"), 1 / d, this);
    plusFive_ = MakeStep(QStringLiteral("+"), 5 / d, this);
    connect(minusFive_, &QPushButton::clicked, this, &EditBox::SubFive);
    connect(minusOne_, &QPushButton::clicked, this, &EditBox::SubOne);
    connect(plusOne_, &QPushButton::clicked, this, &EditBox::AddOne);
    connect(plusFive_, &QPushButton::clicked, this, &EditBox::AddFive);

    field_ = new EditParam(Edit::IntegerField | Edit::KeypadInGrandparent, unit, this);
    field_->setFixedSize(150, 50);
    field_->setFrame(true);
    field_->setFont(QFont(QStringLiteral("SimHei"), 27));
    field_->SetLimits(min, max);
    field_->intValidator()->setRange(min, max);
    connect(field_, &Edit::sig_keyPress, this, &EditBox::keyBoardValue);
    connect(field_, &Edit::focusOut, this, &EditBox::CheckRange);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(caption_);
    layout->addWidget(minusFive_);
    layout->addWidget(minusOne_);
    layout->addWidget(field_);
    layout->addWidget(plusOne_);
    layout->addWidget(plusFive_);
    layout->setSpacing(10);
    layout->setContentsMargins(CaptionMargin, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void EditBox::SetRange(int min, int max)
{
    entry_.SetRange(min, max);
    field_->SetLimits(min, max);
    field_->intValidator()->setRange(min, max);
}

void EditBox::SetZeroAllowed(bool allowed)
{
    entry_.SetZeroAllowed(allowed);
}

ColorButton *EditBox::stepButton(int step) const
{
    switch (step) {
    case -5:
        return minusFive_;
    case -1:
        return minusOne_;
    case 1:
        return plusOne_;
    case 5:
        return plusFive_;
    default:
        return nullptr;
    }
}

void EditBox::TypeDigit(int digit, bool replace)
{
    entry_.TypeDigit(digit, replace);
    ShowEntry();
}

void EditBox::EraseDigit()
{
    entry_.EraseDigit();
    ShowEntry();
}

void EditBox::RestartEntry()
{
    entry_.Restart();
}

void EditBox::AddOne()
{
    StepBy(1);
}

void EditBox::SubOne()
{
    StepBy(-1);
}

void EditBox::AddFive()
{
    StepBy(5);
}

void EditBox::SubFive()
{
    StepBy(-5);
}

void EditBox::StepBy(int step)
{
    entry_.Step(step);
    ShowEntry();
    emit valueChanged(entry_.value());
}

void EditBox::setValue(int value)
{
    entry_.SetStored(value);
    CheckRange();
}

void EditBox::setValue()
{
    const QString text = entry_.TextOf(entry_.value());
    if (!text.isNull())
        field_->ShowText(text);
}

void EditBox::setInputValue(int value)
{
    entry_.SetStored(value);
}

int EditBox::value() const
{
    return entry_.value();
}

void EditBox::keyBoardValue(int keyNum)
{
    const bool fresh = gpNumKeyPad && gpNumKeyPad->fresh();
    if (keyNum == -1)
        entry_.EraseDigit();
    else
        entry_.TypeDigit(keyNum, fresh);
    ShowEntry();
    if (gpNumKeyPad)
        gpNumKeyPad->setFresh(false);
}

void EditBox::CheckRange()
{
    entry_.Commit();
    ShowEntry();
    emit valueChanged(entry_.value());
}

void EditBox::setText(const QString &caption)
{
    caption_->setText(caption);
    if (isVisible())
        FitCaption();
}

void EditBox::showEvent(QShowEvent *event)
{
    // The screen's style sheet, which gives the caption its size, is set by now.
    FitCaption();
    QWidget::showEvent(event);
}

int EditBox::FreeRoomLeft() const
{
    const QWidget *parent = parentWidget();
    if (!parent || InLayout(parent->layout(), this))
        return 0;
    int left = 0;
    for (const QWidget *other : parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other == this || other->isHidden() || other->isWindow())
            continue;
        const QRect place = other->geometry();
        if (place.right() < x() && place.bottom() >= y() && place.top() <= y() + height())
            left = qMax(left, place.right() + 1);
    }
    return qMax(0, x() - left - EdgeMargin);
}

void EditBox::FitCaption()
{
    if (grownLeft_ > 0) {
        move(x() + grownLeft_, y());
        grownLeft_ = 0;
    }
    caption_->setFixedHeight(RowHeight);
    int width = CaptionFit::WidenToLargestSize(caption_, CaptionWidth, CaptionWidth + CaptionMargin);
    const int own = QFontInfo(caption_->font()).pixelSize();
    QFont near = caption_->font();
    near.setPixelSize(CaptionFit::NearSize(own));
    // A caption a little too long for its room stands on one line at the size of the captions beside it
    // where the box may grow left into free room: the field and its buttons stay in their column.
    const int room = DrawnSize(caption_) < own ? FreeRoomLeft() : 0;
    if (room > 0) {
        const int before = width;
        const int wider = CaptionFit::WidenToLargestSize(caption_, CaptionWidth, CaptionWidth + CaptionMargin + room);
        if (DrawnSize(caption_) == own) {
            width = wider;
        } else {
            caption_->setFixedWidth(before);
        }
    }
    const int oneRow = DrawnSize(caption_);
    if (oneRow < near.pixelSize()) {
        // One line in the margin would be drawn far smaller than the captions beside it: the caption
        // takes the height of two lines at near their size, above and below the row, while the field and
        // its buttons keep their size and stay in line with the rows above and below.
        caption_->setFixedHeight(qMax(RowHeight, 2 * QFontMetrics(near).height()));
        const int twoLines = CaptionFit::WidenToLargestSize(caption_, CaptionWidth, CaptionWidth + CaptionMargin);
        if (DrawnSize(caption_) > oneRow) {
            width = twoLines;
        } else {
            caption_->setFixedHeight(RowHeight);
            CaptionFit::WidenToLargestSize(caption_, CaptionWidth, CaptionWidth + CaptionMargin);
        }
    }
    const int grow = qMax(0, width - CaptionWidth - CaptionMargin);
    layout()->setContentsMargins(CaptionWidth + CaptionMargin - width + grow, 0, 0, 0);
    // A box placed by hand grows or shrinks about its row; one in a layout is placed by the layout.
    const int before = height();
    layout()->activate();
    if (!InLayout(parentWidget() ? parentWidget()->layout() : nullptr, this)) {
        move(x() - grow, y() - (height() - before) / 2);
        grownLeft_ = grow;
    }
}

int EditBox::getType() const
{
    return styleCode_;
}

void EditBox::setSampleShow()
{
    minusFive_->hide();
    minusOne_->hide();
    plusOne_->hide();
    plusFive_->hide();
}

void EditBox::setLabelColor(const QColor &colour)
{
    // An own sheet, so the page's base sheet does not override the caption colour.
    caption_->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name(QColor::HexArgb)));
}

void EditBox::ShowEntry()
{
    const QString text = entry_.DisplayText();
    if (!text.isNull())
        field_->ShowText(text);
}
