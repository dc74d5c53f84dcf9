// The lock that test programs of two builds take before they listen on a fixed loopback port: another
// program asking for the same lock waits while it is held and gets it when the holder lets go, and a
// lock of another name is never in its way.
#include <QProcess>
#include <QtTest>

#include <memory>

#include "portlock.h"

class TestPortLock : public QObject
{
    Q_OBJECT

    // Names of this run alone, so that a second suite's run of this test is not the other program.
    static QString name(const char *letter)
    {
        return QStringLiteral("tst-portlock-%1-%2").arg(QCoreApplication::applicationPid()).arg(letter);
    }

    // Whether another program gets the lock of this name at once (flock(1) on the same file).
    static bool freeForAnotherProgram(const QString &name)
    {
        QProcess other;
        other.start(QStringLiteral("flock"), {QStringLiteral("--nonblock"), PortLock::Path(name), QStringLiteral("true")});
        if (!other.waitForFinished(10000))
            qFatal("flock did not finish");
        return other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0;
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
            QSKIP("flock(1) is not installed");
    }

    void heldUntilTheHolderLetsGo_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("waitsWhileHeld");
        QTest::newRow("same name") << name("a") << true;
        QTest::newRow("another name") << name("b") << false;
    }
    void heldUntilTheHolderLetsGo()
    {
        QFETCH(QString, asked);
        QFETCH(bool, waitsWhileHeld);
        auto lock = std::make_unique<PortLock>(name("a"));
        QCOMPARE(freeForAnotherProgram(asked), !waitsWhileHeld);
        lock.reset();
        QVERIFY(freeForAnotherProgram(asked));
    }

    void cleanupTestCase()
    {
        QFile::remove(PortLock::Path(name("a")));
        QFile::remove(PortLock::Path(name("b")));
    }
};

QTEST_GUILESS_MAIN(TestPortLock)
#include "tst_portlock.moc"
