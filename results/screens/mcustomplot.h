// The temperature plot of the temperature chart screen: one curve per series (camera, position, region) on a
// local date-time axis, live with a sliding 15-minute window fed by the recorder's pending samples, or the
// series of a search; a tracer with a date and temperature label on the selected curve, and four buttons
// (live/pause, restore, drag/zoom, labels). Its decisions are TemperaturePlotState's.
#pragma once

#include <QTimer>
#include <QWidget>

#include "results/resultfilter.h"
#include "results/screens/temperatureplotstate.h"

class ColorButton;
class customButton;
class QCPItemText;
class QCPItemTracer;
class QCustomPlot;
class QMouseEvent;

class mCustomPlot : public QWidget
{
    Q_OBJECT
public:
    explicit mCustomPlot(QWidget *parent = nullptr);

    // Camera, detect and position filter and the time window (the search's range).
    void SetFilter(const ResultFilter &filter);
    // Shows and hides the curves by the filter.
    void ApplyFilter();
    // Every graph removed, with every index that pointed at one.
    void ClearGraphs();
    // Curves from the recorder's series (today's live, the searched ones in history); a placeholder curve
    // when there are none.
    void RebuildGraphs();
    // y fitted to the visible curves, x to the window.
    void ApplyTimeWindow();
    void UpdateLegend();
    // Filter any, the live window (its span) around now.
    // The length of the live window in seconds (15 minutes unless set).
    void SetLiveSpan(qint64 seconds);
    void ResetLiveWindow();
    void SetLiveButton(const QString &text, bool checked);
    void StartRefresh();
    void StopRefresh();
    bool Refreshing() const { return refresh_.isActive(); }

    // The button handlers (public for the tests, which press them as the operator would).
    void ToggleLive();
    void ToggleZoom();
    void ToggleLabels();

    QCustomPlot *Plot() const { return plot_; }
    QCPItemTracer *Tracer() const { return tracer_; }
    QCPItemText *Label() const { return label_; }
    customButton *LiveButton() const { return liveButton_; }
    customButton *ZoomButton() const { return zoomButton_; }
    customButton *LabelsButton() const { return labelsButton_; }
    const TemperaturePlotState &State() const { return state_; }
    bool ZoomMode() const { return zoomMode_; }
    bool LabelsShown() const { return labelsShown_; }

public slots:
    void realTimeDataSlot();
    void selectedShow();
    void mouseMove1(QMouseEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void AppendPendingSamples();
    void AddGraph(const QString &key, const QVector<QPointF> &points);
    void RescaleValueAxisOverVisible();
    void SetTracerShown(bool on);

    QCustomPlot *plot_;
    QCPItemTracer *tracer_;
    QCPItemText *label_;
    customButton *liveButton_;
    ColorButton *restoreButton_;
    customButton *zoomButton_;
    customButton *labelsButton_;
    QTimer refresh_;
    TemperaturePlotState state_;
    bool zoomMode_ = false;
    bool labelsShown_ = false;
};
