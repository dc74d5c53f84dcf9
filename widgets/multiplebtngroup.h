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

    // Each button's caption at the largest size, up to `largestPixelSize`, at which it stands on one
    // line in its button clear of the edges (never below the size the kit's buttons give it): the
    // captions are short words, drawn beside a bar's larger texts.
    void FitCaptions(int largestPixelSize);

    static constexpr int AllCamerasId = -1;

private:
    QButtonGroup *group_;
    QPushButton *all_ = nullptr;
};
