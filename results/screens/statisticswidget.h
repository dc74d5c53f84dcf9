// The production statistics dialog: camera, position, region and date-range filters over the moulding
// cycles counted per time bucket (today's from memory, a searched range from the day files on the reader
// thread), the totals and NG rate, the bar chart and the export of the matching rows. Made once, run
// modally by the main window.
#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

class CameraStatisticsWidget;
class ComboBox;
class FromTimeToTime;
class QStackedWidget;
class tipbox;
struct ResultFilter;

class StatisticsWidget : public QDialog
{
    Q_OBJECT
public:
    // The one dialog, made on first use (no parent).
    static StatisticsWidget *instance();

    explicit StatisticsWidget(QWidget *parent = nullptr);

    // Today's figures: filter today 00:00:00.000 to 23:59:59.999, all cameras, positions and regions,
    // the range field emptied (shown and stored range).
    void ResetFilter();

    // The system's folder chooser of the export (tests answer it).
    void SetFolderChooser(std::function<QString()> chooser) { chooseFolder_ = std::move(chooser); }

    ComboBox *CameraCombo() const { return cameraCombo_; }
    ComboBox *DetectCombo() const { return detectCombo_; }
    ComboBox *RegionCombo() const { return regionCombo_; }
    FromTimeToTime *RangeField() const { return range_; }
    CameraStatisticsWidget *Panel() const { return panel_; }
    tipbox *LoadingBox() const { return loadingBox_; }

public slots:
    void comboxChange(int index);
    void finishSearch();
    void changeLeftInfo();
    void Search();
    void ExportResults();
    void CloseScreen();

protected:
    bool event(QEvent *event) override;

private:
    ResultFilter FilterFromControls() const;
    void OnExportFinished();
    void ShowCounts();

    ComboBox *cameraCombo_;
    ComboBox *detectCombo_;
    ComboBox *regionCombo_;
    FromTimeToTime *range_;
    QStackedWidget *stack_;
    CameraStatisticsWidget *panel_;
    tipbox *loadingBox_;
    std::function<QString()> chooseFolder_;
    bool exportStarted_ = false;
};
