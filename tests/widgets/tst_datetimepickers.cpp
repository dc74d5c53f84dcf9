// The date and time pickers as the operator uses them: the range field and its picker, the calendar's
// month bar, the time pop-up and its wheels, and the clock chooser.
#include <QAbstractItemView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "core/text/translation.h"
#include "modalanswer.h"
#include "widgets/_editdatetime.h"
#include "widgets/_rollingtime.h"
#include "widgets/calendarwidget.h"
#include "widgets/datetimewidget.h"
#include "widgets/fromtimetotime.h"
#include "widgets/kitglobals.h"
#include "widgets/modifytimewidget.h"
#include "widgets/rollingboxy.h"

namespace {
// Within a few seconds of `expected` (the pickers read the clock themselves).
bool Near(const QDateTime &actual, const QDateTime &expected)
{
    return actual.isValid() && qAbs(actual.secsTo(expected)) <= 5;
}

void DropClosedPopups() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void Press(QWidget *widget, QEvent::Type type, int y)
{
    QMouseEvent event(type, QPointF(widget->width() / 2, y), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The day the calendar's table highlights: the selected cell's day number and the weekday of its column.
struct Highlighted
{
    int day = 0;
    QString weekday;
};
Highlighted HighlightedCell(QCalendarWidget *calendar)
{
    auto *days = calendar->findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"));
    if (!days || !days->selectionModel())
        return {};
    const QModelIndexList selected = days->selectionModel()->selectedIndexes();
    if (selected.size() != 1)
        return {};
    const QModelIndex cell = selected.first();
    // Row 0 of the calendar's table holds the weekday names.
    return {days->model()->data(cell).toInt(), days->model()->data(days->model()->index(0, cell.column())).toString()};
}

// Presses the cell of `day` of the shown month, as a finger would.
void PressDay(QCalendarWidget *calendar, int day)
{
    auto *days = calendar->findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"));
    QAbstractItemModel *model = days->model();
    // The shown month's days run from its first 1 on; cells before it are the month before.
    bool inMonth = false;
    for (int row = 1; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const int shown = model->data(model->index(row, column)).toInt();
            inMonth = inMonth || shown == 1;
            if (inMonth && shown == day) {
                const QPoint centre = days->visualRect(model->index(row, column)).center();
                QTest::mouseClick(days->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
                return;
            }
        }
    }
    QFAIL("no such day on the page");
}
}  // namespace

class TestDateTimePickers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { FillTextTable(); }
    void cleanup()
    {
        CloseOpenTimePopup();
        DropClosedPopups();
    }

    void rangeFieldConfirmedEmptyGivesTheLastDay()
    {
        QWidget screen;
        FromTimeToTime field(&screen);
        QCOMPARE(field.size(), QSize(420, 40));
        QVERIFY(!field.fromField()->isEnabled());
        QString shownPicker;
        ModalAnswer answer(ModalAnswer::Confirm, [&](QWidget *box) {
            shownPicker = box->objectName();
            QCOMPARE(OpenRangePicker.data(), box);
        });
        QTest::mouseClick(&field, Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
        QCOMPARE(answer.answered(), 1);
        QCOMPARE(shownPicker, QStringLiteral("dateTimeWidget"));
        QVERIFY(OpenRangePicker.isNull());
        QCOMPARE(field.pressCount, 1);
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(Near(field.toTime, now));
        QVERIFY(Near(field.fromTime, now.addDays(-1)));
        QCOMPARE(field.fromField()->text(), field.fromTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        QCOMPARE(field.toField()->text(), field.toTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    }

    void rangeFieldKeepsTheChosenRangeAndOffersItAgain()
    {
        FromTimeToTime field(nullptr);
        const QDateTime from(QDate(2026, 2, 1), QTime(8, 0, 0));
        const QDateTime to(QDate(2026, 2, 3), QTime(17, 30, 0));
        field.SetFromTime(from);
        field.SetToTime(to);
        QDate startShown, endShown;
        QString startTime, endTime;
        ModalAnswer answer(ModalAnswer::Confirm, [&](QWidget *box) {
            auto *picker = qobject_cast<DateTimeWidget *>(box);
            QVERIFY(picker);
            startShown = picker->startCalendar()->selectedDate();
            endShown = picker->endCalendar()->selectedDate();
            startTime = picker->startTimeField()->text();
            endTime = picker->endTimeField()->text();
            // The operator picks a new end day; the end time stays.
            picker->addToDate(QDate(2026, 2, 4));
        });
        QTest::mouseClick(&field, Qt::LeftButton);
        QCOMPARE(startShown, from.date());
        QCOMPARE(endShown, to.date());
        QCOMPARE(startTime, QStringLiteral("08:00:00"));
        QCOMPARE(endTime, QStringLiteral("17:30:00"));
        QCOMPARE(field.fromTime, from);
        QCOMPARE(field.toTime, QDateTime(QDate(2026, 2, 4), QTime(17, 30, 0)));
    }

    void closingThePickerKeepsTheRange()
    {
        FromTimeToTime field(nullptr);
        ModalAnswer answer(ModalAnswer::Cancel);  // the round close button "cancelbtn"
        QTest::mouseClick(&field, Qt::LeftButton);
        QCOMPARE(answer.answered(), 1);
        QVERIFY(field.fromTime.isNull());
        QVERIFY(field.toTime.isNull());
        QVERIFY(field.fromField()->text().isEmpty());
    }

    void startNotBeforeEndAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("confirmed: the picker stays open") << int(ModalAnswer::Confirm) << false;
        QTest::newRow("cancelled: the last 24 hours") << int(ModalAnswer::Cancel) << true;
    }
    void startNotBeforeEndAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, accepted);
        DateTimeWidget picker(nullptr);
        const QDate day(2026, 3, 2);
        picker.addFromDate(day);
        picker.addToDate(day);
        picker.startTimeField()->addTime(QTime(10, 0));
        picker.endTimeField()->addTime(QTime(10, 0));
        QSignalSpy sent(&picker, &DateTimeWidget::sendDateTime);
        ModalAnswer box(static_cast<ModalAnswer::Action>(answer));
        picker.setDateTime();
        QCOMPARE(box.classNames(), QStringList{QStringLiteral("tipbox")});
        QCOMPARE(box.texts(), QStringList{QStringLiteral("日期检索错误!\n是否重新检索")});
        QCOMPARE(sent.count(), accepted ? 1 : 0);
        QCOMPARE(picker.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        if (!accepted)
            return;
        const dayTime range = sent.at(0).at(0).value<dayTime>();
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(Near(range.second, now));
        QVERIFY(Near(range.first, now.addDays(-1)));
        QCOMPARE(picker.start(), range.first);
    }

    void onlyDatesGiveWholeDays()
    {
        DateTimeWidget picker(nullptr);
        picker.addFromDate(QDate(2026, 3, 1));
        picker.addToDate(QDate(2026, 3, 3));
        QCOMPARE(picker.startDateField()->text(), QStringLiteral("2026-03-01"));
        picker.clearAll();
        QVERIFY(picker.startDateField()->text().isEmpty());
        // Clearing empties the fields only; the chosen days stay in effect.
        picker.setDateTime();
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(picker.start(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        QCOMPARE(picker.end(), QDateTime(QDate(2026, 3, 3), QTime(23, 59, 59, 999)));
    }

    // A day pressed on a calendar is that whole day: the time of the range the picker opened on goes,
    // a time the operator chose in the picker stays.
    void aDayPressedIsTheWholeDay()
    {
        FromTimeToTime field(nullptr);
        const QDate today = QDate::currentDate();
        field.SetFromTime(QDateTime(today.addDays(-1), QTime(18, 5, 33)));
        field.SetToTime(QDateTime(today, QTime(18, 5, 33)));
        ModalAnswer answer(ModalAnswer::Confirm, [&](QWidget *box) {
            auto *picker = qobject_cast<DateTimeWidget *>(box);
            QVERIFY(picker);
            PressDay(picker->startCalendar(), today.day());
            PressDay(picker->endCalendar(), today.day());
            QVERIFY(picker->startTimeField()->text().isEmpty());
            QVERIFY(picker->endTimeField()->text().isEmpty());
        });
        QTest::mouseClick(&field, Qt::LeftButton);
        QCOMPARE(answer.answered(), 1);
        QCOMPARE(field.fromTime, QDateTime(today, QTime(0, 0)));
        QCOMPARE(field.toTime, QDateTime(today, QTime(23, 59, 59, 999)));

        DateTimeWidget picker(nullptr);
        QTest::mousePress(picker.endTimeField(), Qt::LeftButton);
        QVERIFY(OpenTimePopup);
        OpenTimePopup->hourBox()->setValue(9);
        OpenTimePopup->findChild<QPushButton *>(QStringLiteral("okbtn"))->click();
        DropClosedPopups();
        PressDay(picker.startCalendar(), today.day());
        PressDay(picker.endCalendar(), today.day());
        picker.setDateTime();
        QCOMPARE(picker.start(), QDateTime(today, QTime(0, 0)));
        QCOMPARE(picker.end().time().hour(), 9);
    }

    void calendarMonthBar()
    {
        CalendarWidget calendar(nullptr);
        QCOMPARE(calendar.rememberedDate(), QDate::currentDate());
        QCOMPARE(calendar.firstDayOfWeek(), Qt::Sunday);
        QCOMPARE(calendar.verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
        QVERIFY(!calendar.isNavigationBarVisible());
        QCOMPARE(calendar.prevButton()->objectName(), QStringLiteral("prevBtn"));
        QCOMPARE(calendar.nextButton()->objectName(), QStringLiteral("nextBtn"));
        QCOMPARE(calendar.dateLabel()->parentWidget()->objectName(), QStringLiteral("CalendarTopWidget"));
        calendar.setSelectedDate(QDate(2024, 1, 31));
        calendar.setDate(QDate(2024, 1, 31));
        QCOMPARE(calendar.dateLabel()->text(), QStringLiteral("2024年01月31日"));
        QTest::mouseClick(calendar.nextButton(), Qt::LeftButton);
        QCOMPARE(calendar.selectedDate(), QDate(2024, 2, 29));
        QCOMPARE(calendar.dateLabel()->text(), QStringLiteral("2024年02月29日"));
        QTest::mouseClick(calendar.nextButton(), Qt::LeftButton);
        QCOMPARE(calendar.selectedDate(), QDate(2024, 3, 29));
        calendar.setDate(QDate(2023, 1, 31));
        calendar.setCurrentPage(2023, 2);
        QCOMPARE(calendar.selectedDate(), QDate(2023, 2, 28));
        QTest::mouseClick(calendar.prevButton(), Qt::LeftButton);
        QCOMPARE(calendar.selectedDate(), QDate(2023, 1, 28));
    }

    // The month bar names the date as the operator's language writes one.
    void calendarMonthBarInTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Simplified Chinese") << 0 << QStringLiteral("2026年12月24日");
        QTest::newRow("English") << 1 << QStringLiteral("December 24, 2026");
        QTest::newRow("Traditional Chinese") << 2 << QStringLiteral("2026年12月24日");
        QTest::newRow("Japanese") << 3 << QStringLiteral("2026年12月24日");
    }
    void calendarMonthBarInTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, shown);
        const int previous = LanguageIndex;
        LanguageIndex = language;
        CalendarWidget calendar(nullptr);
        calendar.setDate(QDate(2026, 12, 24));
        LanguageIndex = previous;
        QCOMPARE(calendar.dateLabel()->text(), shown);
    }

    // The weekday names of the calendar's header in the operator's language, not the machine's.
    void calendarWeekdaysFollowTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("sunday");
        QTest::newRow("Simplified Chinese") << 0 << QStringLiteral("周日");
        QTest::newRow("English") << 1 << QStringLiteral("Sun");
        QTest::newRow("Traditional Chinese") << 2 << QStringLiteral("週日");
        QTest::newRow("Japanese") << 3 << QStringLiteral("日");
    }
    void calendarWeekdaysFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, sunday);
        const int previous = LanguageIndex;
        LanguageIndex = language;
        CalendarWidget calendar(nullptr);
        LanguageIndex = previous;
        auto *days = calendar.findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(days);
        // Row 0 of the calendar's table holds the weekday names, Sunday first.
        QCOMPARE(days->model()->data(days->model()->index(0, 0)).toString(), sunday);
    }

    // The highlighted cell is the chosen day, in its weekday's column, in every language.
    void calendarHighlightsTheChosenDay_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QDate>("date");
        QTest::newRow("Simplified Chinese, a Thursday") << 0 << QDate(2026, 12, 24);
        QTest::newRow("English, a Sunday") << 1 << QDate(2026, 2, 1);
        QTest::newRow("Traditional Chinese, a Monday") << 2 << QDate(2024, 1, 1);
        QTest::newRow("Japanese, a Saturday") << 3 << QDate(2023, 9, 30);
    }
    void calendarHighlightsTheChosenDay()
    {
        QFETCH(int, language);
        QFETCH(QDate, date);
        const int previous = LanguageIndex;
        LanguageIndex = language;
        // The program's default locale is the operator's language too.
        const QLocale machine;
        QLocale::setDefault(LanguageLocale(language));
        CalendarWidget calendar(nullptr);
        LanguageIndex = previous;
        QLocale::setDefault(machine);
        calendar.setDate(date);
        calendar.show();
        calendar.setSelectedDate(date);
        const Highlighted shown = HighlightedCell(&calendar);
        QCOMPARE(shown.day, date.day());
        QCOMPARE(shown.weekday, calendar.locale().dayName(date.dayOfWeek(), QLocale::ShortFormat));
    }

    // What the two calendars of the range picker highlight is the range the picker gives back.
    void rangePickerCalendarsAgreeWithTheRange_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Simplified Chinese") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("Traditional Chinese") << 2;
        QTest::newRow("Japanese") << 3;
    }
    void rangePickerCalendarsAgreeWithTheRange()
    {
        QFETCH(int, language);
        const int previous = LanguageIndex;
        LanguageIndex = language;
        const QLocale machine;
        QLocale::setDefault(LanguageLocale(language));
        FromTimeToTime field(nullptr);
        field.SetFromTime(QDateTime(QDate(2026, 3, 5), QTime(8, 0, 0)));
        field.SetToTime(QDateTime(QDate(2026, 3, 20), QTime(18, 0, 0)));
        Highlighted start, end;
        ModalAnswer answer(ModalAnswer::Confirm, [&](QWidget *box) {
            auto *picker = qobject_cast<DateTimeWidget *>(box);
            QVERIFY(picker);
            // The operator presses the 12th in the start calendar and the 26th in the end calendar.
            PressDay(picker->startCalendar(), 12);
            PressDay(picker->endCalendar(), 26);
            start = HighlightedCell(picker->startCalendar());
            end = HighlightedCell(picker->endCalendar());
        });
        QTest::mouseClick(&field, Qt::LeftButton);
        LanguageIndex = previous;
        QLocale::setDefault(machine);
        QCOMPARE(answer.answered(), 1);
        QCOMPARE(field.fromTime.date(), QDate(2026, 3, 12));
        QCOMPARE(field.toTime.date(), QDate(2026, 3, 26));
        QCOMPARE(start.day, field.fromTime.date().day());
        QCOMPARE(end.day, field.toTime.date().day());
        const QLocale locale = LanguageLocale(language);
        QCOMPARE(start.weekday, locale.dayName(field.fromTime.date().dayOfWeek(), QLocale::ShortFormat));
        QCOMPARE(end.weekday, locale.dayName(field.toTime.date().dayOfWeek(), QLocale::ShortFormat));
    }

    // The range's empty start time starts the wheels at the day's start, its end time at the day's end;
    // the clock chooser's at the current time.
    void timePopupOnAnEmptyFieldStartsAtTheDaysEdge()
    {
        DateTimeWidget picker(nullptr);
        _EditDateTime *field = picker.startTimeField();
        QTest::mousePress(field, Qt::LeftButton);
        QVERIFY(OpenTimePopup);
        _RollingTime *popup = OpenTimePopup;
        QCOMPARE(popup->time(), QTime(0, 0));
        QTest::mousePress(picker.endTimeField(), Qt::LeftButton);
        DropClosedPopups();
        QVERIFY(OpenTimePopup);
        QCOMPARE(OpenTimePopup->time(), QTime(23, 59, 59));
        QTest::mousePress(field, Qt::LeftButton);
        DropClosedPopups();
        popup = OpenTimePopup;

        _EditDateTime clock(nullptr, 1);
        const QTime before = QTime::currentTime();
        QTest::mousePress(&clock, Qt::LeftButton);
        const QTime after = QTime::currentTime();
        DropClosedPopups();
        QVERIFY(OpenTimePopup);
        const QTime shown = OpenTimePopup->time();
        QVERIFY2(shown >= before.addMSecs(-before.msec()) && shown <= after, qPrintable(shown.toString()));
        QTest::mousePress(field, Qt::LeftButton);
        DropClosedPopups();
        popup = OpenTimePopup;
        // Tied to the picker on showing, a modal pop-up would block the picker.
        QCOMPARE(popup->windowModality(), Qt::NonModal);
        QCOMPARE(popup->pos(), field->pos() + field->parentWidget()->pos() + picker.pos() +
                                   QPoint(0, field->height() + 10));
    }

    void timePopupStartsAtTheFieldsTimeAndFillsIt()
    {
        DateTimeWidget picker(nullptr);
        _EditDateTime *field = picker.endTimeField();
        field->addTime(QTime(7, 8, 9));
        QTest::mousePress(field, Qt::LeftButton);
        QPointer<_RollingTime> first = OpenTimePopup;
        QVERIFY(first);
        QCOMPARE(first->time(), QTime(7, 8, 9));
        // A second press replaces the pop-up.
        QTest::mousePress(field, Qt::LeftButton);
        DropClosedPopups();
        QVERIFY(first.isNull());
        QVERIFY(OpenTimePopup);
        OpenTimePopup->hourBox()->setValue(21);
        OpenTimePopup->findChild<QPushButton *>(QStringLiteral("okbtn"))->click();
        DropClosedPopups();
        QVERIFY(OpenTimePopup.isNull());
        QCOMPARE(field->text(), QStringLiteral("21:08:09"));
        QCOMPARE(field->storedTime(), QTime(21, 8, 9));
        picker.addFromDate(QDate(2026, 3, 1));
        picker.addToDate(QDate(2026, 3, 1));
        picker.setDateTime();
        QCOMPARE(picker.end(), QDateTime(QDate(2026, 3, 1), QTime(21, 8, 9)));
    }

    void pressInThePickerClosesTheTimePopup()
    {
        DateTimeWidget picker(nullptr);
        QTest::mousePress(picker.startTimeField(), Qt::LeftButton);
        QVERIFY(OpenTimePopup);
        QTest::mousePress(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(5, 520));
        DropClosedPopups();
        QVERIFY(OpenTimePopup.isNull());
    }

    void wheelDraggedByTouch()
    {
        RollingBoxY wheel(0, 0, 23, nullptr);
        wheel.resize(50, 200);
        wheel.setValue(0);
        QSignalSpy changed(&wheel, &RollingBoxY::currentValueChanged);
        // At 0 a drag down changes nothing.
        Press(&wheel, QEvent::MouseButtonPress, 100);
        Press(&wheel, QEvent::MouseMove, 140);
        Press(&wheel, QEvent::MouseButtonRelease, 140);
        QCOMPARE(wheel.readValue(), 0);
        for (const QList<QVariant> &signal : changed)
            QCOMPARE(signal.at(0).toInt(), 0);
        changed.clear();
        // A drag up of 40 pixels takes 1.
        Press(&wheel, QEvent::MouseButtonPress, 100);
        Press(&wheel, QEvent::MouseMove, 60);
        Press(&wheel, QEvent::MouseButtonRelease, 60);
        QCOMPARE(wheel.readValue(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 1);
        wheel.setValue(23);
        changed.clear();
        QWheelEvent turn(QPointF(25, 100), QPointF(25, 100), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(&wheel, &turn);
        QCOMPARE(wheel.readValue(), 23);
        QCOMPARE(changed.count(), 0);
    }

    void clockChooserClearedGivesMidnight()
    {
        modifyTimeWidget chooser(nullptr);
        QCOMPARE(chooser.size(), QSize(420, 480));
        QCOMPARE(chooser.chosenDate(), QDate::currentDate());
        QCOMPARE(chooser.dateField()->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QSignalSpy sent(&chooser, &modifyTimeWidget::sendModifyTime);
        chooser.addDate(QDate(2026, 7, 14));
        chooser.clearAll();
        QVERIFY(chooser.dateField()->text().isEmpty());
        QVERIFY(chooser.timeField()->text().isEmpty());
        chooser.findChild<QPushButton *>(QStringLiteral("okbtn"))->click();
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.at(0).at(0).toDateTime(), QDateTime(QDate(2026, 7, 14), QTime(0, 0)));
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
    }

    void clockChooserTakesTheWheelsTime()
    {
        modifyTimeWidget chooser(nullptr);
        QSignalSpy sent(&chooser, &modifyTimeWidget::sendModifyTime);
        chooser.calendar()->setSelectedDate(QDate(2026, 7, 20));
        emit chooser.calendar()->clicked(QDate(2026, 7, 20));
        QCOMPARE(chooser.calendar()->dateLabel()->text(), QStringLiteral("2026年07月20日"));
        QTest::mousePress(chooser.timeField(), Qt::LeftButton);
        QVERIFY(OpenTimePopup);
        OpenTimePopup->setTime(QTime(23, 59, 58));
        OpenTimePopup->addDayTime();
        chooser.acceptDialog();
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.at(0).at(0).toDateTime(), QDateTime(QDate(2026, 7, 20), QTime(23, 59, 58)));
    }

    // Opened from a dialog, the clock chooser and its time pop-up go when the dialog goes, whether it is
    // closed (Esc) or destroyed, and no clock is set.
    void clockChooserClosesWithItsOpener_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("dialog closed with Esc") << false;
        QTest::newRow("dialog destroyed") << true;
    }
    void clockChooserClosesWithItsOpener()
    {
        QFETCH(bool, destroyed);
        QPointer<QDialog> dialog = new QDialog;
        auto *tab = new QWidget(dialog);
        dialog->resize(600, 400);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
        QPointer<modifyTimeWidget> chooser = new modifyTimeWidget(nullptr);
        chooser->setAttribute(Qt::WA_DeleteOnClose);
        chooser->CloseWith(tab);
        QSignalSpy sent(chooser.data(), &modifyTimeWidget::sendModifyTime);
        chooser->show();
        QVERIFY(QTest::qWaitForWindowExposed(chooser.data()));
        QTest::mousePress(chooser->timeField(), Qt::LeftButton);
        QPointer<_RollingTime> roller = OpenTimePopup;
        QVERIFY(roller);
        if (destroyed) {
            delete dialog;
        } else {
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
            QTRY_VERIFY(dialog->isHidden());
        }
        QTRY_VERIFY(chooser.isNull() || chooser->isHidden());
        QTRY_VERIFY(roller.isNull() || roller->isHidden());
        QCOMPARE(sent.count(), 0);
        delete dialog;
    }
};

QTEST_MAIN(TestDateTimePickers)
#include "tst_datetimepickers.moc"
