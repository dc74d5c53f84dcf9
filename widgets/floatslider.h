// Slider of a floating-point value (an integer slider divided by a scale) with a green read-out, a
// button that hides and shows the slider, and a 30-second timer that puts the value back to its minimum
// when nobody touches it; the image zoom of the main window.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;
class QTimer;

class FloatSlider : public QWidget
{
    Q_OBJECT
public:
    explicit FloatSlider(QWidget *parent);

    // The owner sets the range and the scale directly (the zoom: 100..500 with scale 100).
    QSlider *slider() const { return slider_; }
    float scale() const { return scale_; }
    void setScale(float scale) { scale_ = scale; }
    float currentValue() const { return current_; }
    QLabel *label() const { return label_; }
    QPushButton *toggleButton() const { return button_; }
    QTimer *resetTimer() const { return timer_; }

    // Slider to its minimum, label to minimum / scale with two decimals.
    void Reset();
    void RestartResetTimer();

signals:
    void updateValue(float value);

public slots:
    void updateLabel(int intValue);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ToggleSlider();
    void ShowButtonIcon(const QString &picture);

    QSlider *slider_;
    QLabel *label_;
    QPushButton *button_;
    QTimer *timer_;
    float current_ = 1.0f;
    float scale_ = 1.0f;
};
