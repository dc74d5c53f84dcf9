// The temperature plot's decisions without a screen: key parsing, what the filter shows, colours and names,
// the live window, the live/pause switch, and graph indices that a clear leaves nothing of.
#include <QtTest>

#include "results/screens/temperatureplotstate.h"

class TestTemperaturePlotState : public QObject
{
    Q_OBJECT
private slots:
    // The keys hold zero-based numbers of any length, so 11 and 12 must be read whole and not by
    // their first digit.
    void parsesKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("camera");
        QTest::addColumn<int>("detect");
        QTest::addColumn<int>("region");
        QTest::newRow("first of all") << "C:0_D:0_F:0" << true << 0 << 0 << 0;
        QTest::newRow("region of two digits") << "C:0_D:1_F:12" << true << 0 << 1 << 12;
        QTest::newRow("camera past nine") << "C:11_D:1_F:3" << true << 11 << 1 << 3;
        // This key contains a complete series key after its date, so a parser that merely searched
        // for the parts would accept it by mistake.
        QTest::newRow("a result key") << "T:2026-12-17_C:0_D:0_F:0" << false << -1 << -1 << -1;
        QTest::newRow("no region") << "C:0_D:1_F:" << false << -1 << -1 << -1;
        QTest::newRow("empty") << "" << false << -1 << -1 << -1;
    }
    void parsesKeys()
    {
        QFETCH(QString, key);
        QFETCH(bool, ok);
        TemperaturePlotState::SeriesId id;
        QCOMPARE(TemperaturePlotState::ParseKey(key, &id), ok);
        QFETCH(int, camera);
        QFETCH(int, detect);
        QFETCH(int, region);
        // A refused key leaves all three numbers at -1, so that no part of a half-read key, such
        // as camera 0 of the one without a region, gets out.
        QCOMPARE(id.camera, camera);
        QCOMPARE(id.detect, detect);
        QCOMPARE(id.region, region);
    }

    // In a filter -1 stands for any value, and the parts set to something else must all match.
    void filterShows_data()
    {
        QTest::addColumn<int>("camera");
        QTest::addColumn<int>("detect");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("shown");
        // Key C:0_D:1_F:12.
        QTest::newRow("any") << -1 << -1 << -1 << true;
        QTest::newRow("its camera") << 0 << -1 << -1 << true;
        QTest::newRow("another camera") << 1 << -1 << -1 << false;
        QTest::newRow("its detect") << -1 << 1 << -1 << true;
        QTest::newRow("another detect") << -1 << 0 << -1 << false;
        QTest::newRow("region 12") << -1 << -1 << 12 << true;
        // Guards against comparing text: "F:1" is the beginning of "F:12", but the numbers 1 and
        // 12 differ.
        QTest::newRow("region 1 is not 12") << -1 << -1 << 1 << false;
        QTest::newRow("all three its own") << 0 << 1 << 12 << true;
    }
    void filterShows()
    {
        QFETCH(int, camera);
        QFETCH(int, detect);
        QFETCH(int, position);
        QFETCH(bool, shown);
        TemperaturePlotState state;
        // The range is left null, as whether a key is shown depends only on the three numbers.
        state.SetFilter(camera, detect, position, QDateTime(), QDateTime());
        QCOMPARE(state.Shows(QStringLiteral("C:0_D:1_F:12")), shown);
    }

    void coloursAndNames()
    {
        QCOMPARE(TemperaturePlotState::GraphColor(0), QColor(255, 0, 0));
        QCOMPARE(TemperaturePlotState::GraphColor(6), QColor(255, 69, 0));
        QCOMPARE(TemperaturePlotState::GraphColor(9), QColor(255, 128, 193));
        // The colours up to index 9 come from a fixed list. Beyond it only limits are checked: no
        // channel above 254, so never pure white, and full opacity.
        for (int i = 10; i < 40; ++i) {
            const QColor c = TemperaturePlotState::GraphColor(i);
            QVERIFY(c.red() <= 254 && c.green() <= 254 && c.blue() <= 254);
            QCOMPARE(c.alpha(), 255);
        }
        // Names count from one where keys count from zero: camera 0 becomes 1 and region 12
        // becomes 13. The detect number picks the word, 1 for 模腔检测 and 0 for 成品检测.
        QCOMPARE(TemperaturePlotState::GraphName(QStringLiteral("C:0_D:1_F:12")), QStringLiteral("相机:1_模腔检测_区域:13"));
        QCOMPARE(TemperaturePlotState::GraphName(QStringLiteral("C:2_D:0_F:0")), QStringLiteral("相机:3_成品检测_区域:1"));
        QCOMPARE(TemperaturePlotState::PlaceholderName(), QStringLiteral("相机:0_没有检测_区域:0"));
    }

    void liveWindowAndSwitch()
    {
        const QDateTime now(QDate(2026, 12, 17), QTime(12, 0));
        TemperaturePlotState state;
        state.SetFilter(1, 1, 3, now.addDays(-1), now);
        // The reset also drops the filter set just before, so the live view starts with every
        // curve. The window reaches 890 s back and 10 s ahead, 900 s or 15 minutes in all.
        state.ResetLiveWindow(now);
        QCOMPARE(state.WindowStart(), now.addSecs(-890));
        QCOMPARE(state.WindowEnd(), now.addSecs(10));
        QCOMPARE(state.WindowStart().secsTo(state.WindowEnd()), 900);
        QCOMPARE(state.FilterCamera(), -1);
        QCOMPARE(state.FilterDetect(), -1);
        QCOMPARE(state.FilterPosition(), -1);
        // The button pauses only in mode 0; from the pause (1) and from a search (2) it leads back
        // to live. A rebuild is barred during the pause, and pending samples are taken in live
        // mode but not into a search.
        QVERIFY(TemperaturePlotState::Toggle(0) == TemperaturePlotState::LiveSwitch::Pause);
        QVERIFY(TemperaturePlotState::Toggle(1) == TemperaturePlotState::LiveSwitch::GoLive);
        QVERIFY(TemperaturePlotState::Toggle(2) == TemperaturePlotState::LiveSwitch::GoLive);
        QVERIFY(!TemperaturePlotState::RebuildAllowed(1));
        QVERIFY(TemperaturePlotState::RebuildTakesPending(0));
        QVERIFY(!TemperaturePlotState::RebuildTakesPending(2));
    }

    // Three live graphs, the third selected, then a search with one: nothing may point at graph 2.
    void clearLeavesNoStaleIndex()
    {
        TemperaturePlotState state;
        for (const char *key : {"C:0_D:0_F:0", "C:1_D:0_F:0", "C:2_D:0_F:0"})
            state.AddGraph(QString::fromLatin1(key));
        state.Select(2);
        QVERIFY(state.CanTrack());
        state.Clear();
        QVERIFY(state.KeyMap().isEmpty());
        QVERIFY(state.Visible().isEmpty());
        QCOMPARE(state.GraphCount(), 0);
        QVERIFY(!state.CanTrack());
        // Numbering starts again at 0 after a clear, in step with a plot whose graphs have been
        // removed too.
        QCOMPARE(state.AddGraph(QStringLiteral("C:1_D:0_F:0")), 0);
        QCOMPARE(state.Visible(), QList<int>{0});
        // Selecting an index past the last graph must not allow tracking: with one graph only
        // index 0 exists.
        state.Select(2);
        QVERIFY(!state.CanTrack());
    }

    // Graphs that the filter leaves out stay off the visible list, however they came.
    void filterDecidesTheVisibleList()
    {
        TemperaturePlotState state;
        state.SetFilter(1, -1, -1, QDateTime(), QDateTime());
        // A graph that is filtered out still takes its index, because the plot holds it as well.
        // The visible list therefore contains graph indices, here 1 alone, and not positions.
        QCOMPARE(state.AddGraph(QStringLiteral("C:0_D:0_F:0")), 0);
        QCOMPARE(state.AddGraph(QStringLiteral("C:1_D:0_F:0")), 1);
        QCOMPARE(state.Visible(), QList<int>{1});
        state.SetFilter(-1, -1, 0, QDateTime(), QDateTime());
        // ApplyFilter judges the graphs already added by the new filter. It returns the verdict
        // for each key and renews the visible list; both keys have region 0, so both are shown
        // again.
        const QMap<QString, bool> shown = state.ApplyFilter();
        QCOMPARE(shown.value(QStringLiteral("C:0_D:0_F:0")), true);
        QCOMPARE(state.Visible(), (QList<int>{0, 1}));
        QVERIFY(state.LegendVisible());
    }
};

// This main creates no application object, so tests added here must do without widgets and without
// an event loop.
QTEST_APPLESS_MAIN(TestTemperaturePlotState)
#include "tst_temperatureplotstate.moc"
