// The frame of the large settings dialogs: a title bar with the title and a confirm button over an
// empty content widget that each dialog fills.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class CComp_DialogFrame : public QDialog
{
    Q_OBJECT
public:
    explicit CComp_DialogFrame(const QString &title, QWidget *parent = nullptr);

    QWidget *titleBar() const { return titleBar_; }
    QLabel *titleLabel() const { return title_; }
    QPushButton *okButton() const { return ok_; }
    QWidget *contentWidget() const { return content_; }

public slots:
    // The confirm button; by default accepts the dialog.
    virtual void acceptDialog();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *titleBar_;
    QLabel *title_;
    QPushButton *ok_;
    QWidget *content_;
};
