// The central area of the main window: one camera panel per camera in use, laid out in a grid of rows;
// shows every enabled camera at once or one selected camera.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QVector>

class CameraInterface;
class CameraStation;
class CameraWgt_DataWidget;
class CammerWidget;
class QSplitter;

class CameraWgtBox : public QMainWindow
{
    Q_OBJECT
public:
    // One panel per camera; panel k shows station k when `stations` has one, else a station of its own.
    CameraWgtBox(const QList<CameraInterface *> &cameras, QWidget *parent,
                 const QList<CameraStation *> &stations = {});

    // The view of panel `camera`, or null outside the panel list.
    CammerWidget *GetCammerWidget(int camera) const;
    CameraWgt_DataWidget *GetDataWidget(int camera) const;
    int PanelCount() const { return panels_.size(); }
    // True for -1; otherwise the enabled mark of that panel (false outside the panel list).
    bool IsPanelVisible(int camera) const;

    // Rebuilds the grid from the enabled panels.
    void UpdateCameraLayout();
    // Shows every enabled panel with equal row and column sizes.
    void ShowAllCameras();

    // The cameras of the panels in each row of the grid, as laid out.
    QVector<QVector<int>> GridRows() const;

public slots:
    // One camera (0..7) or all (-1); sets the main window's selected camera. A camera whose panel is not
    // enabled shows all cameras.
    void slotChangeCameraLayout(int index);

private:
    QList<CameraInterface *> cameras_;
    QList<CameraWgt_DataWidget *> panels_;
    QSplitter *mainSplitter_;
    QList<QSplitter *> rows_;
};
