// One camera panel of the camera box: a title line, the camera view and the report area (an empty frame
// named "CameraReportForm" for now). The title names the camera; in ROI editing it shows the editor's
// picture text.
#pragma once

#include <QWidget>

class CameraInterface;
class CameraWgtBox;
class CammerWidget;
class QBoxLayout;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

class CameraWgt_DataWidget : public QWidget
{
    Q_OBJECT
public:
    CameraWgt_DataWidget(int camera, CameraWgtBox *box, CameraInterface *device);

    int CameraIndex() const { return camera_; }
    CammerWidget *View() const { return view_; }
    QWidget *ReportForm() const { return report_; }

    // Only enabled panels take part in the grid.
    bool IsPanelEnabled() const { return enabled_; }
    void SetPanelEnabled(bool enabled) { enabled_ = enabled; }

    // Visible for -1 or its own camera; a disabled panel does nothing.
    void SelectCamera(int index);
    // 0, 1: normal title with report area; 2, 3: ROI title without it.
    void SetTitleMode(int mode);
    int TitleMode() const { return titleMode_; }
    // Report area beside (true) or below (false) the view.
    void SetArrangement(bool side);
    bool Arrangement() const { return side_; }
    // Switches to the ROI title and shows `text` as its picture information.
    void ShowSetROITitle(const QString &text);
    QString InfoText() const;

signals:
    void sigChangeCameraLayout(int index);

private:
    int camera_;
    CameraWgtBox *box_;
    bool enabled_ = true;
    bool side_ = false;
    int titleMode_ = 0;
    QStackedWidget *titles_;
    QLabel *normalTitle_;
    QLabel *roiTitle_;
    CammerWidget *view_;
    QWidget *report_;
    QVBoxLayout *layout_;
    QBoxLayout *content_ = nullptr;
};
