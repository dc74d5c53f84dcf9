// Camera box: panels in a grid of row splitters.
#include "vision/view/camerawgtbox.h"

#include <QSplitter>

#include "core/system/globals.h"
#include "vision/view/cameragridlayout.h"
#include "vision/cameraviewcontext.h"
#include "vision/view/camerawgt_datawidget.h"
#include "widgets/stylehelpers.h"

// Owns one panel per camera and moves the panels between row splitters nested in a vertical
// splitter. The constructor creates the panels but no rows, so UpdateCameraLayout() has to run
// before a grid exists; it must run again when a panel is enabled or disabled. ShowAllCameras()
// then evens out the sizes of those rows. A panel's sigChangeCameraLayout comes back to
// slotChangeCameraLayout(), which passes the choice to the enabled panels and records it in the
// camera-view context. The position in the camera list is the panel's index throughout.
CameraWgtBox::CameraWgtBox(const QList<CameraInterface *> &cameras, QWidget *parent,
                           const QList<CameraStation *> &stations)
    : QMainWindow(parent), cameras_(cameras)
{
    // A main window is a top-level window by default; this one lives inside the main window's layout.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    move(0, 0);
    mainSplitter_ = new QSplitter(Qt::Vertical, this);
    mainSplitter_->setHandleWidth(0);
    setCentralWidget(mainSplitter_);
    for (int i = 0; i < cameras_.size(); ++i) {
        // A station list shorter than the camera list is allowed: value() gives null for the
        // missing entries.
        auto *panel = new CameraWgt_DataWidget(i, this, cameras_.at(i), stations.value(i, nullptr));
        connect(panel, &CameraWgt_DataWidget::sigChangeCameraLayout, this, &CameraWgtBox::slotChangeCameraLayout);
        panels_.append(panel);
    }
    ApplyBaseStyleSheet(this, QString());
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
    // An index outside the list, -1 included, gives null, so callers have to check.
    if (camera < 0 || camera >= panels_.size())
        return nullptr;
    return panels_.at(camera);
}

bool CameraWgtBox::IsPanelVisible(int camera) const
{
    // -1 stands for all cameras and is always a valid choice.
    if (camera == -1)
        return true;
    if (camera < 0 || camera >= panels_.size())
        return false;
    return panels_.at(camera)->IsPanelEnabled();
}

// Rebuilds the rows in a fixed order: free the panels, drop the old rows, then fill new ones. A
// panel still inside a row would be deleted along with it.
void CameraWgtBox::UpdateCameraLayout()
{
    // Every panel leaves its row first, so a disabled one is left behind hidden, never inside a row.
    for (CameraWgt_DataWidget *panel : panels_) {
        panel->hide();
        panel->setParent(this);
    }
    for (QSplitter *row : rows_) {
        // Detaching takes the row out of the main splitter at once; deleteLater() only frees it
        // when control returns to the event loop, and until then it would still take up space.
        row->setParent(nullptr);
        row->deleteLater();
    }
    rows_.clear();
    QVector<bool> enabled;
    for (CameraWgt_DataWidget *panel : panels_)
        enabled.append(panel->IsPanelEnabled());
    // Each inner list holds the camera indexes of one row, from left to right.
    const QVector<QVector<int>> grid = CameraGridLayout::Rows(enabled);
    int shown = 0;
    for (const QVector<int> &cameras : grid)
        shown += cameras.size();
    // Depends on the total over all rows, so the count is finished before the first panel is
    // arranged and every panel gets the same arrangement.
    const bool side = CameraGridLayout::ReportBeside(shown);
    for (const QVector<int> &cameras : grid) {
        auto *row = new QSplitter(Qt::Horizontal, mainSplitter_);
        row->setHandleWidth(0);
        mainSplitter_->addWidget(row);
        rows_.append(row);
        for (int camera : cameras) {
            CameraWgt_DataWidget *panel = panels_.at(camera);
            panel->SetArrangement(side);
            row->addWidget(panel);
            // Needed because the panel was hidden when it left its old row.
            panel->show();
        }
    }
}

// Reads the splitters themselves rather than working the grid out again, so it reports what is
// really laid out.
QVector<QVector<int>> CameraWgtBox::GridRows() const
{
    QVector<QVector<int>> rows;
    for (QSplitter *row : rows_) {
        QVector<int> cameras;
        for (int i = 0; i < row->count(); ++i) {
            if (auto *panel = qobject_cast<CameraWgt_DataWidget *>(row->widget(i)))
                cameras.append(panel->CameraIndex());
        }
        rows.append(cameras);
    }
    return rows;
}

void CameraWgtBox::ShowAllCameras()
{
    for (CameraWgt_DataWidget *panel : panels_) {
        if (panel->IsPanelEnabled())
            panel->show();
    }
    // Nothing is laid out yet or no panel is enabled; this also keeps the division by the row
    // count below from being by zero.
    if (rows_.isEmpty())
        return;
    // The first row sets the column width for all rows. At a width of 1200 with three panels in
    // it, each size is 400; a row of two also gets 400 and 400, which QSplitter stretches in
    // proportion to 600 each.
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
    // A camera that is not shown cannot be selected alone: every panel would hide and leave the area
    // empty, so all enabled cameras are shown instead.
    if (index != -1 && !IsPanelVisible(index))
        index = -1;
    // Disabled panels are skipped and stay hidden.
    for (CameraWgt_DataWidget *panel : panels_) {
        if (panel->IsPanelEnabled())
            panel->SelectCamera(index);
    }
    // The context marks "all cameras" with CameraCount, one past the last camera index, where this
    // slot uses -1.
    CameraViewContext::Current()->SetSelectedCamera(index == -1 ? CameraCount : index);
    update();
}
