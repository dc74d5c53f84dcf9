// The temperature chart screen: camera, detect and region selectors and a date range over the temperature
// plot, live (today's curves growing) or a searched range, the regular-recording interval and the export of
// the matching rows. Made once by the main window and shown without blocking.
#pragma once

#include <QDialog>

#include <functional>

#include "results/resultfilter.h"

class ComboBox;
class Edit;
class FromTimeToTime;
class QCheckBox;
class mCustomPlot;
class tipbox;

class TemperatureChartWidget : public QDialog
{
    Q_OBJECT
public:
    explicit TemperatureChartWidget(QWidget *parent = nullptr);

    // Live mode: today's curves rebuilt, the refresh started.
    void StartRealTime();

    // The minutes field accepts 1 to 100: 0 would mean a regular recording on every pass of the timer.
    // True with the number for a text the field stores.
    static bool AcceptMinutes(const QString &text, int *minutes);

    // The system's folder chooser of the export (tests answer it).
    void SetFolderChooser(std::function<QString()> chooser) { chooseFolder_ = std::move(chooser); }

    ComboBox *CameraCombo() const { return cameraCombo_; }
    ComboBox *DetectCombo() const { return detectCombo_; }
    ComboBox *RegionCombo() const { return regionCombo_; }
    FromTimeToTime *RangeField() const { return range_; }
    mCustomPlot *Plot() const { return plot_; }
    tipbox *LoadingBox() const { return loadingBox_; }
    QCheckBox *RegularCheck() const { return regularCheck_; }
    Edit *MinutesField() const { return minutes_; }

public slots:
    void comboxChange(int index);
    void finishSearch();
    void finishExport();
    void Search();
    void ExportData();
    void MinutesChanged();
    void CloseScreen();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    ResultFilter FilterFromControls() const;

    ComboBox *cameraCombo_;
    ComboBox *detectCombo_;
    ComboBox *regionCombo_;
    FromTimeToTime *range_;
    QCheckBox *regularCheck_;
    Edit *minutes_;
    mCustomPlot *plot_;
    tipbox *loadingBox_;
    std::function<QString()> chooseFolder_;
    bool exportStarted_ = false;
};
