// The image picker: which buttons each camera count and IO mode give, programmatic clicks in and out of
// range, the live source hiding the positions and the list, the signals coming before the list is
// rebuilt, and the lists over a working folder of templates and recorded pictures, including folders
// that are missing, empty or hold things that are not pictures.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QtTest>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "englishtexts.h"
#include "fakeeditorhost.h"
#include "results/picturefolders.h"
#include "roieditor/drawroiwidget.h"
#include "roieditor/imageinfolistmodel.h"
#include "roieditor/imagepickform.h"
#include "roieditor/imagepickformlist.h"
#include "roieditor/imagepickformsource.h"
#include "testworkdir.h"

namespace {

QButtonGroup *Group(const ImagePickForm &picker, const char *name)
{
    return picker.SourcePart()->findChild<QButtonGroup *>(QLatin1String(name));
}

// Writes `name` below `folder` with a modification time `age` seconds in the past.
void WriteAged(const TestWorkDir &dir, const QString &folder, const QString &name, int age,
               const QByteArray &bytes = "not really a jpeg")
{
    const QString path = folder + QLatin1Char('/') + name;
    QVERIFY(dir.writeFile(path, bytes));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
}

// The ids of the buttons of group `name` marked as chosen.
QList<int> Chosen(const ImagePickForm &picker, const char *name)
{
    QList<int> ids;
    for (QAbstractButton *button : Group(picker, name)->buttons()) {
        if (button->property("choose").toBool())
            ids << Group(picker, name)->id(button);
    }
    return ids;
}

}  // namespace

class TestImagePickForm : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        live_ = SysParam();
        SysParamLive = &live_;
        CameraCount = 4;
        DetectCount = 2;
    }
    void cleanup() { SysParamLive = nullptr; }

    void cameraButtonsFollowTheCameraCount_data()
    {
        QTest::addColumn<int>("cameras");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("allOffered");
        QTest::newRow("no camera: the one first camera") << 0 << 1 << false;
        QTest::newRow("one camera: no all-cameras entry") << 1 << 1 << false;
        QTest::newRow("two cameras") << 2 << 3 << true;
        QTest::newRow("four cameras") << 4 << 5 << true;
    }
    void cameraButtonsFollowTheCameraCount()
    {
        QFETCH(int, cameras);
        QFETCH(int, buttons);
        QFETCH(bool, allOffered);
        CameraCount = cameras;
        FakeEditorHost host;
        ImagePickForm picker;
        QCOMPARE(Group(picker, "cameragroup")->buttons().size(), buttons);
        QCOMPARE(picker.findChild<QAbstractButton *>(QStringLiteral("camera_btn_all")) != nullptr, allOffered);
        QCOMPARE(picker.findChild<QAbstractButton *>(QStringLiteral("camera_btn_0"))->text(), QStringLiteral("1号相机"));
    }

    void selectClicksOnlyExistingButtons_data()
    {
        QTest::addColumn<int>("cameras");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("clicked");
        QTest::newRow("four cameras, all") << 4 << 4 << true;
        QTest::newRow("four cameras, past the group") << 4 << 8 << false;
        QTest::newRow("four cameras, negative") << 4 << -1 << false;
        QTest::newRow("one camera, would-be all entry") << 1 << 1 << false;
        QTest::newRow("one camera, the camera") << 1 << 0 << true;
    }
    void selectClicksOnlyExistingButtons()
    {
        QFETCH(int, cameras);
        QFETCH(int, n);
        QFETCH(bool, clicked);
        CameraCount = cameras;
        FakeEditorHost host;
        ImagePickForm picker;
        QSignalSpy spy(&picker, &ImagePickForm::cameraChange);
        picker.SelectCamera(n);
        QCOMPARE(spy.count(), clicked ? 1 : 0);
        if (clicked) {
            QCOMPARE(spy.at(0).at(0).toInt(), n);
            QCOMPARE(picker.SelectedCamera(), n);
            QVERIFY(Group(picker, "cameragroup")->button(n)->property("choose").toBool());
        }
    }

    void detectButtonsFollowTheIoMode_data()
    {
        QTest::addColumn<int>("ioMode");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("standard") << 0 << QStringList{"成品检测", "模腔检测"};
        QTest::newRow("two-colour") << 1 << QStringList{"左成品检测", "左模腔检测", "右成品检测", "右模腔检测"};
        QTest::newRow("turntable") << 2 << QStringList{"左成品检测", "左模腔检测", "右成品检测", "右模腔检测"};
    }
    void detectButtonsFollowTheIoMode()
    {
        QFETCH(int, ioMode);
        QFETCH(QStringList, texts);
        live_.slot[Slot::IoMode] = ioMode;
        FakeEditorHost host;
        ImagePickForm picker;
        QStringList got;
        for (int i = 0; i < texts.size(); ++i)
            got << Group(picker, "detectgroup")->button(i)->text();
        QCOMPARE(Group(picker, "detectgroup")->buttons().size(), texts.size());
        QCOMPARE(got, texts);
    }

    void liveHidesPositionsAndListUntilAnotherSource()
    {
        FakeEditorHost host;
        ImagePickForm picker;
        picker.show();
        QSignalSpy spy(&picker, &ImagePickForm::sourceChange);
        picker.SelectSource(1);
        QVERIFY(!Group(picker, "detectgroup")->button(0)->isVisible());
        QVERIFY(!picker.ListPart()->isVisible());
        // Where the list stood, the panel's own dark ground.
        QCOMPARE(picker.grab().toImage().pixelColor(210, picker.height() - 10), QColor(0x31, 0x31, 0x31));
        picker.SelectSource(2);
        QVERIFY(Group(picker, "detectgroup")->button(0)->isVisible());
        QVERIFY(picker.ListPart()->isVisible());
        QVERIFY(picker.ListRows().isEmpty());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(picker.SelectedSource(), 2);
        QVERIFY(!Group(picker, "sourcegroup")->button(1)->property("choose").toBool());
        QVERIFY(Group(picker, "sourcegroup")->button(2)->property("choose").toBool());
    }

    // The editor's own choices and the main window change the source, camera and position without the
    // picker: each time it is shown it marks those in use, emitting nothing.
    void showingMarksWhatIsInUse_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("camera");
        QTest::addColumn<int>("position");
        QTest::newRow("template, camera 1, cavity") << 0 << 0 << 1;
        QTest::newRow("NG records, camera 3, product") << 4 << 2 << 0;
        QTest::newRow("live, all cameras") << 1 << 4 << 0;
    }
    void showingMarksWhatIsInUse()
    {
        QFETCH(int, source);
        QFETCH(int, camera);
        QFETCH(int, position);
        FakeEditorHost host;
        ImagePickForm picker;
        picker.show();
        // Chosen on the picker before: live, all cameras, the cavity.
        picker.SelectSource(1);
        picker.SelectCamera(4);
        picker.SelectDetect(1);
        picker.hide();
        const int sourceBefore = ImageSource;
        ImageSource = source;
        host.selectedCamera = camera;
        host.editor.editPosition = position;
        QSignalSpy sources(&picker, &ImagePickForm::sourceChange);
        QSignalSpy cameras(&picker, &ImagePickForm::cameraChange);
        QSignalSpy positions(&picker, &ImagePickForm::detectChange);
        picker.show();
        ImageSource = sourceBefore;
        QCOMPARE(Chosen(picker, "sourcegroup"), QList<int>{source});
        QCOMPARE(Chosen(picker, "cameragroup"), QList<int>{camera});
        QCOMPARE(Chosen(picker, "detectgroup"), QList<int>{position});
        QCOMPARE(picker.SelectedSource(), source);
        QCOMPARE(picker.SelectedCamera(), camera);
        QCOMPARE(picker.SourcePart()->CurrentPosition(), position);
        QCOMPARE(Group(picker, "detectgroup")->button(0)->isVisible(), source != 1);
        QCOMPARE(picker.ListPart()->isVisible(), source != 1);
        QCOMPARE(sources.count() + cameras.count() + positions.count(), 0);
    }

    // A source the editor takes with another camera or position (all cameras live, then the template of
    // camera 1) leaves the picker marking what the editor shows, not what was chosen before.
    void sourceChangeMarksTheCameraTheEditorTook_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("cameraTaken");
        QTest::addColumn<int>("positionTaken");
        QTest::newRow("template after all cameras live") << 0 << 0 << 1;
        QTest::newRow("NG records after all cameras live") << 4 << 0 << 0;
        QTest::newRow("live keeps all cameras") << 1 << 4 << 1;
    }
    void sourceChangeMarksTheCameraTheEditorTook()
    {
        QFETCH(int, source);
        QFETCH(int, cameraTaken);
        QFETCH(int, positionTaken);
        FakeEditorHost host;
        host.editor.editPosition = 1;
        ImagePickForm picker;
        picker.show();
        picker.SelectSource(2);
        picker.SelectDetect(1);
        picker.SelectSource(1);
        picker.SelectCamera(4);
        host.selectedCamera = 4;
        // The editor's answer to the source: the camera and position it shows with it.
        connect(&picker, &ImagePickForm::sourceChange, &picker, [&host, cameraTaken, positionTaken](int) {
            host.selectedCamera = cameraTaken;
            host.editor.editPosition = positionTaken;
        });
        picker.SelectSource(source);
        QCOMPARE(Chosen(picker, "sourcegroup"), QList<int>{source});
        QCOMPARE(Chosen(picker, "cameragroup"), QList<int>{cameraTaken});
        QCOMPARE(picker.SelectedCamera(), cameraTaken);
        QCOMPARE(Chosen(picker, "detectgroup"), QList<int>{positionTaken});
    }

    // The editor reacts to the camera signal first; the template list is that of the camera it chose.
    void templateListFollowsTheEditorAfterTheSignal()
    {
        TestWorkDir dir;
        FakeEditorHost host;
        host.editor.editPosition = 1;
        WriteAged(dir, PictureFolders::TemplateFolder(2, 1), QStringLiteral("template0.bmp"), 10);
        WriteAged(dir, PictureFolders::TemplateFolder(0, 1), QStringLiteral("template5.bmp"), 10);
        ImagePickForm picker;
        connect(&picker, &ImagePickForm::cameraChange, [&host](int camera) { host.selectedCamera = camera; });
        picker.SelectSource(0);
        picker.SelectCamera(2);
        QCOMPARE(picker.ListRows().size(), 1);
        QVERIFY(picker.ListRows().at(0).startsWith(QStringLiteral("template0.bmp ")));
        const QString time = QFileInfo(PictureFolders::TemplateFolder(2, 1) + QStringLiteral("/template0.bmp"))
                                 .lastModified().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
        QCOMPARE(picker.ListRows().at(0), QStringLiteral("template0.bmp ") + time);
    }

    void recordListsNewestFirst_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK records") << 3 << true;
        QTest::newRow("NG records") << 4 << false;
    }
    void recordListsNewestFirst()
    {
        QFETCH(int, source);
        QFETCH(bool, ok);
        TestWorkDir dir;
        FakeEditorHost host;
        const QString folder = ok ? PictureFolders::OkFolder(1, 1) : PictureFolders::NgFolder(1, 1);
        WriteAged(dir, folder, QStringLiteral("old.jpg"), 300);
        WriteAged(dir, folder, QStringLiteral("new.jpg"), 10);
        WriteAged(dir, folder, QStringLiteral("middle.jpg"), 100);
        WriteAged(dir, folder, QStringLiteral("notes.txt"), 5);
        ImagePickForm picker;
        picker.SelectCamera(1);
        picker.SelectDetect(1);
        picker.SelectSource(source);
        QCOMPARE(picker.ListRows(), (QStringList{"new.jpg", "middle.jpg", "old.jpg"}));
        QSignalSpy rows(&picker, &ImagePickForm::imageChange);
        QListView *view = picker.findChild<QListView *>(QStringLiteral("imageInfoListView"));
        emit view->clicked(view->model()->index(1, 0));
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.at(0).at(0).toInt(), 1);
    }

    // Whatever the folder holds, the list shows the picture files that are there and nothing breaks.
    void oddRecordFoldersGiveWhatIsThere_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("missing folder") << "missing" << QStringList{};
        QTest::newRow("empty folder") << "empty" << QStringList{};
        QTest::newRow("no pictures at all") << "others" << QStringList{};
        QTest::newRow("a folder named like a picture") << "folder" << QStringList{"real.jpg"};
        QTest::newRow("a damaged picture is still listed") << "damaged" << QStringList{"broken.jpg"};
    }
    void oddRecordFoldersGiveWhatIsThere()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, rows);
        TestWorkDir dir;
        FakeEditorHost host;
        const QString folder = PictureFolders::NgFolder(0, 0);
        if (layout == QLatin1String("empty"))
            QVERIFY(QDir().mkpath(folder));
        if (layout == QLatin1String("others")) {
            WriteAged(dir, folder, QStringLiteral("a.txt"), 5);
            WriteAged(dir, folder, QStringLiteral("b.bmp"), 5);
        }
        if (layout == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub.jpg")));
            WriteAged(dir, folder, QStringLiteral("real.jpg"), 5);
        }
        if (layout == QLatin1String("damaged"))
            WriteAged(dir, folder, QStringLiteral("broken.jpg"), 5, QByteArray(3, '\0'));
        ImagePickForm picker;
        picker.SelectSource(4);
        QCOMPARE(picker.ListRows(), rows);
    }

    // With all cameras chosen the records of a camera that does not exist are asked for: an empty list.
    void allCamerasWithRecordsListsNothing()
    {
        TestWorkDir dir;
        FakeEditorHost host;
        WriteAged(dir, PictureFolders::OkFolder(3, 0), QStringLiteral("a.jpg"), 5);
        ImagePickForm picker;
        picker.SelectCamera(4);
        picker.SelectSource(3);
        QVERIFY(picker.ListRows().isEmpty());
    }

    // Last: each language's texts stay installed, and the one installed last answers first.
    void headingsInTheDisplayLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("Traditional Chinese") << 2 << QStringList{"·圖片類型", "·相機", "·檢測類型"};
        QTest::newRow("Japanese") << 3 << QStringList{"·画像の種類", "·カメラ", "·検出の種類"};
        QTest::newRow("English") << 1 << QStringList{"·Picture type", "·Camera", "·Detection type"};
    }
    void headingsInTheDisplayLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, headings);
        TestWorkDir dir;
        QVERIFY(InstallLanguageTexts(language));
        ImagePickForm picker;
        QStringList shown;
        for (const QLabel *label : picker.SourcePart()->findChildren<QLabel *>())
            shown << label->text();
        for (const QString &heading : headings)
            QVERIFY2(shown.contains(heading), qPrintable(shown.join(QLatin1Char('|'))));
    }

private:
    SysParam live_;
};

QTEST_MAIN(TestImagePickForm)
#include "tst_imagepickform.moc"
