// The password box of the access levels.
#include "widgets/inputbox.h"

#include <QPainter>

#include "core/system/globals.h"
#include "widgets/accesscheck.h"
#include "widgets/boxpainting.h"
#include "widgets/boxstacking.h"
#include "widgets/cancelbtn.h"
#include "widgets/edit.h"
#include "widgets/kitglobals.h"
#include "widgets/kithost.h"
#include "widgets/okbtn.h"
#include "widgets/stylehelpers.h"

// Turns a typed password into an access level and hands that level to KitHost. The confirm button
// and the Return key both end in accept(), Return by way of the button's click, while cancel ends
// in reject(). After a failed check the box stays open with an emptied entry, whose placeholder
// then carries the message.
inputbox::inputbox(int editType, QWidget *parent)
    : QDialog(parent), entry_(new Edit(editType | Edit::PasswordField, this)), ok_(new okbtn(this)),
      cancel_(new cancelbtn(this))
{
    setObjectName(QStringLiteral("inputbox"));
    SetFramelessFlags(this, false);
    BoxStacking::KeepAboveOpener(this);
    // Centred on the layout screen: 375 and 275 are half of 750 and 550.
    setGeometry(ScreenWidth / 2 - 375, ScreenHeight / 2 - 275, 750, 550);

    entry_->SetAppendDigits(true);
    entry_->setPlaceholderText(tr("请输入密码"));
    entry_->setGeometry(100, 230, 550, 60);
    entry_->setFont(QFont(QStringLiteral("SimHei"), 18));
    entry_->setEchoMode(QLineEdit::Password);

    // Repeats the box's size from setGeometry above, so the two must change together.
    PlaceBoxButtonPair(cancel_, ok_, 750, 550);
    connect(ok_, &QPushButton::clicked, this, &inputbox::accept);
    // Return on a plugged keyboard confirms, as the confirm button does.
    connect(entry_, &QLineEdit::returnPressed, ok_, &QPushButton::click);
    connect(cancel_, &QPushButton::clicked, this, &inputbox::reject);
}

void inputbox::accept()
{
    const QString entered = entry_->text();
    const AccessCheck::Level level =
        AccessCheck::LevelFor(entered, SysParamLive, AccessCheck::Now(), AccessCheck::StoredServiceCodeHash());
    // Told before the match is tested, so a wrong password hands the host None as well.
    KitHost::Instance()->SetAccessLevel(level);
    if (level != AccessCheck::None) {
        entry_->setPlaceholderText(TextRow(125));
        QDialog::accept();
        return;
    }
    // A line edit shows its placeholder only while it is empty, so the message needs the text
    // gone.
    entry_->clear();
    entry_->setPlaceholderText(TextRow(357));
}

void inputbox::reject()
{
    // A box that is kept and opened again does not come up with the cancelled password in it.
    entry_->clear();
    QDialog::reject();
}

bool inputbox::event(QEvent *event)
{
    // QWidget::event still calls the virtual handlers, so QDialog's own key handling, such as
    // Escape leading to reject(), goes on working.
    return QWidget::event(event);
}

void inputbox::paintEvent(QPaintEvent *event)
{
    (void)event;
    QPainter painter(this);
    PaintBoxFrame(painter, this, QRect(15, 15, 72, 32), tr("输入框"));
    painter.drawText(QPoint(100, 200), tr("请输入密码"));
}
