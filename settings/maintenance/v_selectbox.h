// The small question and notice box of the version library screen: no button, one "确定", or "是"/"否".
#pragma once

#include <QDialog>

class QPushButton;

class v_SelectBox : public QDialog
{
    Q_OBJECT
public:
    // kind 0 no button, 1 one confirm button, 2 yes and no.
    v_SelectBox(int x, int y, QWidget *parent, int kind);

    void setText(const QString &text);
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QRect geometry_;
    int kind_;
    QString text_;
    QPushButton *accept_ = nullptr;
    QPushButton *reject_ = nullptr;
};
