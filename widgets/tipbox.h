// The tip and confirmation box: one message and none, one or two buttons; exec() returns 1 on confirm.
#pragma once

#include <QDialog>

class okbtn;
class cancelbtn;

class tipbox : public QDialog
{
    Q_OBJECT
public:
    // buttons: 0 none, 1 one confirm button, 2 cancel and confirm.
    explicit tipbox(int buttons, QWidget *parent = nullptr, int width = 600, int height = 420);

    void setText(const QString &text);
    QString text() const { return text_; }

    okbtn *confirmButton() const { return ok_; }
    cancelbtn *cancelButton() const { return cancel_; }

public slots:
    virtual void acceptDialog();
    virtual void rejectDialog();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString text_;
    okbtn *ok_ = nullptr;
    cancelbtn *cancel_ = nullptr;
};
