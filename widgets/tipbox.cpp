// The confirmation box of every screen.
#include "widgets/tipbox.h"

#include <QPainter>

#include "widgets/cancelbtn.h"
#include "widgets/okbtn.h"
#include "widgets/stylehelpers.h"

tipbox::tipbox(int buttons, QWidget *parent, int width, int height) : QDialog(parent)
{
    setFixedSize(width, height);
    SetFramelessFlags(this, true);
    const int top = (height + 240) / 2;
    if (buttons == 1) {
        ok_ = new okbtn(this);
        ok_->move(width / 2 - 67, top);
    } else if (buttons == 2) {
        cancel_ = new cancelbtn(this);
        cancel_->move((width - 30) / 2 - 135, top);
        ok_ = new okbtn(this);
        ok_->move((width + 30) / 2, top);
    }
    if (ok_)
        connect(ok_, &QPushButton::clicked, this, &tipbox::acceptDialog);
    if (cancel_)
        connect(cancel_, &QPushButton::clicked, this, &tipbox::rejectDialog);
}

void tipbox::setText(const QString &text)
{
    text_ = text;
    update();
}

void tipbox::acceptDialog()
{
    accept();
}

void tipbox::rejectDialog()
{
    reject();
}

void tipbox::paintEvent(QPaintEvent *event)
{
    (void)event;
    QPainter painter(this);
    painter.setFont(QFont(QStringLiteral("SimHei"), 15));
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRect(0, 0, width(), 60), QColor(0x35, 0x3D, 0x45));
    painter.fillRect(QRect(0, 60, width(), height() - 60), QColor(0x26, 0x2E, 0x34));
    painter.setPen(Qt::white);
    painter.drawText(QRect(15, 15, 48, 32), Qt::AlignCenter, tr("提示"));
    painter.drawText(QRect((width() - 400) / 2, (height() - 300) / 2, 400, 300), Qt::AlignCenter | Qt::TextWordWrap,
                     text_);
}
