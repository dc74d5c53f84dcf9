// The NG and OK image saver: file names, folder pruning, and one pass over the pending-picture table.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMutex>
#include <QtTest>

#include "core/system/globals.h"
#include "fakeresultclock.h"
#include "results/pendingpictures.h"
#include "results/resultclock.h"
#include "results/savefialimagethread.h"
#include "testworkdir.h"

namespace {
// The time the fake clock starts at, 08:15:02, which is the stamp in the expected file names.
const QDateTime Noon(QDate(2026, 12, 17), QTime(8, 15, 2));

// Folders are listed too, since a test puts a folder with a .jpg name in the way. Sorting by name
// puts pictures with the same prefix in time order, as the stamp runs from year to second.
QStringList Jpegs(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// One flat colour, so a single pixel is enough to tell which picture was saved, even after the
// losses of JPEG.
QImage Filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Makes the NG (0) and OK (1) folder for each possible position, not just for DetectCount, so a
// test may raise that count later. The paths are relative, so a TestWorkDir must exist first.
void MakeFolders(int cameras)
{
    for (int c = 0; c < cameras; ++c)
        for (int d = 0; d < MaxPositions; ++d)
            for (int k = 0; k < 2; ++k)
                QDir().mkpath(SaveFialImageThread::FolderPath(c, d, k));
}

// A size of 0 by 0 leaves a camera without buffers. The table is global, and without this a
// picture from one test could be found by the next.
void ClearTable()
{
    for (int c = 0; c < MaxCameras; ++c)
        AllocatePendingPictures(c, 0, 0);
}
}  // namespace

// Most tests take the same path: allocate the camera's buffers, store a picture, raise its flag,
// run one pass and list the folder. The picture table, the flags and the counts are globals, so
// init resets counts and buffers before each test. RunPass works in the test's own thread; the two
// tests that call start use the saver's thread.
class TestSaveFialImageThread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The table's lock is a global pointer that must be set before the pending-picture
        // functions are used.
        if (!FailImageMutex)
            FailImageMutex = new QMutex;
    }

    void init()
    {
        // The saver keeps the counts it finds when it is made, so a test that needs more cameras
        // or positions changes these before it constructs one.
        CameraCount = 1;
        DetectCount = 2;
        ClearTable();
    }

    void pictureName_data()
    {
        QTest::addColumn<int>("roi");
        QTest::addColumn<QString>("name");
        QTest::newRow("first NG ROI 3") << 3 << "3_2026-12-17_08.15.02";
        QTest::newRow("ROI 12") << 12 << "12_2026-12-17_08.15.02";
        // ROI 0 stands for no number, and then the underscore is left out as well.
        QTest::newRow("no ROI number") << 0 << "2026-12-17_08.15.02";
    }

    void pictureName()
    {
        QFETCH(int, roi);
        QFETCH(QString, name);
        QCOMPARE(SaveFialImageThread::PictureName(roi, Noon), name);
    }

    void folderPath()
    {
        // Camera and position count from 0 in the code and from 1 in the folder names: camera 0,
        // position 1 becomes camera1, detect2. The doubled slashes are part of the text compared.
        QCOMPARE(SaveFialImageThread::FolderPath(0, 1, 0), QStringLiteral("./alarmimage//camera1//detect2//NG"));
        QCOMPARE(SaveFialImageThread::FolderPath(7, 7, 1), QStringLiteral("./alarmimage//camera8//detect8//OK"));
    }

    void prune_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("existing");
        QTest::addColumn<QStringList>("remaining");
        // Pruning leaves one less than the number to keep, which makes room for the picture about
        // to be saved. Keep 1 therefore leaves none, the same as keep 0.
        QTest::newRow("keep 1 empties the folder") << 1 << 3 << QStringList();
        QTest::newRow("keep 0 empties the folder") << 0 << 2 << QStringList();
        // Four may stay of the ten, so the six oldest, p0 to p5, go.
        QTest::newRow("keep 5 of 10 leaves the 4 newest") << 5 << 10 << QStringList{"p6.jpg", "p7.jpg", "p8.jpg", "p9.jpg"};
        QTest::newRow("keep 5 of 3 deletes nothing") << 5 << 3 << QStringList{"p0.jpg", "p1.jpg", "p2.jpg"};
        // The edge case: the folder is exactly full, so one picture, p0, has to go.
        QTest::newRow("keep 4 of 4 leaves 3") << 4 << 4 << QStringList{"p1.jpg", "p2.jpg", "p3.jpg"};
    }

    void prune()
    {
        QFETCH(int, keep);
        QFETCH(int, existing);
        QFETCH(QStringList, remaining);
        TestWorkDir dir;
        // p0 is the oldest; names are not in time order on purpose for the sort to matter.
        for (int i = 0; i < existing; ++i) {
            const QString name = QStringLiteral("pics/p%1.jpg").arg(i);
            QVERIFY(dir.writeFile(name, "jpeg"));
            QFile file(dir.filePath(name));
            // setFileTime needs an open file, and ReadWrite opens it without emptying it. The
            // times lie a minute apart, so a file system with coarse time stamps still tells them
            // apart.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(Noon.addSecs(60 * i), QFileDevice::FileModificationTime));
        }
        // A file of another type must neither be deleted nor counted, even when the folder is
        // emptied of pictures.
        QVERIFY(dir.writeFile(QStringLiteral("pics/notes.txt"), "kept"));
        SaveFialImageThread::PruneFolder(dir.filePath(QStringLiteral("pics")), keep);
        QCOMPARE(Jpegs(dir.filePath(QStringLiteral("pics"))), remaining);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("pics/notes.txt"))));
    }

    void ngAndOkOfOnePassGoToTheNgFolder()
    {
        TestWorkDir dir;
        FakeResultClock clock(Noon);
        MakeFolders(1);
        AllocatePendingPictures(0, 64, 48);
        StorePendingPicture(0, 1, PendingKindNg, Filled(64, 48, qRgb(200, 0, 0)));
        StorePendingPicture(0, 1, PendingKindOk, Filled(64, 48, qRgb(0, 200, 0)));
        // The first number noted wins: 5 comes while 3 is still held and is ignored, so both files
        // start with 3.
        NoteFirstNgRoi(0, 1, 3);
        NoteFirstNgRoi(0, 1, 5);
        RaisePendingPicture(0, 1, PendingKindNg);
        RaisePendingPicture(0, 1, PendingKindOk);

        SaveFialImageThread saver;
        saver.SetKeepCounts(5, 5);
        saver.RunPass();

        const QString ng = SaveFialImageThread::FolderPath(0, 1, PendingKindNg);
        // The second picture is stamped 08.15.03 because the pass sleeps 1000 ms between the two
        // and the fake clock moves on with it. Without that second both would have the same name
        // and one would replace the other.
        QCOMPARE(Jpegs(ng), (QStringList{"3_2026-12-17_08.15.02.jpg", "3_2026-12-17_08.15.03.jpg"}));
        QVERIFY(Jpegs(SaveFialImageThread::FolderPath(0, 1, PendingKindOk)).isEmpty());
        QCOMPARE(clock.Sleeps(), (QList<int>{1000, 200}));
        QVERIFY(!IsPicturePending(0, 1, PendingKindNg));
        QVERIFY(!IsPicturePending(0, 1, PendingKindOk));
        // Back at 0, so the next NG cycle can note its own first ROI.
        QCOMPARE(FirstNgRoi[0][1], 0);
        const QImage first(ng + QStringLiteral("/3_2026-12-17_08.15.02.jpg"));
        QCOMPARE(first.size(), QSize(64, 48));
        // JPEG shifts colours a little, so the channels are tested against wide limits. Red in the
        // earlier file shows that the NG picture is saved before the OK one.
        QVERIFY(qRed(first.pixel(10, 10)) > 150 && qGreen(first.pixel(10, 10)) < 60);
        const QImage second(ng + QStringLiteral("/3_2026-12-17_08.15.03.jpg"));
        QVERIFY(qGreen(second.pixel(10, 10)) > 150 && qRed(second.pixel(10, 10)) < 60);
    }

    void okAloneGoesToTheOkFolderWithoutPrefix()
    {
        TestWorkDir dir;
        FakeResultClock clock(Noon);
        MakeFolders(1);
        AllocatePendingPictures(0, 32, 24);
        StorePendingPicture(0, 0, PendingKindOk, Filled(32, 24, qRgb(0, 0, 200)));
        RaisePendingPicture(0, 0, PendingKindOk);
        // A folder with a picture's name. With 1 to keep for OK, pruning must remove this as well,
        // or the list below would hold two entries.
        QVERIFY(QDir().mkpath(SaveFialImageThread::FolderPath(0, 0, PendingKindOk) + QStringLiteral("/old.jpg")));

        SaveFialImageThread saver;
        saver.SetKeepCounts(5, 1);
        saver.RunPass();
        QCOMPARE(Jpegs(SaveFialImageThread::FolderPath(0, 0, PendingKindOk)),
                 QStringList{"2026-12-17_08.15.02.jpg"});
        // With a single picture there is no second stamp to wait for, so just the 200 ms pause
        // remains.
        QCOMPARE(clock.Sleeps(), QList<int>{200});
    }

    void pictureTakesItsOwnSize()
    {
        // The camera's frame size changed after the buffers were made: the saver copies what the buffer holds.
        TestWorkDir dir;
        FakeResultClock clock(Noon);
        MakeFolders(1);
        AllocatePendingPictures(0, 640, 480);
        // Stored at 40 by 30 into a table allocated for 640 by 480. A saver that went by the
        // camera's size would write the wrong dimensions or read past the picture.
        StorePendingPicture(0, 0, PendingKindNg, Filled(40, 30, qRgb(255, 255, 255)));
        RaisePendingPicture(0, 0, PendingKindNg);
        SaveFialImageThread saver;
        saver.SetKeepCounts(3, 3);
        saver.RunPass();
        const QStringList saved = Jpegs(SaveFialImageThread::FolderPath(0, 0, PendingKindNg));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(QImage(SaveFialImageThread::FolderPath(0, 0, PendingKindNg) + "/" + saved[0]).size(), QSize(40, 30));
    }

    // The buffers are made by the first picture stored: whatever was stored, or a black picture of the
    // frame size when a flag is raised before anything was composed; a new frame size made at start
    // replaces what was held.
    void picturesMadeWhenFirstNeeded_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("first");      // stored before the frame size changed; empty: none
        QTest::addColumn<QSize>("newFrame");   // the frame size allocated again; empty: unchanged
        QTest::addColumn<QSize>("second");     // stored after; empty: none
        QTest::addColumn<QSize>("savedSize");
        QTest::addColumn<bool>("savedBlack");
        // QSize() is empty and makes the test skip the step concerned, so each row chooses which
        // of the three steps between allocating and raising take place.
        QTest::newRow("composed at a position used later") << QSize(64, 48) << QSize(64, 48) << QSize() << QSize()
                                                           << QSize(64, 48) << false;
        QTest::newRow("raised before anything composed") << QSize(64, 48) << QSize() << QSize() << QSize()
                                                         << QSize(64, 48) << true;
        QTest::newRow("smaller picture after a larger one") << QSize(64, 48) << QSize(64, 48) << QSize()
                                                            << QSize(20, 10) << QSize(20, 10) << false;
        // Allocating again throws the blue 64 by 48 picture away. Nothing is stored after it, so
        // the raised flag saves a black 32 by 24 one.
        QTest::newRow("new frame size drops the held picture") << QSize(64, 48) << QSize(64, 48) << QSize(32, 24)
                                                               << QSize() << QSize(32, 24) << true;
        QTest::newRow("new frame size, then composed") << QSize(64, 48) << QSize(64, 48) << QSize(40, 30)
                                                       << QSize(40, 30) << QSize(40, 30) << false;
    }
    void picturesMadeWhenFirstNeeded()
    {
        QFETCH(QSize, frame);
        QFETCH(QSize, first);
        QFETCH(QSize, newFrame);
        QFETCH(QSize, second);
        QFETCH(QSize, savedSize);
        QFETCH(bool, savedBlack);
        TestWorkDir dir;
        FakeResultClock clock(Noon);
        // Position 6 lies outside the two positions set by init. The count has to grow before the
        // saver is made, or the saver would not look there.
        DetectCount = 8;
        MakeFolders(1);
        constexpr int Position = 6;
        AllocatePendingPictures(0, frame.width(), frame.height());
        if (!first.isEmpty())
            StorePendingPicture(0, Position, PendingKindOk, Filled(first.width(), first.height(), qRgb(0, 0, 250)));
        if (!newFrame.isEmpty())
            AllocatePendingPictures(0, newFrame.width(), newFrame.height());
        if (!second.isEmpty())
            StorePendingPicture(0, Position, PendingKindOk, Filled(second.width(), second.height(), qRgb(0, 0, 250)));
        RaisePendingPicture(0, Position, PendingKindOk);

        SaveFialImageThread saver;
        saver.SetKeepCounts(3, 3);
        saver.RunPass();
        const QString folder = SaveFialImageThread::FolderPath(0, Position, PendingKindOk);
        const QStringList saved = Jpegs(folder);
        QCOMPARE(saved.size(), 1);
        const QImage picture(folder + "/" + saved[0]);
        QCOMPARE(picture.size(), savedSize);
        // The middle lies inside every size used, for example (10, 5) in the 20 by 10 picture. The
        // limits allow for JPEG: blue 250 must stay above 200 and black below 20.
        const QRgb middle = picture.pixel(savedSize.width() / 2, savedSize.height() / 2);
        if (savedBlack)
            QVERIFY2(qBlue(middle) < 20 && qRed(middle) < 20, qPrintable(QString::number(middle, 16)));
        else
            QVERIFY2(qBlue(middle) > 200 && qRed(middle) < 50, qPrintable(QString::number(middle, 16)));
        // The picture read for a stamp is the same one.
        QCOMPARE(CopyPendingPicture(0, Position, PendingKindOk).size(), savedSize);
        // Positions nothing was stored for read black at the frame size the camera has now.
        const QSize current = newFrame.isEmpty() ? frame : newFrame;
        const QImage unused = CopyPendingPicture(0, 2, PendingKindNg);
        QCOMPARE(unused.size(), current);
        // This picture comes straight from memory and not through a JPEG file, so black can be
        // checked exactly.
        QCOMPARE(qRed(unused.pixel(0, 0)) + qGreen(unused.pixel(0, 0)) + qBlue(unused.pixel(0, 0)), 0);
    }

    void failuresAreLoggedAndTheFlagCleared()
    {
        TestWorkDir dir;
        FakeResultClock clock(Noon);
        // Set before the saver is made, so that its pass reaches camera 1 too. Camera 1 has no
        // buffer because init emptied the table and only camera 0 is allocated here.
        CameraCount = 2;
        // Camera 0: folders missing, so the save fails. Camera 1: flag raised without any buffer.
        AllocatePendingPictures(0, 16, 16);
        StorePendingPicture(0, 0, PendingKindNg, Filled(16, 16, qRgb(1, 2, 3)));
        RaisePendingPicture(0, 0, PendingKindNg);
        RaisePendingPicture(1, 1, PendingKindNg);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot save picture .*camera1.*NG")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("has no buffer")));
        SaveFialImageThread saver;
        saver.SetKeepCounts(3, 3);
        saver.RunPass();
        // The flags go down although nothing was saved. A flag left up would repeat the same
        // failure and its warning at every pass.
        QVERIFY(!IsPicturePending(0, 0, PendingKindNg));
        QVERIFY(!IsPicturePending(1, 1, PendingKindNg));
    }

    void newerNgNumberSurvivesTheSave()
    {
        // The number belongs to the picture taken: a picture composed after the copy keeps its own.
        TestWorkDir dir;
        MakeFolders(1);
        AllocatePendingPictures(0, 16, 16);
        NoteFirstNgRoi(0, 0, 2);
        // No picture was stored, so a black one is saved; the test is about the number in its
        // name.
        RaisePendingPicture(0, 0, PendingKindNg);
        bool composed = false;
        FakeResultClock clock(Noon);
        // The time still comes from the fake clock, but the sleep is replaced. The first sleep of
        // the pass plays a newer NG cycle that notes ROI 7 while the saver is at work.
        ResultClock::SetForTest([&clock] { return clock.Now(); },
                                [&composed](int) {
                                    if (!composed) {
                                        composed = true;
                                        NoteFirstNgRoi(0, 0, 7);
                                    }
                                });
        SaveFialImageThread saver;
        saver.SetKeepCounts(3, 3);
        saver.RunPass();
        QCOMPARE(Jpegs(SaveFialImageThread::FolderPath(0, 0, PendingKindNg)), QStringList{"2_2026-12-17_08.15.02.jpg"});
        // 7 is accepted only if the saver has already set the number back to 0, because the first
        // number noted wins. It survives only if the saver does not clear the number again
        // afterwards.
        QCOMPARE(FirstNgRoi[0][0], 7);
    }

    void threadSavesWhatTheCycleRaises()
    {
        TestWorkDir dir;
        MakeFolders(1);
        AllocatePendingPictures(0, 16, 16);
        StorePendingPicture(0, 1, PendingKindOk, Filled(16, 16, qRgb(9, 9, 9)));
        SaveFialImageThread saver;
        saver.SetKeepCounts(2, 2);
        saver.start();
        RaisePendingPicture(0, 1, PendingKindOk);
        // The saver runs on the real clock here, so the file's name is not known beforehand and
        // just the number of files is checked.
        QTRY_COMPARE(Jpegs(SaveFialImageThread::FolderPath(0, 1, PendingKindOk)).size(), 1);
        saver.requestInterruption();
        // The thread must have ended before the saver goes out of scope, since destroying a
        // running QThread aborts the program.
        QVERIFY(saver.wait(5000));
        QVERIFY(!IsPicturePending(0, 1, PendingKindOk));
    }

    // The record's load, run again while the saver's thread runs (another IO mode: four positions), does
    // not change what the running saver looks at: it keeps the cameras and positions it was made with.
    void countsAreTheSaversOwn()
    {
        TestWorkDir dir;
        MakeFolders(1);
        AllocatePendingPictures(0, 16, 16);
        SaveFialImageThread saver;
        saver.SetKeepCounts(2, 2);
        saver.start();
        // The last round is 49, an odd number, so DetectCount ends at 4. Position 3 is then valid
        // by the global count but not by the 2 the saver was made with.
        for (int load = 0; load < 50; ++load)
            DetectCount = load % 2 ? 4 : 2;
        StorePendingPicture(0, 3, PendingKindOk, Filled(16, 16, qRgb(7, 7, 7)));
        // Raised before position 1, so this flag is already up when the picture of position 1 is
        // saved. The empty folder then means the position was passed over, not that the flag came
        // too late.
        RaisePendingPicture(0, 3, PendingKindOk);
        StorePendingPicture(0, 1, PendingKindOk, Filled(16, 16, qRgb(9, 9, 9)));
        RaisePendingPicture(0, 1, PendingKindOk);
        QTRY_COMPARE(Jpegs(SaveFialImageThread::FolderPath(0, 1, PendingKindOk)).size(), 1);
        saver.requestInterruption();
        QVERIFY(saver.wait(5000));
        QVERIFY(Jpegs(SaveFialImageThread::FolderPath(0, 3, PendingKindOk)).isEmpty());
        QVERIFY(IsPicturePending(0, 3, PendingKindOk));
        // No saver takes this flag down, so the test does it, holding the lock that goes with the
        // table.
        QMutexLocker lock(FailImageMutex);
        StatusFlags[StatusFlag::PendingOk(0, 3)] = 0;
    }
};

QTEST_GUILESS_MAIN(TestSaveFialImageThread)
#include "tst_savefialimagethread.moc"
