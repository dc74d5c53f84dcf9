// The one thread that writes ResStatistics.db: result rows and hourly counter rows handed over by the GUI
// thread are written in order on a connection of its own, so a verdict never waits for the disk. Rows that
// cannot be written stay queued, in order, and are retried until the database takes them; the queue is
// bounded (the oldest rows kept), and a file that is no database any more is moved aside for a new one.
#pragma once

#include <QList>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include "results/resultrecord.h"

// One row of table resstatistics as it is to be written.
struct CounterRow
{
    QString name;
    QString okText;
    QString ngText;
};

class ResultWriter : public QThread
{
    Q_OBJECT

public:
    // The process-wide writer, started on first use and drained and stopped when the application ends.
    static ResultWriter *instance();

    ResultWriter();
    ~ResultWriter() override;

    // Queues result rows behind those already queued; rows beyond ResultDatabase::MaxQueuedRows waiting
    // are dropped and counted (a WARNING when dropping begins and one with the count once rows are
    // written again).
    void AppendRows(const QList<ResultRow> &rows);
    // Replaces the counter rows waiting to be written (memory is the master copy: the newest set is enough).
    void SetCounterRows(const QList<CounterRow> &rows);

    // Waits until everything queued has been written, or until a write attempt made after the call failed
    // (then the rest stays queued for the next retry). Used before a rotation and before a reboot.
    void Drain();

    // Held around every write; the day rotation holds it while it renames the file.
    QMutex *FileMutex() { return &fileMutex; }

    int PendingRows() const;
    // Rows dropped since the queue was last written.
    int DroppedRows() const;
    bool CountersPending() const;
    bool LastWriteFailed() const;

    // Drains, then ends the thread.
    void Stop();

    // How long failed rows wait before the next attempt (tests shorten it).
    void SetRetryInterval(int ms);

signals:
    // A damaged result database was moved aside (its name is in ResultDatabase::TakeSetAside()).
    void fileSetAside();

protected:
    void run() override;

private:
    static bool WriteRows(QSqlDatabase db, const QList<ResultRow> &batch);
    static bool WriteCounters(QSqlDatabase db, const QList<CounterRow> &set);

    mutable QMutex queueMutex;
    QWaitCondition wake;
    QWaitCondition idle;
    QList<ResultRow> rows;
    QList<CounterRow> counters;
    bool countersPending = false;
    bool busy = false;
    bool stopping = false;
    bool retryNow = false;
    bool lastFailed = false;
    int inFlight = 0;  // rows of the batch being written
    int dropped = 0;
    quint64 attempts = 0;
    quint64 counterGeneration = 0;
    int retryMs = 5000;
    QMutex fileMutex;
};
