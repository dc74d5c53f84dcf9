// The editor column through its host: re-check keeps or drops the image source by the verdict view,
// template deletion names itself in the operator log, return and leave hand the window back, the edited
// position reaches the window only when it exists.
#include <QDir>
#include <QtTest>

#include "core/system/globals.h"
#include "fakeeditorhost.h"
#include "results/picturefolders.h"
#include "roieditor/drawroiwidget.h"
#include "testworkdir.h"

class TestDrawRoiWidget : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ImageSource = DrawROIWidget::SourceTemplate;
        CameraCount = 2;
        DetectCount = 2;
    }

    void reCheckKeepsSourceOnlyInNgView_data()
    {
        QTest::addColumn<bool>("ngView");
        QTest::addColumn<int>("source");
        QTest::newRow("NG view shown: the chosen source stays") << true << int(DrawROIWidget::SourceTemplate);
        QTest::newRow("no NG view: back to the live frames") << false << -1;
    }
    void reCheckKeepsSourceOnlyInNgView()
    {
        QFETCH(bool, ngView);
        QFETCH(int, source);
        FakeEditorHost host;
        host.ngViewAfterReCheck = ngView;
        DrawROIWidget column;
        column.SlotReCheck();
        QCOMPARE(host.reChecks, 1);
        QCOMPARE(ImageSource, source);
    }

    void deletingTemplatesIsLogged()
    {
        TestWorkDir dir;
        FakeEditorHost host;
        const QString file = PictureFolders::TemplateFolder(1, 1) + QStringLiteral("/template0.bmp");
        QVERIFY(dir.writeFile(file, "BM"));
        DrawROIWidget column;
        column.SlotTempDeleteAll();
        QVERIFY(!QFile::exists(file));
        QCOMPARE(host.records, QStringList{TextRow(71)});
    }

    void returnHandsTheWindowBack()
    {
        FakeEditorHost host;
        DrawROIWidget column;
        column.EnterEdit(true);
        column.SlotReturn();
        QCOMPARE(host.normalViewReturns, 1);
        QCOMPARE(host.endDrawingCalls, 1);
        QCOMPARE(ImageSource, -1);
        QVERIFY(!column.IsEditing());
        QVERIFY(column.isHidden());
    }

    void leavingShowsLiveFramesAgain()
    {
        FakeEditorHost host;
        DrawROIWidget column;
        column.EnterEdit(true);
        column.SetSourceIndex(DrawROIWidget::SourceTemplate);
        column.LeaveEdit();
        QCOMPARE(ImageSource, int(DrawROIWidget::SourceNone));
        QVERIFY(column.isHidden());
    }

    void editedPositionReachesTheWindow_data()
    {
        QTest::addColumn<int>("detect");
        QTest::addColumn<int>("hostPosition");
        QTest::addColumn<int>("columnPosition");
        QTest::newRow("first position") << 0 << 0 << 0;
        QTest::newRow("last position") << MaxPositions - 1 << MaxPositions - 1 << MaxPositions - 1;
        QTest::newRow("negative: refused") << -1 << -1 << 0;
        QTest::newRow("past the last: refused") << MaxPositions << -1 << 0;
    }
    void editedPositionReachesTheWindow()
    {
        QFETCH(int, detect);
        QFETCH(int, hostPosition);
        QFETCH(int, columnPosition);
        FakeEditorHost host;
        DrawROIWidget column;
        column.SlotChangeDetect(detect);
        QCOMPARE(host.editPosition, hostPosition);
        QCOMPARE(column.EditPosition(), columnPosition);
    }

    // Without a main window the column works on its own.
    void worksWithoutAWindow()
    {
        DrawROIWidget column;
        column.SlotReCheck();
        column.SlotChangeDetect(2);
        column.SlotReturn();
        QCOMPARE(column.EditPosition(), 2);
        QCOMPARE(ImageSource, -1);
    }
};

QTEST_MAIN(TestDrawRoiWidget)
#include "tst_drawroiwidget.moc"
