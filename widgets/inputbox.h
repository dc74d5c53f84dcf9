// The password box: sets the main window's access level from the typed password and closes only when a
// password matched.
#pragma once

#include <QDialog>

class Edit;
class okbtn;
class cancelbtn;

class inputbox : public QDialog
{
    Q_OBJECT
public:
    // editType: the entry's type flags (callers pass 1, the integer field); 4 is added to mark it a
    // password field.
    explicit inputbox(int editType, QWidget *parent = nullptr);

    Edit *entry() const { return entry_; }
    okbtn *confirmButton() const { return ok_; }
    cancelbtn *cancelButton() const { return cancel_; }

public slots:
    // The password check; accepts only on a match.
    void accept() override;
    // Clears the entry and rejects; the access level stays as it was.
    void reject() override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Edit *entry_;
    okbtn *ok_;
    cancelbtn *cancel_;
};
