// The boxes' cancel button; its object name lets tests and the box helper find it.
#include "widgets/cancelbtn.h"

cancelbtn::cancelbtn(QWidget *parent) : QPushButton(parent)
{
    setObjectName(QStringLiteral("cancelbtn"));
    setFixedSize(135, 60);
    // The padding keeps a long caption (キャンセル) off the edges, as short ones are.
    setStyleSheet(QStringLiteral("QPushButton{width: 135px;height: 60px;background-color: #CCCCCC;color: #F24C3F;"
                                 "font: 24px;border-radius: 4px;opacity: 1;padding: 0px 10px;border: 1px solid #999999}"));
    setText(tr("取消"));
}
