// The fitting caption label.
#include "widgets/captionlabel.h"

#include "widgets/kitcaption.h"

CaptionLabel::CaptionLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
}

void CaptionLabel::paintEvent(QPaintEvent *event)
{
    if (!KitCaption::Paint(this))
        QLabel::paintEvent(event);
}
