// The row of camera buttons of the camera grid: one button per camera and, with several cameras, one for
// all cameras. Clicks arrive as idClicked(int) of the child group "btnGroup": camera i gives i, the
// all-cameras button -1.
#pragma once

#include <QWidget>

class QButtonGroup;
class QPushButton;

class MultipleBtnGroup : public QWidget
{
    Q_OBJECT
public:
    MultipleBtnGroup(int cameraCount, QWidget *parent);

    QButtonGroup *buttonGroup() const { return group_; }
    // The all-cameras button, or nullptr with a single camera.
    QPushButton *allButton() const { return all_; }

    static constexpr int AllCamerasId = -1;

private:
    QButtonGroup *group_;
    QPushButton *all_ = nullptr;
};
