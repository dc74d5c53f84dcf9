// The frame hand-off every driver shares: new-frame flag, frame counter, colour sizing, and a
// producer thread racing the GUI thread's copies.
#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "devices/cameras/cameraframestore.h"

// The store keeps one picture between a producer and a reader. Allocate sizes the buffer from
// width, height and the colour mode chosen before it; StoreFrame copies a picture in, WriteFrame
// lets a callback fill the buffer in place, and TakeFrame copies it out once and clears the
// new-frame flag. FrameCounter keeps the running total, while FramesSinceLastCheck starts again
// from zero at each call. The tests fix these rules on one thread first and then let two threads
// race.
class TestCameraFrameStore : public QObject
{
    Q_OBJECT
private slots:
    void beforeAllocationReportsDefaultSizeAndNoFrame()
    {
        CameraFrameStore store;
        QCOMPARE(store.Width(), 1920);
        QCOMPARE(store.Height(), 1080);
        // The 0xAB pattern would show a TakeFrame that reports no frame but writes to the
        // destination all the same.
        std::vector<uchar> dst(16, 0xAB);
        store.StoreFrame(dst.data(), 16);  // nowhere to put it yet
        QVERIFY(!store.TakeFrame(dst.data()));
        QCOMPARE(dst[0], uchar(0xAB));
        // A frame dropped for want of a buffer is not counted either.
        QCOMPARE(store.FrameCounter(), 0u);
    }

    void frameIsHandedOutOnce()
    {
        CameraFrameStore store;
        store.Allocate(4, 2);
        const std::vector<uchar> frame(8, 7);
        store.StoreFrame(frame.data(), 8);
        std::vector<uchar> dst(8, 0);
        QVERIFY(store.TakeFrame(dst.data()));
        QCOMPARE(dst, frame);
        // Overwriting the first copy makes a second copy visible, since the store still holds the
        // same picture.
        std::fill(dst.begin(), dst.end(), 0x55);
        QVERIFY(!store.TakeFrame(dst.data()));
        QCOMPARE(dst, std::vector<uchar>(8, 0x55));
    }

    void framesSinceLastCheckCountsAndResets()
    {
        CameraFrameStore store;
        store.Allocate(2, 2);
        const uchar frame[4] = {1, 2, 3, 4};
        // Nothing takes these frames, so each overwrites the one before; the count must reach 3
        // all the same.
        for (int i = 0; i < 3; ++i)
            store.StoreFrame(frame, 4);
        int count = -1;
        QVERIFY(store.FramesSinceLastCheck(&count));
        QCOMPARE(count, 3);
        // With nothing new the call returns false but still writes the count, so the 3 from before
        // becomes 0.
        QVERIFY(!store.FramesSinceLastCheck(&count));
        QCOMPARE(count, 0);
    }

    void frameSizeFollowsColourMode_data()
    {
        QTest::addColumn<bool>("colour");
        QTest::addColumn<int>("frameBytes");
        QTest::newRow("grey: 1 byte per pixel") << false << 6;
        QTest::newRow("colour: 4 bytes per pixel") << true << 24;
    }
    void frameSizeFollowsColourMode()
    {
        QFETCH(bool, colour);
        QFETCH(int, frameBytes);
        CameraFrameStore store;
        // The mode has to be set before Allocate, which fixes the bytes per pixel: 3 x 2 pixels
        // need 6 bytes in grey and 24 in colour.
        QVERIFY(store.SetColorMode(colour));
        store.Allocate(3, 2);
        QCOMPARE(store.FrameBytes(), frameBytes);
        // A longer delivery is cut to the buffer; a shorter one leaves the rest as it was.
        std::vector<uchar> big(frameBytes * 2, 9);
        // In the grey row 12 bytes of 9 arrive for a buffer of 6. The single byte 1 stored next
        // replaces only the first, so the frame taken is 1, 9, 9, 9, 9, 9.
        store.StoreFrame(big.data(), static_cast<int>(big.size()));
        const uchar one = 1;
        store.StoreFrame(&one, 1);
        // Four bytes longer than a frame: the first byte past the frame must keep 0xEE, which
        // shows that the copy ends at FrameBytes().
        std::vector<uchar> dst(frameBytes + 4, 0xEE);
        QVERIFY(store.TakeFrame(dst.data()));
        QCOMPARE(dst[0], uchar(1));
        QCOMPARE(dst[frameBytes - 1], uchar(9));
        QCOMPARE(dst[frameBytes], uchar(0xEE));
    }

    // The reader sized its buffer for the mode at open; a later change must not grow the copy.
    void colourChangeAfterAllocationIsRefused_data()
    {
        QTest::addColumn<bool>("openedColour");
        QTest::newRow("grey camera asked for colour") << false;
        QTest::newRow("colour camera asked for grey") << true;
    }
    void colourChangeAfterAllocationIsRefused()
    {
        QFETCH(bool, openedColour);
        CameraFrameStore store;
        store.SetColorMode(openedColour);
        store.Allocate(4, 4);
        const int bytes = store.FrameBytes();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("colour mode change .* refused"));
        QVERIFY(!store.SetColorMode(!openedColour));
        QCOMPARE(store.IsColorMode(), openedColour);
        // For 4 x 4 pixels this stays at 16 bytes in grey or 64 in colour, so a destination sized
        // at opening still fits.
        QCOMPARE(store.FrameBytes(), bytes);
        QVERIFY(store.SetColorMode(openedColour));  // same mode: nothing to refuse
    }

    void writeFrameInPlaceCountsOnlyStoredFrames()
    {
        CameraFrameStore store;
        store.Allocate(2, 2);
        // A callback that returns false has delivered nothing: the flag stays down, and the
        // counter reads 1, not 2, after the successful write below.
        QVERIFY(!store.WriteFrame([](uchar *, int) { return false; }));
        QVERIFY(!store.HasNewFrame());
        QVERIFY(store.WriteFrame([](uchar *buffer, int bytes) {
            std::memset(buffer, 5, static_cast<size_t>(bytes));
            return true;
        }));
        QVERIFY(store.HasNewFrame());
        QCOMPARE(store.FrameCounter(), 1u);
        uchar dst[4] = {};
        QVERIFY(store.TakeFrame(dst));
        QCOMPARE(dst[3], uchar(5));
    }

    void copyFrameCopiesEvenWithoutNewFrame()
    {
        CameraFrameStore store;
        store.Allocate(2, 1);
        const uchar picture[2] = {3, 4};
        // Changes the picture without announcing it: neither the flag nor the counter moves.
        store.ReplaceContent(picture, 2);
        QVERIFY(!store.HasNewFrame());
        QCOMPARE(store.FrameCounter(), 0u);
        uchar dst[2] = {};
        // The result only says whether the picture was new; the copy is made either way, unlike
        // with TakeFrame.
        QVERIFY(!store.CopyFrame(dst));
        QCOMPARE(dst[1], uchar(4));
    }

    // A library thread delivers frames as fast as it can while the GUI thread takes them: every
    // frame taken is whole (never half of two frames), frames come in order, and the counts of
    // FramesSinceLastCheck add up to what was delivered.
    void producerThreadAgainstReader()
    {
        constexpr int Frames = 3000;
        constexpr int Width = 64, Height = 48, Bytes = Width * Height;
        CameraFrameStore store;
        store.Allocate(Width, Height);

        // Holds the producer back until the reader's buffer and counters are ready.
        std::atomic<bool> go{false};
        std::thread producer([&] {
            std::vector<uchar> frame(Bytes);
            while (!go.load()) std::this_thread::yield();
            for (int k = 0; k < Frames; ++k) {
                // Only the low byte of the frame number fills the picture, so fills repeat every
                // 256 frames, but neighbouring frames always differ. The full number goes into the
                // first bytes.
                const auto fill = static_cast<uchar>(k & 0xFF);
                // Odd frames go through StoreFrame and even ones through WriteFrame, so both ways
                // in race with the reader.
                if (k % 2) {
                    std::memset(frame.data(), fill, Bytes);
                    std::memcpy(frame.data(), &k, sizeof k);
                    store.StoreFrame(frame.data(), Bytes);
                } else {
                    store.WriteFrame([&](uchar *buffer, int bytes) {
                        std::memset(buffer, fill, static_cast<size_t>(bytes));
                        std::memcpy(buffer, &k, sizeof k);
                        return true;
                    });
                }
            }
        });

        std::vector<uchar> dst(Bytes);
        int last = -1, taken = 0, torn = 0, outOfOrder = 0;
        qint64 counted = 0;
        go.store(true);
        // The reader may miss frames, because a new one overwrites the last, but nothing
        // overwrites frame 2999, so the loop is sure to reach it.
        while (last != Frames - 1) {
            int n = 0;
            if (store.FramesSinceLastCheck(&n))
                counted += n;
            if (!store.TakeFrame(dst.data())) {
                std::this_thread::yield();
                continue;
            }
            ++taken;
            int k = 0;
            std::memcpy(&k, dst.data(), sizeof k);
            const auto fill = static_cast<uchar>(k & 0xFF);
            // Starts behind the frame number; one byte that does not match it means the copy mixed
            // two frames.
            for (int i = sizeof k; i < Bytes; ++i) {
                if (dst[i] != fill) {
                    ++torn;
                    break;
                }
            }
            // Equality counts as well, so a frame handed out twice is caught here.
            if (k <= last)
                ++outOfOrder;
            last = k;
        }
        producer.join();
        int n = 0;
        // Collects the frames delivered between the loop's last count and its last take; without
        // this the sum could fall short of 3000.
        store.FramesSinceLastCheck(&n);
        counted += n;

        QCOMPARE(torn, 0);
        QCOMPARE(outOfOrder, 0);
        // How many frames are taken depends on scheduling, and the last alone would do, so no
        // higher number can be demanded.
        QVERIFY(taken >= 1);
        QCOMPARE(counted, qint64(Frames));
        QCOMPARE(store.FrameCounter(), quint32(Frames));
        QVERIFY(!store.TakeFrame(dst.data()));
    }
};

QTEST_GUILESS_MAIN(TestCameraFrameStore)
#include "tst_cameraframestore.moc"
