// Editor column decisions: the controls shown by source, page and view mode, the position the editor
// opens on by IO mode and switches, and the camera a camera choice leads to.
#include <QtTest>

#include "core/params/sysparam.h"
#include "roieditor/editorcolumnpages.h"

class TestEditorColumnPages : public QObject
{
    Q_OBJECT
private slots:
    void shown_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("areaPage");
        QTest::addColumn<int>("viewMode");
        QTest::addColumn<int>("cameras");
        QTest::addColumn<QStringList>("shown");
        const QStringList head = {"pComboChangeSource", "pComboChangeCamera"};
        QTest::newRow("closed") << -1 << 0 << 0 << 2 << QStringList();
        QTest::newRow("template page, editing")
            << 0 << 0 << 3 << 2
            << head + QStringList{"pComboChangeDetect", "pCButtonReturn", "pCButtonEditArea", "pCButtonTempLast",
                                  "pCButtonTempNext", "pCButtonTempDeleteCur"};
        QTest::newRow("template page, NG review, one camera")
            << 0 << 0 << 2 << 1
            << QStringList{"pComboChangeSource", "pComboChangeDetect", "pCButtonReturn", "pCButtonEditArea",
                           "pCButtonTempLast", "pCButtonTempNext", "pCButtonTempDeleteCur", "pCButtonAutoChange"};
        QTest::newRow("area page")
            << 0 << 1 << 3 << 2
            << head + QStringList{"pComboChangeDetect", "pCButtonReturn", "pCButtonChangeOp", "pCButtonDrawRect",
                                  "pCButtonDrawCircle", "pCButtonDrawPloygn", "pCButtonDrawHand", "pCButtonCopyArea",
                                  "pCButtonDeleteROI", "pCButtonDeleteAllROI"};
        QTest::newRow("live, NG review")
            << 1 << 0 << 2 << 2
            << head + QStringList{"pCButtonAddTemp", "pCButtonNoCheckCur", "pCButtonAutoChange", "pCButtonReCheck",
                                  "pCButtonHelp"};
        QTest::newRow("live, editing") << 1 << 0 << 3 << 2 << head + QStringList{"pCButtonReturn"};
        QTest::newRow("recent NG")
            << 2 << 0 << 3 << 2
            << head + QStringList{"pComboChangeDetect", "pCButtonReturn", "pCButtonTempLast", "pCButtonTempNext",
                                  "pCButtonAddTemp"};
        QTest::newRow("NG records")
            << 4 << 1 << 2 << 2
            << head + QStringList{"pComboChangeDetect", "pCButtonReturn", "pCButtonTempLast", "pCButtonTempNext"};
    }
    void shown()
    {
        QFETCH(int, source);
        QFETCH(int, areaPage);
        QFETCH(int, viewMode);
        QFETCH(int, cameras);
        QFETCH(QStringList, shown);
        const QStringList got = EditorColumnPages::Shown(source, areaPage, viewMode, cameras);
        QCOMPARE(got, shown);
        for (const QString &name : got)
            QVERIFY(EditorColumnPages::ControlNames().contains(name));
    }

    // Full height while the controls fit (bottom margin 1, spacing 1), an even share below that.
    void controlHeight_data()
    {
        QTest::addColumn<int>("columnHeight");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("height");
        QTest::newRow("ten fit exactly") << 1010 << 10 << 100;
        QTest::newRow("ten, one pixel short") << 1009 << 10 << 99;
        QTest::newRow("area page on the panel") << 1017 << 12 << 83;
        QTest::newRow("NG review page") << 1017 << 7 << 100;
        QTest::newRow("not yet laid out") << 0 << 12 << 0;
    }
    void controlHeight()
    {
        QFETCH(int, columnHeight);
        QFETCH(int, shown);
        QFETCH(int, height);
        QCOMPARE(EditorColumnPages::ControlHeight(columnHeight, shown), height);
    }

    // The buttons keep their full height while the combos can give some up; then they share.
    void controlHeights_data()
    {
        QTest::addColumn<int>("columnHeight");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("combos");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("combo");
        QTest::newRow("all fit") << 1017 << 5 << 2 << 100 << 100;
        QTest::newRow("area page, one camera") << 1017 << 9 << 2 << 100 << 53;
        QTest::newRow("area page, two cameras") << 1017 << 9 << 3 << 95 << 50;
        QTest::newRow("only buttons") << 1017 << 12 << 0 << 83 << 83;
        QTest::newRow("far too short: even share") << 400 << 9 << 3 << 32 << 32;
        QTest::newRow("not yet laid out") << 0 << 9 << 3 << 0 << 0;
    }
    void controlHeights()
    {
        QFETCH(int, columnHeight);
        QFETCH(int, buttons);
        QFETCH(int, combos);
        QFETCH(int, button);
        QFETCH(int, combo);
        const EditorColumnPages::Heights heights = EditorColumnPages::ControlHeights(columnHeight, buttons, combos);
        QCOMPARE(heights.button, button);
        QCOMPARE(heights.combo, combo);
    }

    void enterPosition_data()
    {
        QTest::addColumn<int>("ioMode");
        QTest::addColumn<int>("productOn");
        QTest::addColumn<int>("shared");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("viewMode");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<int>("position");
        QTest::newRow("mode 1: shared, both sides, 3 -> 1") << 1 << 1 << 1 << 2 << 3 << 3 << 1;
        QTest::newRow("mode 1: shared, both sides, 2 -> 0") << 1 << 1 << 1 << 2 << 3 << 2 << 0;
        QTest::newRow("mode 1: right side only, 0 -> 2") << 1 << 1 << 0 << 1 << 3 << 0 << 2;
        QTest::newRow("mode 1: no product, 2 -> 3") << 1 << 0 << 0 << 2 << 3 << 2 << 3;
        QTest::newRow("mode 2: left side only, 3 -> 1") << 2 << 1 << 0 << 0 << 3 << 3 << 1;
        QTest::newRow("mode 2: left side only, 2 -> 0") << 2 << 1 << 0 << 0 << 3 << 2 << 0;
        QTest::newRow("mode 0: no product -> cavity") << 0 << 0 << 0 << 0 << 3 << 0 << 1;
        QTest::newRow("mode 0: shared -> product") << 0 << 1 << 1 << 0 << 3 << 1 << 0;
        QTest::newRow("mode 0: plain keeps the cycle's") << 0 << 1 << 0 << 0 << 3 << 1 << 1;
        QTest::newRow("NG review keeps the cycle's") << 0 << 0 << 1 << 0 << 2 << 0 << 0;
    }
    void enterPosition()
    {
        QFETCH(int, ioMode);
        QFETCH(int, productOn);
        QFETCH(int, shared);
        QFETCH(int, side);
        QFETCH(int, viewMode);
        QFETCH(int, cycle);
        QFETCH(int, position);
        SysParam param;
        param.slot[Slot::IoMode] = ioMode;
        param.slot[Slot::PositionEnabled0] = productOn;
        param.slot[Slot::CavityUsesProductParams] = shared;
        param.slot[Slot::IoSubMode] = side;
        QCOMPARE(EditorColumnPages::EnterPosition(cycle, viewMode, param, ioMode == 0 ? 2 : 4), position);
    }

    void cameraChoice_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("cameras");
        QTest::addColumn<int>("camera");
        QTest::newRow("a camera") << 1 << 0 << 3 << 1;
        QTest::newRow("all with the template: refused") << 3 << 0 << 3 << -1;
        QTest::newRow("all with live") << 3 << 1 << 3 << 3;
        QTest::newRow("all with live, one camera") << 1 << 1 << 1 << 0;
        QTest::newRow("all with recent NG: the last camera") << 3 << 2 << 3 << 2;
        QTest::newRow("all with NG records: the last camera") << 3 << 4 << 3 << 2;
    }
    void cameraChoice()
    {
        QFETCH(int, index);
        QFETCH(int, source);
        QFETCH(int, cameras);
        QFETCH(int, camera);
        QCOMPARE(EditorColumnPages::CameraAfterChoice(index, source, cameras), camera);
    }
};

QTEST_GUILESS_MAIN(TestEditorColumnPages)
#include "tst_editorcolumnpages.moc"
