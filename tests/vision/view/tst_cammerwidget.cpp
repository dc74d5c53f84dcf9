// Camera view: template and ignore-mask files and the synthetic template, construction on a stand-in
// camera with its record from PARAM.db, the frame grab rules, the overlay texts and places, the pixel
// readout, the pan, the click, the NG highlight painted over a defect, an area's label readable over
// another area's frame, and the legend's captions each the same gap before its swatch.
// With CAMMER_SCREENSHOT=<file.png> the simulated-camera case also saves its screenshot.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QScopeGuard>

#include <memory>

#include "cameraviewglobals.h"
#include "cammerfixture.h"
#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "devices/cameras/simulatecamera.h"
#include "fakecamera.h"
#include "testworkdir.h"
#include "vision/cameraviewstate.h"
#include "vision/engine/cammeralgorithm.h"
#include "vision/view/cammerwidget.h"
#include "vision/record/funccodes.h"
#include "vision/view/overlaylayout.h"
#include "vision/view/overlaypixels.h"
#include "vision/shapes/roiinterface.h"
#include "vision/record/templatefiles.h"

namespace {
// Maps index i to the grey (i, i, i), so that in an indexed image the stored byte and the grey
// level it shows are the same number.
QVector<QRgb> GreyTable()
{
    QVector<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(i, i, i));
    return table;
}

// A grey 8-bit indexed image with the grey table, every pixel `value`.
QImage GreyImage(int width, int height, int value)
{
    // The colour table does not fill the pixels: a new QImage is uninitialised until fill(), which
    // for this format takes the index and not a colour.
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(GreyTable());
    image.fill(value);
    return image;
}

// QImage::save does not create folders, so the path's folder is made first. The relative paths the
// tests pass land in the current folder, so a TestWorkDir comes before the first call. The result
// is false when the file could not be written, and the callers check it.
bool SaveImage(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "BMP");
}

// PARAM.db of the working folder on the parameter store's connection, with table cammer<c> holding
// `rows` (name, value).
class ParamDb
{
public:
    // The view reads its record while it is being constructed, so this object has to exist before
    // the CammerWidget. The folder is taken from the current one at this moment, which is why the
    // tests make their TestWorkDir earlier.
    ParamDb(int camera, const QList<QPair<QString, QString>> &rows)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", ParameterManager::ParamConnection);
        db.setDatabaseName(QDir::current().filePath("PARAM.db"));
        db.open();
        QSqlQuery q(db);
        // SQL placeholders stand for values only, so the camera number in the table name is put in
        // with arg() while the names and values of the rows are bound.
        q.exec(QStringLiteral("CREATE TABLE cammer%1 (name TEXT, value TEXT)").arg(camera));
        for (const auto &row : rows) {
            q.prepare(QStringLiteral("INSERT INTO cammer%1 (name, value) VALUES (?, ?)").arg(camera));
            q.addBindValue(row.first);
            q.addBindValue(row.second);
            q.exec();
        }
    }
    ~ParamDb()
    {
        // The second argument keeps the lookup from reopening a closed connection. The temporary
        // handle dies at the end of this statement, before the connection is removed; Qt warns
        // about a connection that is removed while handles to it remain.
        QSqlDatabase::database(ParameterManager::ParamConnection, false).close();
        QSqlDatabase::removeDatabase(ParameterManager::ParamConnection);
    }
};

// The system record and camera count the views read, restored afterwards.
struct Globals : CameraViewGlobals
{
    // The tests declare the folder, this object, ParamDb, the camera and the view in that order.
    // Destruction runs backwards, so the view goes before the camera it points to and before these
    // records, and the database closes before its folder goes.
    Globals() : CameraViewGlobals(3)
    {
        CameraCount = 2;
        CammerFixture::SetDetectionSlots(param, 3);
    }
    ~Globals() { CameraCount = 0; }
    // The area editor open on the first position's template, as the editing tests view it.
    void EditFirstTemplate()
    {
        // The three settings belong together: the template as picture source, position 0 in the
        // editor, and the editing view mode. The editor draws the view's workRecord, so tests that
        // want areas also copy liveRecord into it.
        context.imageSource = CameraViewContext::TemplateSource;
        context.editorPosition = 0;
        context.viewMode = CameraViewContext::RoiEditView;
    }
};

// Size and colour mode are settled before OpenCamera, so the view finds an open camera of the
// wanted format. The caller owns the camera and the view gets a plain pointer, so the returned
// pointer must outlive the view.
std::unique_ptr<FakeCamera> OpenFake(int width, int height, bool colour = false)
{
    auto bench = std::make_shared<FakeCamera::Bench>();
    bench->width = width;
    bench->height = height;
    auto camera = std::make_unique<FakeCamera>("fake_IID", bench);
    camera->SetColorMode(colour);
    camera->OpenCamera();
    return camera;
}
}  // namespace

// Each test builds its own folder, globals, camera and view, so none depends on another having
// run. A slot whose name ends in _data supplies the rows of the test it is named after, and that
// test runs once per row.
class TestCammerWidget : public QObject
{
    Q_OBJECT
private slots:
    // Size and depth are varied separately: a file is taken only when both match the camera. The
    // file one row short guards against a check of the width alone.
    void templateAcceptance_data()
    {
        QTest::addColumn<bool>("fourByteCamera");
        QTest::addColumn<int>("fileWidth");
        QTest::addColumn<int>("fileHeight");
        QTest::addColumn<bool>("fileIs32Bit");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("8-bit file of the camera's size") << false << 64 << 48 << false << true;
        QTest::newRow("8-bit file of another size") << false << 32 << 24 << false << false;
        QTest::newRow("8-bit file one row short") << false << 64 << 47 << false << false;
        QTest::newRow("32-bit file for a 1-byte camera") << false << 64 << 48 << true << false;
        QTest::newRow("32-bit file for a 4-byte camera") << true << 64 << 48 << true << true;
        QTest::newRow("8-bit file for a 4-byte camera") << true << 64 << 48 << false << false;
    }
    void templateAcceptance()
    {
        QFETCH(bool, fourByteCamera);
        QFETCH(int, fileWidth);
        QFETCH(int, fileHeight);
        QFETCH(bool, fileIs32Bit);
        QFETCH(bool, accepted);
        TestWorkDir dir;
        QImage file = fileIs32Bit ? QImage(fileWidth, fileHeight, QImage::Format_RGB32)
                                  : GreyImage(fileWidth, fileHeight, 77);
        if (fileIs32Bit)
            file.fill(qRgb(10, 20, 30));
        // The folder name carries the camera and the position, each counted from 1, and the file
        // name the template counted from 0. So cammer12/template1.bmp is camera 0, position 1,
        // template 1, which is read back below as templates[1][1].
        QVERIFY(SaveImage(file, "cammer12/template1.bmp"));
        CammerData data(0, 64, 48, fourByteCamera, 2, 3);
        TemplateFiles::LoadTemplates(data);
        QCOMPARE(data.templateEnabled[1][1] != 0, accepted);
        // The count includes template 0, which has no file here and is made up by the loader. A
        // refused file therefore leaves 1, an accepted one gives 2.
        QCOMPARE(data.templateTotal[1], accepted ? 2 : 1);
        const cv::Mat &t = data.templates[1][1];
        if (!accepted) {
            // countNonZero takes one channel only; reshape(1) views a 4-byte template as plain
            // bytes without copying. A refused file must leave every byte zero.
            QCOMPARE(cv::countNonZero(t.reshape(1)), 0);
        } else if (fourByteCamera) {
            // The last pixel of the last row is read, so a copy that stops early or slips by a row
            // shows. OpenCV holds the bytes as blue, green, red, so the fill of (10, 20, 30) comes
            // back as 30, 20, 10.
            const cv::Vec4b p = t.at<cv::Vec4b>(47, 63);
            QCOMPARE((QList<int>{p[0], p[1], p[2]}), (QList<int>{30, 20, 10}));
        } else {
            // The comparison yields a mask that is nonzero where a pixel differs from 77, so a
            // count of zero means that the whole picture matches.
            QCOMPARE(cv::countNonZero(t != 77), 0);
        }
    }

    // W = 1920: 255 for 480 <= x <= 1440 and 270 <= y <= 810, else 0; templates 1.. stay off and zero.
    void syntheticTemplate_data()
    {
        QTest::addColumn<bool>("fourByte");
        QTest::newRow("grey camera") << false;
        QTest::newRow("4-byte camera: the first W x H bytes only") << true;
    }
    // The bounds are quarters of the picture: 1920 / 4 = 480 and 3 * 480 = 1440 across, 1080 / 4 =
    // 270 and 810 down. Both ends belong to the rectangle, hence 961 x 541 bytes of 255.
    void syntheticTemplate()
    {
        QFETCH(bool, fourByte);
        TestWorkDir dir;
        CammerData data(0, 1920, 1080, fourByte, 2, 3);
        TemplateFiles::LoadTemplates(data);
        // This header lies over the template's own memory and reads it as one byte per pixel. On a
        // 4-byte camera it covers only the first quarter of the buffer, which is the first 270
        // pixel rows.
        const cv::Mat bytes(1080, 1920, CV_8UC1, data.templates[0][0].data);
        // The two opposite corners are tested inside, then one pixel beyond each of the four
        // sides. The count that follows rules out stray bytes elsewhere.
        QCOMPARE(int(bytes.at<uchar>(270, 480)), 255);
        QCOMPARE(int(bytes.at<uchar>(810, 1440)), 255);
        QCOMPARE(int(bytes.at<uchar>(500, 479)), 0);
        QCOMPARE(int(bytes.at<uchar>(500, 1441)), 0);
        QCOMPARE(int(bytes.at<uchar>(269, 1000)), 0);
        QCOMPARE(int(bytes.at<uchar>(811, 1000)), 0);
        QCOMPARE(cv::countNonZero(bytes), 961 * 541);
        if (fourByte) {
            // total() counts pixels, so it is multiplied by 4 to get bytes: 8294400 in all, less
            // the 2073600 checked above, leaves 6220800 that must be zero.
            const size_t all = data.templates[0][0].total() * 4;
            QCOMPARE(cv::countNonZero(cv::Mat(1, int(all - 1920 * 1080), CV_8UC1,
                                              data.templates[0][0].data + 1920 * 1080)), 0);
        }
        // Both positions get the synthetic template, not just the first. Template 2 stands for the
        // unused ones: allocated, but switched off and zero.
        for (int d = 0; d < 2; ++d) {
            QCOMPARE(data.templateTotal[d], 1);
            QCOMPARE(data.templateEnabled[d], (std::vector<int>{1, 0, 0}));
            QCOMPARE(cv::countNonZero(data.templates[d][2].reshape(1)), 0);
        }
    }

    // A missing template 0 is replaced even when later templates exist.
    void syntheticBesideStoredTemplates()
    {
        TestWorkDir dir;
        QVERIFY(SaveImage(GreyImage(64, 48, 9), "cammer21/template2.bmp"));
        CammerData data(1, 64, 48, false, 2, 3);
        TemplateFiles::LoadTemplates(data);
        // The total counts the enabled templates and is not the highest number plus one: template
        // 1 is a gap that stays off, so templates 0 and 2 give 2.
        QCOMPARE(data.templateEnabled[0], (std::vector<int>{1, 0, 1}));
        QCOMPARE(data.templateTotal[0], 2);
        // The centre (32, 24) lies within the synthetic rectangle of a 64 x 48 picture, columns 16
        // to 48 and rows 12 to 36. The file's value 9 shows that the stored template was not
        // overwritten.
        QCOMPARE(int(data.templates[0][0].at<uchar>(24, 32)), 255);
        QCOMPARE(int(data.templates[0][2].at<uchar>(0, 0)), 9);
    }

    // The row with width 0 writes no file. The 32-bit row keeps the right size, so only its depth
    // can be the reason for refusing it.
    void ignoreMaskFiles_data()
    {
        QTest::addColumn<int>("fileWidth");
        QTest::addColumn<bool>("fileIs32Bit");
        QTest::addColumn<int>("ignored");
        QTest::newRow("mask of the camera's size") << 64 << false << 10 * 10;
        QTest::newRow("mask of another size") << 32 << false << 0;
        QTest::newRow("32-bit mask") << 64 << true << 0;
        QTest::newRow("no file") << 0 << false << 0;
    }
    void ignoreMaskFiles()
    {
        QFETCH(int, fileWidth);
        QFETCH(bool, fileIs32Bit);
        QFETCH(int, ignored);
        TestWorkDir dir;
        if (fileWidth > 0) {
            QImage mask = GreyImage(fileWidth, 48, 0);
            for (int y = 5; y < 15; ++y)
                for (int x = 5; x < 15; ++x)
                    mask.setPixel(x, y, 200);
            if (fileIs32Bit)
                mask = mask.convertToFormat(QImage::Format_RGB32);
            QVERIFY(SaveImage(mask, "cammer12/ignorepoint.bmp"));
        }
        CammerData data(0, 64, 48, false, 2, 1);
        // The mask starts out full, 64 * 48 = 3072 nonzero pixels. A missing or refused file must
        // therefore clear it, and merely leaving the old mask in place would fail.
        data.ignoreMask[1].setTo(1);
        TemplateFiles::LoadIgnoreMasks(data);
        QCOMPARE(cv::countNonZero(data.ignoreMask[1]), ignored);
        // The file's byte 200 is kept as it is and not reduced to 1, so users of the mask have to
        // test for nonzero.
        if (ignored)
            QCOMPARE(int(data.ignoreMask[1].at<uchar>(5, 5)), 200);
        QCOMPARE(cv::countNonZero(data.ignoreMask[0]), 0);
    }

    // A coordinate becomes (x - offset) / zoom * image / screen, cut towards zero. For zoom 2:
    // (909 + 909) / 2 = 909, and 909 * 1920 / 1818 = 960; down, (508 + 508.5) / 2 = 508.25, and
    // times 1080 / 1017 that is 539.7, so 539.
    void pixelReadout_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("offsetX");
        QTest::addColumn<double>("offsetY");
        QTest::addColumn<QPoint>("image");
        QTest::newRow("no zoom: the shared screen spans the image") << 909 << 508 << 1.0 << 0.0 << 0.0
                                                                     << QPoint(960, 539);
        QTest::newRow("right edge") << 1817 << 1016 << 1.0 << 0.0 << 0.0 << QPoint(1918, 1078);
        QTest::newRow("zoom 2 with offsets") << 909 << 508 << 2.0 << -909.0 << -508.5 << QPoint(960, 539);
        // Here (0 - 1) / 2 gives about -0.53 after scaling, which truncation turns into 0 where
        // rounding down would give -1. The next row shows that there is no clamping: -200 * 1920 /
        // 1818 = -211.2 stays -211.
        QTest::newRow("left of the image truncates towards zero") << 0 << 0 << 2.0 << 1.0 << 1.0 << QPoint(0, 0);
        QTest::newRow("outside is kept") << 100 << 100 << 1.0 << 300.0 << 300.0 << QPoint(-211, -212);
    }
    void pixelReadout()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(double, zoom);
        QFETCH(double, offsetX);
        QFETCH(double, offsetY);
        QFETCH(QPoint, image);
        QCOMPARE(OverlayLayout::ReadoutPoint(x, y, zoom, offsetX, offsetY, 1920, 1080, 1818, 1017), image);
    }

    // The limit text depends on the function code, which picks one or two of the values a, b and
    // c. For the temperature only the low 16 bits count, taken as signed: 0x2FFEC has the low half
    // 0xFFEC, which is -20.
    void limitTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<bool>("perRoi");
        QTest::addColumn<QString>("text");
        QTest::newRow("defect without per-ROI parameters: system alarm area") << 0 << 3 << 25 << 400 << false
                                                                               << "150";
        QTest::newRow("defect with per-ROI parameters: its C") << 0 << 3 << 25 << 400 << true << "400";
        QTest::newRow("similarity: B") << 6 << 0 << 80 << 7 << false << "80";
        QTest::newRow("spot: B--C") << 1 << 0x3200 << 80 << 500 << false << "80--500";
        QTest::newRow("temperature: signed low halves") << 9 << 90 << int(0x2FFEC) << 120 << false << "-20--120";
        QTest::newRow("black area: C") << 4 << 0 << 50 << 100 << false << "100";
    }
    void limitTexts()
    {
        QFETCH(int, code);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(bool, perRoi);
        QFETCH(QString, text);
        SysParam param;
        // The ShowDetails slot decides for the defect whether the area's own C (400) or the
        // system's alarm area (150) is shown. The other codes are run with it off and still show
        // their own values.
        param.slot[Slot::ShowDetails] = perRoi ? 1 : 0;
        param.slot[Slot::DefectAlarmArea] = 150;
        QCOMPARE(OverlayLayout::LimitText(code, a, b, c, param), text);
    }

    void labels()
    {
        // With 10 as the second argument the limit is part of the label; from 11 on only the
        // number and the measured value remain.
        QCOMPARE(OverlayLayout::LabelText(3, 10, "80--500", 359), QStringLiteral("3: 80--500 / 359 "));
        QCOMPARE(OverlayLayout::LabelText(3, 11, "80--500", 359), QStringLiteral("3: 359"));
        // A temperature is shown with its unit, other values as plain numbers.
        QCOMPARE(OverlayLayout::LabelText(2, 3, "20--80", OverlayLayout::ValueText(FuncCode::Temperature, 35)),
                 QStringLiteral("2: 20--80 / 35°C "));
        QCOMPARE(OverlayLayout::ValueText(FuncCode::Defect, 359), QStringLiteral("359"));
        // The label is 25 high and normally starts 26 above the corner: 27 - 26 = 1 still fits.
        // From row 26 it would start at 0, so it is put at the corner's own row instead.
        QCOMPARE(OverlayLayout::LabelRect(QPoint(100, 27)), QRect(110, 1, 400, 25));
        QCOMPARE(OverlayLayout::LabelRect(QPoint(100, 26)), QRect(110, 26, 400, 25));
    }

    // A picture keeps its aspect ratio in any view, centred between empty bands.
    void pictureRect_data()
    {
        // The smaller of the two scales decides. For 1600 x 800 the height does: 800 * 1280 / 1024
        // = 1000 wide, and (1600 - 1000) / 2 = 300 on each side. An empty picture has no ratio to
        // keep, so it gets the whole view.
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("wide view: bands left and right") << QSize(1600, 800) << QSize(1280, 1024) << QRect(300, 0, 1000, 800);
        QTest::newRow("tall view: bands above and below") << QSize(800, 1000) << QSize(1280, 1024) << QRect(0, 180, 800, 640);
        QTest::newRow("same shape: the whole view") << QSize(640, 512) << QSize(1280, 1024) << QRect(0, 0, 640, 512);
        QTest::newRow("no picture yet: the whole view") << QSize(640, 480) << QSize(0, 0) << QRect(0, 0, 640, 480);
    }
    void pictureRect()
    {
        QFETCH(QSize, area);
        QFETCH(QSize, picture);
        QFETCH(QRect, rect);
        QCOMPARE(OverlayLayout::PictureRect(area, picture), rect);
    }

    void sizeSquares()
    {
        SysParam param;
        param.slot[Slot::ShowDetails] = 1;
        // Rectangle 100..199 x 50..149: centre row 99, quarter width 24.
        const auto squares = OverlayLayout::Squares(QRect(100, 50, 100, 100), 6, 400, param, 2.0f, 0.5f);
        // The filter square is centred on image column 125 and the area square on column 173,
        // which the horizontal scale 2 turns into 250 and 346. Row 99 times 0.5 is cut to 49. The
        // area square has the side 20, the root of 400.
        QCOMPARE(squares.filter, QRect(250 - 3, 49 - 3, 6, 6));
        QCOMPARE(squares.area, QRect(346 - 10, 49 - 10, 20, 20));
        // With the slot off, the 6 and 400 passed in are ignored and the system values apply: side
        // 4 for the filter, and the root of 50, 7.07, cut to 7.
        param.slot[Slot::ShowDetails] = 0;
        param.slot[Slot::FilterSize] = 4;
        param.slot[Slot::DefectAlarmArea] = 50;
        const auto system = OverlayLayout::Squares(QRect(100, 50, 100, 100), 6, 400, param, 1.0f, 1.0f);
        QCOMPARE(system.filter.size(), QSize(4, 4));
        QCOMPARE(system.area.size(), QSize(7, 7));
    }

    void outlinesAndColours()
    {
        // The first two calls differ only in the first argument, the second and third only in the
        // flag, and the last two only in the second argument, so each of the three is shown to
        // change the answer by itself.
        QVERIFY(OverlayLayout::ShowsOutlines(1, 1, false));
        QVERIFY(!OverlayLayout::ShowsOutlines(0, 1, false));
        QVERIFY(OverlayLayout::ShowsOutlines(0, 1, true));
        QVERIFY(OverlayLayout::ShowsOutlines(3, 0, false));
        QVERIFY(OverlayLayout::ShowsOutlines(2, 1, false));
        QVERIFY(!OverlayLayout::ShowsOutlines(2, 2, false));
        QCOMPARE(OverlayLayout::OutlineColour(0, false, 0, false), QColor(Qt::darkBlue));
        // This call and the next differ only in the third argument: 0 gives green and 9 red,
        // although the second argument is true both times.
        QCOMPARE(OverlayLayout::OutlineColour(1, true, 0, false), QColor(Qt::green));
        QCOMPARE(OverlayLayout::OutlineColour(1, true, 9, false), QColor(Qt::red));
        QCOMPARE(OverlayLayout::OutlineColour(1, false, 9, true), QColor(Qt::green));
        QCOMPARE(OverlayLayout::OutlineColour(2, false, 4, false), QColor(Qt::red));
    }

    void pan_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("offsets");
        QTest::newRow("zoom 1.0 changes nothing") << 1.0 << QPointF(0, 0);
        QTest::newRow("zoom 2 follows the finger") << 2.0 << QPointF(30, -20);
    }
    void pan()
    {
        QFETCH(double, zoom);
        QFETCH(QPointF, offsets);
        CameraViewState state;
        state.zoomFactor = zoom;
        int panned = 0;
        state.panned = [&]() { ++panned; };
        // Each step is measured from the previous point, not from the first press: +10 then +20
        // across is 30, -10 then -10 down is -20. If the anchor did not move along, the second
        // step would add 30 again and end at 40.
        state.SetPanAnchor(100, 100);
        state.PanImage(110, 90);
        state.PanImage(130, 80);
        QCOMPARE(QPointF(state.zoomOffsetX, state.zoomOffsetY), offsets);
        // The callback comes once per step that moved the picture; at zoom 1.0 it is not called at
        // all, so nothing is redrawn for a drag without effect.
        QCOMPARE(panned, zoom > 1.0 ? 2 : 0);
    }

    // The view reads its record from PARAM.db, trains its engine on it and starts grabbing.
    void construction()
    {
        TestWorkDir dir;
        Globals g;
        // The first number of detect0 is the position's count of areas. A rectangle's last four
        // numbers are its corners, both inclusive: 10 to 29 is 20 pixels, which is why its mask is
        // checked as 20 x 20.
        ParamDb db(0, {{"detect0", "2 0 0 0 0 0 0 0 0"},
                       {"ROI0-0", "3 50 100 4 1 0 0 10 10 29 29 "},
                       {"ROI0-1", "3 25 100 0 1 0 0 30 5 59 40"}});
        auto camera = OpenFake(64, 48);
        CammerWidget view(nullptr, 0, camera.get());
        QCOMPARE(view.station.imageWidth, 64);
        QCOMPARE(view.station.frameBytes, 64 * 48);
        QCOMPARE(view.station.interfaceId, QStringLiteral("fake_IID"));
        QVERIFY(view.station.grabbing);
        QVERIFY(!view.station.thermal && !view.station.simulated);
        QCOMPARE(view.station.liveRecord.roiCount[0], 2);
        QCOMPARE(view.station.liveRecord.funcCode[1], 0);
        QCOMPARE(view.station.liveRoiMasks[0].size(), cv::Size(20, 20));
        QVERIFY(!view.station.engine->PositionMask(0).empty());
        QVERIFY(view.station.engine->Defect(1).IsTrained());
        // No template file was written, so the one template counted is the synthetic one. It is
        // enough for the engine to be trained on while the view is being constructed.
        QCOMPARE(view.station.templateTotal[0], 1);
        QVERIFY(view.station.watchdogTimer->isActive());
        QCOMPARE(view.displayImage.size(), QSize(64, 48));
        // The image shares the memory of displayBuffer instead of copying it. Tests can therefore
        // read painted pixels from the buffer, and the buffer must not be reallocated while the
        // image is in use.
        QCOMPARE(view.displayImage.constBits(), view.station.displayBuffer.data);
        // The record being edited starts empty; only liveRecord is filled from the database. Tests
        // of the editor copy the one into the other themselves.
        QCOMPARE(view.station.workRecord.roiCount[0], 0);
        // Buffers for the positions in use only.
        QCOMPARE(int(view.station.templates.size()), DetectCount);
        QCOMPARE(int(view.station.recentFrames.size()), DetectCount);
        QCOMPARE(int(view.station.ignoreMask.size()), DetectCount);
    }

    // External trigger or another image source: new frames are counted but not shown.
    void grabFrame_data()
    {
        QTest::addColumn<bool>("externalTrigger");
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("shown");
        QTest::newRow("live image") << false << 1 << true;
        QTest::newRow("external trigger") << true << 1 << false;
        QTest::newRow("template source") << false << 0 << false;
    }
    void grabFrame()
    {
        QFETCH(bool, externalTrigger);
        QFETCH(int, source);
        QFETCH(bool, shown);
        TestWorkDir dir;
        Globals g;
        g.param.slot[Slot::ExternalTrigger] = externalTrigger ? 1 : 0;
        g.context.imageSource = source;
        // The plant keeps its own flag for whether live frames are shown. The test sets it to
        // agree with the image source, since setting the source field alone does not change it.
        g.plant.liveFrameShown = source == CameraViewContext::LiveSource;
        auto camera = OpenFake(64, 48);
        CammerWidget view(nullptr, 0, camera.get());
        const QByteArray frame(64 * 48, char(99));
        camera->Frames().StoreFrame(reinterpret_cast<const uchar *>(frame.constData()), frame.size());
        QVERIFY(view.station.GrabFrame());
        QCOMPARE(view.station.frameCounter, 1);
        QCOMPARE(int(view.station.rawFrame.at<uchar>(10, 10)), 99);
        // GrabFrame stores every new frame in rawFrame and counts it, but passes it on to
        // shownFrame and stamps grabTime only if it is to be shown. In the other two rows the
        // shown picture therefore stays 0.
        QCOMPARE(int(view.station.shownFrame.at<uchar>(10, 10)), shown ? 99 : 0);
        QCOMPARE(view.station.grabTime != 0, shown);
        // A frame is taken once: without a new StoreFrame the second call returns false and leaves
        // the counter at 1.
        QVERIFY(!view.station.GrabFrame());  // nothing new
        QCOMPARE(view.station.frameCounter, 1);
    }

    void pressWhileAllCamerasShown()
    {
        TestWorkDir dir;
        Globals g;
        // A selected camera equal to the camera count, here 2, means that all cameras are on
        // screen. A press then emits click with the view's own index, 1, instead of reading out a
        // pixel.
        g.context.selectedCamera = CameraCount;
        auto camera = OpenFake(64, 48);
        CammerWidget view(nullptr, 1, camera.get());
        view.resize(128, 96);
        QSignalSpy clicks(&view, &CammerWidget::click);
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), 1);
    }

    // The single camera shown reads out the pixel under the cursor and stores the pan anchor.
    void readoutOnPress()
    {
        TestWorkDir dir;
        Globals g;
        g.context.selectedCamera = 0;
        // The picture has the size of the shared screen, 1818 x 1017, so without zoom a view
        // coordinate is also the pixel's coordinate. The matrix is addressed row first, so the
        // point (100, 200) is at(200, 100).
        auto camera = OpenFake(1818, 1017);
        CammerWidget view(nullptr, 0, camera.get());
        view.station.shownFrame.at<uchar>(200, 100) = 42;
        QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 200));
        QCOMPARE(QPoint(g.context.cursorX, g.context.cursorY), QPoint(100, 200));
        QCOMPARE(g.context.cursorValue, 42);
        QCOMPARE(QPoint(g.context.panAnchorX, g.context.panAnchorY), QPoint(100, 200));
        QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 200));
    }

    // In the NG view of the live image, defect pixels of failed ROIs turn red while the blink is on, over
    // the frame the verdict was measured on (positioned), not the frame as grabbed.
    void ngHighlight_data()
    {
        QTest::addColumn<int>("viewMode");
        QTest::addColumn<int>("blink");
        QTest::addColumn<bool>("red");
        QTest::addColumn<int>("beneath");
        QTest::newRow("NG view, blink on") << 2 << 1 << true << 60;
        QTest::newRow("NG view, blink off") << 2 << 0 << false << 60;
        QTest::newRow("result view: the grabbed frame") << 1 << 1 << false << 128;
    }
    void ngHighlight()
    {
        QFETCH(int, viewMode);
        QFETCH(int, blink);
        QFETCH(bool, red);
        QFETCH(int, beneath);
        TestWorkDir dir;
        Globals g;
        // The area spans columns 10 to 49 and rows 10 to 39. The black square at 20 to 29 lies
        // wholly inside it and makes it fail.
        ParamDb db(0, {{"detect0", "1 0 0 0 0 0 0 0 0"}, {"ROI0-0", "0 50 10 4 1 0 0 10 10 49 39"}});
        g.plant.currentPosition = 0;
        g.context.viewMode = viewMode;
        auto camera = OpenFake(64, 48);
        CammerWidget view(nullptr, 0, camera.get());
        view.resize(64, 48);
        cv::Mat frame(48, 64, CV_8UC1, cv::Scalar(128));
        frame(cv::Rect(20, 20, 10, 10)).setTo(0);
        camera->Frames().StoreFrame(frame.data, 64 * 48);
        // The order matters: the frame is grabbed, then registered, then located, and only then
        // measured. Each step works on what the one before it left behind.
        view.station.GrabFrame();
        view.station.engine->Register(0);
        view.station.engine->Locate(0);
        view.station.engine->Detect(0);
        QVERIFY(!view.station.overallOk);
        // As if positioning had moved the frame: the measured frame differs from the grabbed one.
        view.station.positionedFrame(cv::Rect(12, 12, 6, 6)).setTo(60);
        // The blink is set by hand, so the picture does not depend on when the alarm timer fires.
        // It has to be set before grab(), which is what paints and fills displayBuffer.
        view.station.blinkState = blink;
        view.grab();
        const uint32_t inside = view.station.displayBuffer.at<uint32_t>(25, 25);
        QCOMPARE(inside == OverlayPixels::DefectColour, red);
        // Multiplying by 0x010101 repeats a grey level in the three colour bytes: 60 is 0x3C and
        // becomes 0x3C3C3C. The pixel (15, 15) lies in the altered patch, 12 to 17, so it tells
        // the positioned frame from the grabbed one.
        QCOMPARE(view.station.displayBuffer.at<uint32_t>(15, 15), uint32_t(beneath) * 0x010101u);
        // This pixel is outside both the area and the patch, so it must show the plain grey 128 in
        // every row.
        QCOMPARE(view.station.displayBuffer.at<uint32_t>(5, 5), 128u * 0x010101u);
    }

    // A view of another shape than its picture draws the picture whole with its aspect ratio, between
    // black bands; the areas are drawn on it at the one scale.
    void viewLetterboxesThePicture_data()
    {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QRect>("picture");
        // For a 64 x 32 picture in 128 x 128, the width allows scale 2 and the height 4. The
        // smaller one gives 128 x 64, with (128 - 64) / 2 = 32 empty rows above and below.
        QTest::newRow("tall view: bands above and below") << QSize(128, 128) << QRect(0, 32, 128, 64);
        QTest::newRow("wide view: bands left and right") << QSize(256, 64) << QRect(64, 0, 128, 64);
    }
    void viewLetterboxesThePicture()
    {
        QFETCH(QSize, view);
        QFETCH(QRect, picture);
        TestWorkDir dir;
        Globals g;
        g.plant.currentPosition = 0;
        g.context.viewMode = 0;
        auto camera = OpenFake(64, 32);
        CammerWidget widget(nullptr, 0, camera.get());
        widget.resize(view);
        cv::Mat frame(32, 64, CV_8UC1, cv::Scalar(128));
        camera->Frames().StoreFrame(frame.data, 64 * 32);
        widget.station.GrabFrame();
        const QImage shot = widget.grab().toImage();
        QCOMPARE(widget.pictureRect, picture);
        QCOMPARE(widget.scaleX, 2.0f);
        QCOMPARE(widget.scaleY, 2.0f);
        // The centre and two points one pixel inside opposite corners are sampled, so a picture
        // drawn smaller or shifted is noticed without relying on the border pixels themselves.
        QCOMPARE(QColor(shot.pixel(picture.center())), QColor(128, 128, 128));
        QCOMPARE(QColor(shot.pixel(picture.topLeft() + QPoint(1, 1))), QColor(128, 128, 128));
        QCOMPARE(QColor(shot.pixel(picture.bottomRight() - QPoint(1, 1))), QColor(128, 128, 128));
        // The bands beside the picture.
        const QPoint band = picture.top() > 0 ? QPoint(view.width() / 2, picture.top() / 2)
                                              : QPoint(picture.left() / 2, view.height() / 2);
        QCOMPARE(QColor(shot.pixel(band)), QColor(Qt::black));
    }

    // Selecting an area on the template keeps the other areas' frames drawn.
    void selectionKeepsTheOtherFrames()
    {
        TestWorkDir dir;
        Globals g;
        ParamDb db(0, {{"detect0", "2 0 0 0 0 0 0 0 0"},
                       {"ROI0-0", "3 25 100 4 1 0 0 4 4 20 20"},
                       {"ROI0-1", "3 25 100 4 1 0 0 40 4 60 20"}});
        g.EditFirstTemplate();
        auto camera = OpenFake(64, 32);
        CammerWidget widget(nullptr, 0, camera.get());
        widget.station.workRecord.CopyFrom(widget.station.liveRecord);
        widget.resize(128, 128);
        QCOMPARE(widget.station.workRecord.roiLists[0].size(), 2);
        widget.selectedRoi = 0;
        const QImage shot = widget.grab().toImage();
        // The bottom edge of the other area (below image row 20, widget row 32 + 41) against the row
        // below it.
        int drawn = 0;
        // The view is at scale 2 with 32 empty rows on top, so the edge below image row 20 is at
        // 32 + 21 * 2 - 1 = 73. Nine columns are compared with row 80, well below the area; six
        // must differ, which leaves room for gaps in the line.
        for (int x = 84; x < 118; x += 4)
            drawn += shot.pixel(x, 73) != shot.pixel(x, 80);
        QVERIFY2(drawn >= 6, qPrintable(QString::number(drawn)));
    }

    // An area's label stays readable where another area's frame runs under it: the label stands on a
    // plate of its own, through which the other frame does not show.
    void labelStandsClearOfOtherFrames()
    {
        TestWorkDir dir;
        Globals g;
        // Area 2's right edge (after image column 12, view x 208) runs down through area 1's label, which
        // stands above area 1's corner (view 160, 192); area 2's own label stands far above.
        ParamDb db(0, {{"detect0", "2 0 0 0 0 0 0 0 0"},
                       {"ROI0-0", "0 25 100 4 1 0 0 10 12 60 30"},
                       {"ROI0-1", "0 25 100 4 1 0 0 1 1 12 20"}});
        g.EditFirstTemplate();
        auto camera = OpenFake(64, 32);
        CammerWidget widget(nullptr, 0, camera.get());
        widget.station.workRecord.CopyFrom(widget.station.liveRecord);
        QCOMPARE(widget.station.workRecord.roiLists[0].size(), 2);
        // Area 1 passed (green), area 2 failed (red).
        widget.station.overallOk = false;
        // The results are set directly because no detection runs here. Only the two colours
        // matter: they let the pixel count tell area 1's label from area 2's frame.
        widget.station.roiOk[RoiSlot(0, 0)] = true;
        widget.station.roiOk[RoiSlot(0, 1)] = false;
        widget.resize(1024, 512);
        const QImage shot = widget.grab().toImage();
        QCOMPARE(widget.scaleX, 16.0f);
        // The text's extent is worked out here with the font of the view's labels. If the view's
        // font is changed, this one has to follow, or the plate would be looked for in the wrong
        // place.
        QFont font(QStringLiteral("SimHei"));
        font.setWeight(50);
        font.setPixelSize(30);
        const QFontMetrics metrics(font);
        const CammerSingleton &record = widget.station.workRecord;
        const QString text = OverlayLayout::LabelText(
            1, 2, OverlayLayout::LimitText(0, record.minWH[0], record.sensitivity[0], record.area[0], *SysParamLive),
            0);
        const QPoint corner(160, 192);
        const QRect glyphs = OverlayLayout::LabelGlyphs(OverlayLayout::LabelRect(corner), text, metrics);
        const QRect plate = OverlayLayout::LabelPlate(glyphs, corner);
        // This secures the test's own premise: the edge at (12 + 1) * 16 = 208 really runs through
        // the text. Otherwise the label would be free of red without the plate doing anything.
        QVERIFY(glyphs.left() < 208 && glyphs.right() > 208);
        // The plate stops short of area 1's own top edge.
        QVERIFY(plate.bottom() < corner.y());
        int red = 0;
        int green = 0;
        for (int y = plate.top(); y <= plate.bottom(); ++y) {
            for (int x = plate.left(); x <= plate.right(); ++x) {
                const QColor c(shot.pixel(x, y));
                // The thresholds accept the softened pixels at the edges of letters, not just the
                // pure colours. No red pixel may occur, and the green ones are counted too,
                // because an empty plate would also be free of red.
                red += c.red() > 160 && c.green() < 90 && c.blue() < 90;
                green += c.green() > 160 && c.red() < 90 && c.blue() < 90;
            }
        }
        QVERIFY2(red == 0, qPrintable(QStringLiteral("%1 red pixels in area 1's label").arg(red)));
        QVERIFY2(green > 50, qPrintable(QString::number(green)));
        // Area 2's frame is still drawn outside the label.
        QCOMPARE(QColor(shot.pixel(208, plate.bottom() + 20)), QColor(Qt::red));
    }

    // The template's legend: in every language each caption stands the same few pixels before its
    // swatch, the short caption as the long one, neither touching it.
    void legendGapBeforeSwatch_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Simplified Chinese") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("Traditional Chinese") << 2;
        QTest::newRow("Japanese") << 3;
    }
    void legendGapBeforeSwatch()
    {
        QFETCH(int, language);
        const int previous = LanguageIndex;
        // A failing QVERIFY returns from the test at once; the guard puts the language back on
        // that path too, so the tests that follow are not run in another language.
        const auto restore = qScopeGuard([previous] { LanguageIndex = previous; });
        LanguageIndex = language;
        FillTextTable();
        TestWorkDir dir;
        Globals g;
        g.EditFirstTemplate();
        auto camera = OpenFake(909, 508);
        CammerWidget widget(nullptr, 0, camera.get());
        // The view is exactly twice the 909 x 508 picture, so there are no bands, and the legend's
        // rows can be counted from the bottom: they start at 1016 - 80 = 936 and at 976.
        widget.resize(1818, 1016);
        // A black picture, so every lit pixel of the legend's rows is its caption or its swatch.
        widget.station.shownFrame.setTo(0);
        const QImage shot = widget.grab().toImage();
        const int h = widget.height();
        int gaps[2] = {0, 0};
        for (int row = 0; row < 2; ++row) {
            const int top = h - 80 + 40 * row;
            // Columns with anything lit over the swatch's rows, and columns lit all the way down.
            QVector<bool> lit(shot.width() / 2, false);
            QVector<bool> full(shot.width() / 2, true);
            for (int x = 0; x < lit.size(); ++x) {
                for (int y = top; y < top + OverlayLayout::LegendSwatch; ++y) {
                    // Blue weighs only 5/32 in qGray: a blue of 60 alone comes to 9 and would pass
                    // for black. It is therefore tested separately, so that dark blue parts count
                    // as lit.
                    const bool on = qGray(shot.pixel(x, y)) > 12 || qBlue(shot.pixel(x, y)) > 40;
                    lit[x] = lit[x] || on;
                    full[x] = full[x] && on;
                }
            }
            // The swatch: the first run of columns lit all the way down as wide as a swatch (no stroke of
            // a caption is).
            int swatch = -1;
            for (int x = 0, run = 0; x < full.size() && swatch < 0; ++x) {
                // The run length falls back to 0 at the first column that is not lit from top to
                // bottom. When it reaches the swatch's width at column x, the swatch began at x -
                // run + 1.
                run = full[x] ? run + 1 : 0;
                if (run == OverlayLayout::LegendSwatch)
                    swatch = x - run + 1;
            }
            QVERIFY2(swatch > 10, qPrintable(QStringLiteral("row %1: no swatch").arg(row)));
            int caption = swatch - 1;
            // Walks left from the swatch over the dark columns to the end of the caption. With the
            // swatch at 100 and the last lit column at 95, the gap is 100 - 95 - 1 = 4.
            while (caption >= 0 && !lit[caption])
                --caption;
            QVERIFY2(caption > 10, qPrintable(QStringLiteral("row %1: no caption").arg(row)));
            gaps[row] = swatch - caption - 1;
        }
        // The gap may be wider than LegendGap but not narrower, and the two rows may differ by one
        // pixel. A caption that touches its swatch gives 0 and fails.
        QVERIFY2(gaps[0] >= OverlayLayout::LegendGap && qAbs(gaps[0] - gaps[1]) <= 1,
                 qPrintable(QStringLiteral("gaps before the swatches: %1 and %2 px").arg(gaps[0]).arg(gaps[1])));
    }

    // Alarm blink: toggles while the camera is NG, back to 0 and stopped once it is OK.
    void alarmBlink()
    {
        TestWorkDir dir;
        Globals g;
        auto camera = OpenFake(64, 48);
        CammerWidget view(nullptr, 0, camera.get());
        view.station.overallOk = false;
        // The timer is started only so that its stopping can be checked. The slot is called
        // directly, and no event loop runs in between that could fire it.
        view.alarmTimer->start(1000);
        view.TimerShowAlarm();
        QCOMPARE(view.station.blinkState, 1);
        view.TimerShowAlarm();
        QCOMPARE(view.station.blinkState, 0);
        // This brings the blink from 0 back to 1, so the 0 checked after the camera turns OK is a
        // real reset and not left over from before.
        view.TimerShowAlarm();
        view.station.overallOk = true;
        view.TimerShowAlarm();
        QCOMPARE(view.station.blinkState, 0);
        QVERIFY(!view.alarmTimer->isActive());
    }

    // The simulated camera shows a moulded part left in the mould: the defect ROI over the cavity is
    // NG and its defect pixels are painted red; the other ROIs are outlined and labelled.
    void simulatedCameraView()
    {
        TestWorkDir dir;
        const QString pictures = qEnvironmentVariable("MONITOR_TEST_BINARY_DIR") + "/workdir-template/cammer15/";
        if (!QFile::exists(pictures + "template1.bmp"))
            QSKIP("simulated camera pictures not built");
        QDir().mkpath("cammer15");
        QDir().mkpath("cammer11");
        // The two pictures change places: template1 goes to cammer15 as template 0, while
        // template0 becomes the template of camera 0's first position, cammer11. The defect
        // depends on the two being different.
        QVERIFY(QFile::copy(pictures + "template1.bmp", "cammer15/template0.bmp"));
        QVERIFY(QFile::copy(pictures + "template0.bmp", "cammer11/template0.bmp"));
        Globals g;
        g.context.viewMode = CameraViewContext::NgView;
        g.plant.currentPosition = 0;
        g.param.slot[Slot::DefectFactor] = 1;
        ParamDb db(0, {{"detect0", "4 0 0 0 0 0 0 0 0"},
                       {"ROI0-0", "3 40 300 0 1 0 0 560 330 1360 750"},
                       {"ROI0-1", "3 25 100 4 1 0 0 170 120 270 220"},
                       {"ROI0-2", "12800 80 500 1 4 0 0 1700 910 70"},
                       {"ROI0-3", "3 25 100 3 1 0 0 1500 150 1800 300"}});
        CameraInfo first;
        first.index = 0;
        first.interfaceId = SimulateCamera::InterfaceId;
        SimulateCamera camera(first);
        camera.OpenCamera();
        // The frame has to be loaded before the view's GrabFrame, which takes whatever the camera
        // has stored.
        camera.LoadSimulatedFrame();
        CammerWidget view(nullptr, 0, &camera);
        view.resize(1212, 678);
        view.station.GrabFrame();
        view.station.engine->Register(0);
        view.station.engine->Locate(0);
        view.station.engine->Detect(0);
        QVERIFY(!view.station.overallOk);
        // Slot 0 is ROI0-0, the defect area over columns 560 to 1360 and rows 330 to 750. Only
        // this one is required to fail; the verdicts of the other three are not checked.
        QVERIFY(!view.station.roiOk[0]);
        QVERIFY(view.station.defectBoxes[0].count > 0);
        view.station.blinkState = 1;
        const QImage shot = view.grab().toImage();
        const QString out = qEnvironmentVariable("CAMMER_SCREENSHOT");
        if (!out.isEmpty())
            QVERIFY(shot.save(out));
        int red = 0;
        // Every second pixel of every second row is read, a quarter of the picture, so more than
        // 100 hits stand for roughly 400 red pixels or more.
        for (int y = 0; y < view.station.imageHeight; y += 2)
            for (int x = 0; x < view.station.imageWidth; x += 2)
                red += view.station.displayBuffer.at<uint32_t>(y, x) == OverlayPixels::DefectColour;
        QVERIFY(red > 100);
    }
};

// The macro creates the application object that widgets and fonts need before it runs the tests.
// The class with Q_OBJECT is defined in a source file, so its generated moc code is included after
// it.
QTEST_MAIN(TestCammerWidget)
#include "tst_cammerwidget.moc"
