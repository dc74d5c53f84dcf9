// Per-camera data: buffer sizes and types for grey and 4-byte cameras, initial results, shape lookup.
#include <QtTest>

#include "vision/record/cammerdata.h"
#include "vision/shapes/clustomrect.h"

class TestCammerData : public QObject
{
    Q_OBJECT
private slots:
    void buffers_data()
    {
        QTest::addColumn<bool>("fourByte");
        QTest::addColumn<int>("bytes");
        QTest::newRow("grey camera") << false << 64 * 48;
        QTest::newRow("4-byte camera") << true << 4 * 64 * 48;
    }
    void buffers()
    {
        QFETCH(bool, fourByte);
        QFETCH(int, bytes);
        CammerData data(3, 64, 48, fourByte, 4, 5);
        QCOMPARE(data.pixelCount, 64 * 48);
        QCOMPARE(data.frameBytes, bytes);
        for (const cv::Mat *frame : {&data.rawFrame, &data.alignedFrame, &data.positionedFrame, &data.shownFrame}) {
            QCOMPARE(int(frame->total() * frame->elemSize()), bytes);
            QVERIFY(frame->isContinuous());
            QCOMPARE(cv::countNonZero(frame->reshape(1)), 0);
        }
        QCOMPARE(data.greyFrame.empty(), !fourByte);
        QCOMPARE(data.displayBuffer.type(), CV_8UC4);
        QCOMPARE(data.defectOverlay.type(), CV_8UC1);
        QCOMPARE(int(data.templates.size()), 4);
        QCOMPARE(int(data.templates[3].size()), 5);
        QCOMPARE(int(data.templates[3][4].total() * data.templates[3][4].elemSize()), bytes);
        QCOMPARE(data.templateEnabled[3], std::vector<int>(5, 0));
        QCOMPARE(int(data.ignoreMask.size()), 4);
        QCOMPARE(data.ignoreMask[0].size(), cv::Size(64, 48));
        QCOMPARE(int(data.recentFrames.size()), 4);
        QCOMPARE(int(data.recentFrames[2][2].total() * data.recentFrames[2][2].elemSize()), bytes);
        QCOMPARE(data.liveRecord.cameraIndex, 3);
        QCOMPARE(data.workRecord.cameraIndex, 3);
    }

    void resultsStartOk()
    {
        CammerData data(0, 8, 8, false, 2, 1);
        QVERIFY(data.overallOk && data.ordinaryOk && data.temperatureOk);
        QVERIFY(data.roiOk[0] && data.roiOk[RoiSlots - 1]);
        QCOMPARE(data.roiValue[RoiSlots - 1], 0);
        QCOMPARE(int(data.defectBoxes.size()), RoiSlots);
        QCOMPARE(data.defectBoxes[17].count, 0);
        QVERIFY(!data.previewShown);
    }

    void shapeLookup()
    {
        CammerData data(0, 8, 8, false, 2, 1);
        QVERIFY(!CammerData::Shape(data.liveRecord, 0, 0));
        data.liveRecord.roiLists = {QList<ROIInterface *>(), QList<ROIInterface *>{new ClustomRect}};
        QVERIFY(CammerData::Shape(data.liveRecord, 1, 0));
        QVERIFY(!CammerData::Shape(data.liveRecord, 1, 1));
        QVERIFY(!CammerData::Shape(data.liveRecord, 8, 0));
    }
};

QTEST_GUILESS_MAIN(TestCammerData)
#include "tst_cammerdata.moc"
