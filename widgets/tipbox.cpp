// The confirmation box of every screen.
#include "widgets/tipbox.h"

#include <QPainter>

#include "widgets/boxpainting.h"
#include "widgets/boxstacking.h"
#include "widgets/cancelbtn.h"
#include "widgets/okbtn.h"
#include "widgets/stylehelpers.h"

// Builds a fixed-size box with the requested buttons, routes their clicks through virtual slots
// that end the dialog with accept or reject, and paints the stored message on each repaint. Button
// counts other than 1 and 2 leave both pointers null, hence the checks before connecting.
tipbox::tipbox(int buttons, QWidget *parent, int width, int height) : QDialog(parent)
{
    setFixedSize(width, height);
    SetFramelessFlags(this, true);
    BoxStacking::KeepAboveOpener(this);
    if (buttons == 1) {
        ok_ = new okbtn(this);
        ok_->move(width / 2 - 67, BoxButtonTop(height));
    } else if (buttons == 2) {
        cancel_ = new cancelbtn(this);
        ok_ = new okbtn(this);
        PlaceBoxButtonPair(cancel_, ok_, width, height);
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
    PaintBoxFrame(painter, this, QRect(15, 15, 48, 32), tr("提示"));
    // The default height of 420 gives (420 - 300) / 2 = 60, which leaves equal space above and
    // below 300 pixels.
    PaintBoxMessage(painter, this, BoxMessageArea(width(), (height() - 300) / 2, 300), text_);
}
