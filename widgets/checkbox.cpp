// The kit's check box.
#include "widgets/checkbox.h"

CheckBox::CheckBox(QWidget *parent, const QString &text) : QCheckBox(text, parent)
{
    setStyleSheet(QStringLiteral("color: yellow;"));
    setFont(QFont(QStringLiteral("SimHei"), 28));
}
