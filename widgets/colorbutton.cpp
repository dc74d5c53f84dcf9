// The kit's coloured push button.
#include "widgets/colorbutton.h"

#include <QEvent>
#include <QStyleOptionButton>

ColorButton::ColorButton(const QString &text, QWidget *parent, int colour) : QPushButton(text, parent)
{
    setStyleSheet(StyleSheetFor(colour));
}

QString ColorButton::StyleSheetFor(int colour)
{
    return QStringLiteral("QPushButton{background-color: %1;border-radius: 4px;opacity:1;font-size: 18px;color: white}"
                          "QPushButton:pressed{background-color: rgba(38, 135, 242, 0.5);color: white;}")
        .arg(colour == 1 ? QStringLiteral("#F24C3F") : QStringLiteral("#2687F2"));
}

void ColorButton::paintEvent(QPaintEvent *event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    if (!KitCaption::Paint(this, option, caption_))
        QPushButton::paintEvent(event);
}

void ColorButton::changeEvent(QEvent *event)
{
    // A new style sheet may move the text's box without changing the font.
    if (event->type() == QEvent::StyleChange)
        caption_.Forget();
    QPushButton::changeEvent(event);
}
