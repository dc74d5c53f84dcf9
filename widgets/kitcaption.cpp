// Kit text fitting: measured with the control's own polished font in the rectangle its style gives the
// text, so what fits here shows whole on the screen.
#include "widgets/kitcaption.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "widgets/captionfit.h"
#include "widgets/kitstyle.h"

namespace {
int workedOut = 0;
bool fitting = true;
}  // namespace

bool KitCaption::FitsAsGiven(const QString &text, const QFont &font, const QRect &box)
{
    const QFontMetrics metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // One line may stand in a box that a layout squeezed down to its letters' height (the line box's
    // blank top and bottom are clipped, no letter is); two lines need their full line height.
    const int height = lines.size() == 1 ? QFontInfo(font).pixelSize() : lines.size() * metrics.height();
    if (height > box.height())
        return false;
    for (const QString &line : lines) {
        if (metrics.horizontalAdvance(line) > box.width())
            return false;
    }
    return true;
}

namespace {
// What the control's paint would get from its own initStyleOption, for measuring from outside it.
QStyleOptionButton ButtonOption(const QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (const auto *push = qobject_cast<const QPushButton *>(button)) {
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
    }
    if (button->isDown())
        option.state |= QStyle::State_Sunken;
    if (const auto *check = qobject_cast<const QCheckBox *>(button)) {
        const Qt::CheckState state = check->checkState();
        option.state |= state == Qt::Checked     ? QStyle::State_On
                        : state == Qt::Unchecked ? QStyle::State_Off
                                                 : QStyle::State_NoChange;
    } else if (button->isChecked()) {
        option.state |= QStyle::State_On;
    }
    return option;
}

KitCaption::Shown ButtonShown(const QPushButton *button, const QStyleOptionButton &option)
{
    // A button with an icon shares its box with the icon: left as it is.
    if (!option.icon.isNull())
        return {option.text, button->font(), option.rect, false};
    // A picture drawn by the button's style sheet keeps its part of the contents to itself.
    return KitCaption::In(option.text, button->font(),
                          KitStyle::CaptionBox(button, button->style()->subElementRect(QStyle::SE_PushButtonContents,
                                                                                       &option, button)));
}

KitCaption::Shown CheckBoxShown(const QCheckBox *box, const QStyleOptionButton &option)
{
    return KitCaption::In(option.text, box->font(),
                          box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box));
}
}  // namespace

KitCaption::Shown KitCaption::In(const QString &text, const QFont &font, const QRect &box)
{
    Shown shown{text, font, box, false};
    if (!fitting || text.isEmpty() || box.isEmpty() || FitsAsGiven(text, font, box))
        return shown;
    const CaptionFit::Result fitted = CaptionFit::Fit(text, font, QFontInfo(font).pixelSize(), box.size());
    shown.text = fitted.text;
    shown.font.setPixelSize(fitted.pixelSize);
    shown.fitted = true;
    return shown;
}

KitCaption::Shown KitCaption::Of(const QPushButton *button)
{
    // A parent's style sheet sets the font and the box model only once the button is polished.
    button->ensurePolished();
    return ButtonShown(button, ButtonOption(button));
}

int KitCaption::WidenForWholeWords(QPushButton *button, int widest)
{
    const QString caption = CaptionFit::Caption(button);
    for (;;) {
        if (Whole(caption, button->font(), Of(button)) || button->width() >= widest)
            return button->width();
        button->setFixedWidth(qMin(widest, button->width() + 10));
    }
}

int KitCaption::WidenToTake(QLabel *label, int narrowest, int widest)
{
    // The narrowest width that shows the text at the largest size.
    int best = narrowest;
    int bestSize = 0;
    for (int width = narrowest;; width = qMin(widest, width + 5)) {
        label->setFixedWidth(width);
        const Shown shown = Of(label);
        const int size = QFontInfo(shown.font).pixelSize();
        if (size > bestSize) {
            best = width;
            bestSize = size;
        }
        if (!shown.fitted || width >= widest)
            break;
    }
    label->setFixedWidth(best);
    return best;
}

int KitCaption::WidenToTake(QPushButton *button, int widest)
{
    const QString caption = CaptionFit::Caption(button);
    int best = button->width();
    int bestSize = 0;
    for (int width = best;; width = qMin(widest, width + 10)) {
        button->setFixedWidth(width);
        const Shown shown = Of(button);
        const int size = QFontInfo(shown.font).pixelSize();
        if (size > bestSize && CaptionFit::BreakInsideWord(caption, shown.text).isEmpty()) {
            best = width;
            bestSize = size;
        }
        if (!shown.fitted || width >= widest)
            break;
    }
    button->setFixedWidth(best);
    return best;
}

bool KitCaption::Whole(const QString &caption, const QFont &font, const Shown &shown)
{
    if (!shown.fitted)
        return true;
    const int least = CaptionFit::LeastPixelSize(font, shown.box.height());
    return QFontInfo(shown.font).pixelSize() >= least && CaptionFit::BreakInsideWord(caption, shown.text).isEmpty();
}

KitCaption::Shown KitCaption::Of(const QCheckBox *box)
{
    box->ensurePolished();
    return CheckBoxShown(box, ButtonOption(box));
}

KitCaption::Shown KitCaption::Of(const QLabel *label)
{
    label->ensurePolished();
    const int margin = label->margin();
    return In(label->text(), label->font(), label->contentsRect().adjusted(margin, margin, -margin, -margin));
}

bool KitCaption::Paint(QPushButton *button, const QStyleOptionButton &option, Memo &memo)
{
    if (!memo.Recall(option.text, button->font(), option.rect, int(option.state), int(option.features),
                !option.icon.isNull(), button->style()))
        memo.shown_ = ButtonShown(button, option);
    const Shown &shown = memo.shown_;
    if (!shown.fitted)
        return false;
    QStylePainter painter(button);
    QStyleOptionButton bare(option);
    bare.text.clear();
    painter.drawControl(QStyle::CE_PushButton, bare);
    painter.setFont(shown.font);
    painter.drawItemText(shown.box, Qt::AlignCenter | Qt::TextShowMnemonic, option.palette,
                         option.state & QStyle::State_Enabled, shown.text, QPalette::ButtonText);
    return true;
}

bool KitCaption::Paint(QCheckBox *box, const QStyleOptionButton &option, Memo &memo)
{
    // The indicator's size, and so where the text starts, may follow the check state in a style sheet.
    if (!memo.Recall(option.text, box->font(), option.rect, int(option.state), int(option.features), false,
                box->style()))
        memo.shown_ = CheckBoxShown(box, option);
    const Shown &shown = memo.shown_;
    if (!shown.fitted)
        return false;
    QStylePainter painter(box);
    QStyleOptionButton bare(option);
    bare.text.clear();
    painter.drawControl(QStyle::CE_CheckBox, bare);
    painter.setFont(shown.font);
    painter.drawItemText(shown.box,
                         int(QStyle::visualAlignment(option.direction, Qt::AlignLeft | Qt::AlignVCenter))
                             | Qt::TextShowMnemonic,
                         option.palette, option.state & QStyle::State_Enabled, shown.text, QPalette::WindowText);
    return true;
}

bool KitCaption::Paint(QLabel *label, Memo &memo)
{
    // A label's box is its contents rectangle, cheap to take: the key holds the box itself.
    const int margin = label->margin();
    const QRect box = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    if (!memo.Recall(label->text(), label->font(), box, 0, 0, false, nullptr))
        memo.shown_ = In(label->text(), label->font(), box);
    const Shown &shown = memo.shown_;
    if (!shown.fitted)
        return false;
    QPainter painter(label);
    painter.setFont(shown.font);
    label->style()->drawItemText(&painter, shown.box,
                                 int(QStyle::visualAlignment(label->layoutDirection(), label->alignment())),
                                 label->palette(), label->isEnabled(), shown.text, label->foregroundRole());
    return true;
}

void KitCaption::SetFitting(bool on)
{
    fitting = on;
}

bool KitCaption::Fitting()
{
    return fitting;
}

int KitCaption::WorkedOut()
{
    return workedOut;
}

bool KitCaption::Memo::Recall(const QString &text, const QFont &font, const QRect &rect, int state, int features,
                              bool icon, const QStyle *style)
{
    if (known_ && text_ == text && font_ == font && rect_ == rect && state_ == state && features_ == features
        && icon_ == icon && style_ == style)
        return true;
    known_ = true;
    text_ = text;
    font_ = font;
    rect_ = rect;
    state_ = state;
    features_ = features;
    icon_ = icon;
    style_ = style;
    ++workedOut;
    return false;
}
