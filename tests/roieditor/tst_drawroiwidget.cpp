// The editor column through its host: the controls shown in each state, the position it opens on, the
// camera and position refusals, the source changes with the NG review's access check and alarm output,
// the recorded pictures it shows (also from odd folders), paging through templates, recent NG and
// recorded pictures with the title of each, re-check keeping or dropping the image source by the verdict
// view, template deletion named in the operator log, return closing the editor or going back to the live
// frames of the NG review, leave handing the window back. With MONITOR_SCREENSHOT_DIR set, the column is
// saved in each state.
#include <QDir>
#include <QImage>
#include <QLayout>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "cammerfixture.h"
#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "editorcolumnlive.h"
#include "fakeeditorhost.h"
#include "modalanswer.h"
#include "results/picturefolders.h"
#include "roieditor/drawroiwidget.h"
#include "roieditor/editorcolumnpages.h"
#include "roieditor/editorscreens.h"
#include "roieditor/editorstate.h"
#include "roieditor/imagepicklists.h"
#include "screenshot.h"
#include "screentexts.h"
#include "testworkdir.h"
#include "vision/view/cameratitletext.h"
#include "vision/shapes/clustomrect.h"
#include "vision/record/funccodes.h"
#include "vision/record/roirecordedits.h"
#include "vision/record/templatefiles.h"
#include "widgets/combobox.h"

namespace {

// Names come back in the order of ControlNames(), which controlsFitTheColumn uses as the order
// from top to bottom. isHidden() is asked rather than isVisible(), because a child that was not
// explicitly hidden counts as shown even while the column itself is not on screen. A name without
// a widget is left out silently, so a missing control shows up as a difference in the compared
// lists.
QStringList ShownControls(const DrawROIWidget &column)
{
    QStringList shown;
    for (const QString &name : EditorColumnPages::ControlNames()) {
        const QWidget *control = column.findChild<QWidget *>(name);
        if (control && !control->isHidden())
            shown << name;
    }
    return shown;
}

// Takes its list by value, so the caller's list keeps its order. Both sides of a comparison go
// through it when the set of controls matters and the sequence does not.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// Gives null when the column has no combo of that name. The callers use the result directly, so a
// renamed combo ends the run with a crash instead of a failed check.
ComboBox *Combo(const DrawROIWidget &column, const char *name)
{
    return column.findChild<ComboBox *>(QLatin1String(name));
}

// The button must exist, as the pointer from findChild is used without a check.
QString ButtonText(const DrawROIWidget &column, const char *name)
{
    return column.findChild<QPushButton *>(QLatin1String(name))->text();
}

// One grey camera of 16 x 8 pixels with six template slots, slots 0, 1, 3 and 5 in use (template k
// filled with 10 k + 1), `recentNg` recent NG pictures counted at the product position (picture j filled
// with 100 + j), seen by the column through the host double.
struct OneCamera
{
    // The members are built in the order they are declared: the work directory stands before the
    // rig, and the host goes first at the end, while the camera it points to is still alive.
    explicit OneCamera(int recentNg = 0) : rig(16, 8, false, 2, 6, 0)
    {
        // This global is not put back by the struct. Columns read it when they are built, so a
        // OneCamera has to be made before its column.
        CameraCount = 1;
        rig.param.slot[Slot::ProductDetection] = 1;
        // The grey values tell the slots apart: slot 0 is 1, slot 1 is 11, slot 3 is 31 and slot 5
        // is 51. Slots 2 and 4 are the gaps that paging has to jump over.
        for (int k : {0, 1, 3, 5})
            rig.SetTemplate(0, k, cv::Mat(8, 16, CV_8UC1, cv::Scalar(10 * k + 1)));
        // All kept frames are filled, whatever `recentNg` is, so that the count alone limits the
        // paging. A step past the count would show a valid but wrong grey value, not an empty
        // picture.
        for (int j = 0; j < RecentFramesKept; ++j)
            rig.data->recentFrames[0][j].setTo(100 + j);
        rig.data->recentFrameCount[0] = recentNg;
        // The host gets a plain pointer; the rig keeps the ownership.
        host.cameras << rig.data.get();
    }
    // One pixel is enough, because each test picture has a single grey value. The frame must hold
    // something already, as at() needs an existing pixel.
    int Shown() const { return rig.data->shownFrame.at<uchar>(0, 0); }
    TestWorkDir dir;
    CammerFixture rig;
    FakeEditorHost host;
};

// Writes pictures "<name>.jpg" into `folder`, the first oldest.
void WritePictures(const QString &folder, const QStringList &names)
{
    // A failing QVERIFY leaves this helper only, not the test that called it. The test then goes
    // on with too few pictures and fails at its own checks.
    QVERIFY(QDir().mkpath(folder));
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    // The times start one day back and rise by a minute per picture. For {"a", "b", "c"} this
    // makes c the newest, so a list with the newest first reads c, b, a and index 0 is c.
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    for (int i = 0; i < names.size(); ++i) {
        const QString path = folder + QLatin1Char('/') + names.at(i) + QStringLiteral(".jpg");
        QVERIFY(image.save(path));
        // The time is set after the picture is saved, since saving would stamp the file with the
        // current time. setFileTime works on an open file, hence the second opening.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(base.addSecs(60 * i), QFileDevice::FileModificationTime));
    }
}

}  // namespace

// The column takes its surroundings from globals: CameraCount, ImageSource, SysParamLive and
// whatever host is installed. A test therefore sets these up first, then builds the column, then
// acts on it. A slot ending in _data supplies the rows for the slot of the same name.
class TestDrawRoiWidget : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each data row, not just once per test, so a row does not inherit
    // the image source or the used-up note of the row before. Tests change slots of live_ after
    // this point and before they build a column.
    void init()
    {
        UseEditorColumnLive(live_);
        ImageSource = DrawROIWidget::SourceTemplate;
        // Arms the one-time note about shared parameters again; an earlier test may have used it
        // up.
        SharedParamNotePending = 1;
    }
    // Clears the global pointer after each row, so that nothing reads parameters through it
    // between tests.
    void cleanup() { SysParamLive = nullptr; }

    void combosFollowCamerasAndIoMode_data()
    {
        QTest::addColumn<int>("cameras");
        QTest::addColumn<int>("ioMode");
        QTest::addColumn<QStringList>("cameraItems");
        QTest::addColumn<int>("positions");
        QTest::newRow("one camera, standard") << 1 << 0 << QStringList{"1 号相机"} << 2;
        // With no camera the combo still offers the first one, so the list is the same as for one
        // camera.
        QTest::newRow("no camera") << 0 << 0 << QStringList{"1 号相机"} << 2;
        // The entry for all cameras comes last and exists only with more than one camera. The I/O
        // mode decides the number of positions: two for mode 0, four for modes 1 and 2.
        QTest::newRow("three cameras, two-colour")
            << 3 << 1 << QStringList{"1 号相机", "2 号相机", "3 号相机", "全部相机"} << 4;
        QTest::newRow("two cameras, turntable") << 2 << 2 << QStringList{"1 号相机", "2 号相机", "全部相机"} << 4;
    }
    void combosFollowCamerasAndIoMode()
    {
        QFETCH(int, cameras);
        QFETCH(int, ioMode);
        QFETCH(QStringList, cameraItems);
        QFETCH(int, positions);
        // Both values must be set before the column is built, because the combos are checked
        // straight after construction, without EnterEdit.
        CameraCount = cameras;
        live_.slot[Slot::IoMode] = ioMode;
        DrawROIWidget column;
        ComboBox *camera = Combo(column, "pComboChangeCamera");
        QStringList items;
        for (int i = 0; i < camera->count(); ++i)
            items << camera->itemText(i);
        QCOMPARE(items, cameraItems);
        // The last entry carries the camera number the column works with. With three cameras the
        // entry for all cameras sits at index 3 and carries 3, which equals CameraCount; with one
        // camera or none the single entry carries 0.
        QCOMPARE(camera->itemData(camera->count() - 1).toInt(), cameras > 1 ? cameras : 0);
        QCOMPARE(Combo(column, "pComboChangeDetect")->count(), positions);
        QCOMPARE(Combo(column, "pComboChangeSource")->count(), 5);
    }

    // Opening, flipping the page and the NG review show the rows of the table, one camera or several.
    void controlsShownByState_data()
    {
        QTest::addColumn<int>("cameras");
        QTest::addColumn<int>("viewMode");
        QTest::addColumn<bool>("flip");
        QTest::addColumn<int>("source");
        QTest::newRow("editing, template page") << 2 << 3 << false << 0;
        QTest::newRow("editing, area page") << 2 << 3 << true << 0;
        QTest::newRow("editing, one camera") << 1 << 3 << false << 0;
        QTest::newRow("NG review opens on live") << 2 << 2 << false << 1;
        QTest::newRow("NG review, one camera") << 1 << 2 << false << 1;
    }
    void controlsShownByState()
    {
        QFETCH(int, cameras);
        QFETCH(int, viewMode);
        QFETCH(bool, flip);
        QFETCH(int, source);
        CameraCount = cameras;
        // The host is not handed to the column; it only has to exist for the column to find it. It
        // is declared before the column so that it is still there when the column is destroyed.
        FakeEditorHost host;
        host.viewMode = viewMode;
        // A selected camera equal to CameraCount stands for all cameras: with two cameras, 2 means
        // both and 0 is the first. The NG review with several cameras opens in that state here,
        // the other rows on camera 0.
        host.selectedCamera = viewMode == 2 && cameras > 1 ? cameras : 0;
        DrawROIWidget column;
        column.resize(200, 2200);
        column.EnterEdit(false);
        // Turns from page 0 to page 1, which is the page number passed to the table below.
        if (flip)
            column.SlotChangeOp();
        QCOMPARE(ImageSource, source);
        QCOMPARE(column.SourceIndex(), source);
        // The expected set comes from the same table that lays down the pages, asked with the
        // row's source, page, view mode and camera count. What is tested is that the column
        // applies the table, not the contents of the table.
        QCOMPARE(Sorted(ShownControls(column)),
                 Sorted(EditorColumnPages::Shown(source, flip ? 1 : 0, viewMode, cameras)));
        column.show();
        // The picture is taken after the checks, so a failing row leaves none.
        SaveScreenshot(&column, QStringLiteral("editor-column-%1").arg(QTest::currentDataTag()));
    }

    // Whatever the state, the shown controls stand inside the column without covering one another: at
    // their full height of 100 in a tall column; in the panel's column the combos give up height first,
    // the buttons keep room for picture and caption.
    void controlsFitTheColumn_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("viewMode");
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("flip");
        QTest::newRow("area page, panel height") << 1017 << 3 << 0 << true;
        QTest::newRow("area page, tall column") << 1400 << 3 << 0 << true;
        QTest::newRow("template page, NG review") << 1017 << 2 << 0 << false;
        QTest::newRow("live, NG review") << 1017 << 2 << 1 << false;
    }
    void controlsFitTheColumn()
    {
        QFETCH(int, height);
        QFETCH(int, viewMode);
        QFETCH(int, source);
        QFETCH(bool, flip);
        FakeEditorHost host;
        host.viewMode = viewMode;
        // Camera 0 is chosen for the NG review rows too, so the rows that select the template
        // source have one camera to show.
        host.selectedCamera = 0;
        // As in the side column: a page of the given height, not a window that grows to its contents.
        QWidget side;
        side.resize(100, height);
        DrawROIWidget column(&side);
        column.setGeometry(0, 0, 100, height);
        side.show();
        column.EnterEdit(false);
        column.SetSourceIndex(source);
        if (flip)
            column.SlotChangeOp();
        // Layout changes are normally carried out later by the event loop. Activating the layout
        // here makes the geometries read below the final ones.
        column.layout()->activate();
        const QStringList shown = ShownControls(column);
        // With fewer than two controls the overlap check in the loop would have nothing to
        // compare.
        QVERIFY(shown.size() > 1);
        // Each control counts 100 pixels plus one of spacing. In 1017 pixels ten controls fit
        // (1010) and eleven do not (1111); in 1400 pixels thirteen fit (1313). This decides which
        // height rule the loop applies.
        const bool fullHeight = shown.size() * 101 <= height;
        // Starting at -1 allows the first control to begin at pixel row 0.
        int bottom = -1;
        for (const QString &name : shown) {
            const QRect box = column.findChild<QWidget *>(name)->geometry();
            // QRect::bottom() is the last row inside the box: a control from row 0 with height 100
            // ends at 99, so the next may start at 100. The check relies on the names coming in
            // their order from top to bottom.
            QVERIFY2(box.top() > bottom, qPrintable(name));
            QVERIFY2(box.bottom() < height, qPrintable(name));
            // Combos and buttons have different lower limits: a combo may shrink to ComboFloor, a
            // button to 90 pixels.
            const bool combo = qobject_cast<ComboBox *>(column.findChild<QWidget *>(name));
            if (fullHeight)
                QCOMPARE(box.height(), 100);
            else
                QVERIFY2(box.height() >= (combo ? EditorColumnPages::ComboFloor : 90), qPrintable(name));
            bottom = box.bottom();
        }
        SaveScreenshot(&side, QStringLiteral("editor-column-fit-%1").arg(QTest::currentDataTag()));
    }

    // In the panel's 100-pixel column the combos share one SimHei font, their lists' too, and their longer
    // entries ("OK图片记录", "全部相机", "模腔检测") show whole when chosen, in their list and closed.
    void comboEntriesShowWhole()
    {
        FakeEditorHost host;
        host.viewMode = 3;
        host.selectedCamera = 0;
        QWidget side;
        side.resize(100, 1017);
        DrawROIWidget column(&side);
        column.setGeometry(0, 0, 100, 1017);
        ScreenTexts texts;
        side.show();
        // The widgets must really be on screen before their texts are examined.
        QVERIFY(QTest::qWaitForWindowExposed(&side));
        column.EnterEdit(false);
        // One combo's font serves as the reference for the others and for their lists.
        const QFont font = Combo(column, "pComboChangeSource")->font();
        for (ComboBox *combo : column.findChildren<ComboBox *>()) {
            QVERIFY(combo->width() <= 100);
            QCOMPARE(combo->font().family(), QStringLiteral("SimHei"));
            QCOMPARE(combo->font(), font);
            QCOMPARE(combo->listView()->font(), font);
            // Stepping through the entries would otherwise run the column's slots, changing
            // camera, position or source and possibly opening a refusal box that blocks the test.
            // The earlier blocking state is put back after the loop.
            const bool blocked = combo->blockSignals(true);
            for (int i = 0; i < combo->count(); ++i) {
                combo->setCurrentIndex(i);
                texts.Walk(&side, combo->objectName() + QLatin1Char(' ') + combo->itemText(i));
                // Makes sure the entry's text was found at all. Without this, an entry that never
                // appeared would raise no fault and the test would pass for the wrong reason.
                QVERIFY2(!texts.Of(combo->itemText(i)).isEmpty(), qPrintable(combo->itemText(i)));
            }
            combo->blockSignals(blocked);
        }
        // Faults are gathered over all combos and entries and reported together, one per line, so
        // a single run names every clipped text.
        const QStringList faults = texts.Faults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The picker changes source and position through the slots, not the combos: the combos show its
    // choice, so that choosing the earlier entry in a combo afterwards is a change again.
    void pickerChoicesShowInTheCombos()
    {
        FakeEditorHost host;
        DrawROIWidget column;
        column.EnterEdit(false);
        QCOMPARE(column.EditPosition(), 0);
        // Calls the slot directly, as the picker does, so no combo has been touched yet.
        column.SlotChangeDetect(1);
        QCOMPARE(Combo(column, "pComboChangeDetect")->currentIndex(), 1);
        // A combo signals only a real change of index. Had it stayed at 0 while the position went
        // to 1, choosing 0 here would send nothing and the position would remain 1.
        Combo(column, "pComboChangeDetect")->setCurrentIndex(0);
        QCOMPARE(column.EditPosition(), 0);
        QCOMPARE(host.editor.editPosition, 0);

        column.SlotChangeSource(DrawROIWidget::SourceLive);
        QCOMPARE(column.SourceIndex(), int(DrawROIWidget::SourceLive));
        // The same for the source: the combo must have followed to live, or going back to the
        // template would not count as a change.
        Combo(column, "pComboChangeSource")->setCurrentIndex(DrawROIWidget::SourceTemplate);
        QCOMPARE(ImageSource, int(DrawROIWidget::SourceTemplate));
    }

    // The help button of the NG review opens the help on its alarm page through the window.
    void helpButtonShowsTheAlarmHelp()
    {
        FakeEditorHost host;
        host.viewMode = 2;
        DrawROIWidget column;
        column.EnterEdit(false);
        auto *help = column.findChild<QPushButton *>(QStringLiteral("pCButtonHelp"));
        QVERIFY(help && !help->isHidden());
        QCOMPARE(help->text(), TextRow(111));
        // The click goes through the button itself, so the test also covers its connection to the
        // window.
        QTest::mouseClick(help, Qt::LeftButton);
        QCOMPARE(host.alarmHelps, 1);
    }

    void sourceChoicesShowTheirControls_data()
    {
        QTest::addColumn<int>("source");
        QTest::newRow("recent NG") << 2;
        QTest::newRow("OK records") << 3;
        QTest::newRow("NG records") << 4;
        QTest::newRow("live") << 1;
    }
    void sourceChoicesShowTheirControls()
    {
        QFETCH(int, source);
        // Gives the record sources a directory of the test's own, with no pictures in it. The
        // controls have to appear even when there is nothing to show.
        TestWorkDir dir;
        FakeEditorHost host;
        DrawROIWidget column;
        column.EnterEdit(false);
        column.SetSourceIndex(source);
        QCOMPARE(ImageSource, source);
        // The arguments 3 and 2 are the view mode and the camera count. The test sets neither
        // itself, so it depends on the host starting in editing and on init() leaving two cameras.
        QCOMPARE(Sorted(ShownControls(column)), Sorted(EditorColumnPages::Shown(source, 0, 3, 2)));
        // The slider belongs to still pictures and is hidden for the live frames.
        QCOMPARE(host.zoomSliderVisible, source != 1);
        QVERIFY(host.zoomResets > 0);
    }

    void opensOnThePositionOfItsRules_data()
    {
        QTest::addColumn<int>("viewMode");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<int>("productOn");
        QTest::addColumn<int>("position");
        QTest::newRow("editing, cavity") << 3 << 1 << 1 << 1;
        // Position 0 is the product and 1 the cavity. With the product switched off, editing moves
        // from cycle position 0 to 1, whereas the NG review in the next row stays on 0 under the
        // same settings.
        QTest::newRow("editing, product off: cavity") << 3 << 0 << 0 << 1;
        QTest::newRow("NG review keeps the cycle position") << 2 << 0 << 0 << 0;
    }
    void opensOnThePositionOfItsRules()
    {
        QFETCH(int, viewMode);
        QFETCH(int, cycle);
        QFETCH(int, productOn);
        QFETCH(int, position);
        live_.slot[Slot::PositionEnabled0] = productOn;
        FakeEditorHost host;
        host.viewMode = viewMode;
        host.cyclePosition = cycle;
        DrawROIWidget column;
        column.EnterEdit(false);
        QCOMPARE(host.editor.editPosition, position);
        QCOMPARE(column.EditPosition(), position);
        QCOMPARE(Combo(column, "pComboChangeDetect")->currentIndex(), position);
        // The picker has to be told the position as well, or it would list pictures of another
        // one. The last entry counts, since the column may report more than once while opening.
        QCOMPARE(host.pickerDetects.last(), position);
    }

    void cameraChoices_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("camera");
        // With three cameras index 3 is the entry for all of them. A template belongs to one
        // camera, so the choice is turned down and camera 1, selected beforehand, stays.
        QTest::newRow("template, all cameras: refused") << 0 << 3 << 1;
        QTest::newRow("template, camera 3") << 0 << 2 << 2;
        QTest::newRow("live, all cameras") << 1 << 3 << 3;
        // Stored pictures belong to a single camera too, but here the choice is not refused: it
        // falls to the last camera, so index 3 becomes camera 2.
        QTest::newRow("recent NG, all: the last camera") << 2 << 3 << 2;
        QTest::newRow("NG records, all: the last camera") << 4 << 3 << 2;
    }
    void cameraChoices()
    {
        QFETCH(int, source);
        QFETCH(int, index);
        QFETCH(int, camera);
        TestWorkDir dir;
        CameraCount = 3;
        FakeEditorHost host;
        host.selectedCamera = 1;
        DrawROIWidget column;
        column.EnterEdit(false);
        column.SetSourceIndex(source);
        // Setting the index sends the combo's change signal, so the choice runs the same way as
        // one made by the operator.
        Combo(column, "pComboChangeCamera")->setCurrentIndex(index);
        QCOMPARE(host.selectedCamera, camera);
        // The combo must agree with the camera really selected, including after a refusal or a
        // fall back to the last camera.
        QCOMPARE(Combo(column, "pComboChangeCamera")->currentIndex(), camera);
        QCOMPARE(ImageSource, source);
    }

    void cameraWithoutPanelIsRefused()
    {
        CameraCount = 3;
        FakeEditorHost host;
        host.hiddenPanels << 2;
        DrawROIWidget column;
        column.EnterEdit(false);
        // The answer has to be ready before the choice is made: the refusal is a modal box, and
        // setCurrentIndex does not return until it is closed.
        ModalAnswer answer(ModalAnswer::Confirm);
        Combo(column, "pComboChangeCamera")->setCurrentIndex(2);
        QCOMPARE(answer.texts(), QStringList{"此相机未启用"});
        QCOMPARE(host.selectedCamera, 0);
        // The combo is put back to the old camera. Otherwise it would show a camera that is not
        // selected, and choosing that one again would send no signal.
        QCOMPARE(Combo(column, "pComboChangeCamera")->currentIndex(), 0);
    }

    void productPositionOffChoosesTheCavity()
    {
        live_.slot[Slot::ProductDetection] = 0;
        FakeEditorHost host;
        // Opens the column on the cavity, so that choosing entry 0 below is a real change and
        // reaches the slot.
        host.cyclePosition = 1;
        DrawROIWidget column;
        column.EnterEdit(false);
        ModalAnswer answer(ModalAnswer::Confirm);
        Combo(column, "pComboChangeDetect")->setCurrentIndex(0);
        QCOMPARE(answer.texts(), QStringList{TextRow(118)});
        QCOMPARE(host.editor.editPosition, 1);
        // The combo was at 0 when the refusal came, so the column had to set it back to 1.
        QCOMPARE(Combo(column, "pComboChangeDetect")->currentIndex(), 1);
    }

    void sharedParameterNoteOncePerRun()
    {
        live_.slot[Slot::CavityUsesProductParams] = 1;
        FakeEditorHost host;
        ModalAnswer answer(ModalAnswer::Confirm);
        // A new column in each round shows that the note is remembered in a global and not in the
        // column. The first change clears SharedParamNotePending, and the second passes without a
        // box.
        for (int round = 0; round < 2; ++round) {
            DrawROIWidget column;
            column.EnterEdit(false);  // opens on the product position (shared parameters)
            Combo(column, "pComboChangeDetect")->setCurrentIndex(1);
            QCOMPARE(host.editor.editPosition, 1);
        }
        QCOMPARE(answer.texts(), QStringList{TextRow(119)});
        QCOMPARE(SharedParamNotePending, 0);
    }

    void positionIgnoredWithLiveOrAllCameras()
    {
        FakeEditorHost host;
        DrawROIWidget column;
        column.EnterEdit(false);
        column.SetSourceIndex(DrawROIWidget::SourceLive);
        column.SlotChangeDetect(1);
        QCOMPARE(host.editor.editPosition, 0);
        column.SetSourceIndex(DrawROIWidget::SourceTemplate);
        // Written straight to the host, because choosing all cameras through the combo is refused
        // while the template source is on.
        host.selectedCamera = CameraCount;
        column.SlotChangeDetect(1);
        QCOMPARE(host.editor.editPosition, 0);
    }

    // In the NG review every source but the live frames switches the alarm off, and each asks for
    // access first; a refusal leaves everything as it was.
    void ngReviewSourceNeedsAccess_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("permission");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("alarmOffs");
        QTest::newRow("template refused") << 0 << 0 << 1 << 0;
        QTest::newRow("template granted") << 0 << 2 << 0 << 1;
        QTest::newRow("recent NG refused") << 2 << 0 << 1 << 0;
        QTest::newRow("NG records refused") << 4 << 0 << 1 << 0;
        QTest::newRow("OK records granted") << 3 << 1 << 3 << 1;
    }
    void ngReviewSourceNeedsAccess()
    {
        QFETCH(int, source);
        QFETCH(int, permission);
        QFETCH(int, shown);
        QFETCH(int, alarmOffs);
        TestWorkDir dir;
        FakeEditorHost host;
        host.viewMode = 2;
        host.selectedCamera = 1;
        DrawROIWidget column;
        column.EnterEdit(false);
        // The review opens on the live frames, and opening asks for no access: the single check
        // counted below comes from the source change.
        QCOMPARE(ImageSource, 1);
        // Permission 0 refuses, and the rows with 1 and 2 both pass. It is set after opening so
        // that it applies to the source change alone.
        host.permission = permission;
        column.SetSourceIndex(source);
        QCOMPARE(host.permissionChecks, 1);
        QCOMPARE(ImageSource, shown);
        QCOMPARE(column.SourceIndex(), shown);
        QCOMPARE(host.alarmOffs, alarmOffs);
        // Going back to live is free: neither the alarm count nor the number of checks moves. In
        // the refused rows the column is on live already, and asking for it again must not count
        // either.
        column.SetSourceIndex(DrawROIWidget::SourceLive);
        QCOMPARE(host.alarmOffs, alarmOffs);
        QCOMPARE(host.permissionChecks, 1);
    }

    void autoChangeTogglesInNgReview()
    {
        FakeEditorHost host;
        host.viewMode = 2;
        DrawROIWidget column;
        column.EnterEdit(false);
        // The toggle goes from live to the template and back. The first step needs access like any
        // other source change, which the host grants here by default.
        column.SlotAutoChange();
        QCOMPARE(ImageSource, 0);
        column.SlotAutoChange();
        QCOMPARE(ImageSource, 1);
        // In editing the toggle does nothing, so the source stays at 1 from the step before.
        host.viewMode = 3;
        column.SlotAutoChange();
        QCOMPARE(ImageSource, 1);
    }

    // With all cameras shown the NG review's toggle shows one camera's template, the first NG camera's,
    // and back shows all cameras live; a refused access leaves all cameras live.
    void autoChangeWithAllCamerasShowsATemplate_data()
    {
        QTest::addColumn<int>("ngCamera");  // -1: none
        QTest::addColumn<int>("permission");
        QTest::addColumn<int>("shownCamera");
        QTest::addColumn<int>("shownSource");
        QTest::newRow("camera 2 NG") << 1 << 2 << 1 << 0;
        QTest::newRow("camera 3 NG") << 2 << 2 << 2 << 0;
        QTest::newRow("none NG") << -1 << 2 << 0 << 0;
        QTest::newRow("access refused") << 1 << 0 << 3 << 1;
    }
    void autoChangeWithAllCamerasShowsATemplate()
    {
        QFETCH(int, ngCamera);
        QFETCH(int, permission);
        QFETCH(int, shownCamera);
        QFETCH(int, shownSource);
        CameraCount = 3;
        FakeEditorHost host;
        host.viewMode = 2;
        // Selects all cameras, which with three cameras is the value 3.
        host.selectedCamera = CameraCount;
        CammerData data[3] = {{0, 16, 8, false, 2, 3}, {1, 16, 8, false, 2, 3}, {2, 16, 8, false, 2, 3}};
        for (CammerData &camera : data)
            host.cameras << &camera;
        // With -1 no camera is marked NG, and the template shown is then that of camera 0.
        if (ngCamera >= 0)
            data[ngCamera].overallOk = false;
        DrawROIWidget column;
        column.EnterEdit(false);
        QCOMPARE(ImageSource, 1);
        host.permission = permission;
        column.SlotAutoChange();
        QCOMPARE(ImageSource, shownSource);
        QCOMPARE(host.selectedCamera, shownCamera);
        QCOMPARE(Combo(column, "pComboChangeCamera")->currentIndex(), shownCamera);
        // The second toggle ends in the same state for every row. After a grant it returns from
        // the template to all cameras live; after a refusal it is refused again and nothing has
        // moved.
        column.SlotAutoChange();
        QCOMPARE(ImageSource, 1);
        QCOMPARE(host.selectedCamera, CameraCount);
        CameraCount = 1;
    }

    // The recorded picture shown, newest first; a damaged file or an empty folder shows nothing.
    void recordsShownFromWhatIsThere_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<int>("count");
        QTest::newRow("a picture") << "picture" << true << 1;
        QTest::newRow("a damaged picture") << "damaged" << false << 1;
        QTest::newRow("empty folder") << "empty" << false << 0;
        QTest::newRow("missing folder") << "missing" << false << 0;
    }
    void recordsShownFromWhatIsThere()
    {
        QFETCH(QString, layout);
        QFETCH(bool, picture);
        QFETCH(int, count);
        TestWorkDir dir;
        // The folder is that of camera 0 at position 1, which is why the cycle position is set to
        // 1 before the column opens.
        const QString folder = PictureFolders::NgFolder(0, 1);
        if (layout != QLatin1String("missing"))
            QVERIFY(QDir().mkpath(folder));
        if (layout == QLatin1String("picture")) {
            QImage image(16, 8, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(folder + QStringLiteral("/2026-01-01 10.00.00.jpg")));
        }
        if (layout == QLatin1String("damaged"))
            QVERIFY(dir.writeFile(folder + QStringLiteral("/bad.jpg"), "no jpeg"));
        FakeEditorHost host;
        host.cyclePosition = 1;
        DrawROIWidget column;
        column.EnterEdit(false);
        column.SetSourceIndex(DrawROIWidget::SourceNgRecords);
        QCOMPARE(column.recordCount, count);
        QCOMPARE(column.recordKind, 0);
        QCOMPARE(!column.RecordImage().isNull(), picture);
        if (picture)
            QCOMPARE(column.recordName, QStringLiteral("2026-01-01 10.00.00"));
    }

    // The tools act only on one camera with the template source.
    void toolsArmOnlyOnATemplateOfOneCamera_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("camera");
        QTest::addColumn<int>("drawMode");
        QTest::newRow("template, one camera") << 0 << 1 << 4;
        // The value 2 stands for all cameras, as this test runs with two.
        QTest::newRow("template, all cameras") << 0 << 2 << 0;
        QTest::newRow("live") << 1 << 1 << 0;
        QTest::newRow("recent NG") << 2 << 1 << 0;
    }
    void toolsArmOnlyOnATemplateOfOneCamera()
    {
        QFETCH(int, source);
        QFETCH(int, camera);
        QFETCH(int, drawMode);
        FakeEditorHost host;
        host.selectedCamera = 1;
        DrawROIWidget column;
        column.EnterEdit(false);
        column.SetSourceIndex(source);
        // Changed on the host after the source is set, since the combo would refuse all cameras
        // for the template source.
        host.selectedCamera = camera;
        // A waiting copy request shows whether the tool took effect: arming a tool drops the
        // request, a tool that is ignored leaves it standing.
        host.editor.copyRequest = true;
        column.SlotDrawCircle();
        QCOMPARE(host.editor.drawMode, drawMode);
        QCOMPARE(host.editor.copyRequest, drawMode == 0);
        // In the first row this sets the request that the circle had just cleared. In the other
        // rows it was still set, so the check says only that it is not lost.
        column.SlotCopyArea();
        QCOMPARE(host.editor.copyRequest, true);
    }

    void polygonButtonNamesItsState()
    {
        FakeEditorHost host;
        DrawROIWidget column;
        column.EnterEdit(false);
        // Polygon and freehand share draw mode 2, and the freehand flag tells them apart. Each
        // slot must therefore set the flag as well as the mode.
        column.SlotDrawPloygn();
        QCOMPARE(host.editor.drawMode, 2);
        QVERIFY(!host.editor.freehand);
        QCOMPARE(ButtonText(column, "pCButtonDrawPloygn"), TextRow(33));
        column.SlotDrawRect();
        QCOMPARE(host.editor.drawMode, 1);
        // Arming another tool gives the polygon button its resting caption back; text row 33
        // stands only while the polygon is in use.
        QCOMPARE(ButtonText(column, "pCButtonDrawPloygn"), TextRow(53));
        column.SlotDrawHand();
        QCOMPARE(host.editor.drawMode, 2);
        QVERIFY(host.editor.freehand);
    }

    // Each source names what the view shows in the panel's title.
    void titleOfEachSource_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("title");
        const QString time = QStringLiteral("2026-01-02 03.04.05");
        QTest::newRow("template") << 0 << CameraTitleText::TemplateLine(0, 4, time);
        QTest::newRow("live") << 1 << QStringLiteral("实时画面");
        QTest::newRow("recent NG") << 2 << TextRow(314).arg(TextRow(263)).arg(1).arg(3);
        QTest::newRow("OK records, none") << 3 << QStringLiteral("OK记录共0张图片");
        QTest::newRow("NG records") << 4 << QStringLiteral("NG记录共3张图片 当前为第1张 c");
    }
    void titleOfEachSource()
    {
        QFETCH(int, source);
        QFETCH(QString, title);
        // Seven recent pictures are counted, yet the expected title speaks of three, because
        // paging stops at the first three.
        OneCamera one(7);
        const QString file = TemplateFiles::TemplatePath(0, 0, 0);
        // Only the file's time matters for the title, so two bytes are enough. The picture itself
        // comes from the template held in memory.
        QVERIFY(one.dir.writeFile(file, "BM"));
        QFile stamp(file);
        QVERIFY(stamp.open(QIODevice::ReadWrite));
        QVERIFY(stamp.setFileTime(QDateTime::fromString("2026-01-02 03.04.05", "yyyy-MM-dd hh.mm.ss"),
                                  QFileDevice::FileModificationTime));
        stamp.close();
        // Only the NG folder gets pictures. The OK folder stays empty, which is the case of a
        // title with a count of 0.
        WritePictures(PictureFolders::NgFolder(0, 0), {"a", "b", "c"});
        DrawROIWidget column;
        column.EnterEdit(false);
        column.SetSourceIndex(DrawROIWidget::SourceLive);
        // The spy starts after the switch to live, so titles sent while opening are not counted.
        // The row for live then chooses the source it already has, and a title must still come.
        QSignalSpy titles(&column, &DrawROIWidget::recentNgImg);
        column.SetSourceIndex(source);
        QVERIFY(!titles.isEmpty());
        QCOMPARE(titles.last().at(0).toString(), title);
    }

    // Templates page over the slots in use, wrapping; the view shows the template with its title.
    void templatesPageOverGaps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("to");
        QTest::newRow("next skips the gap") << 1 << true << 3;
        QTest::newRow("previous skips the gap") << 3 << false << 1;
        QTest::newRow("previous from the first wraps to the last") << 0 << false << 5;
        QTest::newRow("next from the last wraps to the first") << 5 << true << 0;
    }
    void templatesPageOverGaps()
    {
        QFETCH(int, from);
        QFETCH(bool, next);
        QFETCH(int, to);
        OneCamera one;
        DrawROIWidget column;
        column.EnterEdit(false);
        QCOMPARE(one.Shown(), 1);
        // Set directly and without a redraw, so the view still shows template 0 until the step is
        // made.
        one.rig.data->shownTemplate = from;
        QSignalSpy titles(&column, &DrawROIWidget::recentNgImg);
        next ? column.SlotTempNext() : column.SlotTempLast();
        QCOMPARE(one.rig.data->shownTemplate, to);
        // From slot 1 the next step passes the empty slot 2 and shows slot 3 with grey 31; from
        // slot 0 the previous step wraps to slot 5 with grey 51.
        QCOMPARE(one.Shown(), 10 * to + 1);
        QCOMPARE(titles.size(), 1);
        // The time is empty because no template file was written. The count of 4 is the number of
        // slots in use, not the six that exist.
        QCOMPARE(titles.last().at(0).toString(), CameraTitleText::TemplateLine(to, 4, QString()));
    }

    // A picker row shows the template its file names, whatever the folder order; a row naming no slot
    // in use changes nothing.
    void pickerRowShowsTheTemplateItNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("shown");
        QTest::newRow("slot in use") << "template3.bmp" << 3;
        QTest::newRow("slot not in use") << "template2.bmp" << 0;
        QTest::newRow("past the limit") << "template9.bmp" << 0;
    }
    void pickerRowShowsTheTemplateItNames()
    {
        QFETCH(QString, name);
        QFETCH(int, shown);
        OneCamera one;
        // Files exist for slots 2 and 9 as well, although slot 2 is not in use and slot 9 lies
        // beyond the six slots. The refusal then depends on the camera's slots and not on the
        // folder.
        for (const char *file : {"template0.bmp", "template2.bmp", "template3.bmp", "template9.bmp"})
            QVERIFY(one.dir.writeFile(PictureFolders::TemplateFolder(0, 0) + QLatin1Char('/') + file, "BM"));
        DrawROIWidget column;
        column.EnterEdit(false);
        const QStringList rows = ImagePickLists::Rows(0, 0, 0, 0, 0);
        int row = -1;
        // The blank after the name makes the match cover the whole file name and not just its
        // beginning. The row is looked up because its place in the list depends on the folder
        // order.
        for (int i = 0; i < rows.size(); ++i)
            row = rows.at(i).startsWith(name + QLatin1Char(' ')) ? i : row;
        // Without this check a row that was not listed would leave template 0 on view, and the
        // rows expecting 0 would pass without testing anything.
        QVERIFY(row >= 0);
        column.SlotTempList(row);
        QCOMPARE(one.rig.data->shownTemplate, shown);
        // A refused row leaves template 0, whose grey value is 1.
        QCOMPARE(one.Shown(), 10 * shown + 1);
    }

    // Recent NG pictures page over the first three at most, wrapping; the title stays.
    void recentNgPagesOverTheFirstThree_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("to");
        // The paging range is the smaller of the count and three. With seven pictures the step
        // from index 2 goes to 0; with two pictures the step from index 1 already does.
        QTest::newRow("seven: next from the third wraps") << 7 << 2 << true << 0;
        QTest::newRow("seven: previous from the first wraps") << 7 << 0 << false << 2;
        QTest::newRow("two: next from the second wraps") << 2 << 1 << true << 0;
        QTest::newRow("two: next") << 2 << 0 << true << 1;
        QTest::newRow("none: next stays") << 0 << 0 << true << 0;
        QTest::newRow("none: previous stays") << 0 << 0 << false << 0;
    }
    void recentNgPagesOverTheFirstThree()
    {
        QFETCH(int, count);
        QFETCH(int, from);
        QFETCH(bool, next);
        QFETCH(int, to);
        OneCamera one(count);
        DrawROIWidget column;
        column.EnterEdit(false);
        column.SetSourceIndex(DrawROIWidget::SourceRecentNg);
        // Choosing the source begins at picture 0. With a count of 0 the frame is still there and
        // filled, so the view shows 100 in that case too.
        QCOMPARE(one.Shown(), 100);
        one.rig.data->recentFrameIndex = from;
        QSignalSpy titles(&column, &DrawROIWidget::recentNgImg);
        next ? column.SlotTempNext() : column.SlotTempLast();
        QCOMPARE(one.rig.data->recentFrameIndex, to);
        QCOMPARE(one.Shown(), 100 + to);
        // The title holds no number that changes with the step, so paging must not send it again.
        QCOMPARE(titles.size(), 0);
    }

    // Recorded pictures page newest first, wrapping, each with its title; a picker row loads that
    // record; an empty folder pages nowhere.
    void recordsPageNewestFirst_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("title");
        const QStringList three{"a", "b", "c"};
        // Index 0 is c, 1 is b and 2 is a, and the title counts from 1. One step from c is
        // therefore picture 2, named b.
        QTest::newRow("next") << three << "next" << 0 << "OK记录共3张图片 当前为第2张 b";
        QTest::newRow("next from the oldest wraps") << three << "next" << 2 << "OK记录共3张图片 当前为第1张 c";
        QTest::newRow("previous from the newest wraps") << three << "last" << 0 << "OK记录共3张图片 当前为第3张 a";
        QTest::newRow("picker row") << three << "row 2" << 0 << "OK记录共3张图片 当前为第3张 a";
        // The empty title marks the row in which no title may be sent at all.
        QTest::newRow("empty folder") << QStringList() << "next" << 0 << QString();
    }
    void recordsPageNewestFirst()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, step);
        QFETCH(int, from);
        QFETCH(QString, title);
        OneCamera one;
        if (!files.isEmpty())
            WritePictures(PictureFolders::OkFolder(0, 0), files);
        DrawROIWidget column;
        column.EnterEdit(false);
        column.SetSourceIndex(DrawROIWidget::SourceOkRecords);
        // Set directly, without loading the picture at that index, so the title and picture
        // checked below must come from the step.
        column.recordIndex = from;
        QSignalSpy titles(&column, &DrawROIWidget::recentNgImg);
        if (step == QLatin1String("next"))
            column.SlotTempNext();
        else if (step == QLatin1String("last"))
            column.SlotTempLast();
        else
            column.SlotTempList(step.section(' ', 1).toInt());
        if (title.isEmpty()) {
            QCOMPARE(titles.size(), 0);
            QVERIFY(column.RecordImage().isNull());
            return;
        }
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles.last().at(0).toString(), title);
        // The title alone would not show that the file was read, so the loaded picture is checked
        // too.
        QVERIFY(!column.RecordImage().isNull());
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
        // A parameter set with its starting values replaces live_ for this one call.
        SysParam param;
        SysParam *previous = SysParamLive;
        SysParamLive = &param;
        FakeEditorHost host;
        host.viewMode = ngView ? 2 : 0;
        DrawROIWidget column;
        column.SlotReCheck();
        // Put back before the checks, because a failing check returns at once and the global would
        // then point to a local object that no longer exists.
        SysParamLive = previous;
        QVERIFY(host.calls.contains("verdict 1"));
        // No source was chosen in this test: the template source that has to stay is the one set
        // by init(). Without the NG view it drops to -1, meaning no source of the column's own.
        QCOMPARE(ImageSource, source);
    }

    // Adding a template and skipping the mould hide the image picker first.
    void pickerHiddenBeforeAddingOrSkipping_data()
    {
        QTest::addColumn<bool>("skip");
        QTest::newRow("add as template") << false;
        QTest::newRow("skip the mould") << true;
    }
    void pickerHiddenBeforeAddingOrSkipping()
    {
        QFETCH(bool, skip);
        FakeEditorHost host;
        DrawROIWidget column;
        // Called without EnterEdit: the picker has to be hidden whether or not the column has been
        // opened.
        skip ? column.SlotNoCheckCur() : column.SlotAddTemp();
        QCOMPARE(host.pickerHides, 1);
    }

    // After a re-check in the NG review the camera choice names the NG camera now shown.
    void reCheckNamesTheNextNgCamera()
    {
        FakeEditorHost host;
        host.viewMode = 2;
        CammerData first(0, 16, 8, false, 2, 3);
        CammerData second(1, 16, 8, false, 2, 3);
        second.overallOk = false;
        host.cameras << &first << &second;
        DrawROIWidget column;
        column.EnterEdit(false);
        // Moves to the camera that is OK, so the change to camera 1 below can only come from the
        // re-check.
        column.SlotChangeCamera(0);
        QCOMPARE(Combo(column, "pComboChangeCamera")->currentIndex(), 0);
        column.SlotReCheck();
        QCOMPARE(host.selectedCamera, 1);
        QCOMPARE(Combo(column, "pComboChangeCamera")->currentIndex(), 1);
    }

    void deletingTemplatesIsLogged()
    {
        TestWorkDir dir;
        FakeEditorHost host;
        // The file belongs to camera 1 at position 1, while the column stands on position 0. Its
        // removal shows that deleting all is not limited to the position being edited.
        const QString file = PictureFolders::TemplateFolder(1, 1) + QStringLiteral("/template0.bmp");
        QVERIFY(dir.writeFile(file, "BM"));
        DrawROIWidget column;
        column.SlotTempDeleteAll();
        QVERIFY(!QFile::exists(file));
        // Exactly one entry is expected, whatever the number of files removed.
        QCOMPARE(host.records, QStringList{TextRow(71)});
    }

    // Deleting a template flags the camera for training, and the next save (declined or not) trains it.
    void deletedTemplateIsTrainedAtTheNextSave()
    {
        OneCamera one;
        DrawROIWidget column;
        column.EnterEdit(false);
        one.rig.data->shownTemplate = 3;
        // Deleting asks first, so the answer must be ready before the slot is called.
        ModalAnswer yes(ModalAnswer::Confirm);
        column.SlotTempDeleteCur();
        QCOMPARE(one.rig.data->templateEnabled[0][3], 0);
        // The view moves on to the next slot in use. After slot 3 that is slot 5, since slot 4 is
        // empty, and its grey value is 51.
        QCOMPARE(one.rig.data->shownTemplate, 5);
        QCOMPARE(one.Shown(), 51);
        QVERIFY(column.RetrainPending(0));
        column.SlotSaveData();
        // The flag is gone after the save, so a second save does not train the camera again for
        // the same deletion.
        QVERIFY(!column.RetrainPending(0));
    }

    // Return hides keypad and picker, shows template 0 next time, sends the cameras their live settings
    // and hides the zoom; editing closes, the NG review goes back to the live frames and stays open.
    void returnClosesOrGoesBackToLive_data()
    {
        QTest::addColumn<int>("viewMode");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("sourceAfter");
        QTest::addColumn<int>("viewModeAfter");
        QTest::addColumn<bool>("open");
        QTest::newRow("editing a template closes") << 3 << 0 << -1 << 0 << false;
        QTest::newRow("editing records closes") << 3 << 4 << -1 << 0 << false;
        QTest::newRow("NG review on a template goes live") << 2 << 0 << 1 << 2 << true;
        QTest::newRow("NG review on live stays live") << 2 << 1 << 1 << 2 << true;
    }
    void returnClosesOrGoesBackToLive()
    {
        QFETCH(int, viewMode);
        QFETCH(int, source);
        QFETCH(int, sourceAfter);
        QFETCH(int, viewModeAfter);
        QFETCH(bool, open);
        OneCamera one;
        one.host.viewMode = viewMode;
        DrawROIWidget column;
        column.show();
        column.EnterEdit(true);
        column.SetSourceIndex(source);
        // This and the next two lines set values that return has to deal with: template 3 must go
        // back to 0, the slider must be hidden, and the draw mode shows whether the tools were
        // reset.
        one.rig.data->shownTemplate = 3;
        one.host.zoomSliderVisible = true;
        one.host.editor.drawMode = 1;
        QSignalSpy titles(&column, &DrawROIWidget::recentNgImg);
        column.SlotReturn();
        QCOMPARE(one.host.keypadHides, 1);
        QCOMPARE(one.host.pickerHides, 1);
        QCOMPARE(one.rig.data->shownTemplate, 0);
        QCOMPARE(one.host.cameraParamSends, 1);
        QVERIFY(!one.host.zoomSliderVisible);
        QCOMPARE(ImageSource, sourceAfter);
        QCOMPARE(one.host.viewMode, viewModeAfter);
        // The whole list is compared, so the view mode must be shown once and with the final
        // value, without a mode in between.
        QCOMPARE(one.host.viewModesShown, QList<int>{viewModeAfter});
        QCOMPARE(one.host.normalViewReturns, open ? 0 : 1);
        QCOMPARE(column.IsEditing(), open);
        QCOMPARE(column.isHidden(), !open);
        // Closing resets the tool to 0. In the NG review the column stays open and keeps the draw
        // mode as it was.
        QCOMPARE(one.host.editor.drawMode, open ? 1 : 0);
        // A title is required only when the source really changed. On a review that was live
        // already, none is demanded.
        if (open && source != 1)
            QCOMPARE(titles.last().at(0).toString(), QStringLiteral("实时画面"));
    }

    // A failed store keeps the column open on the edits for another try; a declined save closes it.
    void returnKeepsTheEditsWhenTheStoreFails_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("open");
        QTest::newRow("store fails: stays open on the edits") << int(ModalAnswer::Confirm) << true;
        QTest::newRow("save declined: closes") << int(ModalAnswer::Cancel) << false;
    }
    void returnKeepsTheEditsWhenTheStoreFails()
    {
        QFETCH(int, answer);
        QFETCH(bool, open);
        OneCamera one;
        CameraCount = 1;
        one.host.viewMode = 3;
        one.host.selectedCamera = 0;
        DrawROIWidget column;
        column.show();
        column.EnterEdit(true);
        column.SetSourceIndex(DrawROIWidget::SourceTemplate);
        auto *shape = new ClustomRect;
        shape->setRect(2, 2, 6, 4);
        // The shape goes into the working record only. The difference from the live record is the
        // unsaved edit that makes return ask about saving.
        RoiRecordEdits::AddRoi(*one.rig.data, 0, shape, FuncCode::Defect, one.rig.param);
        // No PARAM.db is open here, so a confirmed store fails.
        ModalAnswer boxes{static_cast<ModalAnswer::Action>(answer)};
        if (open)
            boxes.Then(ModalAnswer::Close);
        column.SlotReturn();
        QCOMPARE(boxes.answered(), open ? 2 : 1);
        QCOMPARE(column.IsEditing(), open);
        QCOMPARE(column.isHidden(), !open);
        QCOMPARE(one.host.normalViewReturns, open ? 0 : 1);
        // The edit is still in the working record in both rows, and the live record has not
        // received it. A failed store must not leave the two partly mixed.
        QCOMPARE(one.rig.data->workRecord.roiLists[0].size(), 1);
        QCOMPARE(one.rig.data->liveRecord.roiLists[0].size(), 0);
        if (open) {
            // The message names the camera at the start of its second line, and the prefix is five
            // characters long. value(1) gives an empty text if there is no second line, so the
            // check fails instead of crashing.
            QCOMPARE(boxes.texts().last().split(QStringLiteral("\r\n")).value(1).left(5), QStringLiteral("1号相机："));
            QCOMPARE(one.host.records.size(), 1);
            // The log entry puts the failure and the camera on one line, where the box splits
            // them.
            QVERIFY2(one.host.records[0].startsWith(QStringLiteral("参数保存失败，修改未生效！1号相机：")),
                     qPrintable(one.host.records[0]));
        } else {
            QVERIFY(one.host.records.isEmpty());
        }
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
        // The host starts with -1, so finding -1 afterwards proves that a refused position was
        // never passed on. The column itself stays on 0.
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
        // The column is not opened first. The accepted range is 0 to MaxPositions - 1, checked in
        // the slot itself.
        column.SlotChangeDetect(detect);
        QCOMPARE(host.editor.editPosition, hostPosition);
        QCOMPARE(column.EditPosition(), columnPosition);
    }

    // Without a main window the column works on its own.
    void worksWithoutAWindow()
    {
        DrawROIWidget column;
        column.SlotChangeDetect(2);
        column.SlotReCheck();
        column.SlotReturn();
        // Neither the re-check nor return may touch the chosen position, and with no view to ask
        // the source ends at -1.
        QCOMPARE(column.EditPosition(), 2);
        QCOMPARE(ImageSource, -1);
    }

    // Without a window the built-in editor state keeps the column's tool requests; a state installed
    // takes them while it lives, and once it is gone the built-in one answers again as it was left.
    void builtInStateKeepsTheToolsAlone()
    {
        // A host left over from another test would take the requests in place of the built-in
        // state, so both kinds must be absent before the test means anything.
        QVERIFY(!EditorState::Installed());
        QVERIFY(!EditorScreens::Installed());
        CameraCount = 1;
        // The tools need a single camera. With a CameraCount of 1, the value 1 would already mean
        // all cameras.
        EditorScreens::Instance()->SetSelectedCamera(0);
        EditorState &state = *EditorState::Instance();
        state.copyRequest = true;
        DrawROIWidget column;
        column.SlotDrawCircle();
        QCOMPARE(state.drawMode, 4);
        QVERIFY(!state.copyRequest);
        column.SlotDrawHand();
        QCOMPARE(state.drawMode, 2);
        QVERIFY(state.freehand);
        // A copy request and a drawing tool exclude each other: asking for a copy sets the draw
        // mode to 0, just as arming the circle cleared the request above.
        column.SlotCopyArea();
        QCOMPARE(state.drawMode, 0);
        QVERIFY(state.copyRequest);
        {
            // The inner block sets the lifetime: when it ends, the installed state is destroyed
            // and has to withdraw itself, leaving no pointer to it behind.
            EditorState window;
            EditorState::Install(&window);
            column.SlotDrawRect();
            QCOMPARE(window.drawMode, 1);
            QVERIFY(!window.copyRequest);
        }
        // The built-in state still holds the copy request and draw mode 0 from before, so the
        // rectangle reached the installed state alone.
        QCOMPARE(EditorState::Instance(), &state);
        QCOMPARE(state.drawMode, 0);
        QVERIFY(state.copyRequest);
    }

private:
    // A member rather than a local, so the parameters stay valid for as long as a column or the
    // global pointer may use them within a test.
    SysParam live_;
};

// Creates the QApplication that widgets need before any test runs. The moc file has to be included
// after the class, because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestDrawRoiWidget)
#include "tst_drawroiwidget.moc"
