// The report form of one camera panel: a display-only table of the ROIs of the position shown, refilled
// by the main window after every detection.
#pragma once

#include <QVector>
#include <QWidget>

#include "results/camerareportitem.h"
#include "results/reportcolumns.h"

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

    // The widths its columns need to show the header and the rows whole at their size: the form asks
    // for their sum as its least width.
    QVector<int> ColumnNeeds() const;

    // The height the form asks for beside its view (the view's), 0 for its own. Asked, not fixed, so a
    // panel made smaller takes the form down with its view.
    void SetPreferredHeight(int height);
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shares the table's width out among the columns, makes the header tall enough for a title on two
    // lines where one takes two, and asks for the width the columns need.
    void FitColumns();
    // The fonts of the header and the cells and the room their boxes keep around a text; `headerExtra`
    // takes what a header section keeps above and below its title.
    ReportColumns::Boxes Boxes(int *headerExtra = nullptr) const;

    CameraReportForm_Model *model_;
    QTableView *view_;
    int preferredHeight_ = 0;
};
