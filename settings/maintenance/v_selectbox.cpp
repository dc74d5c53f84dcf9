// Version library box: fixed place and size, the text in red over the skin background.
#include "settings/maintenance/v_selectbox.h"

#include <QPainter>
#include <QPushButton>

#include "core/system/globals.h"
#include "widgets/boxpainting.h"
#include "widgets/boxstacking.h"
#include "widgets/kitglobals.h"
#include "widgets/colorbutton.h"

v_SelectBox::v_SelectBox(int x, int y, QWidget *parent, int kind) : QDialog(parent, Qt::CustomizeWindowHint), kind_(kind)
{
    const bool large = ScreenWidth > 1024;
    geometry_ = QRect(x, y, large ? 750 : 420, large ? 370 : 180);
    setGeometry(geometry_);
    BoxStacking::KeepAboveOpener(this);
    const QSize button = large ? QSize(220, 100) : QSize(140, 60);
    if (kind == 2) {
        accept_ = new ColorButton(TextRow(122), this, 0);
        reject_ = new ColorButton(TextRow(123), this, 1);
        accept_->setGeometry(large ? QRect(QPoint(100, height() - 150), button) : QRect(QPoint(30, 105), button));
        reject_->setGeometry(large ? QRect(QPoint(width() - 320, height() - 150), button) : QRect(QPoint(240, 105), button));
    } else if (kind == 1) {
        accept_ = new ColorButton(TextRow(121), this, 0);
        accept_->setGeometry(large ? QRect(QPoint((width() - 220) / 2, height() - 150), button)
                                   : QRect(QPoint(140, 105), button));
    }
    if (accept_) {
        accept_->setObjectName(QStringLiteral("okbtn"));
        connect(accept_, &QPushButton::clicked, this, [this] { done(1); });
    }
    if (reject_) {
        reject_->setObjectName(QStringLiteral("cancelbtn"));
        connect(reject_, &QPushButton::clicked, this, [this] { done(0); });
    }
}

void v_SelectBox::setText(const QString &text)
{
    text_ = text;
    update();
}

void v_SelectBox::showEvent(QShowEvent *event)
{
    setGeometry(geometry_);
    QDialog::showEvent(event);
}

void v_SelectBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), QPixmap(QStringLiteral("./images/background.png")));
    QFont font(QStringLiteral("SimHei"), ScreenWidth > 1024 ? 40 : 20);
    painter.setFont(font);
    painter.setPen(Qt::red);
    const QRect area = kind_ == 0 ? rect() : QRect(0, 0, width(), height() / 2);
    // The screen's few messages are written in the lines they are shown in ("下载成功\n重启后自动更新").
    PaintBoxMessage(painter, this, area, text_, true);
    painter.setPen(QPen(Qt::white, 5));
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
}
