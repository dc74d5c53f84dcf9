// The report form of one camera panel: a display-only table of the ROIs of the position shown, refilled
// by the main window after every detection.
#pragma once

#include <QWidget>

#include "results/camerareportitem.h"

class CameraReportForm_Model;
class QTableView;

class CameraReportForm : public QWidget
{
    Q_OBJECT
public:
    explicit CameraReportForm(QWidget *parent = nullptr);

    // Replaces the rows and repaints. Called from another thread the copy is handed to the form's own
    // thread, so the table is only ever changed there.
    void SetReportItems(const CameraReportItems &items);

    CameraReportForm_Model *Model() const { return model_; }
    QTableView *TableView() const { return view_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CameraReportForm_Model *model_;
    QTableView *view_;
};
