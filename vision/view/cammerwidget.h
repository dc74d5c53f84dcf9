// The on-screen view of one camera and the owner of everything per camera that the cycle, the engine and
// the editors share (its CammerData part): it grabs frames, shows the live frame, the template or a
// stored picture with the ROI outlines, labels and highlights, follows the zoom and pan of the main
// window and reports the pixel under the cursor.
#pragma once

#include <memory>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "vision/engine/cameralink.h"
#include "vision/view/camerawatchdog.h"
#include "vision/record/cammerdata.h"

class CameraInterface;
class CameraViewContext;
class CammerAlgorithm;
class QTimer;
class ROIInterface;
class RoiPanelControls;

class CammerWidget : public QWidget, public CammerData, public CameraLink
{
    Q_OBJECT
public:
    // Builds the view of camera slot `cameraIndex`: buffers, templates, ignore masks, the live record
    // from PARAM.db and the engine (which trains every enabled position), then starts grabbing.
    // `context` null: the process's camera-view context.
    CammerWidget(QWidget *parent, int cameraIndex, CameraInterface *camera, CameraViewContext *context = nullptr);
    ~CammerWidget() override;

    // Fetches the newest frame; true when the camera delivered a new one. The live image shows it unless
    // the camera runs on external trigger or another image is shown.
    bool GrabFrame();
    // The pixel readout at widget point (x, y).
    void ShowPixelValue(int x, int y);
    // Passes the live record to a thermal camera for its measurement regions.
    void SendParamToCamera();
    // Every position's ignore mask from "ignorepoint.bmp".
    void LoadIgnoreMasks();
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

    // Camera and identity (the camera, its open, grabbing and alive state are the CameraLink part).
    int frameCounter = 0;
    qint64 grabTime = 0;
    int externalReady = 0;

    // Geometry: where the picture is drawn in the view (its aspect ratio kept, letterboxed), its size
    // over the image size, and the widget size over the shared screen size.
    QRect pictureRect;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float screenScaleX = 1.0f;
    float screenScaleY = 1.0f;

    QImage displayImage;  // RGB32 over displayBuffer
    std::unique_ptr<CammerAlgorithm> engine;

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
    QTimer *watchdogTimer = nullptr;
    CameraWatchdog watchdog;

signals:
    void click(int camera);

public slots:
    void SaveReTrainImage(int position);
    void SaveFailImage(int position, int kind);
    void UpdateFailImage(int position, int kind);
    void SaveNewROI();
    void SavePolygon();
    void SlotCopyArea(QPoint point);
    void CopyPara();
    void TimerShowAlarm();
    void TimerFPS();
    // The camera's loss notice (queued from its library thread): the loss is recorded at once.
    void SlotCameraLost();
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
    bool ThermalOrSimulated() const { return thermal || simulated; }
    void EditPress(const QPoint &p);
    void EditMove(QMouseEvent *event, const QPoint &p);
    void EditRelease();
    // Sliders and captions of the panel by the selected ROI's code.
    void SetupPanelSliders(int code);
    void StoreParam(int param, int value);

    std::unique_ptr<RoiPanelControls> panel_;

    CameraViewContext *context_;
};
