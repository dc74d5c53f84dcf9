// The field-bound digit pad.
#include "widgets/numberkeypad.h"

#include <QButtonGroup>
#include <QCloseEvent>

#include "widgets/colorbutton.h"
#include "widgets/edit.h"
#include "widgets/keypadpainting.h"
#include "widgets/kitglobals.h"
#include "widgets/kithost.h"

NumberKeyPad::NumberKeyPad(Edit *field)
    : QWidget(field, Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint), field_(field), digits_(new QButtonGroup(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    resize(427, 230);
    int x = 5;
    int y = 5;
    for (int digit = 1; digit <= 9; ++digit) {
        auto *key = new ColorButton(QStringLiteral("%1").arg(digit), this, 0);
        key->setFocusPolicy(Qt::NoFocus);
        key->setGeometry(x, y, 100, 70);
        digits_->addButton(key, digit);
        x += 106;
        if (digit == 4 || digit == 8) {
            x = 5;
            y += 76;
        }
    }
    auto *zero = new ColorButton(QStringLiteral("%1").arg(0), this, 0);
    zero->setFocusPolicy(Qt::NoFocus);
    zero->setGeometry(111, 157, 100, 70);
    digits_->addButton(zero, 0);
    erase_ = new ColorButton(tr("退格"), this, 0);
    erase_->setFocusPolicy(Qt::NoFocus);
    erase_->setGeometry(217, 157, 100, 70);
    confirm_ = new ColorButton(tr("确定"), this, 0);
    confirm_->setFocusPolicy(Qt::NoFocus);
    confirm_->setGeometry(323, 157, 100, 70);

    connect(digits_, &QButtonGroup::idClicked, this, &NumberKeyPad::setContent);
    connect(erase_, &QPushButton::clicked, this, &NumberKeyPad::eraseContent);
    connect(confirm_, &QPushButton::clicked, this, &NumberKeyPad::HideUpdate);
}

NumberKeyPad::~NumberKeyPad() = default;

Edit *NumberKeyPad::field() const
{
    return field_.data();
}

void NumberKeyPad::setContent(int id)
{
    if (!field_)
        return;
    QAbstractButton *key = digits_->button(id);
    if (!key)
        return;
    field_->InsertKey(key->text(), fresh_);
    fresh_ = false;
}

void NumberKeyPad::eraseContent()
{
    if (!field_)
        return;
    field_->EraseKey(&fresh_);
}

void NumberKeyPad::eraseAll()
{
    if (!field_)
        return;
    field_->setText(QString());
    field_->setCursorPosition(0);
    fresh_ = true;
}

void NumberKeyPad::HideUpdate()
{
    Edit *current = KitHost::Instance()->CurrentEdit();
    if (current && current->hasFocus())
        current->clearFocus();
    if (isVisible())
        close();
}

void NumberKeyPad::paintEvent(QPaintEvent *event)
{
    (void)event;
    PaintKeypadBackground(this);
}

void NumberKeyPad::closeEvent(QCloseEvent *event)
{
    closed_ = true;
    QWidget::closeEvent(event);
}
