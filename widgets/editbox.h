// The numeric field of the settings pages: caption, field and four step buttons around an integer held
// inside a range, optionally shown divided by a fixed divisor.
#pragma once

#include <QColor>
#include <QWidget>

#include "widgets/editboxentry.h"

class QLabel;
class ColorButton;
class EditParam;

class EditBox : public QWidget
{
    Q_OBJECT
public:
    // kind 0 shows the value in decimal, kind 2 the value / divisor.
    EditBox(int min, int max, QWidget *parent, const QString &caption, const QString &unit = QString(), int kind = 0,
            int divisor = 1);

    void SetRange(int min, int max);
    void SetZeroAllowed(bool allowed);
    int minimum() const { return entry_.minimum(); }
    int maximum() const { return entry_.maximum(); }

    EditParam *field() const { return field_; }
    QLabel *captionLabel() const { return caption_; }
    ColorButton *stepButton(int step) const;

    // Entry from the field's keypad; checked against the range on commit (focus out, confirm key, steps).
    void TypeDigit(int digit, bool replace);
    void EraseDigit();
    void RestartEntry();
    bool typing() const { return entry_.typing(); }

public slots:
    void AddOne();
    void SubOne();
    void AddFive();
    void SubFive();
    void setValue(int value);
    void setValue();
    void setInputValue(int value);
    int value() const;
    void keyBoardValue(int keyNum);
    void CheckRange();
    void setText(const QString &caption);
    int getType() const;
    void setSampleShow();
    void setLabelColor(const QColor &colour);

signals:
    void valueChanged(int value);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowEntry();
    void StepBy(int step);
    // Gives the caption the room left of it, as far as it needs to show at its size, and the height of two
    // lines where one line there would be drawn far smaller than its size.
    void FitCaption();
    // The room left of a box placed by hand that no control beside it takes, up to its parent's edge.
    int FreeRoomLeft() const;

    EditBoxEntry entry_;
    int styleCode_ = 4;
    QLabel *caption_;
    ColorButton *minusFive_;
    ColorButton *minusOne_;
    EditParam *field_;
    ColorButton *plusOne_;
    ColorButton *plusFive_;
    int grownLeft_ = 0;  // how far the caption has moved the box left of where it was placed
};
