// The main window's digit keypad singleton.
#include "widgets/numberinput.h"

#include <QButtonGroup>

#include "core/system/globals.h"
#include "widgets/colorbutton.h"
#include "widgets/edit.h"
#include "widgets/keypadpainting.h"
#include "widgets/kitglobals.h"
#include "widgets/kithost.h"

namespace {
// Types digits into whichever Edit the KitHost names as current, looked up again at each press, so
// no field pointer is kept and a press without a field does nothing. The keypad and its keys
// refuse focus, since a focus-out of the field would clear the current edit and leave the key no
// target. The flag fresh_ links the presses: eraseAll sets it, a digit clears it, and EraseKey
// receives its address.
const QPoint DigitPositions[10] = {{110, 155}, {5, 5},    {110, 5},  {215, 5},  {320, 5},
                                   {5, 80},    {110, 80}, {215, 80}, {320, 80}, {5, 155}};
}

NumberInput::NumberInput(QWidget *parent) : QWidget(parent, Qt::CustomizeWindowHint), digits_(new QButtonGroup(this))
{
    setFocusPolicy(Qt::NoFocus);
    resize(427, 230);
    for (int digit = 0; digit <= 9; ++digit) {
        auto *key = new ColorButton(QStringLiteral("%1").arg(digit), this, 0);
        key->setFocusPolicy(Qt::NoFocus);
        // The table is indexed by digit, so 0 comes first though it sits in the bottom row. Steps
        // of 105 across and 75 down leave 5 pixels between keys of 100 by 70.
        key->setGeometry(QRect(DigitPositions[digit], QSize(100, 70)));
        digits_->addButton(key, digit);
    }
    auto *erase = new ColorButton(TextRow(157), this, 0);
    erase->setFocusPolicy(Qt::NoFocus);
    erase->setGeometry(215, 155, 100, 70);
    auto *confirm = new ColorButton(TextRow(121), this, 0);
    confirm->setFocusPolicy(Qt::NoFocus);
    confirm->setGeometry(320, 155, 100, 70);
    connect(digits_, &QButtonGroup::idClicked, this, &NumberInput::setContent);
    connect(erase, &QPushButton::clicked, this, &NumberInput::eraseContent);
    connect(confirm, &QPushButton::clicked, this, &NumberInput::HideUpdate);
    hide();
}

NumberInput::~NumberInput()
{
    // Only the instance the global names clears it, so destroying another keypad leaves the shared
    // one reachable.
    if (gpNumberInput == this)
        gpNumberInput = nullptr;
}

void NumberInput::setContent(int id)
{
    Edit *field = KitHost::Instance()->CurrentEdit();
    QAbstractButton *key = digits_->button(id);
    if (!field || !key)
        return;
    // The field must get fresh_ before it is cleared: the first digit after eraseAll goes in as
    // fresh, the next one does not.
    field->InsertKey(key->text(), fresh_);
    fresh_ = false;
}

void NumberInput::eraseContent()
{
    Edit *field = KitHost::Instance()->CurrentEdit();
    if (!field)
        return;
    field->EraseKey(&fresh_);
}

void NumberInput::eraseAll()
{
    Edit *field = KitHost::Instance()->CurrentEdit();
    if (!field)
        return;
    field->setText(QString());
    field->setCursorPosition(0);
    fresh_ = true;
}

void NumberInput::HideUpdate()
{
}

void NumberInput::paintEvent(QPaintEvent *event)
{
    (void)event;
    PaintKeypadBackground(this);
}
