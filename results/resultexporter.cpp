// The exporter program: arguments, one run at a time, its end judged and reported.
#include "results/resultexporter.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QProcess>
#include <QTimer>

#include "results/resultclock.h"
#include "results/resultrecord.h"

ResultExporter::ResultExporter(QObject *parent)
    : QObject(parent), program_(QStringLiteral("./vexa_net/export_temperature/temperature_export.exe"))
{
}

QStringList ResultExporter::Arguments(const ResultFilter &filter, int mode, const QString &outputFolder)
{
    QStringList args{QStringLiteral("-t"),
                     filter.start.toString(ResultTimeFormat()),
                     filter.end.toString(ResultTimeFormat()),
                     QStringLiteral("-c"),
                     QString::number(filter.camera),
                     QStringLiteral("-d"),
                     QString::number(filter.detect),
                     QStringLiteral("-dir"),
                     QDir(outputFolder).absolutePath() + QLatin1Char('/'),
                     QStringLiteral("-w"),
                     QDir::currentPath() + QLatin1Char('/')};
    if (mode == RegularRecordings)
        args << QStringLiteral("-detail") << QStringLiteral("Regular recording");
    return args;
}

QString ResultExporter::OutputFolder(const QString &directory, const QDateTime &now)
{
    return QDir(directory).filePath(now.toString(QStringLiteral("yyyy-MM-dd_hh.mm.ss.zzz")) + QStringLiteral("_result"));
}

bool ResultExporter::Start(const ResultFilter &filter, int mode, const QString &directory)
{
    if (Busy())
        return false;
    const QString folder = OutputFolder(directory, ResultClock::Now());
    lastFolder_ = folder;
    if (!QDir().mkpath(folder)) {
        qWarning().noquote() << "export: cannot create the output folder" << folder;
        lastOk_ = false;
        lastError_ = tr("cannot create the output folder %1").arg(folder);
        emit finished();
        return true;
    }
    const QStringList args = Arguments(filter, mode, folder);
    qInfo().noquote() << "export:" << program_ << args.join(QLatin1Char(' '));
    process_ = new QProcess(this);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    connect(process_, &QProcess::readyRead, this, &ResultExporter::OnOutput);
    connect(process_, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this](int code, QProcess::ExitStatus status) {
                OnOutput();
                if (status != QProcess::NormalExit)
                    End(false, tr("the exporter stopped abnormally"));
                else if (code != 0)
                    End(false, tr("the exporter ended with code %1").arg(code));
                else
                    End(true, QString());
            });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A program that never started sends no finished signal.
        if (error == QProcess::FailedToStart)
            End(false, tr("the exporter %1 does not start: %2").arg(program_, process_->errorString()));
    });
    limit_ = new QTimer(this);
    limit_->setSingleShot(true);
    connect(limit_, &QTimer::timeout, this, [this] {
        qWarning().noquote() << "export: the exporter ran longer than" << timeLimitMs_ << "ms and is stopped";
        QProcess *process = process_;
        End(false, tr("the exporter did not finish in time"));
        process->kill();
    });
    limit_->start(timeLimitMs_);
    process_->start(program_, args, QIODevice::ReadWrite);
    return true;
}

void ResultExporter::OnOutput()
{
    if (!process_)
        return;
    const QString text = QString::fromLocal8Bit(process_->readAll());
    if (text.isEmpty())
        return;
    qInfo().noquote() << text;
    qInfo() << (text.contains(QStringLiteral("export finished\r\n")) ? "true" : "false");
}

void ResultExporter::End(bool ok, const QString &error)
{
    if (!process_)
        return;
    QProcess *process = process_;
    process_ = nullptr;
    limit_->stop();
    limit_->deleteLater();
    limit_ = nullptr;
    process->disconnect(this);
    // A killed process is reaped by QProcess when it is deleted.
    process->deleteLater();
    lastOk_ = ok;
    lastError_ = error;
    if (!ok)
        qWarning().noquote() << "export failed:" << error;
    emit finished();
}
