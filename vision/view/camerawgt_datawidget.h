// One camera panel of the camera box: the title stack (normal title, ROI-editing title), the camera view
// and the camera's report form with its hide button, arranged side by side or one below the other.
#pragma once

#include <QWidget>

class CameraInterface;
class CameraStation;
class CameraReportForm;
class CameraWgtBox;
class CameraWgt_DataWidget_Title;
class CameraWgt_DataWidget_Title_Normal;
class CameraWgt_DataWidget_Title_SetROI;
class CammerWidget;
class QBoxLayout;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

class CameraWgt_DataWidget : public QWidget
{
    Q_OBJECT
public:
    // `station` null: the view makes a station of its own on `device`.
    CameraWgt_DataWidget(int camera, CameraWgtBox *box, CameraInterface *device, CameraStation *station = nullptr);

    int CameraIndex() const { return camera_; }
    CameraWgtBox *Box() const { return box_; }
    CammerWidget *View() const { return view_; }
    CameraReportForm *ReportForm() const { return report_; }
    QPushButton *HideButton() const { return hideButton_; }
    CameraWgt_DataWidget_Title_Normal *NormalTitle() const { return normalTitle_; }
    CameraWgt_DataWidget_Title_SetROI *SetROITitle() const { return roiTitle_; }

    // Only enabled panels take part in the grid.
    bool IsPanelEnabled() const { return enabled_; }
    void SetPanelEnabled(bool enabled) { enabled_ = enabled; }

    // Visible for -1 or its own camera; then the title offers the selector when one camera is shown.
    // A panel that is not enabled does nothing.
    void SelectCamera(int index);
    // 0, 1: normal title with the report form; 2: ROI title without it; 3: ROI title with the template
    // line. Other values change nothing.
    void SetTitleMode(int mode);
    int TitleMode() const { return titleMode_; }
    // Report form beside (true) or below (false) the view.
    void SetArrangement(bool side);
    bool Arrangement() const { return side_; }
    // Switches the title stack to the ROI title and returns it.
    CameraWgt_DataWidget_Title_SetROI *ShowSetROITitle();
    // The title on the current page.
    CameraWgt_DataWidget_Title *CurrentTitle() const;

signals:
    void sigChangeCameraLayout(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Keeps the report form as tall as the view.
    void FollowViewHeight();

    int camera_;
    CameraWgtBox *box_;
    bool enabled_ = true;
    bool side_ = false;
    int titleMode_ = 0;
    int reportHeight_ = 0;
    QStackedWidget *titles_;
    CameraWgt_DataWidget_Title_Normal *normalTitle_;
    CameraWgt_DataWidget_Title_SetROI *roiTitle_;
    CammerWidget *view_;
    CameraReportForm *report_;
    QPushButton *hideButton_;
    QVBoxLayout *layout_;
    QBoxLayout *content_ = nullptr;
};
