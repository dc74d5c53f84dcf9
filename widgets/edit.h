// The kit's line edit: a tap binds and places an on-screen keypad next to it, and it is the field the
// keypads type into.
#pragma once

#include <QLineEdit>
#include <QPointer>

class QIntValidator;

class Edit : public QLineEdit
{
    Q_OBJECT
public:
    // Type flags: 1 integer field (a QIntValidator is installed), 2 letter field (NumCharInput is used),
    // 8 the keypad goes into the field's grandparent. Other flags have no effect here.
    enum TypeFlag { IntegerField = 1, LetterField = 2, PasswordField = 4, KeypadInGrandparent = 8 };

    explicit Edit(int typeFlags, QWidget *parent = nullptr);

    // Typing from a keypad: with `replace` the text becomes the key's first Latin-1 character, else
    // that character is appended; the cursor goes to the end.
    virtual void InsertKey(const QString &key, bool replace);
    // Drops the last character; sets *emptied when the text is empty afterwards.
    virtual void EraseKey(bool *emptied);

    int typeFlags() const { return typeFlags_; }
    // Optional limits of the typed text, -1 = not set. They are applied to text the program writes at
    // once, and to typed text when the entry is committed (focus out).
    void SetLimits(int min, int max);
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    // Physical digit keys are appended to the text (password fields).
    void SetAppendDigits(bool on) { appendDigits_ = on; }
    // True while the field shows its placeholder and paints it itself, so the text shows whole (fitted
    // by the style) rather than cut with an ellipsis.
    bool PaintsOwnPlaceholder() const;

    QIntValidator *intValidator() const { return validator_; }
    QWidget *boundKeypad() const { return boundKeypad_.data(); }
    bool keypadBound() const { return keypadBound_ != 0; }

public slots:
    // The limit rule, run on every text change.
    void SlotRange(const QString &text);

signals:
    void focusOut();
    // A physical digit key (0..9) or Backspace (-1).
    void sig_keyPress(int keyNum);

protected:
    bool event(QEvent *event) override;
    // Physical keys that reach the window of a password field while it is the current edit field.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // A tap emptied the field to start a new entry.
    virtual void EntryRestarted() {}
    // A field whose owner keeps the range itself turns the text limit rule off.
    void SetLimitRuleEnabled(bool enabled) { limitRule_ = enabled; }

private:
    // A password field: emptied, the placeholder asks for the password, and the field gives its focus
    // back; true when it did.
    bool PasswordFocusIn(QEvent *event);
    void FocusIn();
    // Keys of `window` (with no field holding the focus) go to this field while it is the current one.
    void TakeKeysOf(QWidget *window);
    void FocusOut();
    void Tap();
    void PlaceKeypad(QWidget *keypad);
    // True when `keypad` at `place` (in `container`'s coordinates) would hide a button of the box this
    // field is in.
    bool HidesBoxButtons(const QWidget *keypad, const QWidget *container, const QRect &place) const;
    // Where on the screen `keypad` opens clear of this field's box; false when there is no room.
    bool BesideBox(const QWidget *keypad, QPoint *at) const;

    int typeFlags_;
    int min_ = -1;
    int max_ = -1;
    QPointer<QWidget> boundKeypad_;
    QPointer<QWidget> keyWindow_;
    int keypadBound_ = 0;
    bool appendDigits_ = false;
    bool typing_ = false;
    bool limitRule_ = true;
    QIntValidator *validator_;
};
