// The lock that test programs of two builds take before they listen on a fixed loopback port: another
// program asking for the same lock waits while it is held and gets it when the holder lets go, a lock of
// another name is never in its way, and a program taking the lock while another holds it waits for it.
#include <QProcess>
#include <QSemaphore>
#include <QtTest>

#include <atomic>
#include <memory>
#include <sys/stat.h>
#include <thread>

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

    // Whether the kernel lists a lock request of this process that waits on the lock file ("->" marks a
    // waiter in /proc/locks, whose lines name the file by device and inode).
    static bool waitingHere(const QString &name)
    {
        struct stat file;
        if (::stat(QFile::encodeName(PortLock::Path(name)).constData(), &file) != 0)
            return false;
        QFile locks(QStringLiteral("/proc/locks"));
        if (!locks.open(QIODevice::ReadOnly))
            return false;
        const QByteArray inode = ':' + QByteArray::number(qulonglong(file.st_ino)) + ' ';
        const QByteArray pid = ' ' + QByteArray::number(QCoreApplication::applicationPid()) + ' ';
        for (const QByteArray &line : locks.readAll().split('\n')) {
            if (line.contains("->") && line.contains("FLOCK") && line.contains(inode) && line.contains(pid))
                return true;
        }
        return false;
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

    // Another program holds the lock: taking it waits until that program lets go, and then holds it.
    void waitsForAnotherHolder()
    {
        const QString lockName = name("c");
        // flock(1) holds the lock for as long as `cat` reads its input.
        QProcess holder;
        holder.start(QStringLiteral("flock"), {PortLock::Path(lockName), QStringLiteral("cat")});
        QVERIFY(holder.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!freeForAnotherProgram(lockName), 30000);

        std::atomic<bool> taken{false};
        QSemaphore letGo;
        std::thread asker([&] {
            PortLock lock(lockName);
            taken = true;
            letGo.acquire();
        });
        auto end = qScopeGuard([&] {
            holder.closeWriteChannel();
            letGo.release();
            asker.join();
            holder.waitForFinished(10000);
        });
        QTRY_VERIFY_WITH_TIMEOUT(waitingHere(lockName) || taken, 30000);
        QVERIFY2(!taken, "taken while another program held it");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(taken, 30000);
        QVERIFY(!freeForAnotherProgram(lockName));
    }

    void cleanupTestCase()
    {
        QFile::remove(PortLock::Path(name("a")));
        QFile::remove(PortLock::Path(name("b")));
        QFile::remove(PortLock::Path(name("c")));
    }
};

QTEST_GUILESS_MAIN(TestPortLock)
#include "tst_portlock.moc"
