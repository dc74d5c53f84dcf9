// The large yes/no dialog on the skin background, with two big buttons and a red headline.
#pragma once

#include <QDialog>

class ColorButton;

class ChooseBox : public QDialog
{
    Q_OBJECT
public:
    ChooseBox(QWidget *parent, int width, int height);

    void setHeadline(const QString &text);
    QString headline() const { return headline_; }
    ColorButton *confirmButton() const { return confirm_; }
    ColorButton *cancelButton() const { return cancel_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // The skin background scaled over the whole dialog.
    void PaintBackground(QPainter &painter);

private:
    QString headline_;
    int width_;
    int height_;
    ColorButton *confirm_;
    ColorButton *cancel_;
};
