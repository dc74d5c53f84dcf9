// The kit's on/off button.
#include "widgets/custombutton.h"

#include <QEvent>
#include <QStyleOptionButton>

customButton::customButton(QWidget *parent) : QPushButton(parent)
{
    setCheckable(true);
    setStyleSheet(QStringLiteral(
        "QPushButton:checked{background-color: #2687F2;border-radius: 4px;opacity:1;font-size: 18px;color: white}"
        "QPushButton:!checked{background-color: #F24C3F;border-radius: 4px;opacity:1;font-size: 18px;color: white}"));
}

void customButton::paintEvent(QPaintEvent *event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    if (!KitCaption::Paint(this, option, caption_))
        QPushButton::paintEvent(event);
}

void customButton::changeEvent(QEvent *event)
{
    // A new style sheet may move the text's box without changing the font.
    if (event->type() == QEvent::StyleChange)
        caption_.Forget();
    QPushButton::changeEvent(event);
}
