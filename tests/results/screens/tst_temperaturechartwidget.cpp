// The temperature chart screen: opening (range of the last day, live curves), a search over the day files
// with the selectors' filter, selector changes live and in history, the range check, the minutes field
// (empty and 0 refused, 15 stored, saved and timed), and the export's end (done only for a real success,
// the failure shown, the regular recordings with the check box).
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QtTest>
#include <qcustomplot.h>

#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "core/params/sysparamslots.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "fakeosactions.h"
#include "fakeresultclock.h"
#include "modalanswer.h"
#include "resultdayfiles.h"
#include "resultscreens.h"
#include "resultworkdir.h"
#include "results/screens/mcustomplot.h"
#include "results/screens/resultscreenframe.h"
#include "widgets/usbfilechooser.h"
#include "results/screens/temperaturechartwidget.h"
#include "results/temperaturechartdata.h"
#include "screenshot.h"
#include "widgets/combobox.h"
#include "widgets/edit.h"
#include "widgets/fromtimetotime.h"
#include "widgets/tipbox.h"

using ResultDayFiles::Cycle;

namespace {
const QDateTime Noon(QDate(2026, 12, 17), QTime(12, 0));

// Today's curves of the last quarter hour: two cameras, the first with two temperature ROIs.
void RecordLive()
{
    // The samples run from 11:46 to 11:59, those of the second camera 20 s later, so all of them
    // lie before Noon. The values move within narrow bands: 40 to 43, 53 to 55 and 47 to 51.
    for (int i = 0; i < 14; ++i) {
        const QDateTime at = Noon.addSecs(-840 + i * 60);
        RecordTemperatures(at, 0, 0, {40 + i % 4, 55 - i % 3});
        RecordTemperatures(at.addSecs(20), 1, 1, {47 + (i * 7) % 5});
    }
}

// Returns a list so that a test can ask for exactly one box or for none. A box that is closed but
// not yet deleted is hidden and does not count.
QList<tipbox *> OpenTipboxes(const QString &text)
{
    QList<tipbox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<tipbox *>(w);
        if (box && box->isVisible() && box->text() == text)
            boxes << box;
    }
    return boxes;
}

}  // namespace

class TestTemperatureChartWidget : public QObject
{
    Q_OBJECT
private slots:
    // The curves, the pending samples and the mode live in the shared instance and would otherwise
    // carry over. Mode 0 is the live one, from which each test starts.
    void init()
    {
        CameraCount = 3;
        DetectCount = 2;
        TemperatureChartData *data = TemperatureChartData::instance();
        data->ClearTodaySeries();
        data->ClearPendingSamples();
        data->searchSeries.clear();
        data->chartMode = 0;
    }

    void openingShowsTheLastDayLive()
    {
        ResultWorkDir dir;
        FakeResultClock clock(Noon);
        // Recorded before StartRealTime, so that the opening already finds curves to draw.
        RecordLive();
        TemperatureChartWidget screen;
        screen.StartRealTime();
        screen.show();
        QCOMPARE(screen.CameraCombo()->count(), 4);
        QCOMPARE(screen.RegionCombo()->count(), 11);
        QCOMPARE(screen.RangeField()->fromTime, Noon.addDays(-1));
        QCOMPARE(screen.RangeField()->toTime, Noon);
        // The time axis spans the day the range field names, also as the live window slides on.
        const QCPRange axis = screen.Plot()->Plot()->xAxis->range();
        // The axis counts seconds since the epoch and runs 10 s ahead of the clock: from 12:00:10
        // of the day before to 12:00:10 today, still exactly one day wide.
        QCOMPARE(axis.lower, double(Noon.addDays(-1).addSecs(10).toSecsSinceEpoch()));
        QCOMPARE(axis.upper, double(Noon.addSecs(10).toSecsSinceEpoch()));
        // One graph for each region of each camera: two for camera 0 and one for camera 1,
        // numbered 0, 1 and 2 in that order.
        QCOMPARE(screen.Plot()->Plot()->graphCount(), 3);
        QVERIFY(screen.Plot()->Refreshing());
        QVERIFY(screen.Plot()->Plot()->legend->visible());
        // The clock is moved by a minute and the refresh called by hand, which spares the test
        // waiting for the timer. An equal size means the axis slides and does not grow.
        clock.Set(Noon.addSecs(60));
        screen.Plot()->realTimeDataSlot();
        QCOMPARE(screen.Plot()->Plot()->xAxis->range().size(), axis.size());
        SaveScreenshot(&screen, QStringLiteral("temperature-chart-live"));

        // A selector change in live mode refilters at once.
        screen.CameraCombo()->setCurrentIndex(2);
        // Row 2 is camera 1, whose only curve is graph 2. The graphs of camera 0 are hidden, not
        // removed, so the indices stay as they were.
        QCOMPARE(screen.Plot()->State().Visible(), QList<int>{2});
        QVERIFY(!screen.Plot()->Plot()->graph(0)->visible());
        screen.CloseScreen();
        QVERIFY(!screen.isVisible());
        QVERIFY(!screen.Plot()->Refreshing());
        // Closing also puts the selectors and the filter back. Otherwise the next opening would
        // hide curves without a visible reason.
        QCOMPARE(screen.CameraCombo()->currentIndex(), 0);
        QCOMPARE(screen.Plot()->State().Visible(), (QList<int>{0, 1, 2}));
    }

    void searchReadsTheRange()
    {
        ResultWorkDir dir;
        FakeResultClock clock(Noon);
        const QDateTime yesterday = Noon.addDays(-1);
        QList<ResultRecord> cycles;
        // Thirty cycles two minutes apart, the last at 58 min and 58 min 30 s, fill the searched
        // hour. Camera 0 has detect 1 with two regions; camera 1 has detect 0 and is there for the
        // filter to leave out.
        for (int i = 0; i < 30; ++i) {
            cycles << Cycle(yesterday.addSecs(i * 120), 0, 1, {1, 1}, 60 + i % 5)
                   << Cycle(yesterday.addSecs(i * 120 + 30), 1, 0, {1}, 70 - i % 7);
        }
        QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics/2026-12-16.db"), cycles));
        // Today's curves exist as well, so that the search has to replace them and the live button
        // has something to return to.
        RecordLive();
        TemperatureChartData *data = TemperatureChartData::instance();
        TemperatureChartWidget screen;
        screen.StartRealTime();
        screen.show();
        // Camera "全部", detect 2, region "全部".
        screen.DetectCombo()->setCurrentIndex(2);
        screen.RangeField()->SetFromTime(yesterday.addSecs(-600));
        screen.RangeField()->SetToTime(yesterday.addSecs(3600));
        QSignalSpy done(data->Reader(), &dataThread::readTempFinished);
        screen.Search();
        QVERIFY(screen.LoadingBox()->isVisible());
        // Mode 2 is the history of a search. The refresh must have stopped with it, or live
        // samples would be drawn into the searched range.
        QCOMPARE(data->chartMode, 2);
        QVERIFY(!screen.Plot()->Refreshing());
        // A selector's row less one is its filter value: "全部" in row 0 becomes -1, which lets
        // everything through, and row 2 becomes 1.
        QCOMPARE(data->Filter().camera, -1);
        QCOMPARE(data->Filter().detect, 1);
        QCOMPARE(data->Filter().position, -1);
        QVERIFY(done.wait(5000));
        // Waited for rather than checked at once, because the screen may handle the end of the
        // reading after the spy has seen it.
        QTRY_VERIFY(!screen.LoadingBox()->isVisible());
        // Only the two regions of camera 0 pass the detect filter, each with one point per cycle,
        // hence 30 points.
        QCOMPARE(screen.Plot()->Plot()->graphCount(), 2);
        QCOMPARE(screen.Plot()->State().GraphIndex(QStringLiteral("C:0_D:1_F:1")), 1);
        QCOMPARE(screen.Plot()->Plot()->graph(0)->dataCount(), 30);
        // The axis starts at the chosen time, ten minutes before the first sample, so an empty
        // stretch of the range stays visible.
        QCOMPARE(screen.Plot()->Plot()->xAxis->range().lower, double(yesterday.addSecs(-600).toSecsSinceEpoch()));
        SaveScreenshot(&screen, QStringLiteral("temperature-chart-searched"));

        // In history a selector waits for the next search.
        screen.RegionCombo()->setCurrentIndex(2);
        // Region row 2 is region 1, which is graph 1 alone. Both graphs still being visible shows
        // that the filter was not applied.
        QCOMPARE(screen.Plot()->State().Visible(), (QList<int>{0, 1}));

        // The live button goes back to today's curves.
        screen.Plot()->ToggleLive();
        QCOMPARE(data->chartMode, 0);
        QVERIFY(screen.Plot()->Refreshing());
        // This key occurs only among today's samples, so finding it proves that the graphs were
        // rebuilt from the live curves.
        QVERIFY(screen.Plot()->State().GraphIndex(QStringLiteral("C:1_D:1_F:0")) >= 0);
        screen.CloseScreen();
    }

    void searchWithoutRangeWarns()
    {
        ResultWorkDir dir;
        FakeResultClock clock(Noon);
        TemperatureChartWidget screen;
        // StartRealTime is not called here, so the range field still holds no times and the search
        // has to stop at the warning.
        ModalAnswer answer(ModalAnswer::Close);
        screen.Search();
        QCOMPARE(answer.texts(), QStringList{QStringLiteral("时间检索不能为空")});
        QVERIFY(!screen.LoadingBox()->isVisible());
        QCOMPARE(TemperatureChartData::instance()->chartMode, 0);
    }

    void minutesField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        // A refused text puts the stored 30 back into the field, so the field never keeps showing
        // a value that is not in use.
        QTest::newRow("emptied: the stored value again") << "" << 30 << "30";
        QTest::newRow("0 minutes refused") << "0" << 30 << "30";
        QTest::newRow("15 minutes stored") << "15" << 15 << "15";
        QTest::newRow("100 minutes stored") << "100" << 100 << "100";
    }
    void minutesField()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QFETCH(QString, shown);
        ResultWorkDir dir;
        SysParam live;
        live.slot[Slot::RegularRecordMinutes] = 30;
        // The global points at a local object here. It is set back to null before the function
        // ends, or later code would follow a dangling pointer.
        SysParamLive = &live;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ParameterManager::ParamConnection);
            db.setDatabaseName(dir.filePath(QStringLiteral("PARAM.db")));
            QVERIFY(db.open());
            QVERIFY(SysParam::CreateParamTable(QSqlQuery(db), live));
        }
        TemperatureChartData *data = TemperatureChartData::instance();
        // The timer belongs to the shared instance. Starting from 30 makes the refused rows
        // meaningful: they must leave it at exactly this value.
        data->SetRegularInterval(30);
        {
            TemperatureChartWidget screen;
            QCOMPARE(screen.MinutesField()->text(), QStringLiteral("30"));
            screen.MinutesField()->setText(typed);
            screen.MinutesChanged();
            QCOMPARE(screen.MinutesField()->text(), shown);
        }
        QCOMPARE(live.slot[Slot::RegularRecordMinutes], stored);
        // The timer counts milliseconds: 15 minutes are 900000 and 100 minutes are 6000000.
        QCOMPARE(data->RegularTimerInterval(), stored * 60000);
        SysParam reread;
        // Read back from the table into a fresh object, which shows that the value was saved and
        // not merely changed in memory.
        QVERIFY(SysParam::Load(&reread, ParameterManager::instance()->ParamQuery()));
        QCOMPARE(reread.slot[Slot::RegularRecordMinutes], stored);
        SysParamLive = nullptr;
        QSqlDatabase::removeDatabase(ParameterManager::ParamConnection);
    }

    void exportEnd_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("regular");
        QTest::newRow("success") << 0 << false;
        QTest::newRow("success, regular recordings") << 0 << true;
        QTest::newRow("non-zero exit") << 2 << false;
    }
    void exportEnd()
    {
        QFETCH(int, exitCode);
        QFETCH(bool, regular);
        ResultWorkDir dir;
        FakeResultClock clock(Noon);
        TemperatureChartData *data = TemperatureChartData::instance();
        data->Exporter()->SetProgram(WriteExporter(dir.path(), exitCode));
        TemperatureChartWidget screen;
        screen.SetFolderChooser([&] { return dir.path(); });
        screen.RegularCheck()->setChecked(regular);
        screen.RangeField()->SetFromTime(Noon.addSecs(-3600));
        screen.RangeField()->SetToTime(Noon);
        QSignalSpy finished(data, &TemperatureChartData::exportFinish);
        ModalAnswer answer(ModalAnswer::Confirm);
        // A failure opens a second modal box, so its answer is queued before the export starts. A
        // success needs only the answer to the question.
        if (exitCode != 0)
            answer.Then(ModalAnswer::Close);
        screen.ExportData();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 8000);
        QTRY_COMPARE(answer.answered(), exitCode == 0 ? 1 : 2);
        // The completion box does not pass through ModalAnswer, as the count of 1 for a success
        // shows. It is looked up by its text and has to be closed by hand.
        const QList<tipbox *> doneBoxes = OpenTipboxes(QStringLiteral("数据导出完成"));
        if (exitCode == 0) {
            QCOMPARE(doneBoxes.size(), 1);
            doneBoxes.first()->close();
        } else {
            QVERIFY(doneBoxes.isEmpty());
            QVERIFY(answer.texts().last().startsWith(QStringLiteral("数据导出失败")));
        }
        QFile args(dir.filePath(QStringLiteral("args.txt")));
        QVERIFY(args.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(args.readAll());
        // The exporter writes one argument to a line, so the line break in the text means that the
        // two arguments follow each other directly. With the check box off, neither may appear.
        QCOMPARE(text.contains(QStringLiteral("-detail\nRegular recording")), regular);
        // The box of a success deletes itself once closed.
        QTRY_VERIFY(OpenTipboxes(QStringLiteral("数据导出完成")).isEmpty());
    }

    // The export's folder chooser over the dark screen: every text it shows stands out from its ground.
    void folderChooserReadsClearly()
    {
        ResultWorkDir dir;
        // These relative paths and dir.filePath below must name the same folder, so the current
        // directory has to be the one of ResultWorkDir for the whole test.
        QVERIFY(QDir().mkpath(QStringLiteral("usb/export one")));
        QVERIFY(QDir().mkpath(QStringLiteral("usb/export two")));
        TemperatureChartWidget screen;
        QFileDialog *chooser = MakeExportFolderDialog(&screen, dir.filePath(QStringLiteral("usb")));
        chooser->show();
        QApplication::processEvents();
        // The dialog's file model reads folders in the background, so the list needs a moment
        // before it has rows for the screenshot.
        QTest::qWait(100);
        SaveScreenshot(chooser, QStringLiteral("export-folder-chooser"));
        int checked = 0;
        for (QWidget *w : chooser->findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            QPalette::ColorRole text = QPalette::NoRole;
            QPalette::ColorRole ground = QPalette::NoRole;
            // Each kind of widget is judged by the pair of palette roles it paints with. Other
            // kinds, such as frames and scroll bars, are left out, and so are labels with no text.
            if (qobject_cast<QLabel *>(w)) {
                if (qobject_cast<QLabel *>(w)->text().isEmpty())
                    continue;
                text = QPalette::WindowText;
                ground = QPalette::Window;
            } else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractItemView *>(w)) {
                text = QPalette::Text;
                ground = QPalette::Base;
            } else if (qobject_cast<QPushButton *>(w)) {
                text = QPalette::ButtonText;
                ground = QPalette::Button;
            } else {
                continue;
            }
            // Grey values run from 0 to 255 and must differ by at least 100: text of 220 on a
            // ground of 40 passes with 180, while 150 on 60 fails with 90. The absolute value
            // allows light on dark and dark on light.
            const int contrast = qAbs(qGray(w->palette().color(text).rgb()) - qGray(w->palette().color(ground).rgb()));
            QVERIFY2(contrast >= 100, qPrintable(QStringLiteral("%1 \"%2\": grey %3 on %4")
                                                     .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                                                     .arg(qGray(w->palette().color(text).rgb()))
                                                     .arg(qGray(w->palette().color(ground).rgb()))));
            ++checked;
        }
        // Guards against a loop that passes because it found nothing to check: at least four
        // widgets must have been compared.
        QVERIFY(checked > 3);
        chooser->close();
        delete chooser;
    }

    // The export's folder chooser is the USB disk's chooser: titled and labelled through the translation,
    // folders only, and the machine's own folders out of reach.
    void folderChooserStaysOnTheDisk()
    {
        ResultWorkDir dir;
        QVERIFY(QDir().mkpath(QStringLiteral("usb/export one")));
        QVERIFY(QDir().mkpath(QStringLiteral("elsewhere")));
        const QString disk = dir.filePath(QStringLiteral("usb"));
        TemperatureChartWidget screen;
        // Declared after the screen and so destroyed before it. If the screen is its parent, the
        // dialog has by then left the list of children and is not deleted twice.
        std::unique_ptr<QFileDialog> chooser(MakeExportFolderDialog(&screen, disk));
        QVERIFY(qobject_cast<UsbFileChooser *>(chooser.get()));
        QCOMPARE(chooser->windowTitle(), QCoreApplication::translate("ResultScreenFrame", "选择导出文件夹"));
        // With no language installed the translation returns the source text. This second
        // comparison pins the wording itself, which the first would not notice changing.
        QCOMPARE(chooser->windowTitle(), QString::fromUtf8("选择导出文件夹"));
        QCOMPARE(chooser->fileMode(), QFileDialog::Directory);
        QVERIFY(chooser->testOption(QFileDialog::ShowDirsOnly));
        // Both sides are resolved first, because a temporary folder can be reached through a
        // symbolic link and the plain paths would then differ.
        QCOMPARE(QFileInfo(chooser->directory().absolutePath()).canonicalFilePath(), QFileInfo(disk).canonicalFilePath());
        chooser->show();
        QApplication::processEvents();
        // These are the object names inside Qt's own file dialog, so the lookup also depends on
        // the chooser not being the platform's native dialog.
        for (const char *part : {"sidebar", "fileTypeCombo"}) {
            QWidget *widget = chooser->findChild<QWidget *>(QLatin1String(part));
            QVERIFY2(widget && !widget->isVisible(), part);
        }
        // The signal is sent by hand, as if the user had entered a folder beside the disk. The
        // chooser must be back on the disk straight after it.
        emit chooser->directoryEntered(dir.filePath(QStringLiteral("elsewhere")));
        QCOMPARE(QFileInfo(chooser->directory().absolutePath()).canonicalFilePath(), QFileInfo(disk).canonicalFilePath());
    }

    // Without a disk the export asks for one, as the settings' USB actions do; giving up chooses nothing.
    void folderChooserAsksForTheDisk()
    {
        ResultWorkDir dir;
        // The text table is filled first, because the expected message is row 320 of it.
        FillTextTable();
        FakeOsActions os;
        ModalAnswer answer(ModalAnswer::Cancel);
        // Cancelling must give an empty path, which the export takes as no folder chosen. The disk
        // was looked for once, so giving up does not start another search.
        QCOMPARE(ChooseExportFolder(nullptr), QString());
        QCOMPARE(answer.texts(), QStringList{TextRow(320)});
        QCOMPARE(os.count(QStringLiteral("blkid")), 1);
    }

    // The lower limit is tested on both sides, 1 and 0, and the upper one from above with 101.
    // That 100 itself is accepted is covered by minutesField.
    void minutesAccepted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("101") << "101" << false;
        QTest::newRow("letters") << "ab" << false;
    }
    void minutesAccepted()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QCOMPARE(TemperatureChartWidget::AcceptMinutes(text, nullptr), ok);
    }
};

QTEST_MAIN(TestTemperatureChartWidget)
#include "tst_temperaturechartwidget.moc"
