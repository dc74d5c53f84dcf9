// The statistics screen: today's figures on opening, combo changes before and after a search, the range
// check and the reset that forgets the stored range, a search over the day files shown in the totals and the
// chart, the export with a real process (success, missing program, failing exit, time limit, busy), and
// the range field's texts at the filter row's size in the four languages.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include "core/system/globals.h"
#include "englishtexts.h"
#include "fakeresultclock.h"
#include "modalanswer.h"
#include "resultdayfiles.h"
#include "resultscreens.h"
#include "resultworkdir.h"
#include "results/screens/camerastatisticswidget.h"
#include "results/screens/histogram.h"
#include "results/screens/statisticswidget.h"
#include "results/temperaturechartdata.h"
#include "widgets/_editdatetime.h"
#include "widgets/combobox.h"
#include "widgets/fromtimetotime.h"
#include "widgets/tipbox.h"

using ResultDayFiles::Cycle;

namespace {
// The fixed "now" of these tests. Day files, range ends and the export folder's name are worked
// out from it, so moving it means changing the dates written out as text further down.
const QDateTime Noon(QDate(2026, 12, 17), QTime(12, 0));

// Reads a figure as the user sees it, by the label's object name. The name has to exist in the
// panel, because the result of findChild is used without a check.
QString Label(StatisticsWidget &screen, const char *name)
{
    return screen.Panel()->findChild<QLabel *>(QString::fromLatin1(name))->text();
}

// Today's verdicts in memory, as the recorder keeps them: camera 0 OK at 08:10, camera 1 NG at 09:10.
void RecordToday(TemperatureChartData *data)
{
    // The chart data is one instance shared by the tests in this program, so verdicts left by an
    // earlier test would add to the counts.
    data->ClearTodayRoiResults();
    // Noon less 3 h 50 min is 08:10 and less 2 h 50 min is 09:10, which puts the OK into hour
    // bucket 8 and the NG into hour bucket 9 of the chart.
    for (const ResultRecord &r : {Cycle(Noon.addSecs(-3 * 3600 - 50 * 60), 0, 0, {1}),
                                  Cycle(Noon.addSecs(-2 * 3600 - 50 * 60), 1, 0, {0})}) {
        // The order matters: the append takes no record of its own and works from the one set just
        // before.
        data->SetCurrentResult(r);
        data->AppendTemperatureSamples();
    }
}

}  // namespace

// Each test builds its own screen, but the reader, the exporter and today's figures belong to the
// shared TemperatureChartData. A test therefore sets what it depends on and ends its search or
// export before it returns.
class TestStatisticsWidget : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and every data row. The combo sizes follow from
    // it: 3 cameras and 2 detects, each with one more entry for "全部", give 4 and 3 rows.
    void init()
    {
        CameraCount = 3;
        DetectCount = 2;
    }

    void openingShowsToday()
    {
        ResultWorkDir dir;
        FakeResultClock clock(Noon);
        TemperatureChartData *data = TemperatureChartData::instance();
        // The verdicts must be in memory before ResetFilter, which plays the opening of the screen
        // and brings today's figures into the labels and the chart.
        RecordToday(data);
        StatisticsWidget screen;
        screen.ResetFilter();
        QCOMPARE(screen.CameraCombo()->count(), 4);
        QCOMPARE(screen.CameraCombo()->itemText(0), QStringLiteral("全部"));
        QCOMPARE(screen.DetectCombo()->count(), 3);
        QCOMPARE(screen.RegionCombo()->count(), 11);
        QCOMPARE(data->bucketLabels.at(0).size(), 24);
        QCOMPARE(screen.Panel()->Chart()->BucketCount(), 24);
        // The hour of the record is the index into the 24 buckets, so 08:10 is counted at 8 and
        // 09:10 at 9.
        QCOMPARE(screen.Panel()->Chart()->OkCounts().at(8), 1);
        QCOMPARE(screen.Panel()->Chart()->NgCounts().at(9), 1);
        QCOMPARE(Label(screen, "totalCount"), QStringLiteral("2"));
        QCOMPARE(Label(screen, "totalNGCount"), QStringLiteral("1"));
        QCOMPARE(Label(screen, "totalNGRate"), QStringLiteral("50%"));
        // This screen opens without a range: today's figures need none, and an empty field is what
        // makes a search without a choice refusable.
        QVERIFY(screen.RangeField()->fromField()->text().isEmpty());

        // Before any search a combo recounts today's figures at once.
        screen.CameraCombo()->setCurrentIndex(1);
        // Row 0 is "全部", so row 1 stands for camera 0. Only its OK of 08:10 remains: 1 in total, 0
        // NG, hence 0%.
        QCOMPARE(Label(screen, "totalCount"), QStringLiteral("1"));
        QCOMPARE(Label(screen, "totalNGRate"), QStringLiteral("0%"));
    }

    void searchWithoutRangeWarns()
    {
        ResultWorkDir dir;
        FakeResultClock clock(Noon);
        StatisticsWidget screen;
        // A range picked before, then the screen reopened: the reset forgets it too.
        screen.RangeField()->SetFromTime(Noon.addDays(-1));
        screen.RangeField()->SetToTime(Noon);
        screen.ResetFilter();
        // The answer is put in place before Search, since the warning is a modal box that has to
        // be closed for the call to come back.
        ModalAnswer answer(ModalAnswer::Close);
        screen.Search();
        QCOMPARE(answer.texts(), QStringList{QStringLiteral("时间检索不能为空")});
        QVERIFY(!screen.LoadingBox()->isVisible());
        // The refusal comes before any reading is asked for, so the screen still counts as showing
        // today's figures.
        QCOMPARE(TemperatureChartData::instance()->resultReadRequested, 0);
    }

    void searchShowsTheRange()
    {
        ResultWorkDir dir;
        FakeResultClock clock(Noon);
        // The file is named after the day of its records. They lie at 12:00, 12:01 and 12:02 of
        // the day before, inside the range 11:30 to 12:30 chosen below, with verdicts OK, NG, OK.
        QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics/2026-12-16.db"),
                                      {Cycle(Noon.addDays(-1), 0, 0, {1}), Cycle(Noon.addDays(-1).addSecs(60), 0, 0, {0}),
                                       Cycle(Noon.addDays(-1).addSecs(120), 1, 1, {1})}));
        TemperatureChartData *data = TemperatureChartData::instance();
        StatisticsWidget screen;
        screen.ResetFilter();
        screen.RangeField()->SetFromTime(Noon.addDays(-1).addSecs(-1800));
        screen.RangeField()->SetToTime(Noon.addDays(-1).addSecs(1800));
        // The spy is connected before Search starts the reader, so that the end of the reading
        // cannot slip by unseen.
        QSignalSpy done(data->Reader(), &dataThread::readResFinished);
        screen.Search();
        // Checked before the event loop runs again: the box has to be up from the moment the
        // search starts, not only once results arrive.
        QVERIFY(screen.LoadingBox()->isVisible());
        QVERIFY(done.wait(5000));
        QCOMPARE(Label(screen, "totalCount"), QStringLiteral("3"));
        QCOMPARE(Label(screen, "totalNGCount"), QStringLiteral("1"));
        // 1 NG of 3 is 33.33%, cut to two decimals, while the even half of the opening test shows
        // as 50% without any.
        QCOMPARE(Label(screen, "totalNGRate"), QStringLiteral("33.33%"));
        // A range of one hour is drawn as a single bucket, even though 11:30 to 12:30 touches two
        // clock hours. Its OK count is the 2 of the 3 records that passed.
        QCOMPARE(screen.Panel()->Chart()->BucketCount(), 1);
        QCOMPARE(screen.Panel()->Chart()->OkCounts(), QList<int>{2});
        QVERIFY(!screen.LoadingBox()->isVisible());

        // After a search a combo waits for the next search.
        screen.CameraCombo()->setCurrentIndex(2);
        // Row 2 is camera 1, which has one record in the range. A total still at 3 proves that
        // nothing was recounted.
        QCOMPARE(Label(screen, "totalCount"), QStringLiteral("3"));

        // Closing goes back to today's figures at the next opening.
        screen.CloseScreen();
        QCOMPARE(data->resultReadRequested, 0);
    }

    // A damaged day file leaves its rows out of the figures, and the screen says which day could not be read.
    void damagedDayIsNamedOnTheScreen()
    {
        ResultWorkDir dir;
        FakeResultClock clock(Noon);
        // One sound day and one damaged day, both within the first range of 14 December 12:00 to
        // 17 December 11:00. The sound record must still be counted, so one bad file may not end
        // the whole search.
        QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics/2026-12-15.db"), {Cycle(Noon.addDays(-2), 0, 0, {1})}));
        QVERIFY(dir.writeFile(QStringLiteral("ResStatistics/2026-12-16.db"), "damaged: no database at all"));
        TemperatureChartData *data = TemperatureChartData::instance();
        StatisticsWidget screen;
        screen.ResetFilter();
        screen.RangeField()->SetFromTime(Noon.addDays(-3));
        screen.RangeField()->SetToTime(Noon.addSecs(-3600));
        QSignalSpy done(data->Reader(), &dataThread::readResFinished);
        screen.Search();
        QVERIFY(done.wait(5000));
        QCOMPARE(Label(screen, "totalCount"), QStringLiteral("1"));
        tipbox *notice = nullptr;
        // The notice is a window of its own rather than a child of the screen, so it is looked for
        // among the top-level widgets. Hidden ones are passed over, as a closed box may still
        // exist for a while.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("unreadableDaysNotice") && w->isVisible())
                notice = qobject_cast<tipbox *>(w);
        QVERIFY(notice);
        QVERIFY(notice->text().contains(QStringLiteral("2026-12-16")));
        QVERIFY(!notice->text().contains(QStringLiteral("2026-12-15")));
        // Closed here so that the check after the second search can only meet a notice which that
        // search has opened.
        notice->close();

        // A search over sound days says nothing.
        screen.RangeField()->SetFromTime(Noon.addDays(-3));
        // The range now ends on 15 December at 12:01, which takes in the sound record of 12:00 and
        // leaves the damaged 16 December out.
        screen.RangeField()->SetToTime(Noon.addDays(-2).addSecs(60));
        screen.Search();
        // The same spy serves again: wait() returns true only for a signal that arrives during
        // this call, so the one from the first search does not count.
        QVERIFY(done.wait(5000));
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!(w->objectName() == QLatin1String("unreadableDaysNotice") && w->isVisible()));
        screen.CloseScreen();
    }

    void exportRuns_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("sleepSeconds");
        QTest::addColumn<bool>("missingProgram");
        QTest::addColumn<bool>("ok");
        QTest::newRow("success") << 0 << 0 << false << true;
        QTest::newRow("non-zero exit") << 3 << 0 << false << false;
        QTest::newRow("missing program") << 0 << 0 << true << false;
        // The exporter sleeps 30 s against a limit of 1.5 s, so only the time limit can end it
        // within the 8 s the test waits.
        QTest::newRow("past the time limit") << 0 << 30 << false << false;
    }
    void exportRuns()
    {
        QFETCH(int, exitCode);
        QFETCH(int, sleepSeconds);
        QFETCH(bool, missingProgram);
        QFETCH(bool, ok);
        ResultWorkDir dir;
        FakeResultClock clock(Noon);
        TemperatureChartData *data = TemperatureChartData::instance();
        ResultExporter *exporter = data->Exporter();
        // The missing program is a path in the test's own folder where nothing was written, so the
        // start itself fails. Otherwise WriteExporter supplies a program with the row's exit code
        // and sleep.
        exporter->SetProgram(missingProgram ? dir.filePath(QStringLiteral("no-such-exporter"))
                                            : WriteExporter(dir.path(), exitCode, sleepSeconds));
        // The exporter is shared as well, so program and limit are set anew for every row and none
        // inherits those of the row before.
        exporter->SetTimeLimit(1500);
        StatisticsWidget screen;
        screen.ResetFilter();
        // Replaces the folder dialog, which would otherwise wait for a user. The test does not
        // create "usb" itself; that the output folder exists at the end is checked below, for the
        // failing rows too.
        screen.SetFolderChooser([&] { return dir.filePath(QStringLiteral("usb")); });
        screen.CameraCombo()->setCurrentIndex(1);
        screen.RangeField()->SetFromTime(Noon.addSecs(-3600));
        screen.RangeField()->SetToTime(Noon);
        QSignalSpy finished(data, &TemperatureChartData::exportFinish);
        {
            // The first answer is for the question whether to export. Each Then adds the answer
            // for one more box, so they have to be queued in the order the boxes appear.
            ModalAnswer answer(ModalAnswer::Confirm);
            screen.ExportResults();
            // A second click while it runs (the slow exporter) starts nothing and says so.
            const bool running = sleepSeconds > 0;
            if (running) {
                QVERIFY(data->exportBusy);
                answer.Then(ModalAnswer::Close);
                screen.ExportResults();
            }
            // Queued before the wait below, during which the process ends and the failure box
            // opens.
            if (!ok)
                answer.Then(ModalAnswer::Close);
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 8000);
            // One box for the question, one more for the second click and one more for a failure:
            // success gives 1, a non-zero exit or a missing program 2, and the time limit 1 + 1 +
            // 1 = 3.
            QTRY_COMPARE(answer.answered(), 1 + (running ? 1 : 0) + (ok ? 0 : 1));
            QCOMPARE(answer.texts().first(), QStringLiteral("确定是否导出"));
            if (running)
                QCOMPARE(answer.texts().at(1), QStringLiteral("上一个导出任务未完成"));
            if (!ok)
                QVERIFY(answer.texts().last().startsWith(QStringLiteral("数据导出失败")));
            QVERIFY(!answer.unexpectedBox());
        }
        // The busy flag has to fall after every outcome. If a failure left it set, each later
        // export would be turned away as unfinished.
        QVERIFY(!data->exportBusy);
        QCOMPARE(exporter->LastSucceeded(), ok);
        QVERIFY(QDir(exporter->LastOutputFolder()).exists());
        // The folder carries the clock's time down to the millisecond, which is predictable here
        // only because the clock is fake.
        QVERIFY(exporter->LastOutputFolder().endsWith(QStringLiteral("2026-12-17_12.00.00.000_result")));
        if (ok) {
            // The test's exporter writes the arguments it was given to args.txt, one to a line, so
            // this checks what really reached the process.
            QFile args(dir.filePath(QStringLiteral("args.txt")));
            QVERIFY(args.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // Camera row 1 goes out as the zero-based 0, and the detect combo left on "全部" goes
            // out as -1. The times are the range field's, with milliseconds.
            QCOMPARE(lines.mid(0, 7), (QStringList{"-t", "2026-12-17 11:00:00.000", "2026-12-17 12:00:00.000", "-c",
                                                   "0", "-d", "-1"}));
            QCOMPARE(lines.at(7), QStringLiteral("-dir"));
            QCOMPARE(lines.at(8), QDir(exporter->LastOutputFolder()).absolutePath() + QLatin1Char('/'));
            QCOMPARE(lines.at(9), QStringLiteral("-w"));
            // Seven arguments for range and filter, two for the folder, then -w and its value make
            // 11. The value itself is not compared; the count shows that no -detail was added.
            QCOMPARE(lines.size(), 11);
        }
    }

    void exportWithoutFolderSaysSo()
    {
        ResultWorkDir dir;
        StatisticsWidget screen;
        // An empty path is what a cancelled folder choice gives. The message is the only box, so
        // the export stops before it asks for confirmation.
        screen.SetFolderChooser([] { return QString(); });
        ModalAnswer answer(ModalAnswer::Confirm);
        screen.ExportResults();
        QCOMPARE(answer.texts(), QStringList{QStringLiteral("请先选择导出路径")});
        QVERIFY(!TemperatureChartData::instance()->exportBusy);
    }

    void regularRecordingsAddTheDetail()
    {
        ResultFilter f;
        f.camera = 0;
        f.start = Noon.addSecs(-60);
        f.end = Noon;
        // Arguments is static and starts nothing, so the list can be checked without a process.
        // The detect was never set in the filter, and its default comes out as -1; the folder
        // gains its closing slash.
        const QStringList args = ResultExporter::Arguments(f, ResultExporter::RegularRecordings, QStringLiteral("/x"));
        QCOMPARE(args.mid(3, 4), (QStringList{"-c", "0", "-d", "-1"}));
        QCOMPARE(args.mid(7, 2), (QStringList{"-dir", "/x/"}));
        // The detail follows the 11 arguments of a plain export, so those keep their places in
        // both cases.
        QCOMPARE(args.mid(11), (QStringList{"-detail", "Regular recording"}));
    }

    // The range field's placeholders, and a time once chosen, at the filter row's size and whole in
    // their fields, in every language (Simplified Chinese first: a language's texts stay installed).
    void rangeFieldAtTheRowsSize_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("zh") << 0;
        QTest::newRow("zh_TW") << 2;
        QTest::newRow("ja") << 3;
        QTest::newRow("en") << 1;
    }
    void rangeFieldAtTheRowsSize()
    {
        QFETCH(int, language);
        ResultWorkDir dir;
        // The texts in the source are Simplified Chinese already, so language 0 needs nothing
        // installed.
        if (language != 0)
            QVERIFY(InstallLanguageTexts(language));
        FakeResultClock clock(Noon);
        StatisticsWidget screen;
        screen.show();
        // The widths compared below are real only once the window is shown and its layout has run.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        FromTimeToTime *range = screen.RangeField();
        // The row's label is found by its translated caption, so this must come after the language
        // has been installed and use the same context as the screen.
        const QString caption = QCoreApplication::translate("StatisticsWidget", "日期时间");
        QLabel *rowLabel = nullptr;
        for (QLabel *label : range->parentWidget()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            if (label->text() == caption)
                rowLabel = label;
        QVERIFY2(rowLabel, qPrintable(caption));
        // QFontInfo gives the size actually used in pixels, also for a font set in points, where
        // QFont::pixelSize would return -1.
        const int rowSize = QFontInfo(rowLabel->font()).pixelSize();
        // Returns an empty string when the text fits and otherwise the message for the failed
        // check. The text must stay under the width less 4 px: in a field of 200 px, 195 px fits
        // and 196 px does not.
        const auto whole = [](const _EditDateTime *field, const QString &text) {
            const QFontMetrics metrics(field->font());
            return metrics.horizontalAdvance(text) < field->width() - 4
                       ? QString()
                       : QStringLiteral("%1: %2 px in %3").arg(text).arg(metrics.horizontalAdvance(text)).arg(field->width());
        };
        for (_EditDateTime *field : {range->fromField(), range->toField()}) {
            QVERIFY(!field->placeholderText().isEmpty());
            QVERIFY2(QFontInfo(field->font()).pixelSize() >= rowSize,
                     qPrintable(QStringLiteral("%1 at %2 px").arg(field->placeholderText()).arg(QFontInfo(field->font()).pixelSize())));
            QVERIFY2(whole(field, field->placeholderText()).isEmpty(), qPrintable(whole(field, field->placeholderText())));
        }
        // A chosen time shows whole (smaller where it must), and the placeholder again at the row's size
        // once the range is reset.
        range->SetFromTime(QDateTime(QDate(2026, 12, 25), QTime(10, 46, 14)));
        QVERIFY2(whole(range->fromField(), range->fromField()->text()).isEmpty(),
                 qPrintable(whole(range->fromField(), range->fromField()->text())));
        screen.ResetFilter();
        QVERIFY(QFontInfo(range->fromField()->font()).pixelSize() >= rowSize);
    }
};

// The .moc include after this line brings in the meta-object code of the class. It is needed
// because a class with Q_OBJECT is declared in a .cpp file, and without it the program does not
// link.
QTEST_MAIN(TestStatisticsWidget)
#include "tst_statisticswidget.moc"
