// The boxes' confirm button; its object name lets tests and the box helper find it.
#include "widgets/okbtn.h"

okbtn::okbtn(QWidget *parent) : QPushButton(parent)
{
    setObjectName(QStringLiteral("okbtn"));
    setFixedSize(135, 60);
    // The padding keeps a long caption (キャンセル) off the edges, as short ones are.
    setStyleSheet(QStringLiteral("QPushButton{width: 135px;height: 60px;background-color: #2687F2;color: #FFFFFF;"
                                 "font: 24px;border-radius: 4px;opacity: 1;padding: 0px 10px;}"));
    setText(tr("确定"));
}
