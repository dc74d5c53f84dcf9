// Integer slider for fingers, drawn from skin pictures: caption, a value box that opens the digit keypad
// when touched, and "- 1" / "+ 1" buttons that repeat while held.
#pragma once

#include <QAbstractSlider>
#include <QPoint>
#include <QRect>

#include "widgets/slidergeometry.h"

class ColorButton;
class Edit;

class Slider : public QAbstractSlider
{
    Q_OBJECT
public:
    // The name is the object name and is drawn as the caption.
    Slider(int minimum, int maximum, int pageStep, int value, QWidget *parent, const QString &name);

    ColorButton *plusButton() const { return plus_; }
    ColorButton *minusButton() const { return minus_; }
    Edit *entry() const { return entry_; }
    const SliderGeometry &geometryModel() const { return geometry_; }
    QRect handleRect() const { return handle_; }
    bool dragging() const { return dragStart_.x() > 0; }
    // Where the caption stands, on a dark plate of its own so it reads over any picture beneath the
    // slider: as wide as the caption with a margin at both ends, up to the value box.
    QRect captionRect() const;
    void ForgetDrag() { dragStart_ = QPoint(-1, -1); }

public slots:
    void Add();
    void Sub();
    // A value typed on the keypad. The empty text of a tap that opens the keypad changes nothing.
    void SetText(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void UpdateHandle();

    ColorButton *plus_;
    ColorButton *minus_;
    Edit *entry_;
    SliderGeometry geometry_;
    QRect handle_;
    QPoint dragStart_{-1, -1};
};

// Sets caption, minimum, maximum, page step and value in this order and forgets any drag under way.
void SetupSlider(Slider *slider, int minimum, int maximum, int pageStep, int value, const QString &name);
