// The date and time pickers and the choice dialogs as drawn: white pickers with their month bars and
// wheel lines, the choice dialog's skin, headline and frame. With MONITOR_SCREENSHOT_DIR set, every
// picture is also saved there to be looked at.
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include "builtskin.h"
#include "core/system/skinpictures.h"
#include "core/text/texttable.h"
#include "screenshot.h"
#include "testworkdir.h"
#include "widgets/_editdatetime.h"
#include "widgets/_rollingtime.h"
#include "widgets/calendarwidget.h"
#include "widgets/choosebox.h"
#include "widgets/colorbutton.h"
#include "widgets/datetimewidget.h"
#include "widgets/editdatetime.h"
#include "widgets/fromtimetotime.h"
#include "widgets/kitglobals.h"
#include "widgets/modifytimewidget.h"
#include "widgets/modifytimewidget_choosebox.h"
#include "widgets/rollingboxy.h"

namespace {
QString TemplateDir()
{
    return qEnvironmentVariable("MONITOR_TEST_BINARY_DIR") + QStringLiteral("/workdir-template");
}

QImage Shown(QWidget *widget)
{
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget))
        return QImage();
    return widget->grab().toImage();
}

// How many pixels of the area are darker than `gray` (drawn text and lines on white).
int DarkPixels(const QImage &image, const QRect &area, int gray = 128)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < gray)
                ++count;
    return count;
}

int PixelsNear(const QImage &image, const QRect &area, const QColor &colour, int tolerance = 40)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c(image.pixel(x, y));
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) <
                tolerance)
                ++count;
        }
    return count;
}
}  // namespace

class TestPickerPictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        dir_.reset(new TestWorkDir);
        LoadBuiltSkinPictures();
        FillTextTable();
    }
    void cleanupTestCase() { dir_.reset(); }
    void cleanup() { CloseOpenTimePopup(); }

    void rangeField()
    {
        QWidget bar;
        bar.setStyleSheet(QStringLiteral("background-color: #262E34;"));
        bar.resize(460, 60);
        FromTimeToTime field(&bar);
        field.move(20, 10);
        QImage image = Shown(&bar);
        SaveScreenshot(&bar, QStringLiteral("fromtimetotime-empty"));
        QCOMPARE(QColor(image.pixel(25, 30)), QColor(Qt::white));
        // Empty: the two placeholders are readable on the white field.
        const int placeholder = DarkPixels(image, QRect(30, 12, 170, 36), 60);
        QVERIFY(placeholder > 20);
        QVERIFY(DarkPixels(image, QRect(230, 12, 170, 36), 60) > 20);
        field.SetFromTime(QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
        field.SetToTime(QDateTime(QDate(2026, 3, 3), QTime(17, 30)));
        image = bar.grab().toImage();
        // The whole date and time, wider than the placeholder, fits the field.
        QVERIFY(DarkPixels(image, QRect(30, 12, 170, 36), 60) > placeholder);
        QCOMPARE(DarkPixels(image, QRect(21, 12, 8, 36), 60), 0);
        SaveScreenshot(&bar, QStringLiteral("fromtimetotime"));
    }

    void rangePicker()
    {
        DateTimeWidget picker(nullptr);
        picker.startCalendar()->setSelectedDate(QDate(2026, 3, 1));
        picker.startCalendar()->setDate(QDate(2026, 3, 1));
        picker.addFromDate(QDate(2026, 3, 1));
        picker.startTimeField()->addTime(QTime(8, 0));
        const QImage image = Shown(&picker);
        QCOMPARE(image.size(), QSize(860, 540));
        // White body.
        QCOMPARE(QColor(image.pixel(430, 530)), QColor(Qt::white));
        QVERIFY(PixelsNear(image, QRect(0, 0, 860, 540), QColor(Qt::red)) > 50);  // the round close button
        // The month bar of each calendar shows its label in black.
        const QLabel *label = picker.startCalendar()->dateLabel();
        const QRect labelArea(label->mapTo(&picker, QPoint(0, 0)), label->size());
        QVERIFY(DarkPixels(image, labelArea) > 30);
        QVERIFY(DarkPixels(image, QRect(QPoint(0, 60), QSize(860, 400))) > 500);  // the day numbers
        SaveScreenshot(&picker, QStringLiteral("datetimewidget"));
    }

    void calendarArrows()
    {
        CalendarWidget calendar(nullptr);
        calendar.resize(400, 400);
        const QImage image = Shown(&calendar);
        SaveScreenshot(&calendar, QStringLiteral("calendarwidget"));
        const QToolButton *next = calendar.nextButton();
        QVERIFY(next->isVisible());
        QCOMPARE(next->size(), QSize(40, 40));
        const QRect arrow(next->mapTo(&calendar, QPoint(0, 0)), next->size());
        QVERIFY(DarkPixels(image, arrow, 200) > 20);
        QCOMPARE(QColor(image.pixel(5, 45)), QColor(Qt::white));
        SaveScreenshot(&calendar, QStringLiteral("calendarwidget"));
    }

    void timePopup()
    {
        _RollingTime popup(nullptr);
        popup.setAttribute(Qt::WA_DeleteOnClose, false);
        popup.setTime(QTime(12, 30, 45));
        const QImage image = Shown(&popup);
        QCOMPARE(image.size(), QSize(150, 260));
        // The two blue lines of every wheel at 3/8 and 5/8 of its height.
        const int eighth = 199 / 8;
        for (int x : {25, 75, 125}) {
            QVERIFY(PixelsNear(image, QRect(x - 5, 3 * eighth - 1, 10, 3), QColor(70, 144, 249)) > 5);
            QVERIFY(PixelsNear(image, QRect(x - 5, 5 * eighth - 1, 10, 3), QColor(70, 144, 249)) > 5);
            // The chosen number between the lines, darker than its fading neighbours.
            QVERIFY(DarkPixels(image, QRect(x - 25, 3 * eighth + 2, 50, 2 * eighth - 4)) > 20);
        }
        QVERIFY(DarkPixels(image, QRect(0, 200, 150, 60)) > 10);  // the strip's texts
        SaveScreenshot(&popup, QStringLiteral("rollingtime"));
    }

    void timePopupStandsOutOfTheCalendar_data()
    {
        QTest::addColumn<QString>("translation");
        QTest::newRow("Simplified Chinese") << QString();
        QTest::newRow("English") << QStringLiteral("tr_en.qm");
        QTest::newRow("Traditional Chinese") << QStringLiteral("tr_zh_TW.qm");
        QTest::newRow("Japanese") << QStringLiteral("tr_ja.qm");
    }

    // The time pop-up over the range picker's white calendar, as the screen shows the two windows: its
    // edge is drawn all round, and its captions keep clear of it, so no day number of the calendar runs
    // into 确定 or 取消.
    void timePopupStandsOutOfTheCalendar()
    {
        QFETCH(QString, translation);
        QTranslator translator;
        if (!translation.isEmpty()) {
            QVERIFY(translator.load(TemplateDir() + QStringLiteral("/Translator/") + translation));
            QCoreApplication::installTranslator(&translator);
        }
        DateTimeWidget picker(nullptr);
        picker.move(0, 0);
        const QImage below = Shown(&picker);
        QTest::mouseClick(picker.startTimeField(), Qt::LeftButton);
        QVERIFY(OpenTimePopup);
        _RollingTime *popup = OpenTimePopup;
        const QImage over = Shown(popup);
        SaveScreenshot(popup, QStringLiteral("rollingtime-") + QTest::currentDataTag());
        QCoreApplication::removeTranslator(&translator);
        QImage screen = below;
        QPainter(&screen).drawImage(popup->pos(), over);
        const QRect place(popup->pos(), popup->size());
        // The pop-up lies over the start calendar.
        QVERIFY(QRect(picker.startCalendar()->mapTo(&picker, QPoint(0, 0)), picker.startCalendar()->size())
                    .intersects(place));

        int ring = 0;
        int edge = 0;
        for (int x = place.left(); x <= place.right(); ++x)
            for (int y : {place.top(), place.bottom()}) {
                ++ring;
                edge += qGray(screen.pixel(x, y)) < 230;
            }
        for (int y = place.top() + 1; y < place.bottom(); ++y)
            for (int x : {place.left(), place.right()}) {
                ++ring;
                edge += qGray(screen.pixel(x, y)) < 230;
            }
        QCOMPARE(edge, ring);

        // Nothing but white just inside the edge, beside the captions.
        const QRect strip(place.left() + 1, place.top() + 200, place.width() - 2, 59);
        QCOMPARE(DarkPixels(screen, QRect(strip.left(), strip.top(), 6, strip.height()), 230), 0);
        QCOMPARE(DarkPixels(screen, QRect(strip.right() - 5, strip.top(), 6, strip.height()), 230), 0);
        for (const QPushButton *button : popup->findChildren<QPushButton *>()) {
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= button->width(),
                     qPrintable(button->text()));
            QVERIFY(DarkPixels(screen, QRect(button->mapTo(popup, QPoint(0, 0)) + place.topLeft(), button->size()),
                               230) > 10);
        }
    }

    void clockChooser()
    {
        modifyTimeWidget chooser(nullptr);
        const QImage image = Shown(&chooser);
        QCOMPARE(image.size(), QSize(420, 480));
        QCOMPARE(QColor(image.pixel(5, 5)), QColor(Qt::white));
        QVERIFY(DarkPixels(image, QRect(QPoint(0, 0), QSize(420, 70))) > 50);  // today's date and the time
        // The calendar fills the middle: its month bar is not cut, the next arrow shows at its right.
        const QToolButton *next = chooser.calendar()->nextButton();
        const QRect arrow(next->mapTo(&chooser, QPoint(0, 0)), next->size());
        QVERIFY(arrow.right() < 420);
        QVERIFY(DarkPixels(image, arrow, 200) > 20);
        QVERIFY(chooser.calendar()->width() >= 380);
        SaveScreenshot(&chooser, QStringLiteral("modifytimewidget"));
    }

    void chooseBox()
    {
        ChooseBox box(nullptr, 750, 370);
        box.setHeadline(QStringLiteral("是否恢复出厂设置?"));
        const QImage image = Shown(&box);
        QCOMPARE(image.size(), QSize(750, 370));
        QCOMPARE(QColor(image.pixel(1, 1)), QColor(Qt::white));       // the white frame
        QCOMPARE(QColor(image.pixel(748, 368)), QColor(Qt::white));
        QVERIFY(PixelsNear(image, QRect(0, 20, 750, 115), QColor(Qt::red)) > 200);  // the red headline
        QVERIFY(PixelsNear(image, QRect(110, 240, 210, 90), QColor(0x26, 0x87, 0xF2)) > 1000);  // blue yes
        // The skin background, not a plain fill, under the headline.
        QVERIFY(QColor(image.pixel(20, 200)) != QColor(Qt::white));
        SaveScreenshot(&box, QStringLiteral("choosebox"));
        box.setHeadline(QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"));
        const QImage clipped = box.grab().toImage();
        // One line, clipped at the edges: nothing is drawn below the headline's rectangle.
        QCOMPARE(PixelsNear(clipped, QRect(10, 136, 730, 90), QColor(Qt::red)),
                 PixelsNear(image, QRect(10, 136, 730, 90), QColor(Qt::red)));
        SaveScreenshot(&box, QStringLiteral("choosebox-long"));
    }

    void clockDialog()
    {
        ModifyTimeWidget clock(nullptr);
        clock.editor()->SetCurrentDateTime();
        const QImage image = Shown(&clock);
        QCOMPARE(image.size(), QSize(750, 370));
        // No headline and no frame.
        QVERIFY(QColor(image.pixel(1, 1)) != QColor(Qt::white));
        QCOMPARE(PixelsNear(image, QRect(0, 0, 750, 40), QColor(Qt::red)), 0);
        QVERIFY(PixelsNear(image, QRect(110, 240, 210, 90), QColor(0x26, 0x87, 0xF2)) > 1000);
        // The whole date fits between the editor's two 60-pixel arrows.
        const QDateEdit *date = clock.editor()->dateEdit();
        QVERIFY(date->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-19")) < date->width() - 120);
        SaveScreenshot(&clock, QStringLiteral("modifytimewidget-choosebox"));
    }

private:
    QScopedPointer<TestWorkDir> dir_;
};

QTEST_MAIN(TestPickerPictures)
#include "tst_pickerpictures.moc"
