// The exporter program the monitor starts for a data export: reads the result databases of a working folder
// (today's ResStatistics.db and the day files of ./ResStatistics) for a time range, camera and position, and
// writes the result rows and the temperature samples as CSV files into an output folder.
//   temperature_export -t START END -c CAMERA -d DETECT -dir OUTPUT/ -w WORKDIR/ [-detail DESCRIPTION]
// Times as "yyyy-MM-dd hh:mm:ss.zzz"; -1 for all cameras or positions; with -detail only the rows of that
// description (the regular recordings). Prints "export finished\r\n" and exits 0 on success; prints the reason
// and exits non-zero on a bad argument or a database it cannot read.
#include <QCoreApplication>
#include <QDate>
#include <QDir>

#include <cstdio>

#include "results/resultcsvexport.h"
#include "results/resultsearch.h"

namespace {
struct Options
{
    ResultFilter filter;
    QString output;
    QString workdir;
    bool detail = false;
    QString description;
};

int Fail(const QString &reason)
{
    std::fprintf(stderr, "%s\n", reason.toLocal8Bit().constData());
    return 2;
}

bool ParseInt(const QString &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

QString ParseOptions(const QStringList &args, Options *o)
{
    bool haveTime = false, haveCamera = false, haveDetect = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        auto next = [&](int count) { return i + count < args.size(); };
        if (a == QLatin1String("-t") && next(2)) {
            o->filter.start = ResultSearch::ParseTime(args.at(++i));
            o->filter.end = ResultSearch::ParseTime(args.at(++i));
            if (!o->filter.start.isValid() || !o->filter.end.isValid())
                return QStringLiteral("bad time: expected yyyy-MM-dd hh:mm:ss.zzz");
            haveTime = true;
        } else if (a == QLatin1String("-c") && next(1)) {
            if (!ParseInt(args.at(++i), &o->filter.camera) || o->filter.camera < -1)
                return QStringLiteral("bad camera: %1").arg(args.at(i));
            haveCamera = true;
        } else if (a == QLatin1String("-d") && next(1)) {
            if (!ParseInt(args.at(++i), &o->filter.detect) || o->filter.detect < -1)
                return QStringLiteral("bad position: %1").arg(args.at(i));
            haveDetect = true;
        } else if (a == QLatin1String("-dir") && next(1)) {
            o->output = args.at(++i);
        } else if (a == QLatin1String("-w") && next(1)) {
            o->workdir = args.at(++i);
        } else if (a == QLatin1String("-detail") && next(1)) {
            o->detail = true;
            o->description = args.at(++i);
        } else {
            return QStringLiteral("unknown or incomplete argument: %1").arg(a);
        }
    }
    if (!haveTime || !haveCamera || !haveDetect || o->output.isEmpty() || o->workdir.isEmpty())
        return QStringLiteral("usage: temperature_export -t START END -c CAMERA -d DETECT -dir OUTPUT/ -w WORKDIR/ "
                              "[-detail DESCRIPTION]");
    return QString();
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    const QString error = ParseOptions(app.arguments(), &o);
    if (!error.isEmpty())
        return Fail(error);
    if (!QDir::setCurrent(o.workdir))
        return Fail(QStringLiteral("cannot enter the working folder %1").arg(o.workdir));
    QString failure;
    if (!ResultCsvExport::Write(o.filter, QDate::currentDate(), o.output, o.detail, o.description, &failure))
        return Fail(failure);
    std::fputs("export finished\r\n", stdout);
    return 0;
}
