// The pan of the main window's zoomed view: the picture follows the finger from the last press point,
// which moves along; without zoom nothing moves and the press point stays.
#include <QtTest>

#include "mainwindow/windowviewstate.h"

// Checks how a drag moves the zoomed picture. Each data row sets a zoom factor, the test puts the
// press point at (100, 100) by hand and feeds the moves to Pan in order. The offsets and the press
// point are compared only after the last move, so they show the sum of the whole drag, while the
// return value is checked at each move.
class TestWindowViewState : public QObject
{
    Q_OBJECT
private slots:
    void pan_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QList<QPoint>>("moves");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QPoint>("anchor");
        QTest::newRow("zoomed: two moves add up") << 2.0 << QList<QPoint>{{110, 90}, {130, 80}} << true
                                                  << QPointF(30, -20) << QPoint(130, 80);
        // The offset is in window pixels and is not scaled by 1.5: (-40, 40) and then (40, -40)
        // add up to (0, 0).
        QTest::newRow("zoomed: back to the press point") << 1.5 << QList<QPoint>{{60, 140}, {100, 100}} << true
                                                         << QPointF(0, 0) << QPoint(100, 100);
        QTest::newRow("not zoomed: nothing moves") << 1.0 << QList<QPoint>{{110, 90}} << false << QPointF(0, 0)
                                                   << QPoint(100, 100);
    }
    void pan()
    {
        QFETCH(double, factor);
        QFETCH(QList<QPoint>, moves);
        QFETCH(bool, moved);
        QFETCH(QPointF, offset);
        QFETCH(QPoint, anchor);
        WindowViewState view;
        view.zoom.factor = factor;
        view.panX = 100;
        view.panY = 100;
        for (const QPoint &move : moves)
            QCOMPARE(view.Pan(move.x(), move.y()), moved);
        QCOMPARE(QPointF(view.zoom.offsetX, view.zoom.offsetY), offset);
        QCOMPARE(QPoint(view.panX, view.panY), anchor);
    }
};

QTEST_GUILESS_MAIN(TestWindowViewState)
#include "tst_windowviewstate.moc"
