// The note of a hold across the program's restart: what it keeps comes back whole, and whatever stands
// in its place that is not such a note (a link, a folder, damage) still holds the machine, with a warning.
#include <QtTest>

#include <QFile>

#include "messagecapture.h"
#include "plant/restarthold.h"
#include "testworkdir.h"

namespace {
// A bare file name: the tests write it through their TestWorkDir and also use it directly, so a
// TestWorkDir must exist before the note is touched.
const QString Note = QString::fromLatin1(RestartHold::FileName);

// Matches a fragment of the captured warnings, so the rest of a message may change without
// breaking the tests.
bool Warned(const MessageCapture &capture, const QString &part)
{
    for (const QString &text : capture.texts(QtWarningMsg)) {
        if (text.contains(part))
            return true;
    }
    return false;
}

// Compares field by field; a field added to Held must be added here too, or its loss in the note
// would go unnoticed.
bool SameHeld(const RestartHold::Held &a, const RestartHold::Held &b)
{
    return a.position == b.position && a.side == b.side && a.outputs == b.outputs && a.ngCameras == b.ngCameras;
}
}  // namespace

class TestRestartHold : public QObject
{
    Q_OBJECT
private slots:
    void aWrittenNoteReadsBackWhole()
    {
        TestWorkDir dir;
        RestartHold::Held held;
        QCOMPARE(RestartHold::Read(&held), RestartHold::Found::None);
        held.position = 3;
        held.side = 0;
        // 0x207 sets bits 0, 1, 2 and 9, so a high output has to survive the round trip as well as
        // the low ones.
        held.outputs = 0x207;
        held.ngCameras = 0x81;
        QVERIFY(RestartHold::Write(held));
        // A second Held, so the compared values can come only from the file and not from the one
        // written.
        RestartHold::Held read;
        QCOMPARE(RestartHold::Read(&read), RestartHold::Found::Held);
        QVERIFY(SameHeld(read, held));
        QVERIFY(RestartHold::Remove());
        QVERIFY(!QFile::exists(Note));
        QCOMPARE(RestartHold::Read(&read), RestartHold::Found::None);
        // Nothing left to remove is no failure.
        QVERIFY(RestartHold::Remove());
    }

    void whatIsNoNoteStillHolds_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty: held, nothing known") << QByteArray();
        // The first line is valid on purpose: one bad line has to spoil the whole note, not just
        // itself.
        QTest::newRow("a word of no key") << QByteArray("position=1\nheld\n");
        QTest::newRow("an unknown key") << QByteArray("position=1\ncolour=2\n");
        QTest::newRow("a position past the table") << QByteArray("position=8\n");
        // 1024 is bit 10 alone, one above the highest bit of the 0x207 that the round trip
        // accepts.
        QTest::newRow("an output past the board") << QByteArray("outputs=1024\n");
        QTest::newRow("a negative side") << QByteArray("side=-1\n");
        QTest::newRow("not a number") << QByteArray("ngCameras=1x\n");
        QTest::newRow("a key twice") << QByteArray("position=1\nposition=2\n");
        // The 11 bytes of a valid line plus MaxBytes newlines exceed the limit by 11, so the
        // length is what is tested.
        QTest::newRow("longer than any note") << QByteArray("position=1\n") + QByteArray(RestartHold::MaxBytes, '\n');
    }
    void whatIsNoNoteStillHolds()
    {
        QFETCH(QByteArray, text);
        TestWorkDir dir;
        QVERIFY(dir.writeFile(Note, text));
        const bool empty = text.isEmpty();
        // Must exist before Read, whose warning it captures.
        MessageCapture capture;
        RestartHold::Held held;
        const RestartHold::Found found = RestartHold::Read(&held);
        if (empty) {
            // An empty note says only that the machine was held.
            QCOMPARE(found, RestartHold::Found::Held);
        } else {
            QCOMPARE(found, RestartHold::Found::Unreadable);
            QVERIFY(Warned(capture, QStringLiteral("cannot read")));
        }
        // Compared with a default Held: values from lines before the bad one must not reach the
        // caller.
        QVERIFY(SameHeld(held, RestartHold::Held()));
    }

    void aLinkOrAFolderInItsPlaceHoldsAndIsRemovedItself_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a link to a note") << "link";
        QTest::newRow("a link to nothing") << "dangling";
        QTest::newRow("an empty folder") << "folder";
    }
    void aLinkOrAFolderInItsPlaceHoldsAndIsRemovedItself()
    {
        QFETCH(QString, kind);
        TestWorkDir dir;
        const QString target = dir.filePath(QStringLiteral("elsewhere.txt"));
        if (kind == QLatin1String("link")) {
            // The target is a valid note, so following the link would give Held instead of
            // Unreadable.
            QVERIFY(dir.writeFile(QStringLiteral("elsewhere.txt"), "position=1\n"));
            QVERIFY(QFile::link(target, Note));
        } else if (kind == QLatin1String("dangling")) {
            // QFile::exists follows links and is false here, so an existence check alone would
            // take this for no note.
            QVERIFY(QFile::link(target, Note));
        } else {
            QVERIFY(QDir().mkdir(Note));
        }
        MessageCapture capture;
        RestartHold::Held held;
        QCOMPARE(RestartHold::Read(&held), RestartHold::Found::Unreadable);
        QVERIFY(Warned(capture, QStringLiteral("cannot read")));
        // Nothing is taken from what a link points to.
        QVERIFY(SameHeld(held, RestartHold::Held()));
        QVERIFY(RestartHold::Remove());
        // Both checks are needed: exists() is also false for a dangling link left behind, which
        // only isSymLink() reveals.
        QVERIFY(!QFileInfo(Note).exists() && !QFileInfo(Note).isSymLink());
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::exists(target));
    }
};

QTEST_GUILESS_MAIN(TestRestartHold)
#include "tst_restarthold.moc"
