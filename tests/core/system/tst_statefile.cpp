// The state-file helper: a whole-file write that leaves no temporary file, and no read or write through
// a symbolic link in the working folder, whichever way the link leads out: the link is replaced by a
// regular file where the write is the job, a file below a linked folder is not written, and nothing
// outside changes.
#include <QtTest>

#include "core/system/statefile.h"
#include "fifoinplace.h"
#include "messagecapture.h"
#include "outsidesentinel.h"
#include "testworkdir.h"

namespace {
QByteArray ReadFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void AddWayRows()
{
    QTest::addColumn<int>("way");
    const QStringList names = OutsideSentinel::WayNames();
    for (int i = 0; i < names.size(); ++i)
        QTest::newRow(qPrintable(names.at(i))) << i;
}
}  // namespace

class TestStateFile : public QObject
{
    Q_OBJECT
private slots:
    void writeReplacesTheWholeFile()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile("state.txt", "an older and longer content"));
        QVERIFY(WriteStateFile("state.txt", "7"));
        QCOMPARE(ReadFile("state.txt"), QByteArray("7"));
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"state.txt"});
    }

    void writeReplacesALinkNotItsTarget_data() { AddWayRows(); }
    void writeReplacesALinkNotItsTarget()
    {
        QFETCH(int, way);
        TestWorkDir dir;
        OutsideSentinel outside;
        QVERIFY(outside.Link("state.txt", OutsideSentinel::Way(way)));
        MessageCapture messages;
        QVERIFY(WriteStateFile("state.txt", "7"));
        QVERIFY2(outside.Intact(), qPrintable(outside.Describe()));
        QVERIFY(!QFileInfo("state.txt").isSymLink());
        QCOMPARE(ReadFile("state.txt"), QByteArray("7"));
        const QStringList warnings = messages.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith("state.txt is a symbolic link (to "), qPrintable(warnings.first()));
    }

    // A state file kept outside the working folder (a note in the installation folder) that is a link is
    // replaced by a file of its own too, whichever way the link leads.
    void writeReplacesALinkOutsideTheWorkingFolder_data() { AddWayRows(); }
    void writeReplacesALinkOutsideTheWorkingFolder()
    {
        QFETCH(int, way);
        TestWorkDir dir;
        QTemporaryDir install;
        OutsideSentinel outside;
        const QString note = install.filePath("note.txt");
        QVERIFY(outside.Link(note, OutsideSentinel::Way(way)));
        MessageCapture messages;
        QVERIFY(WriteStateFile(note, "7"));
        QVERIFY2(outside.Intact(), qPrintable(outside.Describe()));
        QVERIFY(!QFileInfo(note).isSymLink());
        QCOMPARE(ReadFile(note), QByteArray("7"));
        const QStringList warnings = messages.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith(note + " is a symbolic link (to "), qPrintable(warnings.first()));
    }

    // Anything else than a regular file in a state file's place is refused before it is opened, so a FIFO
    // never holds the reader; the write that is due puts a file in the place of a FIFO and leaves a folder.
    void readRefusesWhatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("warning");
        QTest::newRow("a FIFO") << "fifo" << "state.txt is a FIFO, not a file ; not read through it, its default is taken";
        QTest::newRow("a folder") << "folder" << "state.txt is a folder, not a file ; not read through it, its default is taken";
    }
    void readRefusesWhatIsNoFile()
    {
        QFETCH(QString, kind);
        TestWorkDir dir;
        QScopedPointer<FifoInPlace> fifo;
        if (kind == "fifo") {
            fifo.reset(new FifoInPlace("state.txt"));
            QVERIFY(fifo->made());
        } else {
            QVERIFY(QDir().mkdir("state.txt"));
        }
        MessageCapture messages;
        QFile file("state.txt");
        QVERIFY(!OpenStateFile(&file));
        QVERIFY(!file.isOpen());
        if (fifo)
            QVERIFY2(!fifo->readerWasHeld(), "the open waited on the FIFO");
        QTEST(messages.texts(QtWarningMsg).join('\n'), "warning");
        const bool written = WriteStateFile("state.txt", "7");
        QCOMPARE(written, kind == "fifo");
        QCOMPARE(QFileInfo("state.txt").isFile(), kind == "fifo");
    }

    void noWriteBelowALinkedFolder()
    {
        TestWorkDir dir;
        OutsideSentinel outside;
        QVERIFY(outside.Link("state", OutsideSentinel::Way::Folder));
        MessageCapture messages;
        QString error;
        QVERIFY(!WriteStateFile("state/sentinel.txt", "7", &error));
        QVERIFY(!WriteStateFile("state/new.txt", "7"));
        QVERIFY2(outside.Intact(), qPrintable(outside.Describe()));
        QVERIFY(QFileInfo("state").isSymLink());
        QVERIFY2(error.startsWith("state/sentinel.txt lies below state, a symbolic link (to "), qPrintable(error));
        QCOMPARE(messages.texts(QtWarningMsg).size(), 1);  // the second write; the first gave its reason back
    }

    void readRefusesALink_data() { AddWayRows(); }
    void readRefusesALink()
    {
        QFETCH(int, way);
        TestWorkDir dir;
        OutsideSentinel outside;
        QVERIFY(outside.Link("state.txt", OutsideSentinel::Way(way)));
        MessageCapture messages;
        QFile file("state.txt");
        QVERIFY(!OpenStateFile(&file));
        QVERIFY(!file.isOpen());
        QVERIFY(QFileInfo("state.txt").isSymLink());  // reading leaves it for the write that is due
        QVERIFY2(outside.Intact(), qPrintable(outside.Describe()));
        const QStringList warnings = messages.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith("state.txt is a symbolic link (to "), qPrintable(warnings.first()));
        QVERIFY(warnings.first().endsWith("; not read through it, its default is taken"));
    }

    void readOpensAFileOfItsOwn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("in the working folder") << "state.txt";
        QTest::newRow("below a folder of its own") << "sub/state.txt";
    }
    void readOpensAFileOfItsOwn()
    {
        QFETCH(QString, name);
        TestWorkDir dir;
        QVERIFY(dir.writeFile(name, "42"));
        MessageCapture messages;
        QFile file(name);
        QVERIFY(OpenStateFile(&file));
        QCOMPARE(file.readAll(), QByteArray("42"));
        QFile byPath(dir.filePath(name));
        QVERIFY(OpenStateFile(&byPath));
        QCOMPARE(messages.texts(QtWarningMsg), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestStateFile)
#include "tst_statefile.moc"
