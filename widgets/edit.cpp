// The kit's line edit and its keypad binding.
#include "widgets/edit.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFocusEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QtDebug>

#include "core/system/globals.h"
#include "widgets/keypadplacement.h"
#include "widgets/kitglobals.h"
#include "widgets/kithost.h"
#include "widgets/numberinput.h"
#include "widgets/numberkeypad.h"
#include "widgets/numcharinput.h"

namespace {
// The blank a placeholder keeps from the field's frame.
constexpr int PlaceholderMargin = 1;
}  // namespace

Edit::Edit(int typeFlags, QWidget *parent) : QLineEdit(parent), typeFlags_(typeFlags), validator_(new QIntValidator(this))
{
    setStyleSheet(QStringLiteral("QLineEdit{background-color: white;color: black;}"));
    if (typeFlags_ & IntegerField)
        setValidator(validator_);
    connect(this, &QLineEdit::textChanged, this, &Edit::SlotRange);
}

void Edit::InsertKey(const QString &key, bool replace)
{
    const QByteArray latin = key.toLatin1();
    if (latin.isEmpty())
        return;
    typing_ = true;
    const QString ch = QString(QLatin1Char(latin.at(0)));
    setText(replace ? ch : text() + ch);
    setCursorPosition(text().size());
}

void Edit::EraseKey(bool *emptied)
{
    typing_ = true;
    QString current = text();
    if (!current.isEmpty()) {
        current.chop(1);
        setText(current);
    }
    if (current.isEmpty() && emptied)
        *emptied = true;
    setCursorPosition(text().size());
}

void Edit::SetLimits(int min, int max)
{
    min_ = min;
    max_ = max;
}

void Edit::SlotRange(const QString &text)
{
    if (!limitRule_ || min_ == -1 || max_ == -1)
        return;
    if (min_ > max_)
        std::swap(min_, max_);
    if (typing_)
        return;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return;
    const QString limited = QString::number(qBound(min_, value, max_));
    if (limited != text)
        setText(limited);
}

bool Edit::event(QEvent *event)
{
    if (EnsureKeypads())
        return QLineEdit::event(event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (PasswordFocusIn(event))
            return true;
        FocusIn();
        break;
    case QEvent::FocusOut:
        FocusOut();
        break;
    case QEvent::MouseButtonRelease:
        if (KitHost::Instance()->CurrentEdit())
            Tap();
        break;
    default:
        break;
    }
    return QLineEdit::event(event);
}

bool Edit::PasswordFocusIn(QEvent *event)
{
    if (echoMode() != QLineEdit::Password)
        return false;
    // A password is always typed anew; the field gives its focus back so the keyboard focus does not
    // stay on the secret. It does so after the line edit's own focus-in, which would start a blinking
    // cursor in a field without focus.
    clear();
    setPlaceholderText(TextRow(125));
    QLineEdit::event(event);
    clearFocus();
    FocusIn();
    // With no field holding the focus, a plugged keyboard's keys reach the window: they are the
    // password's.
    TakeKeysOf(window());
    return true;
}

void Edit::FocusIn()
{
    KitHost::Instance()->SetCurrentEdit(this);
}

void Edit::TakeKeysOf(QWidget *window)
{
    if (window == keyWindow_ || window == this)
        return;
    if (keyWindow_)
        keyWindow_->removeEventFilter(this);
    keyWindow_ = window;
    if (window)
        window->installEventFilter(this);
}

bool Edit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != keyWindow_ || event->type() != QEvent::KeyPress || KitHost::Instance()->CurrentEdit() != this
        || echoMode() != QLineEdit::Password || hasFocus() || !isVisible() || !isEnabled())
        return QLineEdit::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const int code = key->key();
    if ((code >= Qt::Key_0 && code <= Qt::Key_9) || code == Qt::Key_Backspace || code == Qt::Key_Return
        || code == Qt::Key_Enter) {
        keyPressEvent(key);
        return true;
    }
    return QLineEdit::eventFilter(watched, event);
}

bool Edit::PaintsOwnPlaceholder() const
{
    return text().isEmpty() && !placeholderText().isEmpty() && !hasFocus();
}

void Edit::paintEvent(QPaintEvent *event)
{
    if (!PaintsOwnPlaceholder()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // The line edit would cut a long placeholder with an ellipsis; drawn through the style it shows
    // whole, smaller or on two lines where the field is too narrow, in the place the line edit gives it.
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    // The field's padding is kept for the typed text; the placeholder may take it, so a long request
    // stands with its words whole at a size still read at a glance.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
    const QRect inside = rect().adjusted(frame, frame, -frame, -frame).marginsRemoved(textMargins());
    painter.setClipRect(inside);
    const QRect box = inside.adjusted(PlaceholderMargin, 0, -PlaceholderMargin, 0);
    Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    if (!(align & Qt::AlignVertical_Mask))
        align |= Qt::AlignVCenter;
    style()->drawItemText(&painter, box, int(align), palette(), isEnabled(), placeholderText(),
                          QPalette::PlaceholderText);
}

void Edit::FocusOut()
{
    KitHost::Instance()->SetCurrentEdit(nullptr);
    if (gpNumCharInput)
        gpNumCharInput->hide();
    if (gpNumberInput)
        gpNumberInput->hide();
    if (gpNumKeyPad) {
        gpNumKeyPad->close();
        gpNumKeyPad = nullptr;
        qInfo() << "gpNumKeyPad is closed";
    }
    keypadBound_ = 0;
    if (typing_) {
        typing_ = false;
        SlotRange(text());
    }
    emit focusOut();
}

void Edit::Tap()
{
    if (typeFlags_ & LetterField) {
        boundKeypad_ = gpNumCharInput;
    } else {
        if (gpNumKeyPad && keypadBound_ == 0) {
            gpNumKeyPad->close();
            gpNumKeyPad = nullptr;
        }
        auto *pad = qobject_cast<NumberKeyPad *>(boundKeypad_.data());
        if (keypadBound_ == 0 || !pad || pad->isClosed()) {
            pad = new NumberKeyPad(this);
            boundKeypad_ = pad;
            gpNumKeyPad = pad;
            keypadBound_ = 1;
        } else {
            // A tap on a field whose pad is already open starts a new entry as well.
            pad->setFresh(true);
        }
        if (gpNumberInput)
            gpNumberInput->eraseAll();
        typing_ = false;
        EntryRestarted();
    }
    PlaceKeypad(boundKeypad_.data());
}

void Edit::PlaceKeypad(QWidget *keypad)
{
    if (!keypad)
        return;
    QWidget *parent = parentWidget();
    QWidget *container = parent;
    QRect field = geometry();
    if ((typeFlags_ & KeypadInGrandparent) && parent) {
        field.translate(parent->pos());
        container = parent->parentWidget();
    }
    if (container) {
        const QPoint at = KeypadPlacement::Position(field, keypad->size(), container->size(), ScreenHeight);
        QPoint beside;
        if (HidesBoxButtons(keypad, container, QRect(at, keypad->size())) && BesideBox(keypad, &beside)) {
            // A window of its own that takes no focus, so the field keeps it while the keys are pressed.
            keypad->setParent(window(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                            | Qt::WindowDoesNotAcceptFocus);
            keypad->setAttribute(Qt::WA_ShowWithoutActivating);
            keypad->move(beside);
        } else {
            if (keypad->parentWidget() != container || keypad->isWindow())
                keypad->setParent(container);
            keypad->move(at);
        }
    }
    keypad->show();
    keypad->raise();
}

bool Edit::HidesBoxButtons(const QWidget *keypad, const QWidget *container, const QRect &place) const
{
    const QWidget *box = window();
    if (!qobject_cast<const QDialog *>(box) || container->window() != box)
        return false;
    const QRect onBox(container->mapTo(box, place.topLeft()), place.size());
    for (const QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
        if (keypad->isAncestorOf(button) || !button->isVisibleTo(box))
            continue;
        if (onBox.intersects(QRect(button->mapTo(box, QPoint()), button->size())))
            return true;
    }
    return false;
}

bool Edit::BesideBox(const QWidget *keypad, QPoint *at) const
{
    const QWidget *box = window();
    const QScreen *screen = box->screen();
    if (!screen)
        return false;
    const QRect field(mapToGlobal(QPoint()), size());
    return KeypadPlacement::BesideBox(box->frameGeometry(), field, keypad->size(), screen->availableGeometry(), at);
}

void Edit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Return on a plugged keyboard ends the entry as the keypad's confirm key does: what was typed
        // is kept (the focus-out commits it through the range rule) and the keypad closes.
        if (gpNumCharInput && gpNumCharInput->isVisible())
            gpNumCharInput->HideUpdate();
        auto *pad = qobject_cast<NumberKeyPad *>(boundKeypad_.data());
        if (pad && !pad->isClosed() && gpNumKeyPad == pad)
            pad->HideUpdate();
        if (hasFocus())
            clearFocus();
        // For a box around the field Return confirms what was typed.
        emit returnPressed();
        return;
    }
    const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    if (appendDigits_) {
        if (digit) {
            setText(text() + QChar('0' + (key - Qt::Key_0)));
            if (gpNumKeyPad)
                gpNumKeyPad->setFresh(false);
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (digit) {
        emit sig_keyPress(key - Qt::Key_0);
        return;
    }
    if (key == Qt::Key_Backspace) {
        emit sig_keyPress(-1);
        return;
    }
    typing_ = true;
    QLineEdit::keyPressEvent(event);
}
