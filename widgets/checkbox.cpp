// The kit's check box.
#include "widgets/checkbox.h"

#include <QStyleOptionButton>

#include "widgets/kitcaption.h"

CheckBox::CheckBox(QWidget *parent, const QString &text) : QCheckBox(text, parent)
{
    setStyleSheet(QStringLiteral("color: yellow;"));
    setFont(QFont(QStringLiteral("SimHei"), 28));
}

void CheckBox::paintEvent(QPaintEvent *event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    if (!KitCaption::Paint(this, option))
        QCheckBox::paintEvent(event);
}
