// The on-screen view of one camera's station (the camera, its record, frames and engine, which the cycle and
// the editors share): it shows the live frame, the template or a stored picture with the ROI outlines,
// labels and highlights, follows the zoom and pan of the main window, reports the pixel under the cursor
// and forwards the operator's ROI editing to the station's working record.
#pragma once

#include <memory>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include "vision/view/camerastation.h"

class CameraInterface;
class CameraViewContext;
class QTimer;
class ROIInterface;
class RoiPanelControls;

class CammerWidget : public QWidget
{
    Q_OBJECT

    // Set only for a view with a station of its own; declared first, as the station below refers to it.
    std::unique_ptr<CameraStation> ownStation_;

public:
    // The view of a station owned elsewhere (the plant's); it repaints when the station says so. Both
    // views read the window through the process's camera-view context and the plant through the station.
    CammerWidget(QWidget *parent, CameraStation &station);
    // A view with a station of its own, of camera slot `cameraIndex` (a view on its own, as in tests), on
    // the plant at rest; a record that cannot be read is told in a box. `context` null: the process's
    // camera-view context.
    CammerWidget(QWidget *parent, int cameraIndex, CameraInterface *camera, CameraViewContext *context = nullptr);
    ~CammerWidget() override;

    // What the view shows and edits.
    CameraStation &station;

    // The pixel readout at widget point (x, y).
    void ShowPixelValue(int x, int y);
    // Writes the position's ignore mask; a failed write is shown to the operator, whose action asked for it.
    bool SaveIgnoreMask(int position);

    // The report name of a function code (translatable).
    static QString FuncName(int code);
    // The function code of a ROI being added to the editor's position of the working record.
    int DefaultFuncCode() const;

    CameraViewContext *Context() const { return context_; }

    // ROI editing on the template at the editor's position (the working record only).
    // Abandons any drawing and deselects; no repaint, the panel untouched.
    void ClearSelection();
    // Re-derives the selected ROI from the shapes' selected flags; false when none is set.
    bool FindSelectedROI();
    // Shows, places and captions the move/size panel for the selected ROI, or hides it.
    void PlaceMovePanel();
    // Removes ROI `roi` of the editor's position (the caller asked and resets the selection).
    void DeleteROI(int roi);
    // Working masks := live masks, and back for the positions that do not follow another; the latter
    // returns a bit per position whose ignore mask changed.
    void LoadEditMasks();
    int ApplyEditMasks();
    RoiPanelControls *Panel() const { return panel_.get(); }

    // Geometry: where the picture is drawn in the view (its aspect ratio kept, letterboxed), its size
    // over the image size, and the widget size over the shared screen size.
    QRect pictureRect;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float screenScaleX = 1.0f;
    float screenScaleY = 1.0f;

    QImage displayImage;  // RGB32 over the station's displayBuffer

    // ROI editing state the painter reads (selection, move mode, the shape being drawn).
    int selectedRoi = -1;
    int previousRoi = -1;
    int editState = 0;
    ROIInterface *drawingShape = nullptr;
    std::vector<QPoint> polygonPoints;
    int polygonCount = 0;
    int moveMode = 0;
    bool paramHalf = false;
    int handlePart = 0;
    bool dragActive = false;
    int handleIndex = -1;
    QPoint lastPoint;
    QPoint pressPoint;
    QPoint clickPoint;
    bool polygonEditing = false;
    bool mouseDown = false;

    QTimer *alarmTimer = nullptr;

signals:
    void click(int camera);

public slots:
    void SaveNewROI();
    void SavePolygon();
    void SlotCopyArea(QPoint point);
    void CopyPara();
    void TimerShowAlarm();
    void SlotMinWH(int value);
    void SlotSensitivity(int value);
    void SlotArea(int value);
    void SlotOutN(int index);
    void SlotChangeFunc();
    void SlotChangeParaShow();
    void SlotChangeObject();
    void SlotAdd10();
    void SlotAdd1();
    void SlotSub1();
    void SlotSub10();
    void SlotSize(int step);
    void SlotNextROI();
    void SlotMove(int dx, int dy);
    void SlotMoveT();
    void SlotMoveB();
    void SlotMoveL();
    void SlotMoveR();
    void SlotMoveAll();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Hooks, alarm timer and panel, for either constructor.
    void Build();
    // This camera is the one shown over the whole screen.
    bool IsSelectedCamera() const;
    // The view's zoom: translate by the offsets, then scale.
    void ApplyZoom(QPainter &painter) const;
    // Clips to the letterboxed picture and puts the painter's origin at its top left.
    void EnterPicture(QPainter &painter) const;
    // The live or template image with the ROI overlay.
    void PaintOverlay(QPainter &painter);
    void PaintRois(QPainter &painter, const CammerSingleton &record, int position, int source);
    void PaintDrawing(QPainter &painter);
    void PaintLegend(QPainter &painter);
    // Editing is on: a camera in use shown alone with the template as the source.
    bool EditingTemplate() const;
    // The image point of a widget point under the window's zoom.
    QPoint ImagePointOf(const QPoint &widgetPoint) const;
    ROIInterface *SelectedShape() const;
    int EditSlot() const;
    bool ThermalOrSimulated() const { return station.thermal || station.simulated; }
    void EditPress(const QPoint &p);
    void EditMove(QMouseEvent *event, const QPoint &p);
    void EditRelease();
    // Sliders and captions of the panel by the selected ROI's code.
    void SetupPanelSliders(int code);
    void StoreParam(int param, int value);

    std::unique_ptr<RoiPanelControls> panel_;

    CameraViewContext *context_;
};
