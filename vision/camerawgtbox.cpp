// Camera box: panels in a grid of row splitters.
#include "vision/camerawgtbox.h"

#include <QSplitter>
#include <QtMath>

#include "core/system/globals.h"
#include "vision/cameraviewcontext.h"
#include "vision/camerawgt_datawidget.h"

CameraWgtBox::CameraWgtBox(const QList<CameraInterface *> &cameras, QWidget *parent)
    : QMainWindow(parent), cameras_(cameras)
{
    // A main window is a top-level window by default; this one lives inside the main window's layout.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    move(0, 0);
    mainSplitter_ = new QSplitter(Qt::Vertical, this);
    mainSplitter_->setHandleWidth(0);
    setCentralWidget(mainSplitter_);
    for (int i = 0; i < cameras_.size(); ++i) {
        auto *panel = new CameraWgt_DataWidget(i, this, cameras_.at(i));
        connect(panel, &CameraWgt_DataWidget::sigChangeCameraLayout, this, &CameraWgtBox::slotChangeCameraLayout);
        panels_.append(panel);
    }
    show();
}

CammerWidget *CameraWgtBox::GetCammerWidget(int camera) const
{
    if (camera < 0 || camera >= panels_.size())
        return nullptr;
    return panels_.at(camera)->View();
}

CameraWgt_DataWidget *CameraWgtBox::GetDataWidget(int camera) const
{
    if (camera < 0 || camera >= panels_.size())
        return nullptr;
    return panels_.at(camera);
}

bool CameraWgtBox::IsPanelVisible(int camera) const
{
    if (camera == -1)
        return true;
    if (camera < 0 || camera >= panels_.size())
        return false;
    return panels_.at(camera)->IsPanelEnabled();
}

int CameraWgtBox::PanelsPerRow(int enabled)
{
    if (enabled <= 3)
        return enabled;
    if (enabled <= 6)
        return static_cast<int>(qFloor(qSqrt(enabled)));
    return static_cast<int>(qCeil(qSqrt(enabled)));
}

bool CameraWgtBox::ReportBeside(int enabled)
{
    return enabled == 1 || enabled >= 4;
}

void CameraWgtBox::UpdateCameraLayout()
{
    for (CameraWgt_DataWidget *panel : panels_) {
        panel->setParent(this);
        panel->hide();
    }
    for (QSplitter *row : rows_) {
        row->setParent(nullptr);
        row->deleteLater();
    }
    rows_.clear();
    QList<CameraWgt_DataWidget *> enabled;
    for (CameraWgt_DataWidget *panel : panels_) {
        if (panel->IsPanelEnabled())
            enabled.append(panel);
    }
    const int n = enabled.size();
    const int perRow = PanelsPerRow(n);
    const bool side = ReportBeside(n);
    for (int i = 0; i < n; ++i) {
        if (i % perRow == 0) {
            auto *row = new QSplitter(Qt::Horizontal, mainSplitter_);
            row->setHandleWidth(0);
            mainSplitter_->addWidget(row);
            rows_.append(row);
        }
        enabled.at(i)->SetArrangement(side);
        rows_.last()->addWidget(enabled.at(i));
        enabled.at(i)->show();
    }
}

void CameraWgtBox::ShowAllCameras()
{
    for (CameraWgt_DataWidget *panel : panels_) {
        if (panel->IsPanelEnabled())
            panel->show();
    }
    if (rows_.isEmpty())
        return;
    const int columns = qMax(1, rows_.first()->count());
    for (QSplitter *row : rows_) {
        QList<int> sizes;
        for (int i = 0; i < row->count(); ++i)
            sizes << width() / columns;
        row->setSizes(sizes);
    }
    QList<int> heights;
    for (int i = 0; i < rows_.size(); ++i)
        heights << height() / rows_.size();
    mainSplitter_->setSizes(heights);
    update();
}

void CameraWgtBox::slotChangeCameraLayout(int index)
{
    for (CameraWgt_DataWidget *panel : panels_) {
        if (panel->IsPanelEnabled())
            panel->SelectCamera(index);
    }
    CameraViewContext::Current()->SetSelectedCamera(index == -1 ? CameraCount : index);
    update();
}
