// Qt messages into glog files under "./vexa_net/workspace/LOG/".
#include "core/system/logmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <glog/logging.h>
#include <string>

#include "core/system/repeatlimiter.h"

namespace {
// Messages without a caller (Qt's own, or a crash report) name this file and a line fixed per severity.
const char *const RecordSource = "logmanager";
constexpr int InfoLine = 1;
constexpr int WarningLine = 2;
constexpr int ErrorLine = 3;
constexpr int FatalLine = 4;
constexpr int CrashLine = 5;

// Messages come from every thread; one limiter for all of them, on a clock that never runs backwards.
QMutex RepeatMutex;
RepeatLimiter Repeats;
QElapsedTimer RepeatClock;
}  // namespace

void LogManager::RenameEarlierLogs(const QString &folder, const std::function<QDateTime()> &now)
{
    QDir dir(folder);
    const QFileInfoList logs = dir.entryInfoList({QStringLiteral("log*.log")}, QDir::Files | QDir::Hidden,
                                                 QDir::Time);
    for (const QFileInfo &log : logs) {
        const QString newName =
            QStringLiteral("glog_") + now().toString(QStringLiteral("yyyyMMdd_hhmmss")) + QStringLiteral(".txt");
        if (dir.exists(newName))
            QFile::remove(log.absoluteFilePath());
        else
            dir.rename(log.fileName(), newName);
    }
}

void LogManager::KeepNewestFiles(const QString &folder, int keep)
{
    QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*")}, QDir::Files, QDir::Time);
    while (files.size() > keep)
        QFile::remove(files.takeLast().absoluteFilePath());
}

LogManager::LogManager(QObject *parent) : QObject(parent)
{
    const QString logFolder = QString::fromLatin1(LogFolder);
    QDir().mkpath(logFolder);
    RenameEarlierLogs(logFolder, [] { return QDateTime::currentDateTime(); });
    KeepNewestFiles(logFolder, KeptLogFiles);
    KeepNewestFiles(QString::fromLatin1(StdoutFolder), 10);

    qInstallMessageHandler(&LogManager::MessageHandler);

    FLAGS_log_dir = LogFolder;
    FLAGS_logbufsecs = 0;
    FLAGS_max_log_size = 100;
    FLAGS_stop_logging_if_full_disk = true;
    FLAGS_logtostderr = false;
    // glog keeps the pointer for the life of the process. Initialised before the destinations are set,
    // so the links glog makes to its current files carry the program's name.
    static const QByteArray programPath = QCoreApplication::applicationFilePath().toLatin1();
    google::InitGoogleLogging(programPath.constData());
    google::SetLogFilenameExtension(".log");
    google::SetLogDestination(google::GLOG_INFO, "./vexa_net/workspace/LOG/log");
    // A name of its own: glog opens each file exclusively, and INFO and WARNING files of the same second
    // under one name would leave the WARNING file uncreated.
    google::SetLogDestination(google::GLOG_WARNING, "./vexa_net/workspace/LOG/WARNING_");
    google::SetLogDestination(google::GLOG_ERROR, "./vexa_net/workspace/LOG/ERROR_");
    google::SetLogDestination(google::GLOG_FATAL, "./vexa_net/workspace/LOG/FATAL_");
    google::InstallFailureSignalHandler();
    google::InstallFailureWriter(&LogManager::FailureWriter);
}

void LogManager::MessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    google::LogSeverity severity = google::GLOG_INFO;
    int line = InfoLine;
    switch (type) {
    case QtDebugMsg:
        return;
    case QtInfoMsg:
        break;
    case QtWarningMsg:
        severity = google::GLOG_WARNING;
        line = WarningLine;
        break;
    case QtCriticalMsg:
        severity = google::GLOG_ERROR;
        line = ErrorLine;
        break;
    case QtFatalMsg:
        severity = google::GLOG_FATAL;
        line = FatalLine;
        break;
    }
    RepeatLimiter::Decision decision;
    if (severity == google::GLOG_FATAL) {
        decision.write = true;
    } else {
        QMutexLocker lock(&RepeatMutex);
        if (!RepeatClock.isValid())
            RepeatClock.start();
        decision = Repeats.Pass(text, RepeatClock.elapsed());
    }
    if (!decision.write)
        return;
    // The caller's file and line tell a service engineer where a line came from; glog keeps the file's
    // base name, and __FILE__ texts live as long as the process.
    const char *source = RecordSource;
    if (context.file && *context.file && context.line > 0) {
        source = context.file;
        line = context.line;
    }
    if (decision.suppressed > 0)
        google::LogMessage(source, line, severity).stream()
            << decision.suppressed << " more identical lines of the last minute not written: "
            << text.toUtf8().constData();
    google::LogMessage(source, line, severity).stream() << text.toUtf8().constData();
    static std::atomic<unsigned> records{0};
    if (++records % PruneCheckRecords == 0)
        PruneDuringRun();
}

void LogManager::PruneDuringRun()
{
    static QMutex pruning;
    // A record of another thread meanwhile need not wait: the folder is being pruned already.
    if (!pruning.tryLock())
        return;
    KeepNewestFiles(QString::fromLatin1(LogFolder), KeptLogFiles);
    pruning.unlock();
}

void LogManager::FailureWriter(const char *data, size_t size)
{
    std::string chunk(data, size);
    while (!chunk.empty() && chunk.back() == '\n')
        chunk.pop_back();
    google::LogMessage(RecordSource, CrashLine, google::GLOG_ERROR).stream() << chunk;
}

void LogManager::Flush()
{
    google::FlushLogFiles(google::GLOG_INFO);
}
