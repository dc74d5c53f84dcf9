// The modal warning box: a warning icon, one message and a red close button; exec() always returns 0.
#pragma once

#include <QDialog>

class QPushButton;

class Warnbox : public QDialog
{
    Q_OBJECT
public:
    explicit Warnbox(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return text_; }

    // Runs the box modally. A top-level box is kept on top while it waits, so a box whose flags were
    // relaxed (the shared start-up notice) cannot open behind a stay-on-top window.
    int exec() override;
    // A parentless box with `text`, run modally and gone when it closes.
    static void ShowModal(const QString &text);

public slots:
    virtual void acceptDialog();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString text_;
    QPushButton *closeButton_;
};
