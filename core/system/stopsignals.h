// SIGTERM and SIGINT (systemd, `kill`, Ctrl-C) turned into a signal of the event loop, so the program can
// stop in order instead of through the crash-report writer.
#pragma once

#include <QObject>

class QSocketNotifier;

class StopSignals : public QObject
{
    Q_OBJECT
public:
    // Takes SIGTERM and SIGINT over (also from glog's crash handler); one instance per process.
    explicit StopSignals(QObject *parent = nullptr);
    // Gives both signals their default action back.
    ~StopSignals() override;

    // The log line of an orderly stop by `signalNumber`.
    static QString StopLine(int signalNumber);
    // True while a stop signal has been received that the event loop has not taken yet.
    static bool Pending();

signals:
    // Delivered in the thread of the instance, once per signal received.
    void stopRequested(int signalNumber);

private:
    void ReadPending();

    QSocketNotifier *notifier = nullptr;
};
