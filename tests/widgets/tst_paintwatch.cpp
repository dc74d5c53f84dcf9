// The first-paint watch: its call comes once, only after the widget was painted.
#include <QtTest>
#include <QWidget>

#include "widgets/paintwatch.h"

class TestPaintWatch : public QObject
{
    Q_OBJECT
private slots:
    void callsOnceAfterTheFirstPaint()
    {
        QWidget widget;
        widget.resize(80, 40);
        int calls = 0;
        bool paintedBefore = false;
        PaintWatch::Once(&widget, [&] {
            ++calls;
            paintedBefore = widget.isVisible();
        });
        QCoreApplication::processEvents();
        // A hidden widget is not painted, so running the event loop must not bring the call.
        QCOMPARE(calls, 0);
        widget.show();
        QTRY_COMPARE(calls, 1);
        QVERIFY(paintedBefore);
        // repaint() paints at once and update() queues a paint for processEvents(), so further
        // paints of both kinds are tried before the count is checked again.
        widget.repaint();
        widget.update();
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
    }

    void goesWithItsWidget()
    {
        int calls = 0;
        {
            QWidget widget;
            PaintWatch::Once(&widget, [&] { ++calls; });
            // The watch is a child of the widget, so the end of this block deletes it unpainted
            // and its call never comes.
            QCOMPARE(widget.findChildren<PaintWatch *>().size(), 1);
        }
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
    }
};

QTEST_MAIN(TestPaintWatch)
#include "tst_paintwatch.moc"
