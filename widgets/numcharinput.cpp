// The letter keypad singleton.
#include "widgets/numcharinput.h"

#include <QButtonGroup>

#include "core/system/globals.h"
#include "widgets/colorbutton.h"
#include "widgets/edit.h"
#include "widgets/keypadpainting.h"
#include "widgets/kitglobals.h"
#include "widgets/kithost.h"

namespace {
constexpr int RowX[4] = {10, 42, 62, 106};
constexpr int RowY[4] = {10, 80, 150, 220};

ColorButton *MakeKey(const QString &text, QWidget *parent, const QRect &geometry)
{
    auto *key = new ColorButton(text, parent, 0);
    key->setFocusPolicy(Qt::NoFocus);
    key->setGeometry(geometry);
    return key;
}
}  // namespace

NumCharInput::NumCharInput(QWidget *parent) : QWidget(parent, Qt::CustomizeWindowHint), keys_(new QButtonGroup(this))
{
    setFocusPolicy(Qt::NoFocus);
    resize(785, 295);
    for (int id = 0; id < LetterKeyLayout::KeyCount; ++id) {
        const int row = LetterKeyLayout::RowOf(id);
        const int x = RowX[row] + 70 * (id - LetterKeyLayout::FirstIdOfRow(row));
        keys_->addButton(MakeKey(QStringLiteral("%1").arg(layout_.Key(id)), this, QRect(x, RowY[row], 65, 65)), id);
    }
    symbol_ = MakeKey(TextRow(441), this, QRect(width() - 90, 150, 80, 65));
    caps_ = MakeKey(TextRow(158), this, QRect(10, 220, 80, 65));
    erase_ = MakeKey(TextRow(157), this, QRect(width() - 180, 220, 80, 65));
    hide_ = MakeKey(TextRow(121), this, QRect(width() - 90, 220, 80, 65));
    connect(keys_, &QButtonGroup::idClicked, this, &NumCharInput::setContent);
    connect(symbol_, &QPushButton::clicked, this, &NumCharInput::SlotChgChar_Punc);
    connect(caps_, &QPushButton::clicked, this, &NumCharInput::SlotCap);
    connect(erase_, &QPushButton::clicked, this, &NumCharInput::eraseContent);
    connect(hide_, &QPushButton::clicked, this, &NumCharInput::HideUpdate);
    hide();
}

NumCharInput::~NumCharInput()
{
    if (gpNumCharInput == this)
        gpNumCharInput = nullptr;
}

void NumCharInput::setContent(int id)
{
    Edit *field = KitHost::Instance()->CurrentEdit();
    QAbstractButton *key = keys_->button(id);
    if (!field || !key)
        return;
    const QByteArray latin = key->text().toLatin1();
    if (latin.isEmpty())
        return;
    field->setText(field->text() + QLatin1Char(latin.at(0)));
    field->setCursorPosition(field->text().size());
}

void NumCharInput::eraseContent()
{
    Edit *field = KitHost::Instance()->CurrentEdit();
    if (!field)
        return;
    const QString text = field->text();
    if (text.isEmpty())
        return;
    field->setText(text.left(text.size() - 1));
    field->setCursorPosition(text.size() - 1);
}

void NumCharInput::HideUpdate()
{
    if (!isVisible())
        return;
    hide();
    if (QWidget *parent = parentWidget())
        parent->update();
}

void NumCharInput::SlotCap()
{
    layout_.Caps();
    ShowLayout();
}

void NumCharInput::SlotChgChar_Punc()
{
    layout_.Symbols();
    ShowLayout();
}

void NumCharInput::ShowLayout()
{
    for (int id = LetterKeyLayout::FirstIdOfRow(1); id < LetterKeyLayout::KeyCount; ++id) {
        QAbstractButton *key = keys_->button(id);
        key->setText(QStringLiteral("%1").arg(layout_.Key(id)));
        key->update();
    }
    caps_->setText(TextRow(layout_.CapsRow()));
    symbol_->setText(TextRow(layout_.SymbolRow()));
}

void NumCharInput::paintEvent(QPaintEvent *event)
{
    (void)event;
    PaintKeypadBackground(this);
}

void NumCharInput::showEvent(QShowEvent *event)
{
    layout_.ResetToLower();
    ShowLayout();
    QWidget::showEvent(event);
}
