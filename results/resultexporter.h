// Runs the exporter program that writes the result rows of a filter into a folder of the operator's: one
// export at a time, its output logged, its end reported with whether it really succeeded (started, exited
// normally with code 0, within the time limit).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "results/resultfilter.h"

class QProcess;
class QTimer;

class ResultExporter : public QObject
{
    Q_OBJECT
public:
    // Modes: 1 plain, 2 the regular recordings only.
    enum Mode { Plain = 1, RegularRecordings = 2 };

    explicit ResultExporter(QObject *parent = nullptr);

    // "./vexa_net/export_temperature/temperature_export.exe" by default (tests point it elsewhere).
    void SetProgram(const QString &program) { program_ = program; }
    // The longest an export may run before it is stopped as failed (10 minutes by default).
    void SetTimeLimit(int ms) { timeLimitMs_ = ms; }

    // The exporter's arguments for `filter`, `mode` and the output folder.
    static QStringList Arguments(const ResultFilter &filter, int mode, const QString &outputFolder);
    // "<directory>/yyyy-MM-dd_hh.mm.ss.zzz_result" for the time `now`.
    static QString OutputFolder(const QString &directory, const QDateTime &now);

    // Starts an export; false (and nothing done) while one runs.
    bool Start(const ResultFilter &filter, int mode, const QString &directory);
    bool Busy() const { return process_ != nullptr; }

    // Of the last finished export.
    bool LastSucceeded() const { return lastOk_; }
    QString LastError() const { return lastError_; }
    QString LastOutputFolder() const { return lastFolder_; }

signals:
    // The export ended, however it ended; LastSucceeded() tells how.
    void finished();

private:
    void OnOutput();
    void End(bool ok, const QString &error);

    QString program_;
    int timeLimitMs_ = 10 * 60 * 1000;
    QProcess *process_ = nullptr;
    QTimer *limit_ = nullptr;
    bool lastOk_ = false;
    QString lastError_;
    QString lastFolder_;
};
