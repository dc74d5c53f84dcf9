// The title bar of a camera panel: camera label or camera selector, and the run status; the normal and
// the ROI-editing titles build on it.
#pragma once

#include <QString>
#include <QVector>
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

    // The size in pixels the title's texts are drawn at now.
    int TextPixelSize() const { return pixelSize_; }

protected:
    // A text of the title, in the order it is read.
    struct Part
    {
        QLabel *label;
        bool expanding;    // takes the room its row leaves
        bool shortenable;  // given less room than it needs when nothing else helps
    };
    // The texts of the title, left to right, and what stands at its right end (nullptr: nothing).
    virtual QVector<Part> Parts() const;
    virtual QWidget *RightEnd() const { return nullptr; }
    // Lays the title out again when a text, its size or what is shown changed since the last time.
    void Arrange();

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

    CameraWgt_DataWidget *panel_;
    int camera_;
    QLabel *cameraLabel_;
    MultipleBtnGroup *selector_;
    QLabel *runStatus_;

private:
    QString arranged_;  // what the layout was last worked out from
    int largestPixelSize_ = 0;
    int pixelSize_ = 0;
};
