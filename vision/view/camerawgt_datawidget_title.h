// The title bar of a camera panel: camera label or camera selector, and the run status; the normal and
// the ROI-editing titles build on it.
#pragma once

#include <QWidget>

class CameraWgt_DataWidget;
class MultipleBtnGroup;
class QLabel;

class CameraWgt_DataWidget_Title : public QWidget
{
    Q_OBJECT
public:
    static constexpr int TitleHeight = 60;

    explicit CameraWgt_DataWidget_Title(QWidget *parent);

    // Refreshes the labels from the window's state.
    virtual void UpdateStatus();
    // true: the camera selector instead of the camera label.
    virtual void SetSingleCamera(bool single);

    CameraWgt_DataWidget *Panel() const { return panel_; }
    int CameraIndex() const { return camera_; }
    QLabel *CameraLabel() const { return cameraLabel_; }
    MultipleBtnGroup *Selector() const { return selector_; }
    QLabel *RunStatusLabel() const { return runStatus_; }

    // A selector button: camera 0..7, or -1 for all cameras. A camera whose panel is not enabled is
    // refused with a warning box.
    void OnSelectorClicked(int id);

protected:
    CameraWgt_DataWidget *panel_;
    int camera_;
    QLabel *cameraLabel_;
    MultipleBtnGroup *selector_;
    QLabel *runStatus_;
};
