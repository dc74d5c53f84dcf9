// One rolling wheel of the time pop-up (hour, minute or second), dragged or turned by touch.
#pragma once

#include <QWidget>

#include "widgets/rollingwheelmodel.h"

class QPropertyAnimation;

class RollingBoxY : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int deviation READ deviation WRITE setDeviation)
public:
    // kind: 0 hour, 1 minute, 2 second; the wheel starts at the current local hour, minute or second.
    RollingBoxY(int kind, int minimum, int maximum, QWidget *parent);

    int kind() const { return kind_; }
    int deviation() const { return model_.deviation(); }
    void setDeviation(int deviation);
    void setValue(int value);
    const RollingWheelModel &model() const { return model_; }

signals:
    void currentValueChanged(int value);
    void deviationChange(float deviation);

public slots:
    int readValue() const { return model_.value(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Apply(const RollingWheelModel::Settle &settle);
    QString Unit() const;

    int kind_;
    RollingWheelModel model_;
    QPropertyAnimation *animation_;
};
