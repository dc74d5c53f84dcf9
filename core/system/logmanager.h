// File logging of every Qt message through glog: tidies the log folders of earlier runs, routes qInfo,
// qWarning, qCritical and qFatal to INFO, WARNING, ERROR and FATAL records, and writes crash reports.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>

class LogManager : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *LogFolder = "./vexa_net/workspace/LOG/";
    static constexpr const char *StdoutFolder = "./vexa_net/workspace/log_stdout/";
    // Files kept in the log folder: at start, and during the run once a rotation has added one more.
    static constexpr int KeptLogFiles = 50;
    // The log folder is looked at once every this many records.
    static constexpr unsigned PruneCheckRecords = 256;

    // Does the whole set-up; created once by main, before anything logs, and never destroyed.
    explicit LogManager(QObject *parent = nullptr);

    // The Qt message handler: debug is dropped, the other kinds become one glog record of the text. A
    // text repeated within a minute is held back and counted (fatal ones never); the count is written
    // before its next record.
    static void MessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text);
    // glog's crash-report writer: each chunk of the report becomes one ERROR record.
    static void FailureWriter(const char *data, size_t size);

    // Writes what glog holds of every severity to its files (before the process ends without its exit
    // handlers).
    static void Flush();

    // Gives each earlier "log*.log" of `folder`, newest first, the name "glog_<now>.txt"; a log whose new
    // name is taken already is deleted instead.
    static void RenameEarlierLogs(const QString &folder, const std::function<QDateTime()> &now);
    // Deletes the oldest files of `folder` until `keep` remain.
    static void KeepNewestFiles(const QString &folder, int keep);

private:
    // glog starts a new file when one is full: the folder is kept to its number of files during the run
    // too, not only at the next start.
    static void PruneDuringRun();
};
