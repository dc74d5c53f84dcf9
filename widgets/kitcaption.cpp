// Kit caption painting: what CaptionFit fits, drawn where the control's style draws its text.
#include "widgets/kitcaption.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
// One count for the memos of all controls together, raised by Recall on each miss and not reset
// here.
int workedOut = 0;
}  // namespace

// The three overloads go the same way: Recall compares the inputs with those of the last paint,
// CaptionFit works the text out only when they differ, and the fitted text is drawn. False means
// nothing was painted and the control's usual painting is left to the caller; true means the
// control is fully drawn.
bool KitCaption::Paint(QPushButton *button, const QStyleOptionButton &option, Memo &memo)
{
    // Whatever can change the fitted text or its box belongs in this key; an input left out would
    // keep an outdated result on show.
    if (!memo.Recall(option.text, button->font(), option.rect, int(option.state), int(option.features),
                !option.icon.isNull(), button->style()))
        memo.shown_ = CaptionFit::ShownBy(button, option);
    const CaptionFit::Shown &shown = memo.shown_;
    if (!shown.fitted)
        return false;
    QStylePainter painter(button);
    QStyleOptionButton bare(option);
    // The style draws the button without its text first, then the fitted caption goes on top; with
    // the text left in, both would show.
    bare.text.clear();
    painter.drawControl(QStyle::CE_PushButton, bare);
    painter.setFont(shown.font);
    // With the mnemonic flag "&Save" shows as Save and not with its ampersand.
    painter.drawItemText(shown.box, Qt::AlignCenter | Qt::TextShowMnemonic, option.palette,
                         option.state & QStyle::State_Enabled, shown.text, QPalette::ButtonText);
    return true;
}

bool KitCaption::Paint(QCheckBox *box, const QStyleOptionButton &option, Memo &memo)
{
    // The indicator's size, and so where the text starts, may follow the check state in a style sheet.
    if (!memo.Recall(option.text, box->font(), option.rect, int(option.state), int(option.features), false,
                box->style()))
        memo.shown_ = CaptionFit::ShownBy(box, option);
    const CaptionFit::Shown &shown = memo.shown_;
    if (!shown.fitted)
        return false;
    QStylePainter painter(box);
    QStyleOptionButton bare(option);
    bare.text.clear();
    painter.drawControl(QStyle::CE_CheckBox, bare);
    painter.setFont(shown.font);
    // visualAlignment turns left into right in a right-to-left layout, so the text stays beside
    // the indicator.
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
    // contentsRect() does not take off the label's own margin: 200 by 40 with a margin of 5 leaves
    // 190 by 30.
    const QRect box = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    // The label has no style option here, so the unused parts of the key are passed as constants
    // and never cause a miss.
    if (!memo.Recall(label->text(), label->font(), box, 0, 0, false, nullptr))
        memo.shown_ = CaptionFit::ShownIn(label->text(), label->font(), box);
    const CaptionFit::Shown &shown = memo.shown_;
    if (!shown.fitted)
        return false;
    QPainter painter(label);
    painter.setFont(shown.font);
    label->style()->drawItemText(&painter, shown.box,
                                 int(QStyle::visualAlignment(label->layoutDirection(), label->alignment())),
                                 label->palette(), label->isEnabled(), shown.text, label->foregroundRole());
    return true;
}

// Comparing the count before and after a repaint tells whether a text had to be fitted again.
int KitCaption::WorkedOut()
{
    return workedOut;
}

// Holds one set of inputs, the last. On a miss it stores the new key at once and returns false, so
// the caller must fill shown_ right then, or the next equal call would recall an outdated result.
// A button going from normal to pressed and back is worked out both times.
bool KitCaption::Memo::Recall(const QString &text, const QFont &font, const QRect &rect, int state, int features,
                              bool icon, const QStyle *style)
{
    // known_ makes the first call a miss, even if its inputs happen to equal the members' initial
    // values.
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
