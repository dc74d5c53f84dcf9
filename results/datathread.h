// The result reader thread: reads the temperature series and the per-ROI verdicts of a searched range from
// the day files, on connections of its own, into a result of its own that the GUI thread takes over once the
// thread has ended; a newer search or a closed screen makes it stop early.
#pragma once

#include <QDate>
#include <QThread>

#include <functional>

#include "results/resultbuckets.h"
#include "results/resultfilter.h"
#include "results/resultsearch.h"

// What a read is asked to do: a copy taken when it starts, so the screens may change the filter meanwhile.
struct ResultReadRequest
{
    ResultFilter filter;
    int chartMode = 0;            // 2: read the temperature series
    int resultReadRequested = 0;  // 1: read the verdicts and count them per bucket
    QDate today;
};

// What a read found. The verdicts themselves are counted as they are read and not kept.
struct ResultReadOutput
{
    ResultSearch::Series series;
    ResultBuckets buckets;
    bool temperaturesRead = false;
    bool resultsRead = false;
    // Day files that exist but could not be read (damaged): their rows are missing from the figures.
    QStringList unreadable;
    // Their dates, "yyyy-MM-dd", each once.
    QStringList unreadableDays;
};

class dataThread : public QThread
{
    Q_OBJECT
public:
    explicit dataThread(QObject *parent = nullptr) : QThread(parent) {}

    // Before start(): what to read. The thread alone touches the output until it has ended.
    void SetRequest(const ResultReadRequest &request) { request_ = request; }
    const ResultReadOutput &Output() const { return output_; }

    // Runs on the reader thread before each read (tests hold a read there to start another meanwhile).
    void SetReadHook(std::function<void()> hook) { readHook_ = std::move(hook); }

    // Runs the read on the calling thread (run() and tests).
    static ResultReadOutput Read(const ResultReadRequest &request, const ResultSearch::StopCheck &stop);

signals:
    // Emitted in the GUI thread once the result of the newest search is in place.
    void readTempFinished();
    void readResFinished();

protected:
    void run() override;

private:
    ResultReadRequest request_;
    ResultReadOutput output_;
    std::function<void()> readHook_;
};
