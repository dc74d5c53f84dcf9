// The template library on disk and in memory: strict names, the slot a new template takes (first free,
// gaps, full library, only template0 on disk, a stray number replaced, invalid names ignored), a failed
// write, deleting one and all, and browsing over gaps.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <opencv2/core.hpp>

#include "roieditor/templatelibrary.h"
#include "testworkdir.h"
#include "vision/record/cammerdata.h"
#include "vision/view/templatecapture.h"
#include "vision/record/templatefiles.h"

namespace {
constexpr int W = 32;
constexpr int H = 24;

cv::Mat Picture(int grey)
{
    return cv::Mat(H, W, CV_8UC1, cv::Scalar(grey));
}

// Camera 0 with `limit` slots per position; `inUse` slots hold a picture of grey 10 * k in memory and
// on disk, written oldest first in the order given.
std::unique_ptr<CammerData> Library(int limit, const QVector<int> &inUse)
{
    auto d = std::make_unique<CammerData>(0, W, H, false, 2, limit);
    QDateTime time = QDateTime::currentDateTime().addSecs(-1000);
    for (int k : inUse) {
        d->templateEnabled[0][k] = 1;
        Picture(10 * k).copyTo(d->templates[0][k]);
        const QString path = TemplateFiles::TemplatePath(0, 0, k);
        TemplateCapture::WriteFrame(path, d->templates[0][k]);
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(time, QFileDevice::FileModificationTime);
        time = time.addSecs(10);
    }
    d->templateTotal[0] = inUse.size();
    return d;
}

void Touch(const QString &name, const QDateTime &time)
{
    const QString path = TemplateFiles::FolderPath(0, 0) + name;
    QDir().mkpath(TemplateFiles::FolderPath(0, 0));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
    // Written out first: the write at closing would stamp the file anew.
    file.flush();
    file.setFileTime(time, QFileDevice::FileModificationTime);
}
}  // namespace

class TestTemplateLibrary : public QObject
{
    Q_OBJECT
private slots:
    void parsesNamesStrictly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("slot");
        QTest::newRow("first") << "template0.bmp" << 0;
        QTest::newRow("last") << "template9.bmp" << 9;
        QTest::newRow("at the limit") << "template10.bmp" << -1;
        QTest::newRow("stray 12") << "template12.bmp" << -1;
        QTest::newRow("negative") << "template-1.bmp" << -1;
        QTest::newRow("not a number") << "templateA.bmp" << -1;
        QTest::newRow("no number") << "template.bmp" << -1;
        QTest::newRow("trailing text") << "template3 copy.bmp" << -1;
        QTest::newRow("other extension") << "template3.jpg" << -1;
        QTest::newRow("plus sign") << "template+3.bmp" << -1;
        QTest::newRow("huge") << "template99999999999.bmp" << -1;
    }
    void parsesNamesStrictly()
    {
        QFETCH(QString, name);
        QFETCH(int, slot);
        QCOMPARE(TemplateLibrary::ParseName(name, 10), slot);
    }

    void choosesTheSlot_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QVector<int>>("inUse");
        QTest::addColumn<QString>("oldest");  // a file older than the library's, "" for none
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("strayRemoved");
        const QVector<int> full{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("only template0: slot 1") << 10 << QVector<int>{0} << "" << 1 << false;
        QTest::newRow("gap after deletions: first free") << 10 << QVector<int>{0, 1, 3, 5} << "" << 2 << false;
        QTest::newRow("full: the oldest file") << 4 << QVector<int>{2, 3, 1, 0} << "" << 2 << false;
        QTest::newRow("full, template0 oldest: the second oldest") << 4 << QVector<int>{0, 3, 1, 2} << "" << 3 << false;
        QTest::newRow("full, stray template12 oldest: removed, the last slot")
            << 10 << full << "template12.bmp" << 9 << true;
        QTest::newRow("full, stray template10 at the limit oldest: removed, the last slot") << 10 << full << "template10.bmp" << 9 << true;
        QTest::newRow("full, unreadable name oldest: ignored") << 10 << full << "templateX.bmp" << 1 << false;
        QTest::newRow("full, negative number oldest: ignored") << 10 << full << "template-1.bmp" << 1 << false;
        QTest::newRow("a single slot: refused") << 1 << QVector<int>{0} << "" << -1 << false;
    }
    void choosesTheSlot()
    {
        QFETCH(int, limit);
        QFETCH(QVector<int>, inUse);
        QFETCH(QString, oldest);
        QFETCH(int, slot);
        QFETCH(bool, strayRemoved);
        TestWorkDir dir;
        auto d = Library(limit, inUse);
        if (!oldest.isEmpty())
            Touch(oldest, QDateTime::currentDateTime().addSecs(-5000));
        QString stray;
        QCOMPARE(TemplateLibrary::ChooseSlot(*d, 0, &stray), slot);
        QCOMPARE(stray, strayRemoved ? TemplateFiles::FolderPath(0, 0) + oldest : QString());
    }

    void countThatDriftedNeverOverwritesASlotInUse()
    {
        TestWorkDir dir;
        auto d = Library(4, {0, 1, 2});
        d->templateTotal[0] = 1;  // out of step with the flags
        QCOMPARE(TemplateLibrary::Add(*d, 0, Picture(200)), 3);
        QCOMPARE(d->templateTotal[0], 4);
        QCOMPARE(int(d->templates[0][1].at<uchar>(0, 0)), 10);
    }

    // A template numbered beyond the slots is replaced by the last slot; names that are no template's
    // are left alone.
    void fullLibraryReplacesAStrayAndIgnoresInvalidNames()
    {
        TestWorkDir dir;
        auto d = Library(3, {0, 1, 2});
        const QDateTime old = QDateTime::currentDateTime().addSecs(-5000);
        Touch(QStringLiteral("template12.bmp"), old);
        Touch(QStringLiteral("template-1.bmp"), old);
        Touch(QStringLiteral("templateX.bmp"), old);
        QCOMPARE(TemplateLibrary::Add(*d, 0, Picture(200)), 2);
        QCOMPARE(d->templateTotal[0], 3);
        QVERIFY(!QFileInfo::exists(TemplateFiles::FolderPath(0, 0) + "template12.bmp"));
        QVERIFY(QFileInfo::exists(TemplateFiles::FolderPath(0, 0) + "template-1.bmp"));
        QVERIFY(QFileInfo::exists(TemplateFiles::FolderPath(0, 0) + "templateX.bmp"));
        cv::Mat back(H, W, CV_8UC1);
        QVERIFY(TemplateFiles::ReadTemplate(TemplateFiles::TemplatePath(0, 0, 2), back));
        QCOMPARE(int(back.at<uchar>(3, 3)), 200);
        QVERIFY(TemplateFiles::ReadTemplate(TemplateFiles::TemplatePath(0, 0, 1), back));
        QCOMPARE(int(back.at<uchar>(3, 3)), 10);
    }

    void fullLibraryWithOnlyTemplate0OnDiskTakesTheLastSlot()
    {
        TestWorkDir dir;
        auto d = Library(3, {0, 1, 2});
        QFile::remove(TemplateFiles::TemplatePath(0, 0, 1));
        QFile::remove(TemplateFiles::TemplatePath(0, 0, 2));
        QCOMPARE(TemplateLibrary::Add(*d, 0, Picture(200)), 2);
        QCOMPARE(d->templateTotal[0], 3);
        QCOMPARE(int(d->templates[0][0].at<uchar>(0, 0)), 0);
    }

    void noFolderAtAllStillAdds()
    {
        TestWorkDir dir;
        CammerData d(0, W, H, false, 2, 5);
        d.templateEnabled[0][0] = 1;
        d.templateTotal[0] = 1;
        QCOMPARE(TemplateLibrary::Add(d, 0, Picture(7)), 1);
        QVERIFY(QFileInfo::exists(TemplateFiles::TemplatePath(0, 0, 1)));
        QCOMPARE(d.templateTotal[0], 2);
    }

    void failedWriteLeavesMemoryAsItWas()
    {
        TestWorkDir dir;
        auto d = Library(4, {0});
        // A folder where the file should go: the write fails.
        QVERIFY(QDir().mkpath(TemplateFiles::TemplatePath(0, 0, 1)));
        QCOMPARE(TemplateLibrary::Add(*d, 0, Picture(200)), -1);
        QCOMPARE(d->templateEnabled[0][1], 0);
        QCOMPARE(d->templateTotal[0], 1);
        QCOMPARE(int(d->templates[0][1].at<uchar>(0, 0)), 0);
    }

    void deletesOneTemplate()
    {
        TestWorkDir dir;
        auto d = Library(6, {0, 1, 3, 5});
        QVERIFY(!TemplateLibrary::Delete(*d, 0, 0));
        QVERIFY(!TemplateLibrary::Delete(*d, 0, 2));
        QVERIFY(TemplateLibrary::Delete(*d, 0, 3));
        QCOMPARE(d->templateTotal[0], 3);
        QVERIFY(!QFileInfo::exists(TemplateFiles::TemplatePath(0, 0, 3)));
        QVERIFY(QFileInfo::exists(TemplateFiles::TemplatePath(0, 0, 0)));
    }

    void deleteAllLeavesMemoryAsAStartWouldLoadIt()
    {
        TestWorkDir dir;
        auto d = Library(6, {0, 1, 3, 5});
        QVERIFY(TemplateLibrary::DeleteAll(*d, 2));
        QCOMPARE(d->templateTotal[0], 1);
        QCOMPARE(d->templateTotal[1], 1);
        QCOMPARE(d->templateEnabled[0][0], 1);
        for (int k = 0; k < 6; ++k)
            QVERIFY(!QFileInfo::exists(TemplateFiles::TemplatePath(0, 0, k)));
        // What is on disk is what a start loads: the synthetic slot 0 alone.
        CammerData again(0, W, H, false, 2, 6);
        TemplateFiles::LoadTemplates(again);
        QCOMPARE(again.templateTotal[0], 1);
        QCOMPARE(cv::countNonZero(again.templates[0][0] != d->templates[0][0]), 0);
        QCOMPARE(int(d->templates[0][0].at<uchar>(H / 2, W / 2)), 255);
    }

    void browsesOverGaps()
    {
        TestWorkDir dir;
        auto d = Library(6, {0, 1, 3, 5});
        QCOMPARE(TemplateLibrary::NextInUse(*d, 0, 1), 3);
        QCOMPARE(TemplateLibrary::NextInUse(*d, 0, 5), 0);
        QCOMPARE(TemplateLibrary::PreviousInUse(*d, 0, 0), 5);
        QCOMPARE(TemplateLibrary::SlotOfListName(*d, 0, "template3.bmp"), 3);
        QCOMPARE(TemplateLibrary::SlotOfListName(*d, 0, "template2.bmp"), -1);
    }
};

QTEST_MAIN(TestTemplateLibrary)
#include "tst_templatelibrary.moc"
