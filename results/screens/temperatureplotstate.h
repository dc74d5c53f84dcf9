// What the temperature plot decides without drawing: series-key parsing, which curves the filter shows,
// curve colours and names, the live window, the live/pause switch, and the bookkeeping of graph indices
// that press tracking relies on (so a clear can never leave an index to a graph that is gone).
#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

class TemperaturePlotState
{
public:
    // Camera, detection position and region of a series key "C:%1_D:%2_F:%3" (0-based).
    struct SeriesId
    {
        int camera = -1;
        int detect = -1;
        int region = -1;
    };
    // False for a text that is not a series key.
    static bool ParseKey(const QString &key, SeriesId *id);

    // The fixed colours of the first ten curves, random ones (each part 0..254) after them.
    static QColor GraphColor(int index);
    // "相机:%1_%2_区域:%3" in the plot's translation context.
    static QString GraphName(const QString &key);
    // The name of the one curve shown when there is no series.
    static QString PlaceholderName();

    // The live window around `now`, `span` seconds long: all of it before but the last 10 s (890 s
    // before to 10 s after, unless the screen names a range of its own).
    static constexpr qint64 DefaultLiveSpan = 900;
    static QDateTime LiveWindowStart(const QDateTime &now, qint64 span = DefaultLiveSpan) { return now.addSecs(10 - span); }
    static QDateTime LiveWindowEnd(const QDateTime &now) { return now.addSecs(10); }

    // The live/pause button: from paused (1) or history (2) back to live, from live to paused.
    enum class LiveSwitch { GoLive, Pause };
    static LiveSwitch Toggle(int chartMode) { return chartMode == 0 ? LiveSwitch::Pause : LiveSwitch::GoLive; }
    // Graphs are rebuilt only while live or in history, never while paused.
    static bool RebuildAllowed(int chartMode) { return chartMode == 0 || chartMode == 2; }
    // Rebuilding live curves from today's series takes the pending samples with them.
    static bool RebuildTakesPending(int chartMode) { return chartMode == 0; }

    // Filter of camera, detect and position (-1 any) and the time window.
    void SetFilter(int camera, int detect, int position, const QDateTime &start, const QDateTime &end);
    int FilterCamera() const { return camera_; }
    int FilterDetect() const { return detect_; }
    int FilterPosition() const { return position_; }
    // Live: camera, detect and position any, the window of the live span around `now`.
    void ResetLiveWindow(const QDateTime &now);
    // The length of the live window: the range the screen's range field names.
    void SetLiveSpan(qint64 seconds) { liveSpan_ = seconds > 10 ? seconds : DefaultLiveSpan; }
    qint64 LiveSpan() const { return liveSpan_; }
    void SetWindow(const QDateTime &start, const QDateTime &end);
    QDateTime WindowStart() const { return start_; }
    QDateTime WindowEnd() const { return end_; }
    // True when the filter shows the curve of `key`.
    bool Shows(const QString &key) const;

    // Every graph removed: no key, no index, nothing selected, no data.
    void Clear();
    // A graph added for `key` at the next index (of a rebuild or first met during the live refresh); the
    // caller shows it only when Shows(key), and then it joins the visible list, so the value axis fits it
    // and presses may track it. Returns its index.
    int AddGraph(const QString &key);
    // The filter applied to every graph: the visible list is rebuilt; returns key -> shown.
    QMap<QString, bool> ApplyFilter();

    // The graph the tracer follows, as the operator selected it.
    void Select(int index) { selectedGraph_ = index; }
    int SelectedGraph() const { return selectedGraph_; }
    // A press may move the tracer only onto a visible graph that exists.
    bool CanTrack() const;

    int GraphIndex(const QString &key) const { return keyMap_.value(key, -1); }
    const QMap<QString, int> &KeyMap() const { return keyMap_; }
    const QList<int> &Visible() const { return visible_; }
    int GraphCount() const { return graphCount_; }
    bool HasData() const { return hasData_; }
    void SetHasData(bool on) { hasData_ = on; }
    // The legend stands only beside real curves.
    bool LegendVisible() const { return !keyMap_.isEmpty(); }

private:
    int camera_ = -1;
    int detect_ = -1;
    int position_ = -1;
    QDateTime start_;
    QDateTime end_;
    qint64 liveSpan_ = DefaultLiveSpan;
    QMap<QString, int> keyMap_;
    QList<int> visible_;
    int graphCount_ = 0;
    bool hasData_ = false;
    int selectedGraph_ = 0;
};
