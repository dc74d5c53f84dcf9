// The password box of the access levels.
#include "widgets/inputbox.h"

#include <QPainter>

#include "core/globals.h"
#include "widgets/accesscheck.h"
#include "widgets/cancelbtn.h"
#include "widgets/edit.h"
#include "widgets/kitglobals.h"
#include "widgets/kithost.h"
#include "widgets/okbtn.h"
#include "widgets/stylehelpers.h"

inputbox::inputbox(int editType, QWidget *parent)
    : QDialog(parent), entry_(new Edit(editType | Edit::PasswordField, this)), ok_(new okbtn(this)),
      cancel_(new cancelbtn(this))
{
    setObjectName(QStringLiteral("inputbox"));
    SetFramelessFlags(this, false);
    setGeometry(ScreenWidth / 2 - 375, ScreenHeight / 2 - 275, 750, 550);

    entry_->SetAppendDigits(true);
    entry_->setPlaceholderText(tr("请输入密码"));
    entry_->setGeometry(100, 230, 550, 60);
    entry_->setFont(QFont(QStringLiteral("SimHei"), 18));
    entry_->setEchoMode(QLineEdit::Password);

    cancel_->move((750 - 30) / 2 - 135, (550 + 240) / 2);
    ok_->move((750 + 30) / 2, (550 + 240) / 2);
    connect(ok_, &QPushButton::clicked, this, &inputbox::accept);
    connect(cancel_, &QPushButton::clicked, this, &inputbox::reject);
}

void inputbox::accept()
{
    const QString entered = entry_->text();
    const AccessCheck::Level level =
        AccessCheck::LevelFor(entered, SysParamLive, AccessCheck::Now(), AccessCheck::StoredServiceCodeHash());
    KitHost::Instance()->SetAccessLevel(level);
    if (level != AccessCheck::None) {
        entry_->setPlaceholderText(TextRow(125));
        QDialog::accept();
        return;
    }
    entry_->clear();
    entry_->setPlaceholderText(TextRow(357));
}

void inputbox::reject()
{
    entry_->clear();
    QDialog::reject();
}

bool inputbox::event(QEvent *event)
{
    return QWidget::event(event);
}

void inputbox::paintEvent(QPaintEvent *event)
{
    (void)event;
    QPainter painter(this);
    painter.setFont(QFont(QStringLiteral("SimHei"), 15));
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRect(0, 0, width(), 60), QColor(0x35, 0x3D, 0x45));
    painter.fillRect(QRect(0, 60, width(), height() - 60), QColor(0x26, 0x2E, 0x34));
    painter.setPen(Qt::white);
    painter.drawText(QRect(15, 15, 72, 32), Qt::AlignCenter, tr("输入框"));
    painter.drawText(QPoint(100, 200), tr("请输入密码"));
}
