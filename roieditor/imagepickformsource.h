// The image picker's upper part: touch buttons for the picture kind, the camera and the detection
// position, the chosen one of each group marked by the "choose" property.
#pragma once

#include <QWidget>

class QButtonGroup;
class QLabel;

class ImagePickForm_Source : public QWidget
{
    Q_OBJECT
public:
    explicit ImagePickForm_Source(QWidget *parent = nullptr);

    int CurrentSource() const { return currentSource_; }
    int CurrentCamera() const { return currentCamera_; }
    int CurrentPosition() const { return currentPosition_; }
    // Marks the source, camera and position in use as the chosen ones without a click (nothing is
    // emitted); a value outside its group leaves that group as it is.
    void ShowInUse(int source, int camera, int position);

signals:
    void sourceClicked(int source);
    void cameraClicked(int camera);
    void detectClicked(int position);

private:
    // Marks the clicked button of `group` as the chosen one and restyles the group.
    void MarkChosen(QButtonGroup *group, int id);
    void SetDetectShown(bool shown);

    QLabel *sourceLabel_;
    QLabel *cameraLabel_;
    QLabel *detectLabel_;
    int currentSource_ = 0;
    int currentCamera_ = 0;
    int currentPosition_ = 0;
};
