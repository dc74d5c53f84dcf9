// Yes/no dialog of the settings wizard, centred on the layout; exec() returns 1 for yes, 0 for no.
#include "widgets/choosebox.h"

#include <QPainter>

#include "core/system/globals.h"
#include "core/system/skinpictures.h"
#include "widgets/boxstacking.h"
#include "widgets/colorbutton.h"
#include "widgets/kitglobals.h"

ChooseBox::ChooseBox(QWidget *parent, int width, int height)
    : QDialog(parent),
      width_(width),
      height_(height),
      confirm_(new ColorButton(TextRow(122), this, 0)),
      cancel_(new ColorButton(TextRow(123), this, 0))
{
    setWindowFlags(Qt::CustomizeWindowHint);
    BoxStacking::KeepAboveOpener(this);
    setGeometry(ScreenWidth / 2 - width / 2, ScreenHeight / 2 - height / 2, width, height);
    confirm_->setObjectName(QStringLiteral("okbtn"));
    cancel_->setObjectName(QStringLiteral("cancelbtn"));
    confirm_->setGeometry(width / 2 - 270, height / 2 + 50, 220, 100);
    cancel_->setGeometry(width / 2 + 50, height / 2 + 50, 220, 100);
    connect(confirm_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    hide();
}

void ChooseBox::setHeadline(const QString &text)
{
    headline_ = text;
    update();
}

void ChooseBox::PaintBackground(QPainter &painter)
{
    if (SkinBackground && !SkinBackground->isNull())
        painter.drawPixmap(QRect(0, 0, width_, height_), *SkinBackground);
}

void ChooseBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintBackground(painter);
    painter.setPen(Qt::red);
    painter.setFont(QFont(QStringLiteral("SimHei"), 40));
    // One line, clipped at the dialog's edges.
    painter.drawText(QRect(0, 0, width_, height_ / 2 - 50), Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom,
                     headline_);
    painter.setPen(QPen(Qt::white, 5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width_ - 1, height_ - 1);
}
