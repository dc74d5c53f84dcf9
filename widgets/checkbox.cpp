// The kit's check box.
#include "widgets/checkbox.h"

#include <QEvent>
#include <QStyleOptionButton>

CheckBox::CheckBox(QWidget *parent, const QString &text) : QCheckBox(text, parent)
{
    setStyleSheet(QStringLiteral("color: yellow;"));
    setFont(QFont(QStringLiteral("SimHei"), 28));
}

void CheckBox::paintEvent(QPaintEvent *event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    if (!KitCaption::Paint(this, option, caption_))
        QCheckBox::paintEvent(event);
}

void CheckBox::changeEvent(QEvent *event)
{
    // A new style sheet may move the text's box without changing the font.
    if (event->type() == QEvent::StyleChange)
        caption_.Forget();
    QCheckBox::changeEvent(event);
}
