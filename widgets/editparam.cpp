// The EditBox's field with its unit label.
#include "widgets/editparam.h"

#include <QLabel>

#include "widgets/editbox.h"

EditParam::EditParam(int typeFlags, const QString &unit, EditBox *box) : Edit(typeFlags, box), box_(box)
{
    // The box applies its own range rule to what it writes.
    SetLimitRuleEnabled(false);
    // Without a unit, unitLabel_ stays null and the text signal is not connected; PlaceLabel and
    // resizeEvent rely on that null check.
    if (unit.isEmpty())
        return;
    unitLabel_ = new QLabel(unit, this);
    unitLabel_->resize(LabelWidthPerChar * unit.size() + 10, 35);
    unitLabel_->setAlignment(Qt::AlignCenter);
    unitLabel_->setStyleSheet(
        QStringLiteral("color: #2687F2;font-family: SimHei;font-size: 18px;background-color: transparent"));
    // The right margin reserves the label's width, so the centred text leaves room for the unit.
    setTextMargins(0, 0, unitLabel_->width(), 0);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::StrongFocus);
    PlaceLabel(unit.size());
    connect(this, &QLineEdit::textChanged, this, &EditParam::ChangeLabelP);
}

void EditParam::InsertKey(const QString &key, bool replace)
{
    // Keys that are not numbers are dropped. The text is not changed here: the box updates its
    // entry and writes back through ShowText.
    bool ok = false;
    const int digit = key.toInt(&ok);
    if (!ok || !box_)
        return;
    box_->TypeDigit(digit, replace);
}

void EditParam::EraseKey(bool *emptied)
{
    (void)emptied;
    if (box_)
        box_->EraseDigit();
}

void EditParam::ShowText(const QString &text)
{
    setText(text);
}

void EditParam::ChangeLabelP(const QString &text)
{
    PlaceLabel(text.size());
}

void EditParam::EntryRestarted()
{
    if (box_)
        box_->RestartEntry();
}

void EditParam::resizeEvent(QResizeEvent *event)
{
    Edit::resizeEvent(event);
    // The last character count is reused, because a resize changes the centring but not the text.
    if (unitLabel_)
        PlaceLabel(labelChars_);
}

void EditParam::PlaceLabel(int characters)
{
    if (!unitLabel_)
        return;
    labelChars_ = characters;
    // Text, at 13.5 pixels a character, and label are centred together: three characters in a 150
    // wide field with a 42 wide label give (40 + 150 - 42) / 2 = 74.
    labelX_ = (int(13.5 * characters) + width() - unitLabel_->width()) / 2;
    unitLabel_->move(labelX_, (height() - unitLabel_->height()) / 2);
}
