// Zoom anchored at the cursor pixel: successive factors keep that pixel in place; factor 1 drops the
// offsets.
#include <QtTest>

#include "mainwindow/zoomstate.h"

// Checks the offsets that ZoomState keeps while the zoom factor changes under a fixed cursor. A
// row's factors are applied in order to one ZoomState, so a later step starts from the offsets of
// the step before.
class TestZoomState : public QObject
{
    Q_OBJECT
private slots:
    void scale_data()
    {
        QTest::addColumn<QList<float>>("steps");
        QTest::addColumn<int>("cursorX");
        QTest::addColumn<int>("cursorY");
        QTest::addColumn<double>("offsetX");
        QTest::addColumn<double>("offsetY");
        QTest::newRow("1 to 2 at (100, 50)") << QList<float>{2.0f} << 100 << 50 << -100.0 << -50.0;
        // The picture point under the cursor is (cursor - offset) / factor. After factor 2 it is
        // (100 + 100) / 2 = 100, so factor 4 needs the offset 100 - 4 * 100 = -300, and 50 - 4 *
        // 50 = -150 vertically.
        QTest::newRow("1 to 2 to 4 keeps the pixel") << QList<float>{2.0f, 4.0f} << 100 << 50 << -300.0 << -150.0;
        QTest::newRow("back to 1 drops the offsets") << QList<float>{3.0f, 1.0f} << 100 << 50 << 0.0 << 0.0;
        QTest::newRow("at the origin") << QList<float>{5.0f} << 0 << 0 << 0.0 << 0.0;
        QTest::newRow("1.5 at (10, 10)") << QList<float>{1.5f} << 10 << 10 << -5.0 << -5.0;
    }
    void scale()
    {
        QFETCH(QList<float>, steps);
        QFETCH(int, cursorX);
        QFETCH(int, cursorY);
        QFETCH(double, offsetX);
        QFETCH(double, offsetY);
        ZoomState zoom;
        for (float value : steps)
            zoom.Scale(value, cursorX, cursorY);
        QCOMPARE(zoom.offsetX, offsetX);
        QCOMPARE(zoom.offsetY, offsetY);
        QCOMPARE(zoom.factor, double(steps.last()));
    }
};

QTEST_GUILESS_MAIN(TestZoomState)
#include "tst_zoomstate.moc"
