// The fitting caption label.
#include "widgets/captionlabel.h"

#include <QEvent>

CaptionLabel::CaptionLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
}

void CaptionLabel::paintEvent(QPaintEvent *event)
{
    if (!KitCaption::Paint(this, caption_))
        QLabel::paintEvent(event);
}

void CaptionLabel::changeEvent(QEvent *event)
{
    // A new style sheet may move the text's box without changing the font.
    if (event->type() == QEvent::StyleChange)
        caption_.Forget();
    QLabel::changeEvent(event);
}
