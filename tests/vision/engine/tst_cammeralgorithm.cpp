// Detection engine: the measurement, kernel, verdict and detail rules of every function code on clean
// and defective frames, the ROI error codes and their log line, disabled cameras, brightness matching,
// registration and positioning pass-through, the warning of a failed alignment, the target shift, and the
// preview.
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include "cammerfixture.h"
#include "results/temperaturechartdata.h"
#include "syntheticimages.h"
#include "vision/record/funccodes.h"
#include "vision/models/imagehelpers.h"
#include "vision/shapes/roiinterface.h"

namespace {
// Frame size for most tests. Width and height differ, so a swapped row and column count would show
// up as a wrongly sized frame.
constexpr int W = 200;
constexpr int H = 150;
// The ROI covers x 40 to 99 and y 30 to 79. Square lies wholly inside it with a margin of at least
// 10 pixels on every side, so a marked defect never touches the ROI edge, where filtering behaves
// differently.
const QRect Roi(40, 30, 60, 50);
const cv::Rect Square(50, 40, 20, 20);

// Single-channel frame of one grey level. The cv::Mat constructor takes rows before columns, hence
// height first.
cv::Mat Uniform(int grey, int width = W, int height = H)
{
    return cv::Mat(height, width, CV_8UC1, cv::Scalar(grey));
}

// Uniform frame with one rectangle of another grey. frame(square) is a view on the same pixels, so
// setTo writes into the returned frame. The rectangle must lie inside the frame, or OpenCV throws.
cv::Mat WithSquare(int background, int grey, const cv::Rect &square = Square)
{
    cv::Mat frame = Uniform(background);
    frame(square).setTo(grey);
    return frame;
}

// Counts the warnings whose text holds a phrase.
struct WarningCounter
{
    // Static because a Qt message handler is a plain function pointer and can carry no state of
    // its own. Both members outlive a test, so each user sets count to 0 and phrase to its own
    // text before installing the handler.
    static inline int count = 0;
    static inline QString phrase;
    // While installed, this swallows all messages, counted or not. Tests therefore keep the
    // previous handler and put it back before they compare the totals.
    static void Handler(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg && text.contains(phrase))
            ++count;
    }
};
}  // namespace

using Detail = QList<int>;
// Lets a data column and QFETCH carry a whole detail list, because Qt Test looks up column types
// through the meta-type system.
Q_DECLARE_METATYPE(Detail)

class TestCammerAlgorithm : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs a slot with the suffix _data first and then calls the slot of the same name
    // once per row it added.
    void inRangeMask_data()
    {
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::addColumn<int>("count");
        // Both limits belong to the range, so the count is hi - lo + 1: 50 - 0 + 1 = 51 here, and
        // 255 - 200 + 1 = 56 in the next row.
        QTest::newRow("0..50") << 0 << 50 << 51;
        QTest::newRow("200..255") << 200 << 255 << 56;
        QTest::newRow("one value") << 50 << 50 << 1;
        // With lo above hi no value qualifies. The mask must come out empty rather than the limits
        // being swapped.
        QTest::newRow("empty range") << 60 << 50 << 0;
        QTest::newRow("everything") << 0 << 255 << 256;
    }
    void inRangeMask()
    {
        QFETCH(int, lo);
        QFETCH(int, hi);
        QFETCH(int, count);
        // One pixel for each possible grey, so the number of set mask pixels equals the number of
        // grey values accepted.
        cv::Mat ramp(1, 256, CV_8UC1);
        for (int v = 0; v < 256; ++v)
            ramp.at<uchar>(0, v) = v;
        cv::Mat dst;
        CammerAlgorithm::InRangeMask(ramp, dst, lo, hi);
        QCOMPARE(dst.type(), CV_8UC1);
        QCOMPARE(cv::countNonZero(dst), count);
        // The count alone would also fit a range shifted by one; checking every value pins down
        // both ends.
        for (int v = 0; v < 256; ++v)
            QCOMPARE(dst.at<uchar>(0, v) != 0, v >= lo && v <= hi);
    }

    // Each function code on a 128-grey frame and on the same frame with a 20 x 20 square drawn into the
    // ROI, against a 128-grey template (per-ROI parameters on, smallest spot 3).
    void functionCodes_data()
    {
        // The columns a, b and c are the raw ROI parameters, and their meaning depends on the
        // code. For a defect ROI they are kernel, grey threshold and alarm area; for a spot ROI, a
        // packs the grey range while b and c bound the area.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<bool>("defect");
        QTest::addColumn<int>("grey");         // of the square
        QTest::addColumn<int>("temperature");  // the camera's answer for a temperature ROI
        // Expected measurement: an area for the defect, spot and black or white area codes, a
        // number of spots for the white count, a score for similarity and the reading itself for
        // temperature.
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("ok");
        // The detail of a defect row lists code, value, b, c and a. Codes that report no detail
        // still contribute one empty list.
        QTest::addColumn<Detail>("detail");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<int>("marked");       // overlay pixels inside the ROI

        QTest::newRow("defect, clean") << 0 << 3 << 25 << 100 << false << 0 << 0 << 0 << true
                                       << Detail{0, 0, 25, 100, 3} << 0 << 0;
        // The two numbers differ because they count differently. Opening with kernel 3 clips the
        // four corner pixels, leaving 400 - 4 = 396 marked. The value fits the area of the outline
        // drawn through pixel centres: 19 x 19 = 361, less half a pixel at each clipped corner,
        // gives 359.
        QTest::newRow("defect, square of grey 0, kernel 3") << 0 << 3 << 25 << 100 << true << 0 << 0 << 359 << false
                                                            << Detail{0, 359, 25, 100, 3} << 1 << 396;
        // A spot ROI needs its area between b and c, so a clean frame with area 0 fails the
        // minimum of 80. In 0x3200 the low byte is 0 and the high byte 0x32 is 50, the two ends of
        // the grey range in the detail.
        QTest::newRow("spot 0..50, clean is below the least area") << 1 << 0x3200 << 80 << 500 << false << 0 << 0 << 0
                                                                   << false << Detail{1, 0, 80, 500, 0, 50} << 0 << 0;
        QTest::newRow("spot 0..50, square") << 1 << 0x3200 << 80 << 500 << true << 0 << 0 << 359 << true
                                            << Detail{1, 359, 80, 500, 0, 50} << 1 << 396;
        // Swapped bytes select the same grey range and give the same value. The detail still lists
        // the low byte first, so it reads 50, 0 instead of 0, 50.
        QTest::newRow("spot with the bytes the other way") << 1 << 0x0032 << 80 << 500 << true << 0 << 0 << 359
                                                           << true << Detail{1, 359, 80, 500, 50, 0} << 1 << 396;
        QTest::newRow("spot above the largest area") << 1 << 0x3200 << 80 << 300 << true << 0 << 0 << 359 << false
                                                     << Detail{1, 359, 80, 300, 0, 50} << 1 << 396;
        QTest::newRow("black area, clean") << 4 << 0 << 50 << 100 << false << 0 << 0 << 0 << true << Detail{} << 0
                                           << 0;
        // The corners are clipped here too although a is 0, so for this code the filter size does
        // not depend on a. With b as upper grey limit, 359 exceeds the allowed 100 and the ROI
        // fails.
        QTest::newRow("black area, square") << 4 << 0 << 50 << 100 << true << 0 << 0 << 359 << false << Detail{} << 1
                                            << 396;
        // Grey 51 is just outside 0 to 50, so nothing is marked. Together with the rows above this
        // fixes b as the last grey that counts as black.
        QTest::newRow("black area, square of grey 51") << 4 << 0 << 50 << 100 << true << 51 << 0 << 0 << true
                                                       << Detail{} << 0 << 0;
        QTest::newRow("white area, clean") << 5 << 0 << 200 << 100 << false << 255 << 0 << 0 << true << Detail{} << 0
                                           << 0;
        // For the white area b is the lowest grey that counts: the background of 128 stays below
        // 200 while the square of 255 lies above it.
        QTest::newRow("white area, square") << 5 << 0 << 200 << 100 << true << 255 << 0 << 359 << false << Detail{}
                                            << 1 << 396;
        QTest::newRow("white count, clean") << 7 << 1 << 200 << 0 << false << 255 << 0 << 0 << true << Detail{} << 0
                                            << 0;
        // The value is the number of spots, not their area. All 400 pixels stay marked, so with a
        // at 1 the corners are not clipped. One spot is already more than the permitted 0.
        QTest::newRow("white count, one spot") << 7 << 1 << 200 << 0 << true << 255 << 0 << 1 << false << Detail{}
                                               << 1 << 400;
        QTest::newRow("similarity, clean scores 100") << 6 << 0 << 80 << 0 << false << 0 << 0 << 100 << true
                                                      << Detail{} << 0 << 0;
        // Similarity judges by a minimum score, here 80, and not by a maximum. It neither marks
        // pixels nor stores boxes, even when it fails.
        QTest::newRow("similarity, square against a uniform template") << 6 << 0 << 80 << 0 << true << 0 << 0 << 0
                                                                       << false << Detail{} << 0 << 0;
        // Code 8 passes with value 0 although the square is in the frame: it reports a detail like
        // a defect ROI but measures nothing.
        QTest::newRow("defect without measurement") << 8 << 3 << 25 << 100 << true << 0 << 0 << 0 << true
                                                    << Detail{8, 0, 25, 100, 3} << 0 << 0;
        QTest::newRow("defect variant, clean") << 11 << 3 << 200 << 100 << false << 255 << 0 << 0 << true
                                               << Detail{11, 0, 200, 100, 3} << 0 << 0;
        QTest::newRow("defect variant, white square") << 11 << 3 << 200 << 100 << true << 255 << 0 << 359 << false
                                                      << Detail{11, 359, 200, 100, 3} << 1 << 396;
        // Only the code differs from the row above. A code outside the known set must give the
        // value, marks and verdict of code 11, while the detail keeps the number 42.
        QTest::newRow("unknown code measured like the variant") << 42 << 3 << 200 << 100 << true << 255 << 0 << 359
                                                                << false << Detail{42, 359, 200, 100, 3} << 1 << 396;
        // The limits sit in the low 16 bits: 0x10050 gives 0x50 = 80 and 0x140078 gives 0x78 =
        // 120. The upper halves do not appear in the detail, which ends with a.
        QTest::newRow("temperature 100 in 80..120") << 9 << 90 << 0x10050 << 0x140078 << false << 0 << 100 << 100
                                                    << true << Detail{9, 100, 80, 120, 90} << 0 << 0;
        QTest::newRow("temperature 121 above 80..120") << 9 << 90 << 0x10050 << 0x140078 << false << 0 << 121 << 121
                                                       << false << Detail{9, 121, 80, 120, 90} << 0 << 0;
        // The low half is a signed 16-bit number: 0xFFEC is -20 and 0x0014 is 20, so -21 falls
        // just below the range. Read as unsigned, the lower limit would be 65516.
        QTest::newRow("temperature limits in either order, signed") << 9 << 90 << 0x14FFEC << 0x10014 << false << 0
                                                                    << -21 << -21 << false
                                                                    << Detail{9, -21, -20, 20, 90} << 0 << 0;
    }
    void functionCodes()
    {
        QFETCH(int, code);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(bool, defect);
        QFETCH(int, grey);
        QFETCH(int, temperature);
        QFETCH(int, value);
        QFETCH(bool, ok);
        QFETCH(Detail, detail);
        QFETCH(int, boxes);
        QFETCH(int, marked);

        CammerFixture f(W, H);
        const int slot = f.AddRect(0, Roi, code, a, b, c);
        // Parameters, ROIs and templates are set up before BuildEngine, because the engine trains
        // its models from them there.
        f.SetTemplate(0, 0, Uniform(128));
        f.temperature = [&](int, int) { return temperature; };
        f.BuildEngine();
        // The count must be overwritten by this evaluation, also on a clean frame where no box is
        // found. Otherwise old boxes would stay on display.
        f.data->defectBoxes[slot].count = 7;  // stale boxes of an earlier evaluation
        f.SetFrame(defect ? WithSquare(128, grey) : Uniform(128));
        // The stages run one by one instead of through Evaluate so that the outcome of Measure can
        // be inspected before anything is committed. Each stage works on the frame the previous
        // one left behind: raw, aligned, positioned.
        f.engine->Register(0);
        f.engine->Locate(0);
        f.engine->PrepareDetect(0);
        const DetectionOutcome outcome = f.engine->Measure(0);

        QCOMPARE(f.data->roiValue[slot], value);
        QCOMPARE(f.data->roiOk[slot], ok);
        QCOMPARE(f.data->overallOk, ok);
        // The overall verdict is split in two: a temperature ROI may change only temperatureOk,
        // every other code only ordinaryOk. The operator can so tell the two kinds of alarm apart.
        QCOMPARE(f.data->ordinaryOk, code == 9 ? true : ok);
        QCOMPARE(f.data->temperatureOk, code == 9 ? ok : true);
        QCOMPARE(outcome.handOn, true);
        // Details and results hold one entry per measured ROI, so with a single ROI both lists
        // have length one, even where the detail itself is empty.
        QCOMPARE(outcome.details, QList<Detail>{detail});
        QCOMPARE(outcome.results, QList<int>{ok ? 1 : 0});
        QCOMPARE(outcome.verdict, ok);
        QVERIFY(outcome.errorCodes.isEmpty());
        QCOMPARE(outcome.temperatures, code == 9 ? QList<int>{temperature} : QList<int>{});
        QCOMPARE(f.data->defectBoxes[slot].count, boxes);
        if (boxes == 1) {
            const int32_t *box = f.data->defectBoxes[slot].box[0];
            // Boxes are stored as left, top, right, bottom in frame coordinates, with right and
            // bottom one past the last pixel: 50 + 20 = 70 and 40 + 20 = 60. The clipped corners
            // do not shrink the box.
            QCOMPARE((QList<int>{box[0], box[1], box[2], box[3]}), (QList<int>{50, 40, 70, 60}));
        }
        const cv::Rect roi(Roi.x(), Roi.y(), Roi.width(), Roi.height());
        QCOMPARE(cv::countNonZero(f.data->defectOverlay(roi)), marked);
        // The same count over the ROI and over the whole overlay proves that no pixel outside the
        // ROI was marked.
        QCOMPARE(cv::countNonZero(f.data->defectOverlay), marked);
    }

    // The limits themselves pass.
    void verdictBoundaries_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<bool>("ok");
        // Similarity compares with b as a minimum, and a score equal to b passes. The c of 0 has
        // no influence.
        QTest::newRow("similarity 79 below 80") << 6 << 79 << 80 << 0 << false;
        QTest::newRow("similarity 80 at 80") << 6 << 80 << 80 << 0 << true;
        QTest::newRow("spot at the least area") << 1 << 80 << 80 << 500 << true;
        QTest::newRow("spot at the largest area") << 1 << 500 << 80 << 500 << true;
        QTest::newRow("spot above the largest area") << 1 << 501 << 80 << 500 << false;
        QTest::newRow("black area at C") << 4 << 100 << 50 << 100 << true;
        QTest::newRow("white count above C") << 7 << 101 << 200 << 100 << false;
        QTest::newRow("temperature at the upper limit") << 9 << 120 << 0x10050 << 0x140078 << true;
        QTest::newRow("temperature below the lower limit") << 9 << 79 << 0x10050 << 0x140078 << false;
        // An area equal to the alarm area still passes; the defect alarm needs a value strictly
        // above it.
        QTest::newRow("defect at the alarm area") << 0 << 100 << 25 << 100 << true;
    }
    void verdictBoundaries()
    {
        QFETCH(int, code);
        QFETCH(int, value);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(bool, ok);
        RoiCheck::Settings settings;
        // With per-ROI parameters on, the c handed to Judge decides for a defect ROI. Without it
        // the system alarm area would be used, and the defect row would no longer test its own c.
        settings.perRoiParams = true;
        QList<int> detail;
        // Judge is a function of its arguments alone here, so exact limit values can be tested
        // without constructing an image that measures precisely 80 or 500.
        QCOMPARE(RoiCheck::Judge(code, value, 3, b, c, settings, detail), ok);
    }

    // Codes that prepare a position are not measured and leave no entry in the result lists.
    void unmeasuredCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("ignore area") << 2;
        QTest::newRow("target positioning") << 3;
        QTest::newRow("angle correction") << 10;
    }
    void unmeasuredCodes()
    {
        QFETCH(int, code);
        CammerFixture f(W, H);
        const int slot = f.AddRect(0, Roi, code, 10, 10, 10);
        f.BuildEngine();
        // Leftovers of an earlier evaluation. They must be reset to 0 even though the ROI is not
        // measured, or a stale value and stale boxes would stay on screen.
        f.data->roiValue[slot] = 55;
        f.data->defectBoxes[slot].count = 3;
        f.SetFrame(WithSquare(128, 0));
        f.engine->Register(0);
        f.engine->Locate(0);
        const DetectionOutcome outcome = f.engine->Measure(0);
        QCOMPARE(f.data->roiValue[slot], 0);
        QCOMPARE(f.data->defectBoxes[slot].count, 0);
        QVERIFY(f.data->overallOk);
        // With no measured ROI there is nothing to hand on, while the camera verdict stays OK in
        // spite of the black square in the ROI.
        QVERIFY(!outcome.handOn);
        QVERIFY(outcome.details.isEmpty());
        QVERIFY(outcome.results.isEmpty());
    }

    // Kernel and alarm area of a defect ROI come from the ROI only with per-ROI parameters on. The frame
    // holds the 20 x 20 square and a 2 x 2 speck that a kernel of 3 removes.
    void defectSystemParameters_data()
    {
        QTest::addColumn<bool>("perRoi");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("filterSize");
        QTest::addColumn<int>("alarmArea");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("ok");
        // With kernel 3 only the square remains, 359. In the next row kernel 1 leaves everything
        // as drawn: 19 x 19 = 361 for the square plus 1 x 1 = 1 for the speck gives 362. Each row
        // sets the unused source to values that would change the result.
        QTest::newRow("per ROI: kernel 3 drops the speck, area 100") << true << 3 << 100 << 1 << 1000 << 359 << false;
        QTest::newRow("per ROI: kernel 1 keeps the speck, area 400") << true << 1 << 400 << 3 << 10 << 362 << true;
        QTest::newRow("system: kernel 3 and area 360") << false << 1 << 10 << 3 << 360 << 359 << true;
        // 362 is one above the system area of 361 and fails, while the ROI's own area of 1000
        // would have let it pass. The row thus shows that c is ignored here.
        QTest::newRow("system: kernel 1 and area 361") << false << 3 << 1000 << 1 << 361 << 362 << false;
    }
    void defectSystemParameters()
    {
        QFETCH(bool, perRoi);
        QFETCH(int, a);
        QFETCH(int, c);
        QFETCH(int, filterSize);
        QFETCH(int, alarmArea);
        QFETCH(int, value);
        QFETCH(bool, ok);
        CammerFixture f(W, H);
        // This slot decides whether kernel and alarm area come from the ROI or from the two system
        // slots set next.
        f.param.slot[Slot::ShowDetails] = perRoi ? 1 : 0;
        f.param.slot[Slot::FilterSize] = filterSize;
        f.param.slot[Slot::DefectAlarmArea] = alarmArea;
        const int slot = f.AddRect(0, Roi, FuncCode::Defect, a, 25, c);
        f.SetTemplate(0, 0, Uniform(128));
        f.BuildEngine();
        cv::Mat frame = WithSquare(128, 0);
        // The speck lies inside the ROI and clear of the square, so the two are separate spots and
        // their areas add up.
        frame(cv::Rect(80, 65, 2, 2)).setTo(0);
        f.SetFrame(frame);
        f.engine->Register(0);
        f.engine->Locate(0);
        const DetectionOutcome outcome = f.engine->Measure(0);
        QCOMPARE(f.data->roiValue[slot], value);
        QCOMPARE(f.data->roiOk[slot], ok);
        // The detail names the alarm area that was applied, but its last entry is the ROI's own a
        // even when the system filter size was used. In the third row the kernel is 3 and the
        // detail ends in 1.
        QCOMPARE(outcome.details.value(0), (Detail{0, value, 25, perRoi ? c : alarmArea, a}));
    }

    // With the template as the NG image, a defect ROI is NG below the alarm area.
    void templateIsNg_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("c");
        QTest::addColumn<bool>("square");
        QTest::addColumn<bool>("ok");
        // The rule is turned round: a frame equal to the NG template has value 0, which is below
        // 100, and is rejected. The square raises the value to 359, so that frame differs enough
        // to pass.
        QTest::newRow("defect, clean frame below the area") << 0 << 100 << false << false;
        QTest::newRow("defect, square above the area") << 0 << 100 << true << true;
        QTest::newRow("unmeasured defect with an area above 0") << 8 << 1 << false << false;
        // Code 8 keeps the value 0, so the area alone decides: 0 is below 1 and fails, but 0 is
        // not below 0 and passes.
        QTest::newRow("unmeasured defect with area 0") << 8 << 0 << false << true;
    }
    void templateIsNg()
    {
        QFETCH(int, code);
        QFETCH(int, c);
        QFETCH(bool, square);
        QFETCH(bool, ok);
        CammerFixture f(W, H);
        f.param.slot[Slot::TemplateIsNg] = 1;
        const int slot = f.AddRect(0, Roi, code, 3, 25, c);
        f.SetTemplate(0, 0, Uniform(128));
        f.BuildEngine();
        f.SetFrame(square ? WithSquare(128, 0) : Uniform(128));
        f.Evaluate(0);
        QCOMPARE(f.data->roiOk[slot], ok);
    }

    // Every spot counts towards the verdict; only the stored boxes stop at 99.
    void whiteSpotCount_data()
    {
        QTest::addColumn<int>("c");
        QTest::addColumn<bool>("ok");
        // Were the verdict taken from the stored boxes, their 99 would stay within 100 and this
        // row would pass. It has to fail.
        QTest::newRow("150 spots, at most 100") << 100 << false;
        QTest::newRow("150 spots, at most 149") << 149 << false;
        QTest::newRow("150 spots, at most 150") << 150 << true;
    }
    void whiteSpotCount()
    {
        QFETCH(int, c);
        QFETCH(bool, ok);
        CammerFixture f(W, H);
        const int slot = f.AddRect(0, QRect(10, 10, 180, 130), FuncCode::WhiteCount, 1, 128, c);
        f.BuildEngine();
        cv::Mat frame = Uniform(20);
        // A grid of 15 columns and 10 rows at a pitch of 10 pixels. Spots of 3 x 3 keep 7 dark
        // pixels between them and cannot merge, and the last one ends at x 162 and y 112, inside
        // the ROI.
        for (int k = 0; k < 150; ++k)
            frame(cv::Rect(20 + 10 * (k % 15), 20 + 10 * (k / 15), 3, 3)).setTo(255);
        f.SetFrame(frame);
        f.Evaluate(0);
        QCOMPARE(f.data->roiValue[slot], 150);
        QCOMPARE(f.data->defectBoxes[slot].count, 99);
        QCOMPARE(f.data->roiOk[slot], ok);
    }

    // A temperature alarm need not stop the machine: the camera stays OK, the temperature flag does not.
    void temperatureAlarmWithoutStop()
    {
        CammerFixture f(W, H);
        // The slot takes the temperature verdict out of overallOk only. The ROI and the
        // temperature flag must still show the alarm, and the reading of 121, one above the limit
        // of 120, is still passed on.
        f.param.slot[Slot::TempAlarmNoStop] = 1;
        const int slot = f.AddRect(0, Roi, FuncCode::Temperature, 90, 0x10050, 0x140078);
        f.temperature = [](int, int) { return 121; };
        f.BuildEngine();
        f.Evaluate(0);
        QVERIFY(!f.data->roiOk[slot]);
        QVERIFY(f.data->overallOk);
        QVERIFY(!f.data->temperatureOk);
        QVERIFY(f.data->ordinaryOk);
        QCOMPARE(f.plant.temperatures, QVector<int>{121});
    }

    // A temperature the camera could not measure is no value: its ROI fails even where 0 lies within
    // the limits, and 0 goes on to the temperature list.
    void unmeasuredTemperatureFails_data()
    {
        QTest::addColumn<bool>("noStop");
        QTest::newRow("a temperature alarm stops the machine") << false;
        QTest::newRow("a temperature alarm does not stop it") << true;
    }
    void unmeasuredTemperatureFails()
    {
        QFETCH(bool, noStop);
        CammerFixture f(W, H);
        // b carries 0xFFF6, which is -10 as a signed 16-bit number, and c carries 100. A
        // substitute value of 0 lies between them, so the failure can only come from the missing
        // reading.
        f.param.slot[Slot::TempAlarmNoStop] = noStop ? 1 : 0;
        // Limits -10 to 100.
        const int b = (1 << 16) | 0xFFF6, c = (20 << 16) | 100;
        const int failed = f.AddRect(0, Roi, FuncCode::Temperature, 90, b, c);
        const int measured = f.AddRect(0, QRect(120, 30, 40, 40), FuncCode::Temperature, 90, b, c);
        // An empty optional stands for a failed reading. The second argument is the index of the
        // ROI within its position, so only the first ROI fails.
        f.temperature = [](int, int roi) { return roi == 0 ? std::nullopt : std::optional<int>(50); };
        f.BuildEngine();
        f.Evaluate(0);
        QVERIFY(!f.data->roiOk[failed]);
        QCOMPARE(f.data->roiValue[failed], 0);
        QVERIFY(f.data->roiOk[measured]);
        QVERIFY(!f.data->temperatureOk);
        QVERIFY(f.data->ordinaryOk);
        QCOMPARE(f.data->overallOk, noStop);
        // The failed ROI keeps its place in the list as 0. Leaving it out would move the reading
        // of 50 into the first place.
        QCOMPARE(f.plant.temperatures, (QVector<int>{0, 50}));
    }

    void errorCodes_data()
    {
        QTest::addColumn<int>("error");
        QTest::newRow("no ROI mask") << -1;
        QTest::newRow("position never trained") << -2;
        QTest::newRow("empty ROI rectangle") << -3;
    }
    void errorCodes()
    {
        QFETCH(int, error);
        // The last argument is the camera index, which comes back as the first number of the log
        // line. It differs from position 1, so an exchange of the two would be noticed.
        CammerFixture f(W, H, false, 2, 3, 2);
        // Disabled before BuildEngine, so position 1 is left out of training and has no model when
        // it is evaluated.
        if (error == -2)
            f.param.slot[Slot::PositionEnabled0 + 1] = 0;
        // An area of 0 to 10000 accepts the uniform frame, so this ROI would pass if it were
        // measured. Its NG verdict can only come from the error.
        const int bad = f.AddRect(1, Roi, FuncCode::Spot, 0x3200, 0, 10000);
        const int good = f.AddRect(1, QRect(120, 30, 40, 40), FuncCode::BlackArea, 0, 50, 100);
        if (error == -1)
            f.data->liveRoiMasks[bad] = cv::Mat();
        if (error == -3)
            f.data->liveRecord.roiLists[1][0]->setWidth(0);
        f.BuildEngine();
        f.data->defectBoxes[bad].count = 4;
        f.SetFrame(Uniform(128));
        f.Evaluate(1);

        // An untrained position affects both of its ROIs and logs one line for each. The other two
        // errors belong to a single ROI and log once.
        QCOMPARE(f.operatorLog.count(), error == -2 ? 2 : 1);
        QCOMPARE(f.operatorLog.value(0), QStringLiteral("REG RUN ERROR = 2, 1, %1").arg(error));
        QVERIFY(!f.data->overallOk);
        // Shown and counted as NG, without boxes.
        QVERIFY(!f.data->roiOk[bad]);
        QCOMPARE(f.data->defectBoxes[bad].count, 0);
        // The ROI after it is still evaluated.
        QCOMPARE(f.data->roiOk[good], error != -2);
    }

    void errorLineFormat()
    {
        CammerFixture f(W, H);
        f.param.slot[Slot::PositionEnabled0 + 1] = 0;
        f.AddRect(1, Roi, FuncCode::Spot, 0x3200, 0, 10000);
        f.BuildEngine();
        f.Evaluate(1);
        // The line gives camera, position and error code, in that order, all as plain decimal
        // numbers.
        QCOMPARE(f.operatorLog, QStringList{"REG RUN ERROR = 0, 1, -2"});
    }

    void disabledCamera()
    {
        CammerFixture f(W, H, false, 2, 3, 1);
        f.param.slot[Slot::CameraEnabled0 + 1] = 0;
        const int slot = f.AddRect(0, Roi, FuncCode::BlackArea, 0, 50, 100);
        f.AddRect(0, Roi, FuncCode::Temperature, 90, 0x10050, 0x140078);
        bool asked = false;
        f.temperature = [&](int, int) { asked = true; return 500; };
        f.BuildEngine();
        // Every flag starts as false, so the check below proves that a disabled camera actively
        // sets them to OK and does not merely leave them alone.
        f.data->overallOk = f.data->ordinaryOk = f.data->temperatureOk = f.data->roiOk[slot] = false;
        f.SetFrame(WithSquare(128, 0));
        f.engine->Register(0);
        f.engine->Locate(0);
        f.engine->PrepareDetect(0);
        const DetectionOutcome outcome = f.engine->Measure(0);
        QVERIFY(f.data->overallOk && f.data->ordinaryOk && f.data->temperatureOk && f.data->roiOk[slot]);
        QVERIFY(!outcome.handOn);
        // The temperature must not even be requested for a disabled camera; 500 would have failed
        // the ROI.
        QVERIFY(!asked);
        // Committing an outcome that is not to be handed on must leave no trace in the log or the
        // temperature list.
        f.engine->Commit(outcome);
        QVERIFY(f.operatorLog.isEmpty());
        QVERIFY(f.plant.temperatures.isEmpty());
    }

    // A position enabled beyond the positions in use (an IO-mode change since the last start) has no
    // templates: the engine leaves it untrained instead of reading buffers that do not exist.
    void positionBeyondThoseInUse()
    {
        CammerFixture f(W, H, false, 2);
        // The fixture runs with two positions, indexes 0 and 1, so enabling index 3 reaches past
        // them.
        f.param.slot[Slot::PositionEnabled0 + 3] = 1;
        f.param.slot[Slot::AngleCorrectionByRegistration] = 1;
        f.param.slot[Slot::MotionCorrection] = 0;
        f.AddRect(3, Roi, FuncCode::Defect, 3, 25, 100);
        f.BuildEngine();
        QVERIFY(f.engine->PositionMask(3).empty());
        f.SetFrame(Uniform(128));
        f.Evaluate(3);
        QCOMPARE(f.operatorLog, QStringList{"REG RUN ERROR = 0, 3, -2"});
        // Nothing is compared afterwards; the preview of such a position only has to return
        // without touching a missing template.
        f.engine->PreviewROI(3, 0);
    }

    void untrainedDefectWarnsOncePerTraining()
    {
        CammerFixture f(W, H);
        const int slot = f.AddRect(0, Roi, FuncCode::BlackArea, 3, 25, 100);
        f.BuildEngine();
        // The model was built while the ROI was a black area, so no defect model exists for it
        // when the defect code is evaluated.
        f.data->liveRecord.funcCode[slot] = FuncCode::Defect;  // changed since training
        WarningCounter::count = 0;
        WarningCounter::phrase = QStringLiteral("defect model not trained");
        const QtMessageHandler previous = qInstallMessageHandler(WarningCounter::Handler);
        f.Evaluate(0);
        f.Evaluate(0);
        // Taken before retraining, to separate the single warning of the first two evaluations
        // from the one that follows.
        const int afterTwo = WarningCounter::count;
        // Training runs with the old code again, so the defect model stays missing. Training does
        // however clear the note that the warning was given, and the next evaluation warns a
        // second time.
        f.data->liveRecord.funcCode[slot] = FuncCode::BlackArea;
        f.engine->Train(0);
        f.data->liveRecord.funcCode[slot] = FuncCode::Defect;
        f.Evaluate(0);
        qInstallMessageHandler(previous);
        QCOMPARE(afterTwo, 1);
        QCOMPARE(WarningCounter::count, 2);
        QCOMPARE(f.data->roiValue[slot], 0);
        // Without a model the ROI measures 0 and passes; the warning is then the only sign that it
        // was not checked.
        QVERIFY(f.data->roiOk[slot]);
    }

    // Brightness matching scales the frame to the template's norm before the ROIs are cut. The opening
    // keeps pixels at the ROI edge (constant border), so a fully marked ROI sums to (w - 1) x (h - 1).
    void brightnessMatching_data()
    {
        QTest::addColumn<bool>("matching");
        QTest::addColumn<bool>("ok");
        QTest::newRow("off: a darker frame is a defect") << false << false;
        QTest::newRow("on: the darker frame matches") << true << true;
    }
    void brightnessMatching()
    {
        QFETCH(bool, matching);
        QFETCH(bool, ok);
        CammerFixture f(W, H);
        f.param.slot[Slot::MatchTemplateBrightness] = matching ? 1 : 0;
        const int slot = f.AddRect(0, Roi, FuncCode::Defect, 3, 25, 100);
        f.SetTemplate(0, 0, Uniform(128));
        f.BuildEngine();
        // Half the template's grey, so matching scales by 128 / 64 = 2 and the difference
        // disappears.
        f.SetFrame(Uniform(64));
        f.Evaluate(0);
        QCOMPARE(f.data->roiOk[slot], ok);
        // Without matching the whole 60 x 50 ROI is marked and the value is 59 x 49 = 2891, far
        // above the alarm area of 100.
        QCOMPARE(f.data->roiValue[slot], ok ? 0 : 59 * 49);
    }

    // A camera with 4-byte pixels is checked on the grey conversion of its frame.
    void fourBytePixelsDetectOnGrey()
    {
        CammerFixture f(W, H, true);
        f.param.slot[Slot::AngleCorrectionByRegistration] = 1;
        f.param.slot[Slot::MotionCorrection] = 0;
        const int slot = f.AddRect(0, Roi, FuncCode::BlackArea, 0, 50, 100);
        f.BuildEngine();
        cv::Mat frame(H, W, CV_8UC4, cv::Scalar(255, 255, 255, 0));
        frame(Square).setTo(cv::Scalar(0, 0, 0, 0));
        f.SetFrame(frame);
        f.Evaluate(0);
        // Equal pixel counts first, so that the byte comparisons below run over buffers of the
        // same extent.
        QCOMPARE(f.data->alignedFrame.total(), f.data->rawFrame.total());
        QCOMPARE(std::memcmp(f.data->alignedFrame.data, f.data->rawFrame.data, f.data->frameBytes), 0);
        QCOMPARE(std::memcmp(f.data->positionedFrame.data, f.data->rawFrame.data, f.data->frameBytes), 0);
        // White converts to 254 rather than 255 in the grey frame. A grey range that starts at 255
        // would therefore miss white pixels of such a camera.
        QCOMPARE(int(f.data->greyFrame.at<uchar>(0, 0)), 254);
        QCOMPARE(f.data->roiValue[slot], 359);
        QVERIFY(!f.data->roiOk[slot]);
    }

    void passThroughWhenCorrectionsAreOff()
    {
        CammerFixture f(W, H);
        f.BuildEngine();
        // A textured frame reveals a shift by a single pixel, which a uniform one would hide.
        const cv::Mat frame = SyntheticImages::Texture(cv::Size(W, H), 7);
        f.SetFrame(frame);
        QVERIFY(f.engine->Register(0));
        f.engine->Locate(0);
        // Comparing two matrices gives a mask that is nonzero where they differ, so a count of 0
        // means the frames are identical.
        QCOMPARE(cv::countNonZero(f.data->alignedFrame != frame), 0);
        QCOMPARE(cv::countNonZero(f.data->positionedFrame != frame), 0);
    }

    // A frame that cannot be aligned passes as grabbed and leaves one warning with the alignment's counts
    // per run of failures; a good alignment in between starts a new run.
    void registrationFailureWarnsOncePerRun()
    {
        const cv::Size size(640, 480);
        CammerFixture f(size.width, size.height);
        f.param.slot[Slot::AngleCorrectionByRegistration] = 1;
        const cv::Mat templ = SyntheticImages::Texture(size, 11);
        f.SetTemplate(0, 0, templ);
        f.BuildEngine();
        const cv::Mat blank(size, CV_8UC1, cv::Scalar(128));
        const cv::Mat shifted = SyntheticImages::Shifted(templ, 6, -4, 0);
        WarningCounter::count = 0;
        // The phrase stops before the first number, so the counts in the message may vary without
        // affecting the match.
        WarningCounter::phrase = QStringLiteral("frame not aligned (template keypoints ");
        const QtMessageHandler previous = qInstallMessageHandler(WarningCounter::Handler);
        int counts[5];
        // The sequence covers a good frame, a run of two failures, a recovery and a new failure.
        // The uniform frames offer no keypoints, which makes the alignment fail.
        const cv::Mat frames[5] = {shifted, blank, blank, shifted, blank};
        for (int k = 0; k < 5; ++k) {
            f.SetFrame(frames[k]);
            // Register returns true for the blank frames as well: a failed alignment is not an
            // error for the caller.
            QVERIFY(f.engine->Register(0));
            counts[k] = WarningCounter::count;
            if (k == 0) {
                const RegisterModel::Alignment &a = f.engine->Registration(0).LastAlignment();
                QVERIFY(a.templateKeypoints > 0 && a.frameKeypoints > 0);
                // Inliers are those matches that agree with the alignment found, so there can
                // never be more of them than matches.
                QVERIFY(a.matches >= a.inliers && a.inliers >= 4);
                // The aligned frame must differ from the grabbed one, which shows that the
                // alignment was really applied and not just computed.
                QVERIFY(cv::countNonZero(f.data->alignedFrame != f.data->rawFrame) > 0);
            }
        }
        qInstallMessageHandler(previous);
        QCOMPARE(f.engine->Registration(0).LastAlignment().frameKeypoints, 0);
        QCOMPARE(cv::countNonZero(f.data->alignedFrame != blank), 0);
        // The counter rises with the first blank frame, stays at 1 for the second and for the good
        // frame, and reaches 2 with the failure after the recovery.
        QCOMPARE((QList<int>{counts[0], counts[1], counts[2], counts[3], counts[4]}), (QList<int>{0, 1, 1, 1, 2}));
    }

    // The target found 12 pixels right of and 5 above its reference point: the positioned frame is the
    // aligned frame moved 12 pixels left and 5 down, the uncovered strips 0.
    void targetShiftMovesTheFrameBack()
    {
        const int w = 320, h = 240;
        CammerFixture f(w, h);
        // The frame is shifted with this slot at 0, so 0 does not switch the target shift off,
        // whatever the name suggests.
        f.param.slot[Slot::MotionCorrection] = 0;
        // The search range has to exceed the displacement of 12 and 5 pixels used below.
        f.param.slot[Slot::LocatorMaxOffset] = 40;
        const cv::Rect part(100, 70, 120, 90);
        const cv::Mat templ = SyntheticImages::PartScene(cv::Size(w, h), part);
        f.AddRect(0, QRect(part.x, part.y, part.width, part.height), FuncCode::Positioning, 10, 10, 10);
        f.SetTemplate(0, 0, templ);
        f.BuildEngine();
        QVERIFY(f.engine->Locator(0).IsReady());
        // The strips uncovered by this shift are filled with 70, so they cannot be confused with
        // the zeros the engine leaves.
        const cv::Mat frame = SyntheticImages::Shifted(templ, 12, -5, 70);
        f.SetFrame(frame);
        f.engine->Register(0);
        // Locate without an argument takes the position from the plant, so it has to be set first.
        f.plant.currentPosition = 0;
        f.engine->Locate();
        // Starts at zero so that the strips the shift leaves uncovered compare as 0.
        cv::Mat expected = cv::Mat::zeros(h, w, CV_8UC1);
        ShiftImage(f.data->alignedFrame, expected, -12, 5);
        QCOMPARE(cv::countNonZero(f.data->positionedFrame != expected), 0);
        // Moving left by 12 uncovers the last 12 columns and moving down by 5 the first 5 rows.
        // These two checks hold without relying on ShiftImage, which built the expected frame.
        QCOMPARE(cv::countNonZero(f.data->positionedFrame.colRange(w - 12, w)), 0);
        QCOMPARE(cv::countNonZero(f.data->positionedFrame.rowRange(0, 5)), 0);
    }

    // One record per evaluated position goes to the result store, completing the cycle's current record.
    void resultHandedToTheStore()
    {
        TemperatureChartData *store = TemperatureChartData::instance();
        ResultRecord current;
        current.camera = 1;
        current.roundStart = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
        // The record of the running cycle. The evaluation fills in its own fields but has to keep
        // the start of the round.
        store->SetCurrentResult(current);
        // The store is a single instance shared by all tests, so only the increase of the queue
        // can be checked, not its absolute length.
        const int queued = store->QueuedRows();
        CammerFixture f(W, H, false, 2, 3, 1);
        f.AddRect(1, Roi, FuncCode::BlackArea, 0, 50, 100);
        f.AddRect(1, QRect(120, 30, 40, 40), FuncCode::Temperature, 90, 0x10050, 0x140078);
        // An ignore area leaves no entry, so the lists below have two elements although the
        // position has three ROIs.
        f.AddRect(1, QRect(120, 90, 40, 40), FuncCode::IgnoreArea, 0, 0, 0);
        f.temperature = [](int, int) { return 95; };
        f.BuildEngine();
        f.SetFrame(WithSquare(128, 0));
        const QDateTime before = QDateTime::currentDateTime();
        f.Evaluate(1);
        const ResultRecord r = store->CurrentResult();
        QCOMPARE(store->QueuedRows(), queued + 1);
        QCOMPARE(r.camera, 1);
        QCOMPARE(r.detect, 1);
        QCOMPARE(r.roundStart, current.roundStart);
        QVERIFY(r.detectStart >= before);
        // The black square measures 359 against an allowed 100 and fails the camera, although the
        // temperature of 95 lies within its limits.
        QCOMPARE(r.result, 0);
        QCOMPARE(r.roiDetails, (QList<Detail>{{}, {9, 95, 80, 120, 90}}));
        QCOMPARE(r.roiResults, (QList<int>{0, 1}));
        // The queued row stores the details as nested JSON arrays, with the black area as an empty
        // one so that the place of each ROI is kept.
        QCOMPARE(store->QueuedRowList().last().roiDetail, QStringLiteral("[[],[9,95,80,120,90]]"));
        QCOMPARE(store->TodaySeries().value(TemperatureChartData::SeriesKey(1, 1, 1)).size(), 1);
    }

    // Nothing is handed on for a disabled camera or a position without a measured ROI.
    void noResultWithoutMeasuredRois_data()
    {
        QTest::addColumn<bool>("cameraEnabled");
        QTest::addColumn<int>("code");
        QTest::newRow("camera disabled") << false << 4;
        QTest::newRow("only a positioning ROI") << true << 3;
        // -99 is a marker of this test and no function code: it selects a black area whose mask is
        // then removed, so that the only measurable ROI ends in an error.
        QTest::newRow("every measured ROI in error") << true << -99;
    }
    void noResultWithoutMeasuredRois()
    {
        QFETCH(bool, cameraEnabled);
        QFETCH(int, code);
        TemperatureChartData *store = TemperatureChartData::instance();
        const int queued = store->QueuedRows();
        CammerFixture f(W, H);
        f.param.slot[Slot::CameraEnabled0] = cameraEnabled ? 1 : 0;
        const int slot = f.AddRect(0, Roi, code == -99 ? FuncCode::BlackArea : code, 0, 50, 100);
        if (code == -99)
            f.data->liveRoiMasks[slot] = cv::Mat();
        f.BuildEngine();
        f.Evaluate(0);
        QCOMPARE(store->QueuedRows(), queued);
    }

    void commitSideEffects()
    {
        CammerFixture f(W, H);
        DetectionOutcome outcome;
        // Camera and position differ from those of the fixture, so the log lines prove that Commit
        // uses the numbers in the outcome.
        outcome.camera = 3;
        outcome.position = 2;
        outcome.errorCodes = {-1, -3};
        outcome.temperatures = {80, 95};
        f.BuildEngine();
        f.engine->Commit(outcome);
        // One line per error, in the order of the list, and the temperatures likewise in their
        // original order.
        QCOMPARE(f.operatorLog, (QStringList{"REG RUN ERROR = 3, 2, -1", "REG RUN ERROR = 3, 2, -3"}));
        QCOMPARE(f.plant.temperatures, (QVector<int>{80, 95}));
    }

    // The preview measures on the template the editor shows and counts every white spot.
    void previewOfWhiteSpotCount()
    {
        CammerFixture f(W, H);
        f.AddRect(0, QRect(10, 10, 180, 130), FuncCode::WhiteCount, 1, 128, 100);
        cv::Mat spots = Uniform(20);
        for (int k = 0; k < 150; ++k)
            spots(cv::Rect(20 + 10 * (k % 15), 20 + 10 * (k / 15), 3, 3)).setTo(255);
        // The spots are stored only in template 1, so the count of 150 also proves that the
        // preview follows shownTemplate and not the first template.
        f.SetTemplate(0, 1, spots);
        f.BuildEngine();
        // The preview reads the record and masks being edited, not the live ones, so both must be
        // filled for it to see the ROI.
        f.data->workRecord.CopyFrom(f.data->liveRecord);
        f.data->editRoiMasks = f.data->liveRoiMasks;
        f.data->shownTemplate = 1;
        int repaints = 0;
        f.engine->repaint = [&]() { ++repaints; };
        f.engine->PreviewROI(0, 0);
        QCOMPARE(f.data->roiValue[0], 150);
        // Unlike an evaluation, which stores up to 99 boxes, the preview stores none and shows its
        // result in the overlay: 150 spots of 9 pixels each.
        QCOMPARE(f.data->defectBoxes[0].count, 0);
        QVERIFY(f.data->previewShown);
        QCOMPARE(cv::countNonZero(f.data->defectOverlay), 150 * 9);
        QCOMPARE(repaints, 1);
    }

    void previewSkipsModelCodes()
    {
        CammerFixture f(W, H);
        f.AddRect(0, Roi, FuncCode::Defect, 3, 25, 100);
        f.BuildEngine();
        f.data->workRecord.CopyFrom(f.data->liveRecord);
        f.data->editRoiMasks = f.data->liveRoiMasks;
        // Overlay and value hold leftovers of an earlier preview. Switching to a code that cannot
        // be previewed must clear both and still repaint, or the old marks would stay visible.
        f.data->defectOverlay.setTo(9);
        f.data->roiValue[0] = 17;
        int repaints = 0;
        f.engine->repaint = [&]() { ++repaints; };
        f.engine->PreviewROI(0, 0);
        QCOMPARE(cv::countNonZero(f.data->defectOverlay), 0);
        QCOMPARE(f.data->roiValue[0], 0);
        QVERIFY(!f.data->previewShown);
        QCOMPARE(repaints, 1);
        f.engine->PreviewROI(0, 1);  // beyond the count: no repaint
        QCOMPARE(repaints, 1);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc output has to be included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCammerAlgorithm)
#include "tst_cammeralgorithm.moc"
