// The image picker of the ROI editor: a top-level window with the source and camera choices; its
// signals drive the editor column.
#pragma once

#include <QWidget>

class QButtonGroup;

class ImagePickForm : public QWidget
{
    Q_OBJECT
public:
    explicit ImagePickForm(QWidget *parent = nullptr);

    // Press button n of the source (0 template .. 4 NG records) or camera group; nothing out of range.
    void SelectSource(int source);
    void SelectCamera(int camera);
    int SelectedSource() const { return source_; }
    int SelectedCamera() const { return camera_; }

signals:
    void sourceChange(int source);
    void cameraChange(int camera);
    void detectChange(int detect);
    void imageChange(int image);

private:
    QButtonGroup *sources_;
    QButtonGroup *cameras_;
    int source_ = -1;
    int camera_ = -1;
};
