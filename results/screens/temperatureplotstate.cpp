// Temperature plot decisions: keys, filter, colours, names, window and graph-index bookkeeping.
#include "results/screens/temperatureplotstate.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {
// Keeps the plot's filter, time window and graph indices in step. AddGraph numbers each series key
// and lists it as visible if the filter shows it; ApplyFilter rebuilds that list after SetFilter,
// and CanTrack checks the selected index against it. Clear must accompany the removal of the
// plot's graphs, since the indices count from 0 again.
const char *const Context = "mCustomPlot";
}

// The whole text must match: "C:11_D:0_F:3" gives 11, 0 and 3. On failure *id is untouched; a null
// id only tests the key.
bool TemperaturePlotState::ParseKey(const QString &key, SeriesId *id)
{
    // Fields rather than fixed character places, so a camera or position past 9 reads right too.
    static const QRegularExpression pattern(QStringLiteral("^C:(\\d+)_D:(\\d+)_F:(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(key);
    if (!match.hasMatch())
        return false;
    if (id) {
        id->camera = match.captured(1).toInt();
        id->detect = match.captured(2).toInt();
        id->region = match.captured(3).toInt();
    }
    return true;
}

QColor TemperaturePlotState::GraphColor(int index)
{
    static const QColor fixed[] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},   {255, 255, 0},  {255, 0, 255},
                                   {0, 255, 255}, {255, 69, 0},  {128, 0, 128}, {165, 42, 42}, {255, 128, 193}};
    // Any other index, negative ones included, gets a new random colour on each call.
    if (index >= 0 && index < int(sizeof fixed / sizeof fixed[0]))
        return fixed[index];
    QRandomGenerator *random = QRandomGenerator::global();
    return QColor(random->bounded(255), random->bounded(255), random->bounded(255));
}

// Numbers are shown from 1: "C:0_D:0_F:2" becomes camera 1, region 3, with the detect 0 wording. A
// text that is no key is returned unchanged.
QString TemperaturePlotState::GraphName(const QString &key)
{
    SeriesId id;
    if (!ParseKey(key, &id))
        return key;
    const QString kind = id.detect == 0 ? QCoreApplication::translate(Context, "成品检测")
                                        : QCoreApplication::translate(Context, "模腔检测");
    return QCoreApplication::translate(Context, "相机:%1_%2_区域:%3").arg(id.camera + 1).arg(kind).arg(id.region + 1);
}

QString TemperaturePlotState::PlaceholderName()
{
    return QCoreApplication::translate(Context, "相机:0_没有检测_区域:0");
}

void TemperaturePlotState::SetFilter(int camera, int detect, int position, const QDateTime &start,
                                     const QDateTime &end)
{
    camera_ = camera;
    detect_ = detect;
    position_ = position;
    start_ = start;
    end_ = end;
}

void TemperaturePlotState::ResetLiveWindow(const QDateTime &now)
{
    // The selectors stand at "全部" whenever the live view opens, so the position goes with them.
    camera_ = -1;
    detect_ = -1;
    position_ = -1;
    // With a span of 900 s at 12:00:00 the window runs from 11:45:10 to 12:00:10.
    SetWindow(LiveWindowStart(now, liveSpan_), LiveWindowEnd(now));
}

void TemperaturePlotState::SetWindow(const QDateTime &start, const QDateTime &end)
{
    start_ = start;
    end_ = end;
}

bool TemperaturePlotState::Shows(const QString &key) const
{
    SeriesId id;
    // A key that cannot be parsed shows only while all three filters are -1.
    if (!ParseKey(key, &id))
        return camera_ == -1 && detect_ == -1 && position_ == -1;
    return (camera_ == -1 || camera_ == id.camera) && (detect_ == -1 || detect_ == id.detect) &&
           (position_ == -1 || position_ == id.region);
}

// The filter, window and live span survive, so graphs added next are judged by the same choice.
void TemperaturePlotState::Clear()
{
    keyMap_.clear();
    visible_.clear();
    graphCount_ = 0;
    hasData_ = false;
    selectedGraph_ = 0;
}

int TemperaturePlotState::AddGraph(const QString &key)
{
    // The index is the count before the addition, so graphs must be added here in the plot's own
    // order.
    const int index = graphCount_++;
    keyMap_.insert(key, index);
    if (Shows(key))
        visible_.append(index);
    return index;
}

QMap<QString, bool> TemperaturePlotState::ApplyFilter()
{
    QMap<QString, bool> shown;
    // Refilled in key order, which may differ from index order.
    visible_.clear();
    for (auto it = keyMap_.cbegin(); it != keyMap_.cend(); ++it) {
        const bool on = Shows(it.key());
        shown.insert(it.key(), on);
        if (on)
            visible_.append(it.value());
    }
    return shown;
}

bool TemperaturePlotState::CanTrack() const
{
    // After Clear the selection is 0 but so is the count, so nothing can be tracked until a graph
    // is added.
    return selectedGraph_ >= 0 && selectedGraph_ < graphCount_ && visible_.contains(selectedGraph_);
}
