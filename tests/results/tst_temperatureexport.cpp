// The exporter program on generated day files: the rows of a range with camera and position filters, the
// regular recordings with -detail, the CSV files read back against the databases, bad arguments and an
// unreadable database; and the export started through the recorder with the real program.
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include "resultdayfiles.h"
#include "resultworkdir.h"
#include "results/resultrecord.h"
#include "results/temperaturechartdata.h"
#include "sqliteprobe.h"

using ResultDayFiles::Cycle;

namespace {
QString Exporter()
{
    return qEnvironmentVariable("MONITOR_TEST_BINARY_DIR") +
           QStringLiteral("/workdir-template/vexa_net/export_temperature/temperature_export.exe");
}

QDateTime Today(const QString &time)
{
    return QDateTime(QDate::currentDate(), QTime::fromString(time, QStringLiteral("hh:mm:ss.zzz")));
}

// Yesterday and today, cameras 0 and 1, positions 0 and 1; every third row a regular recording.
void WriteDays()
{
    const QDateTime y = Today(QStringLiteral("10:00:00.000")).addDays(-1);
    QList<ResultRecord> yesterday;
    QList<ResultRecord> today;
    for (int i = 0; i < 12; ++i) {
        ResultRecord a = Cycle(y.addSecs(600 * i), i % 2, (i / 2) % 2, {1, i % 5 ? 1 : 0}, 80 + i);
        ResultRecord b = Cycle(Today(QStringLiteral("01:00:00.000")).addSecs(600 * i), i % 2, (i / 2) % 2, {1}, 90 + i);
        if (i % 3 == 0) {
            a.description = QStringLiteral("Regular recording");
            b.description = QStringLiteral("Regular recording");
        }
        yesterday << a;
        today << b;
    }
    QVERIFY(ResultDayFiles::Write(
        QStringLiteral("ResStatistics/%1.db").arg(y.date().toString(QStringLiteral("yyyy-MM-dd"))), yesterday));
    QVERIFY(ResultDayFiles::Write(QStringLiteral("ResStatistics.db"), today));
}

struct Run
{
    int code = -1;
    QString output;
};

Run Export(const QStringList &args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(Exporter(), args);
    Run run;
    if (!process.waitForFinished(30000))
        return run;
    run.code = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

QStringList CsvLines(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString Time(const QDateTime &t)
{
    return t.toString(ResultTimeFormat());
}
}  // namespace

class TestTemperatureExport : public QObject
{
    Q_OBJECT
private slots:
    void rowsOfTheRange_data()
    {
        QTest::addColumn<int>("camera");
        QTest::addColumn<int>("detect");
        QTest::addColumn<bool>("regularOnly");
        QTest::newRow("all") << -1 << -1 << false;
        QTest::newRow("camera 1") << 1 << -1 << false;
        QTest::newRow("camera 0, position 1") << 0 << 1 << false;
        QTest::newRow("regular recordings") << -1 << -1 << true;
    }
    void rowsOfTheRange()
    {
        QFETCH(int, camera);
        QFETCH(int, detect);
        QFETCH(bool, regularOnly);
        ResultWorkDir dir;
        WriteDays();
        const QDateTime start = Today(QStringLiteral("10:30:00.000")).addDays(-1);
        const QDateTime end = Today(QStringLiteral("02:00:00.000"));
        QStringList args{"-t", Time(start), Time(end), "-c", QString::number(camera), "-d", QString::number(detect),
                         "-dir", dir.filePath("out") + "/", "-w", dir.path() + "/"};
        if (regularOnly)
            args << "-detail" << "Regular recording";
        const Run run = Export(args);
        QCOMPARE(run.code, 0);
        QVERIFY(run.output.contains(QStringLiteral("export finished\r\n")));

        // The same rows as the databases hold for the range, in the same order.
        QString where = QStringLiteral(" WHERE roundstart >= '%1' AND roundstart <= '%2'").arg(Time(start), Time(end));
        if (camera >= 0)
            where += QStringLiteral(" AND idx_camera = %1").arg(camera);
        if (detect >= 0)
            where += QStringLiteral(" AND idx_detect = %1").arg(detect);
        if (regularOnly)
            where += QStringLiteral(" AND description = 'Regular recording'");
        const QString select = QStringLiteral("SELECT roundstart, idx_camera, roi_detail FROM res_report") + where +
                               QStringLiteral(" ORDER BY idx");
        const QList<QVariantList> expected =
            SqliteProbe::Rows(QStringLiteral("ResStatistics/%1.db")
                                  .arg(start.date().toString(QStringLiteral("yyyy-MM-dd"))), select) +
            SqliteProbe::Rows(QStringLiteral("ResStatistics.db"), select);
        QVERIFY(!expected.isEmpty());
        const QStringList results = CsvLines(dir.filePath("out/results.csv"));
        QCOMPARE(results.first(), QStringLiteral("roundstart,detectstart,camera,detect,result,roi_result,description"));
        QCOMPARE(results.size() - 1, expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const QStringList fields = results.at(i + 1).split(QLatin1Char(','));
            QCOMPARE(fields.at(0), expected.at(i).at(0).toString());
            QCOMPARE(fields.at(2), expected.at(i).at(1).toString());
        }
        // One temperature line per temperature entry of those rows.
        int samples = 0;
        for (const QVariantList &row : expected)
            samples += QJsonDocument::fromJson(row.at(2).toString().toUtf8()).array().size();
        QCOMPARE(CsvLines(dir.filePath("out/temperatures.csv")).size() - 1, samples);
    }

    // Every value of both files against the fixture's own values: temperatures come from the temperature
    // entries only, in region order, and the other entries leave no line.
    void csvHoldsTheRowsValues()
    {
        ResultWorkDir dir;
        auto record = [](const QString &round, int camera, int detect, const QList<QList<int>> &details,
                         const QList<int> &verdicts, int result, const QString &description) {
            ResultRecord r;
            r.roundStart = Today(round);
            r.detectStart = r.roundStart.addMSecs(700);
            r.camera = camera;
            r.detect = detect;
            r.roiDetails = details;
            r.roiResults = verdicts;
            r.result = result;
            r.description = description;
            return r;
        };
        QVERIFY(ResultDayFiles::Write(
            QStringLiteral("ResStatistics.db"),
            {record(QStringLiteral("01:00:00.000"), 1, 0, {{9, 87, 80, 120, 90}, {1, 350, 80, 500, 0, 50}, {9, 91, 80, 120, 90}},
                    {1, 0, 1}, 0, QString()),
             record(QStringLiteral("01:10:00.000"), 0, 1, {{0, 12, 5, 30, 7}, {9, 102, 80, 120, 90}}, {1, 1}, 1,
                    QStringLiteral("Regular recording")),
             record(QStringLiteral("03:00:00.000"), 0, 0, {{9, 55, 80, 120, 90}}, {1}, 1, QString())}));
        const Run run = Export({"-t", Time(Today("00:30:00.000")), Time(Today("02:00:00.000")), "-c", "-1", "-d", "-1",
                                "-dir", dir.filePath("out") + "/", "-w", dir.path() + "/"});
        QCOMPARE(run.code, 0);
        const QString d = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd "));
        QCOMPARE(CsvLines(dir.filePath("out/results.csv")),
                 (QStringList{"roundstart,detectstart,camera,detect,result,roi_result,description",
                              d + "01:00:00.000," + d + "01:00:00.700,1,0,0,\"[1,0,1]\",",
                              d + "01:10:00.000," + d + "01:10:00.700,0,1,1,\"[1,1]\",Regular recording"}));
        QCOMPARE(CsvLines(dir.filePath("out/temperatures.csv")),
                 (QStringList{"detectstart,camera,detect,region,temperature", d + "01:00:00.700,1,0,0,87",
                              d + "01:00:00.700,1,0,2,91", d + "01:10:00.700,0,1,1,102"}));
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("no arguments") << QStringList() << false;
        QTest::newRow("bad time") << QStringList{"-t", "yesterday", "now", "-c", "-1", "-d", "-1", "-dir", "o/", "-w", "./"}
                                  << false;
        QTest::newRow("bad camera") << QStringList{"-t", "2026-12-17 00:00:00.000", "2026-12-17 01:00:00.000", "-c", "x",
                                                   "-d", "-1", "-dir", "o/", "-w", "./"}
                                    << false;
        QTest::newRow("unknown option") << QStringList{"-x"} << false;
        QTest::newRow("damaged database") << QStringList() << true;
    }
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, damaged);
        ResultWorkDir dir;
        if (damaged) {
            QVERIFY(dir.writeFile(QStringLiteral("ResStatistics.db"), "not a database at all, only text"));
            args = QStringList{"-t", Time(Today("00:00:00.000")), Time(Today("23:59:59.999")), "-c", "-1", "-d", "-1",
                               "-dir", dir.filePath("out") + "/", "-w", dir.path() + "/"};
        }
        const Run run = Export(args);
        QVERIFY(run.code > 0);
        QVERIFY(!run.output.contains(QStringLiteral("export finished")));
        QVERIFY(!run.output.trimmed().isEmpty());
    }

    // Through the recorder: the real program finishes and its folder holds the files.
    void exportThroughTheRecorder()
    {
        ResultWorkDir dir;
        WriteDays();
        TemperatureChartData data;
        data.Exporter()->SetProgram(Exporter());
        ResultFilter filter;
        filter.start = Today(QStringLiteral("00:00:00.000"));
        filter.end = Today(QStringLiteral("23:59:59.999"));
        data.SetFilter(filter);
        QSignalSpy finished(&data, &TemperatureChartData::exportFinish);
        data.Export(1, dir.filePath(QStringLiteral("usb")));
        QVERIFY(data.exportBusy);
        QVERIFY(finished.wait(30000));
        QVERIFY(!data.exportBusy);
        QVERIFY(data.Exporter()->LastSucceeded());
        QCOMPARE(CsvLines(data.Exporter()->LastOutputFolder() + QStringLiteral("/results.csv")).size(), 13);
    }
};

QTEST_GUILESS_MAIN(TestTemperatureExport)
#include "tst_temperatureexport.moc"
