// NG and OK pictures for the image saver, checked by their pixels: the background is the positioned
// frame, failed ROIs and their defect boxes are red, passed outlines green, the verdict's size and
// baseline follow the frame width, the first NG ROI is noted only by the NG picture, and the stamps of
// the alarm-clearing method follow the picture state.
// With NG_PICTURE=<file.png> the evaluated-defect case also saves its picture.
#include <QtTest>

#include <QMutex>
#include <QPainter>

#include "cammerfixture.h"
#include "core/text/texttable.h"
#include "results/pendingpictures.h"
#include "vision/record/funccodes.h"
#include "vision/view/ngpicture.h"

namespace {
constexpr uint32_t Red = 0xFF0000;
constexpr uint32_t Green = 0x00FF00;

uint32_t Pixel(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

// The bounding box of the pixels of `colour` inside `area`.
QRect ColourBox(const QImage &image, const QRect &area, uint32_t colour)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Pixel(image, x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

// `text` drawn as the picture draws it, on black: the reference for sizes and places.
QImage Reference(const QSize &size, int pointSize, const QPoint &baseline, const QStringList &lines,
                 QColor colour = Qt::red)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    QFont font(QStringLiteral("SimHei"));
    font.setPointSize(pointSize);
    painter.setFont(font);
    painter.setPen(colour);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(baseline + QPoint(0, 30 * i), lines[i]);
    return image;
}

void FillGreyPattern(cv::Mat &frame)
{
    for (int y = 0; y < frame.rows; ++y)
        for (int x = 0; x < frame.cols; ++x)
            frame.at<uchar>(y, x) = static_cast<uchar>(40 + (x * 3 + y) % 150);
}

struct Mutex
{
    Mutex() { FailImageMutex = &mutex; }
    ~Mutex() { FailImageMutex = nullptr; }
    QMutex mutex;
};
}  // namespace

class TestNgPicture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FillTextTable();
        LanguageIndex = 1;
    }

    // Everything not drawn on is the positioned frame, not the raw or the shown one.
    void backgroundIsThePositionedFrame_data()
    {
        QTest::addColumn<bool>("fourByte");
        QTest::newRow("grey camera") << false;
        QTest::newRow("colour camera") << true;
    }
    void backgroundIsThePositionedFrame()
    {
        QFETCH(bool, fourByte);
        CammerFixture f(320, 240, fourByte);
        CammerData &d = *f.data;
        d.rawFrame.setTo(cv::Scalar::all(11));
        d.shownFrame.setTo(cv::Scalar::all(12));
        if (fourByte) {
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x)
                    d.positionedFrame.at<cv::Vec4b>(y, x) = cv::Vec4b(x % 256, y, (x + y) % 256, 0);
        } else {
            FillGreyPattern(d.positionedFrame);
        }
        const QImage picture = NgPicture::Compose(d, 0, PendingKindNg, false);
        QCOMPARE(picture.size(), QSize(320, 240));
        for (int y = 40; y < 240; y += 7)
            for (int x = 0; x < 320; x += 5) {
                const uint32_t expected =
                    fourByte ? d.positionedFrame.at<uint32_t>(y, x) : d.positionedFrame.at<uchar>(y, x) * 0x010101u;
                QCOMPARE(Pixel(picture, x, y), expected);
            }
    }

    // Verdict size and baseline by frame width, and the safety-door banner a line below.
    void verdictAndBanner_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("safetyDoor");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("firstLine");
        QTest::newRow("640 wide, NG") << 640 << 480 << 0 << false << 16 << 25;
        QTest::newRow("640 wide, NG, safety door") << 640 << 480 << 0 << true << 16 << 25;
        QTest::newRow("641 wide, OK") << 641 << 480 << 1 << false << 26 << 80;
        QTest::newRow("1920 wide, NG, safety door") << 1920 << 1080 << 0 << true << 26 << 80;
    }
    void verdictAndBanner()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, kind);
        QFETCH(bool, safetyDoor);
        QFETCH(int, pointSize);
        QFETCH(int, firstLine);
        QCOMPARE(NgPicture::StyleFor(width).pointSize, pointSize);
        QCOMPARE(NgPicture::StyleFor(width).firstLine, firstLine);

        CammerFixture f(width, height);
        const QImage picture = NgPicture::Compose(*f.data, 0, kind, safetyDoor);
        QStringList lines{kind == 0 ? "NG" : "OK"};
        if (safetyDoor)
            lines << TextRow(265);
        const uint32_t colour = kind == 0 ? Red : Green;
        const QImage expected = Reference(picture.size(), pointSize, QPoint(5, firstLine), lines, QColor(colour));
        const QRect area(0, 0, width, firstLine + 60);
        const QRect box = ColourBox(picture, area, colour);
        QVERIFY(!box.isEmpty());
        QCOMPARE(box, ColourBox(expected, area, colour));
        QVERIFY(box.bottom() <= firstLine + (safetyDoor ? 30 : 0) + pointSize / 3);
        QCOMPARE(ColourBox(picture, area, kind == 0 ? Green : Red), QRect());
        // Another size would not give the same box.
        const int other = pointSize == 16 ? 26 : 16;
        QVERIFY(ColourBox(Reference(picture.size(), other, QPoint(5, firstLine), lines, QColor(colour)), area, colour) !=
                box);
    }

    // A passed ROI is outlined green; a failed one red, with its defect boxes; inside a box the frame
    // is untouched.
    void outlinesAndBoxes()
    {
        CammerFixture f(640, 480);
        CammerData &d = *f.data;
        d.positionedFrame.setTo(100);
        const int passed = f.AddRect(0, QRect(100, 150, 80, 60), FuncCode::Defect, 3, 25, 50);
        const int failed = f.AddRect(0, QRect(300, 200, 200, 150), FuncCode::Defect, 3, 25, 50);
        d.roiOk[passed] = true;
        d.roiOk[failed] = false;
        d.defectBoxes[failed].count = 2;
        const int32_t boxes[2][4] = {{340, 240, 380, 270}, {420, 300, 450, 330}};
        std::memcpy(d.defectBoxes[failed].box, boxes, sizeof boxes);
        d.overallOk = false;
        const QImage picture = NgPicture::Compose(d, 0, PendingKindNg, false);

        QCOMPARE(Pixel(picture, 140, 150), Green);   // top edge of the passed ROI
        QCOMPARE(Pixel(picture, 100, 180), Green);   // left edge
        QCOMPARE(Pixel(picture, 400, 200), Red);     // top edge of the failed ROI
        QCOMPARE(Pixel(picture, 300, 300), Red);
        for (const auto &b : boxes) {
            QCOMPARE(Pixel(picture, (b[0] + b[2]) / 2, b[1]), Red);  // top edge of the box
            QCOMPARE(Pixel(picture, b[0], (b[1] + b[3]) / 2), Red);  // left edge
            QCOMPARE(Pixel(picture, b[2], (b[1] + b[3]) / 2), Red);  // right edge, one past the box
            QCOMPARE(Pixel(picture, (b[0] + b[2]) / 2, (b[1] + b[3]) / 2), 100u * 0x010101u);
        }
        // The labels stand above the shapes in their result colour.
        QVERIFY(!ColourBox(picture, QRect(100, 124, 200, 25), Green).isEmpty());
        QVERIFY(!ColourBox(picture, QRect(300, 174, 200, 25), Red).isEmpty());
        // Away from the drawings the frame is untouched.
        QCOMPARE(Pixel(picture, 600, 450), 100u * 0x010101u);
    }

    void labels_data()
    {
        QTest::addColumn<int>("roiCount");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("label");
        QTest::newRow("few ROIs") << 3 << 100 << "7:100/123";
        QTest::newRow("10 ROIs") << 10 << 100 << "7:100/123";
        QTest::newRow("11 ROIs") << 11 << 100 << "7:123";
        QTest::newRow("starts 165 from the right edge") << 3 << 1920 - 165 << "7:100/123";
        QTest::newRow("starts 164 from the right edge") << 3 << 1920 - 164 << "7:123";
    }
    void labels()
    {
        QFETCH(int, roiCount);
        QFETCH(int, left);
        QFETCH(QString, label);
        QCOMPARE(NgPicture::Label(7, roiCount, 1920, left, QStringLiteral("100"), 123), label);
    }

    // The label of a ROI as the picture draws it: limit by function code, short near the right edge.
    void roiLabels_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("details");
        QTest::addColumn<QString>("label");
        QTest::newRow("temperature, packed signed limits") << int(FuncCode::Temperature) << 50 << false
                                                           << QStringLiteral("1:-20--120/35°C");
        QTest::newRow("defect without details: system alarm area") << int(FuncCode::Defect) << 50 << false
                                                                   << "1:777/35";
        QTest::newRow("defect with details: its own area") << int(FuncCode::Defect) << 50 << true << "1:120/35";
        QTest::newRow("spot") << int(FuncCode::Spot) << 50 << true << QString("1:%1--120/35").arg(PackHalves(2, -20));
        QTest::newRow("164 from the right edge") << int(FuncCode::Defect) << 640 - 164 << true << "1:35";
    }
    void roiLabels()
    {
        QFETCH(int, code);
        QFETCH(int, left);
        QFETCH(bool, details);
        QFETCH(QString, label);
        CammerFixture f(640, 480);
        f.param.slot[Slot::ShowDetails] = details ? 1 : 0;
        f.param.slot[Slot::DefectAlarmArea] = 777;
        const int slot = f.AddRect(0, QRect(left, 100, 40, 40), code, 3, PackHalves(2, -20), PackHalves(0, 120));
        f.data->roiValue[slot] = 35;
        QCOMPARE(NgPicture::RoiLabel(*f.data, 0, 0), label);
    }

    // ROIs 3 and 5 fail: the NG picture notes 3 unless a number is noted already; the OK picture never.
    void firstNgRoi_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("NG picture, none noted") << 0 << 0 << 3;
        QTest::newRow("NG picture, 2 noted") << 0 << 2 << 2;
        QTest::newRow("OK picture") << 1 << 0 << 0;
    }
    void firstNgRoi()
    {
        QFETCH(int, kind);
        QFETCH(int, before);
        QFETCH(int, after);
        Mutex m;
        CammerFixture f(320, 240, false, 2, 1, 1);
        for (int i = 0; i < 6; ++i) {
            const int slot = f.AddRect(1, QRect(10 + 50 * i, 100, 30, 30), FuncCode::Defect, 3, 25, 50);
            f.data->roiOk[slot] = i != 2 && i != 4;
        }
        FirstNgRoi[1][1] = before;
        NgPicture::SaveFailImage(*f.data, 1, kind, false);
        QCOMPARE(FirstNgRoi[1][1], after);
        FirstNgRoi[1][1] = 0;
    }

    // The composed picture is what the saver finds in its table.
    void handedToTheSaver()
    {
        Mutex m;
        CammerFixture f(320, 240, false, 2, 1, 3);
        FillGreyPattern(f.data->positionedFrame);
        f.AddRect(0, QRect(50, 60, 100, 80), FuncCode::Defect, 3, 25, 50);
        AllocatePendingPictures(3, 320, 240);
        NgPicture::SaveFailImage(*f.data, 0, PendingKindOk, false);
        const QImage composed = NgPicture::Compose(*f.data, 0, PendingKindOk, false).copy();
        QCOMPARE(CopyPendingPicture(3, 0, PendingKindOk), composed);
        const QImage ng = CopyPendingPicture(3, 0, PendingKindNg);  // the NG picture is left as it was
        QCOMPARE(ColourBox(ng, ng.rect(), 0), ng.rect());
    }

    // The stamp by picture state, its place and size, and the state it moves to.
    void stamps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("next");
        const QString method = QStringLiteral("Alarm clear method: ");
        QTest::newRow("4: not detected") << 1920 << 4 << method + "Don't Detect" << 9;
        QTest::newRow("5: added as template") << 640 << 5 << method + "Add As Temp" << 9;
        QTest::newRow("6: re-detect on the cavity") << 1920 << 6 << method + "Re-detect switch to mold detection"
                                                  << 9;
        QTest::newRow("7: re-detected") << 640 << 7 << method + "Re-detected" << 8;
        QTest::newRow("8: OK on re-detection") << 1920 << 8 << "OK Image Re-detect" << 10;
        QTest::newRow("3: nothing") << 1920 << 3 << "" << 3;
        QTest::newRow("9: nothing") << 640 << 9 << "" << 9;
    }
    void stamps()
    {
        QFETCH(int, width);
        QFETCH(int, state);
        QFETCH(QString, text);
        QFETCH(int, next);
        Mutex m;
        const int height = width * 9 / 16;
        const NgPicture::Stamp stamp = NgPicture::StampFor(state);
        QCOMPARE(stamp.text, text);
        QCOMPARE(stamp.nextState, next);

        QImage grey(width, height, QImage::Format_RGB32);
        grey.fill(QColor(90, 90, 90));
        StorePendingPicture(2, 1, PendingKindNg, grey);
        StationState plant;
        plant.SetPictureState(2, 1, state);
        NgPicture::UpdateFailImage(2, 1, PendingKindNg, plant);
        QCOMPARE(plant.PictureState(2, 1), next);

        const QImage stamped = CopyPendingPicture(2, 1, PendingKindNg);
        const QRect area(0, 0, width, NgPicture::StyleFor(width).firstLine + 20);
        const QRect box = ColourBox(stamped, area, Red);
        if (text.isEmpty()) {
            QCOMPARE(stamped, grey);
            return;
        }
        const NgPicture::Style style = NgPicture::StyleFor(width);
        QCOMPARE(box, ColourBox(Reference(grey.size(), style.pointSize, QPoint(55, style.firstLine), {text}), area,
                                Red));
        QVERIFY(box.left() >= 55 && box.left() < 60);
    }

    // An evaluated defect: the NG picture shows the verdict, the outlines and the red defect box.
    void evaluatedDefect()
    {
        Mutex m;
        CammerFixture f(1920, 1080);
        const int defect = f.AddRect(0, QRect(600, 300, 500, 400), FuncCode::Defect, 3, 25, 100);
        const int clean = f.AddRect(0, QRect(1300, 500, 300, 300), FuncCode::Defect, 3, 25, 100);
        cv::Mat frame(1080, 1920, CV_8UC1, cv::Scalar(128));
        f.SetTemplate(0, 0, frame);
        f.BuildEngine();
        frame(cv::Rect(800, 450, 60, 40)).setTo(0);
        f.SetFrame(frame);
        f.Evaluate(0);
        QVERIFY(!f.data->overallOk);
        QVERIFY(!f.data->roiOk[defect]);
        QVERIFY(f.data->roiOk[clean]);
        QCOMPARE(f.data->defectBoxes[defect].count, 1);
        const int32_t *b = f.data->defectBoxes[defect].box[0];

        AllocatePendingPictures(0, 1920, 1080);
        NgPicture::SaveFailImage(*f.data, 0, PendingKindNg, true);
        QCOMPARE(FirstNgRoi[0][0], 1);
        const QImage picture = CopyPendingPicture(0, 0, PendingKindNg);
        QCOMPARE(Pixel(picture, (b[0] + b[2]) / 2, b[1]), Red);
        QCOMPARE(Pixel(picture, 850, 300), Red);
        QCOMPARE(Pixel(picture, 1450, 500), Green);
        QVERIFY(!ColourBox(picture, QRect(0, 0, 200, 110), Red).isEmpty());
        const QString save = qEnvironmentVariable("NG_PICTURE");
        if (!save.isEmpty())
            QVERIFY(picture.save(save));
        FirstNgRoi[0][0] = 0;
    }
};

QTEST_MAIN(TestNgPicture)
#include "tst_ngpicture.moc"
