// Stop signals: SIGTERM and SIGINT reach the event loop as a stop request, also after glog's crash
// handler has been installed, and the process lives on to stop in order.
#include <QSignalSpy>
#include <QtTest>
#include <csignal>
#include <glog/logging.h>

#include "core/system/stopsignals.h"

class TestStopSignals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // As at a start: the crash handler first (it also catches SIGTERM), then the stop signals.
        google::InstallFailureSignalHandler();
    }

    void signalBecomesStopRequest_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("line");
        QTest::newRow("SIGTERM, as systemd and kill send it")
            << int(SIGTERM) << "SIGTERM (15) received: databases closed, program stopped";
        QTest::newRow("SIGINT, as Ctrl-C sends it")
            << int(SIGINT) << "SIGINT (2) received: databases closed, program stopped";
    }
    void signalBecomesStopRequest()
    {
        QFETCH(int, number);
        QFETCH(QString, line);
        StopSignals stop;
        QSignalSpy requested(&stop, &StopSignals::stopRequested);
        QCOMPARE(::raise(number), 0);
        QTRY_COMPARE(requested.size(), 1);
        QCOMPARE(requested.at(0).at(0).toInt(), number);
        QCOMPARE(StopSignals::StopLine(number), line);
    }

    void twoSignalsTwoRequests()
    {
        StopSignals stop;
        QSignalSpy requested(&stop, &StopSignals::stopRequested);
        ::raise(SIGTERM);
        ::raise(SIGINT);
        QTRY_COMPARE(requested.size(), 2);
        QCOMPARE(requested.at(1).at(0).toInt(), int(SIGINT));
    }
};

QTEST_GUILESS_MAIN(TestStopSignals)
#include "tst_stopsignals.moc"
