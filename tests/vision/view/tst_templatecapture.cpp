// Template capture and ignore-mask files: the 8-bit indexed form with the grey table, the 32-bit form of
// 4-byte cameras, the round trip through the readers, a mask of the wrong size ignored and then
// replaced, and failed writes logged with their path (and shown by the camera view).
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QImageReader>

#include "cameraviewglobals.h"
#include "core/params/sysparam.h"
#include "messagecapture.h"
#include "modalanswer.h"
#include "recordingcamera.h"
#include "testworkdir.h"
#include "vision/cameraviewstate.h"
#include "vision/record/cammerdata.h"
#include "vision/view/cammerwidget.h"
#include "vision/view/templatecapture.h"
#include "vision/record/templatefiles.h"

namespace {
constexpr int W = 64;
constexpr int H = 48;

// A frame whose every pixel differs from its neighbours: byte i of the frame is i * 7 mod 251.
void FillPattern(cv::Mat &frame)
{
    for (size_t i = 0; i < frame.total() * frame.elemSize(); ++i)
        frame.data[i] = static_cast<uchar>((i * 7) % 251);
    if (frame.elemSize() == 4)
        for (size_t p = 0; p < frame.total(); ++p)
            frame.data[4 * p + 3] = 0;  // byte 3 of a camera's 4-byte pixel is 0
}

bool SameBytes(const cv::Mat &a, const cv::Mat &b)
{
    return a.size() == b.size() && a.type() == b.type() &&
           std::memcmp(a.data, b.data, a.total() * a.elemSize()) == 0;
}

bool IsGreyTable(const QVector<QRgb> &table)
{
    if (table.size() != 256)
        return false;
    for (int i = 0; i < 256; ++i)
        if (table[i] != qRgb(i, i, i))
            return false;
    return true;
}
}  // namespace

class TestTemplateCapture : public QObject
{
    Q_OBJECT
private slots:
    // The raw frame becomes positioned, shown and template 0 and is written as 8-bit indexed grey.
    void greyTemplate()
    {
        TestWorkDir dir;
        CammerData data(2, W, H, false, 2, 3);
        FillPattern(data.rawFrame);
        QVERIFY(TemplateCapture::SaveReTrainImage(data, 1));
        QVERIFY(SameBytes(data.positionedFrame, data.rawFrame));
        QVERIFY(SameBytes(data.shownFrame, data.rawFrame));
        QVERIFY(SameBytes(data.templates[1][0], data.rawFrame));
        QCOMPARE(data.templateEnabled[1][0], 1);
        QCOMPARE(data.templateTotal[1], 1);

        const QImage file("cammer32/template0.bmp");
        QCOMPARE(file.size(), QSize(W, H));
        QCOMPARE(file.format(), QImage::Format_Indexed8);
        QVERIFY(IsGreyTable(file.colorTable()));
        for (int y = 0; y < H; ++y)
            QVERIFY(std::memcmp(file.constScanLine(y), data.rawFrame.ptr(y), W) == 0);

        cv::Mat back = data.NewFrame();
        QVERIFY(TemplateFiles::ReadTemplate(TemplateFiles::TemplatePath(2, 1, 0), back));
        QVERIFY(SameBytes(back, data.rawFrame));
    }

    // A 4-byte camera's template is a 32-bit picture whose colours are the frame's bytes.
    void colourTemplate()
    {
        TestWorkDir dir;
        CammerData data(0, W, H, true, 2, 1);
        FillPattern(data.rawFrame);
        QVERIFY(TemplateCapture::SaveReTrainImage(data, 0));
        QImageReader reader("cammer11/template0.bmp");
        const QImage file = reader.read();
        QCOMPARE(file.size(), QSize(W, H));
        QCOMPARE(file.depth(), 32);
        cv::Mat back = data.NewFrame();
        QVERIFY(TemplateFiles::ReadTemplate(TemplateFiles::TemplatePath(0, 0, 0), back));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const cv::Vec4b a = back.at<cv::Vec4b>(y, x), b = data.rawFrame.at<cv::Vec4b>(y, x);
                QVERIFY(a[0] == b[0] && a[1] == b[1] && a[2] == b[2]);
            }
    }

    // The mask is written 8-bit indexed with the grey table and read back unchanged.
    void ignoreMaskRoundTrip()
    {
        TestWorkDir dir;
        CammerData data(0, W, H, true, 2, 1);
        data.ignoreMask[1].setTo(0);
        data.ignoreMask[1](cv::Rect(5, 6, 10, 4)).setTo(255);
        data.ignoreMask[1].at<uchar>(40, 60) = 7;
        QVERIFY(TemplateCapture::SaveIgnoreMask(data, 1));
        const QImage file("cammer12/ignorepoint.bmp");
        QCOMPARE(file.format(), QImage::Format_Indexed8);
        QVERIFY(IsGreyTable(file.colorTable()));
        const cv::Mat written = data.ignoreMask[1].clone();
        data.ignoreMask[1].setTo(0);
        TemplateFiles::LoadIgnoreMasks(data);
        QVERIFY(SameBytes(data.ignoreMask[1], written));
        QCOMPARE(cv::countNonZero(data.ignoreMask[0]), 0);
    }

    // A mask file of another size is ignored (nothing ignored); writing the mask replaces it with one of
    // the camera's size.
    void wrongSizeMaskReplaced()
    {
        TestWorkDir dir;
        QDir().mkpath("cammer11");
        QImage small(W / 2, H / 2, QImage::Format_Indexed8);
        small.setColorTable(TemplateCapture::GreyColourTable());
        small.fill(200);
        QVERIFY(small.save("cammer11/ignorepoint.bmp", "BMP"));
        CammerData data(0, W, H, false, 2, 1);
        data.ignoreMask[0].setTo(9);
        TemplateFiles::LoadIgnoreMasks(data);
        QCOMPARE(cv::countNonZero(data.ignoreMask[0]), 0);
        QVERIFY(TemplateCapture::SaveIgnoreMask(data, 0));
        QCOMPARE(QImage("cammer11/ignorepoint.bmp").size(), QSize(W, H));
    }

    // A missing template folder is made.
    void missingFolderMade()
    {
        TestWorkDir dir;
        CammerData data(7, W, H, false, 2, 1);
        QVERIFY(TemplateCapture::SaveReTrainImage(data, 1));
        QVERIFY(QFile::exists("cammer82/template0.bmp"));
    }

    // A write that cannot happen leaves a warning with the path; the buffers keep the new content.
    void failedWritesAreLogged()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile("cammer11", "a file where the folder belongs"));
        CammerData data(0, W, H, false, 2, 1);
        FillPattern(data.rawFrame);
        MessageCapture messages;
        QVERIFY(!TemplateCapture::SaveReTrainImage(data, 0));
        QVERIFY(!TemplateCapture::SaveIgnoreMask(data, 0));
        QVERIFY(!TemplateCapture::SaveIgnoreMask(data, 5));  // no such position
        const QStringList warnings = messages.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 3);
        QVERIFY(warnings[0].contains("cammer11/template0.bmp"));
        QVERIFY(warnings[1].contains("cammer11/ignorepoint.bmp"));
        QVERIFY(SameBytes(data.templates[0][0], data.rawFrame));
    }

    // The camera view shows the operator a mask that could not be saved.
    void viewShowsFailedMaskWrite()
    {
        TestWorkDir dir;
        CameraViewGlobals globals(1);
        {
            RecordingCamera camera(W, H);
            CammerWidget view(nullptr, 0, &camera);
            QVERIFY(view.SaveIgnoreMask(1));
            QVERIFY(dir.writeFile("cammer11", "blocked"));
            MessageCapture messages;
            ModalAnswer answer(ModalAnswer::Close);
            QVERIFY(!view.SaveIgnoreMask(0));
            QCOMPARE(answer.answered(), 1);
            QCOMPARE(answer.classNames(), QStringList{"Warnbox"});
            QVERIFY(answer.texts().value(0).contains("cammer11/ignorepoint.bmp"));
            QCOMPARE(messages.texts(QtWarningMsg).size(), 1);
        }
    }
};

QTEST_MAIN(TestTemplateCapture)
#include "tst_templatecapture.moc"
