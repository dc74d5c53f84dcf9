// Today's temperature samples and a stand-in export program for the result screens' tests.
#include "resultscreens.h"

#include <QFile>

#include "results/temperaturechartdata.h"
#include "resultdayfiles.h"

// Feeds temperatures to the shared TemperatureChartData as one result, and writes a shell script
// that acts as an export program. Each temperature becomes one ROI with verdict 1.
void RecordTemperatures(const QDateTime &at, int camera, int detect, const QList<int> &temperatures)
{
    ResultRecord r = ResultDayFiles::Cycle(at, camera, detect, QList<int>());
    for (int t : temperatures) {
        r.roiResults << 1;
        r.roiDetails << QList<int>{9, t, 80, 120, 90};
    }
    TemperatureChartData *data = TemperatureChartData::instance();
    // AppendTemperatureSamples() takes no argument, so the record has to be set first.
    data->SetCurrentResult(r);
    data->AppendTemperatureSamples();
}

QString WriteExporter(const QString &folder, int code, int sleepSeconds)
{
    const QString path = folder + QStringLiteral("/exporter.sh");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // The script sleeps, writes its arguments one per line to args.txt, prints a line ending in CR
    // LF and exits with `code`.
    file.write(QStringLiteral("#!/bin/sh\nsleep %1\nfor a in \"$@\"; do echo \"$a\"; done > \"%2/args.txt\"\n"
                              "printf 'export finished\\r\\n'\nexit %3\n")
                   .arg(sleepSeconds)
                   .arg(folder)
                   .arg(code)
                   .toUtf8());
    file.close();
    // Without the execute bit the script could not be started as a program.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}
