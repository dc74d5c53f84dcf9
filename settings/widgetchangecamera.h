// The camera order dialog: which serial slot each camera view is bound to; made hidden by the main window.
#pragma once

#include <QWidget>

class WidgetChangeCamera : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetChangeCamera(QWidget *parent = nullptr);
};
