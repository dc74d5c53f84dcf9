// Help pages: folder by language, name order and the 50-page cap, wrapping steps, the alarm page, and
// empty or short folders that neither crash nor step.
#include <QPushButton>
#include <QtTest>

#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "screenshot.h"
#include "settings/pages/helppages.h"
#include "settings/pages/helpwidget.h"
#include "testworkdir.h"
#include "widgets/kitglobals.h"

namespace {
// Pages "pageNN.png" whose red channel is NN, written last to first so that the sort puts them in place.
void WritePages(const TestWorkDir &dir, const QString &folder, int count, const QSize &size = QSize(40, 30))
{
    QDir().mkpath(dir.filePath(folder));
    for (int n = count - 1; n >= 0; --n) {
        QImage page(size, QImage::Format_RGB32);
        page.fill(QColor(n, 100, 0));
        QVERIFY(page.save(dir.filePath(QStringLiteral("%1/page%2.png").arg(folder).arg(n, 2, 10, QChar('0')))));
    }
}
}  // namespace

class TestHelpWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FillTextTable();
        ScreenWidth = 1818;
        ScreenHeight = 1017;
    }
    void cleanup()
    {
        LanguageIndex = 0;
        HelpPages::SetCurrent(0);
    }

    void steps_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("alarm");
        QTest::newRow("ten pages, first") << 10 << 0 << 9 << 1 << 6;
        QTest::newRow("ten pages, last") << 10 << 9 << 8 << 0 << 6;
        QTest::newRow("one page") << 1 << 0 << 0 << 0 << 0;
        QTest::newRow("three pages: alarm is the last") << 3 << 1 << 0 << 2 << 2;
        QTest::newRow("seven pages: alarm is the seventh") << 7 << 6 << 5 << 0 << 6;
        QTest::newRow("no pages: nothing moves") << 0 << 0 << 0 << 0 << 6;
        QTest::newRow("current beyond a short folder") << 3 << 6 << 2 << 0 << 2;
    }
    void steps()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(int, last);
        QFETCH(int, next);
        QFETCH(int, alarm);
        QCOMPARE(HelpPages::Last(current, count), last);
        QCOMPARE(HelpPages::Next(current, count), next);
        QCOMPARE(HelpPages::Alarm(count), alarm);
        const int shown = HelpPages::Shown(current, count);
        QVERIFY(count == 0 ? shown == -1 : shown >= 0 && shown < count);
    }

    void folderByLanguage()
    {
        QCOMPARE(HelpPages::FolderFor(0), QString("./help/"));
        for (int language : {1, 2, 3})
            QCOMPARE(HelpPages::FolderFor(language), QString("./help-en/"));
    }

    void pagesSortedAndCapped()
    {
        TestWorkDir dir;
        WritePages(dir, "help", 55);
        QVERIFY(dir.writeFile("help/notes.txt", "x"));
        QVERIFY(dir.writeFile("help/zz.PNG", "x"));
        QDir().mkpath(dir.filePath("help/sub.png"));
        const QStringList files = HelpPages::PageFiles("./help/");
        QCOMPARE(files.size(), 50);
        QCOMPARE(files.first(), QString("page00.png"));
        QCOMPARE(files.last(), QString("page49.png"));
    }

    void viewerPagesTheLanguageFolder()
    {
        TestWorkDir dir;
        WritePages(dir, "help", 2);
        WritePages(dir, "help-en", 10);
        LanguageIndex = 1;
        HelpWidget viewer;
        QCOMPARE(viewer.PageCount(), 10);
        QCOMPARE(viewer.geometry(), QRect(0, 0, 1818, 1017));
        viewer.SlotLast();
        QCOMPARE(HelpPages::Current(), 9);
        viewer.SlotNext();
        QCOMPARE(HelpPages::Current(), 0);
        viewer.SlotAlarm();
        QCOMPARE(HelpPages::Current(), 6);
        // The seventh picture in name order is "page06.png", whose red channel is 6.
        QCOMPARE(viewer.Page(HelpPages::Current()).toImage().pixelColor(0, 0).red(), 6);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        SaveScreenshot(&viewer, "help_alarm_page");
        // The band behind the buttons is gray over the picture.
        QCOMPARE(viewer.grab().toImage().pixelColor(620, 68), QColor(Qt::gray));
        viewer.findChild<QPushButton *>("helpReturn")->click();
        QVERIFY(viewer.isHidden());
    }

    // The page on the screen is the current one, read when it is shown: stepping, the alarm page and a
    // new opening at another page each draw their own picture below the band.
    void shownPageFollowsTheSteps_data()
    {
        QTest::addColumn<QStringList>("steps");  // button names pressed in turn, "reopen" hides and shows
        QTest::addColumn<QList<int>>("shown");   // the page drawn after each step
        QTest::newRow("next, next, last") << QStringList{"helpNext", "helpNext", "helpLast"} << QList<int>{1, 2, 1};
        QTest::newRow("back past the first") << QStringList{"helpLast", "helpNext"} << QList<int>{7, 0};
        QTest::newRow("alarm, then next") << QStringList{"helpAlarm", "helpNext"} << QList<int>{6, 7};
        QTest::newRow("reopened after a step") << QStringList{"helpNext", "reopen", "helpNext", "reopen"}
                                               << QList<int>{1, 1, 2, 2};
    }
    void shownPageFollowsTheSteps()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, shown);
        TestWorkDir dir;
        WritePages(dir, "help", 8, QSize(300, 200));
        HelpWidget viewer;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QCOMPARE(viewer.grab().toImage().pixelColor(150, 150).red(), 0);
        for (int i = 0; i < steps.size(); ++i) {
            if (steps[i] == "reopen") {
                viewer.findChild<QPushButton *>("helpReturn")->click();
                QVERIFY(viewer.isHidden());
                viewer.show();
                QVERIFY(QTest::qWaitForWindowExposed(&viewer));
            } else {
                viewer.findChild<QPushButton *>(steps[i])->click();
            }
            QCOMPARE(HelpPages::Current(), shown[i]);
            const QColor colour = viewer.grab().toImage().pixelColor(150, 150);
            QCOMPARE(colour.red(), shown[i]);
            QCOMPARE(colour.green(), 100);
        }
    }

    void emptyAndShortFolders_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("no folder") << -1;
        QTest::newRow("empty folder") << 0;
        QTest::newRow("three pages") << 3;
    }
    void emptyAndShortFolders()
    {
        QFETCH(int, count);
        TestWorkDir dir;
        if (count >= 0)
            WritePages(dir, "help", count);
        HelpWidget viewer;
        QCOMPARE(viewer.PageCount(), qMax(count, 0));
        for (const char *name : {"helpAlarm", "helpNext", "helpLast", "helpNext"})
            viewer.findChild<QPushButton *>(name)->click();
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.repaint();
        if (count > 0)
            QVERIFY(HelpPages::Current() >= 0 && HelpPages::Current() < count);
        if (count <= 0)
            SaveScreenshot(&viewer, "help_empty_folder");
    }
};

QTEST_MAIN(TestHelpWidget)
#include "tst_helpwidget.moc"
