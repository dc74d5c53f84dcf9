// The warning box of every screen.
#include "widgets/warnbox.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "widgets/boxpainting.h"
#include "widgets/boxstacking.h"
#include "widgets/kitglobals.h"
#include "widgets/stylehelpers.h"

namespace {
QRect WarnboxGeometry()
{
    // 300 and 210 are half of the 600 by 420 box, which centres it on the screen.
    return QRect(ScreenWidth / 2 - 300, ScreenHeight / 2 - 210, 600, 420);
}
}  // namespace

Warnbox::Warnbox(QWidget *parent) : QDialog(parent), closeButton_(new QPushButton(this))
{
    SetFramelessFlags(this, true);
    BoxStacking::KeepAboveOpener(this);
    setGeometry(WarnboxGeometry());
    closeButton_->setObjectName(QStringLiteral("closeBtn"));
    closeButton_->setGeometry(540, 0, 60, 60);
    closeButton_->setStyleSheet(QStringLiteral("QPushButton{background-color: red;border-image: url(:/Close.png);}"));
    connect(closeButton_, &QPushButton::clicked, this, &Warnbox::acceptDialog);
}

void Warnbox::setText(const QString &text)
{
    text_ = text;
    update();
}

int Warnbox::exec()
{
    const Qt::WindowFlags before = windowFlags();
    // Only a window that lacks the stay-on-top flag is changed; an embedded box keeps its flags.
    const bool raiseToTop = isWindow() && !(before & Qt::WindowStaysOnTopHint);
    if (raiseToTop) {
        // Changing the flags recreates the window and can move it, so the geometry is saved first
        // and put back after.
        const QRect geometry = this->geometry();
        SetFramelessFlags(this, true);
        setGeometry(geometry);
    }
    // A box made to delete itself on close is gone when exec() returns.
    QPointer<Warnbox> guard(this);
    const int result = QDialog::exec();
    // The guard turns null if the box was deleted during exec(), and then no member may be
    // touched. Otherwise the caller's earlier flags return.
    if (guard && raiseToTop) {
        const QRect geometry = this->geometry();
        setWindowFlags(before);
        setGeometry(geometry);
    }
    return result;
}

void Warnbox::ShowModal(const QString &text)
{
    // With no parent the box is a window of its own, and exec() blocks until it closes, so a local
    // object lives long enough.
    Warnbox box(nullptr);
    box.setText(text);
    box.exec();
}

void Warnbox::acceptDialog()
{
    // Closing a visible dialog rejects it, which is why exec() returns 0.
    close();
}

void Warnbox::paintEvent(QPaintEvent *event)
{
    (void)event;
    QPainter painter(this);
    PaintBoxFrame(painter, this, QRect(15, 15, 96, 33), tr("警告提示"));
    painter.drawPixmap(QRect(width() / 2 - 30, height() / 2 - 67, 60, 54), QPixmap(QStringLiteral(":/Warn.png")));
    PaintBoxMessage(painter, this, BoxMessageArea(width(), 190, 150), text_);
}
