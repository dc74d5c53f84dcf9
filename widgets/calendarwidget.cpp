// Calendar of the date pickers: the calendar's own navigation bar is replaced by a large white month bar.
#include "widgets/calendarwidget.h"

#include <QEventTransition>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QState>
#include <QStateMachine>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/system/globals.h"
#include "core/text/translation.h"
#include "core/system/languages.h"
#include "widgets/monthdayclamp.h"

namespace {
// Plain icon, hovered icon while the pointer is over the button.
void HoverIcons(QToolButton *button, const QString &plain, const QString &hovered)
{
    // The button owns the machine, and the machine owns its states, so the whole arrangement is
    // deleted with the button.
    auto *machine = new QStateMachine(button);
    auto *out = new QState(machine);
    auto *over = new QState(machine);
    out->assignProperty(button, "icon", QIcon(plain));
    over->assignProperty(button, "icon", QIcon(hovered));
    // The last argument is the state the transition leaves from: Enter counts while in `out`,
    // Leave while in `over`.
    auto *enter = new QEventTransition(button, QEvent::Enter, out);
    enter->setTargetState(over);
    auto *leave = new QEventTransition(button, QEvent::Leave, over);
    leave->setTargetState(out);
    machine->setInitialState(out);
    machine->start();
    // start() takes effect once the event loop runs, so the plain icon is set by hand to cover the
    // time before `out` assigns it.
    button->setIcon(QIcon(plain));
}
}  // namespace

// Takes over Qt's own month arrows, found by their internal object names. Their built-in click
// handling still turns the page, and the turn comes back through currentPageChanged to
// setNextDate. The lookup has to precede the renaming in the body.
CalendarWidget::CalendarWidget(QWidget *parent)
    : QCalendarWidget(parent),
      dateLabel_(new QLabel(this)),
      prev_(findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth"))),
      next_(findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth")))
{
    remembered_ = selectedDate();
    // Weekday names in the operator's language, whatever the machine's locale.
    setLocale(LanguageLocale(LanguageIndex));
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Set after setLocale, because a locale can bring its own first day of the week.
    setFirstDayOfWeek(Qt::Sunday);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    QTextCharFormat format;
    format.setForeground(QColor(51, 51, 51));
    format.setBackground(Qt::white);
    QFont font(QStringLiteral("SimHei"), 12);
    font.setWeight(57);
    format.setFont(font);
    setHeaderTextFormat(format);
    // Weekend days look like the other days.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        setWeekdayTextFormat(static_cast<Qt::DayOfWeek>(day), format);
    setNavigationBarVisible(false);

    // The style sheet below selects by these names, so a name changed here must be changed there
    // too.
    prev_->setObjectName(QStringLiteral("prevBtn"));
    next_->setObjectName(QStringLiteral("nextBtn"));
    dateLabel_->setObjectName(QStringLiteral("dateLabel"));
    for (QToolButton *arrow : {prev_, next_}) {
        arrow->setFixedSize(40, 40);
        arrow->setIconSize(QSize(40, 40));
        arrow->setAutoRaise(true);
    }
    HoverIcons(prev_, QStringLiteral(":/Arrow2Left.png"), QStringLiteral(":/Arrow2Left_hovered.png"));
    HoverIcons(next_, QStringLiteral(":/Arrow2Right.png"), QStringLiteral(":/Arrow2Right_hovered.png"));

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("CalendarTopWidget"));
    // Holds a 40 pixel arrow between the 5 pixel margins above and below: 5 + 40 + 5 = 50.
    top->setFixedHeight(50);
    top->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *bar = new QHBoxLayout(top);
    bar->setSpacing(4);
    bar->setContentsMargins(5, 5, 5, 5);
    bar->addStretch();
    // Adding the arrow to this layout moves it out of the hidden navigation bar, which would
    // otherwise hide it as well.
    bar->addWidget(prev_);
    bar->addSpacing(40);
    bar->addWidget(dateLabel_);
    bar->addSpacing(40);
    bar->addWidget(next_);
    bar->addStretch();
    // Index 0 puts the month bar above the day grid.
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->insertWidget(0, top);

    setStyleSheet(QStringLiteral("QToolButton#%1{border: none;background-color: white;}"
                                 "QToolButton#%1:hover{border: none;background-color: white;}")
                      .arg(QStringLiteral("prevBtn")) +
                  QStringLiteral("QToolButton#%1{border: none;background-color: white;}"
                                 "QToolButton#%1:hover{border: none;background-color: white;}")
                      .arg(QStringLiteral("nextBtn")) +
                  QStringLiteral("QLabel#%1{color:black;background-color: transparent;font-size: 18px;"
                                 "font-family: SimHei}")
                      .arg(QStringLiteral("dateLabel")) +
                  QStringLiteral("QCalendarView{background-color: white;}"
                                 "QWidget#CalendarTopWidget{background-color: white;}"));
    setObjectName(QStringLiteral("CalendarWidget"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ShowRemembered();

    connect(this, &QCalendarWidget::clicked, this, &CalendarWidget::setDate);
    connect(this, &QCalendarWidget::currentPageChanged, this, &CalendarWidget::setNextDate);
}

// Records the date and relabels the bar, but does not move the calendar's selection; a click has
// already done that.
void CalendarWidget::setDate(const QDate &date)
{
    remembered_ = date;
    ShowRemembered();
}

void CalendarWidget::setNextDate(int year, int month)
{
    // A date selected by the program in another month brings its own page: keep that date.
    const QDate selected = selectedDate();
    // With 31 January remembered, a program selecting 10 March turns the page to March with 10
    // March already selected, and it is kept. An arrow turns the page while the selection is still
    // 31 January, so that case goes on to the clamp.
    if (selected.year() == year && selected.month() == month && selected != remembered_) {
        setDate(selected);
        return;
    }
    // An invalid result leaves the selection, the remembered date and the label as they were,
    // although the page has turned.
    const QDate day = MonthDayClamp::Apply(remembered_, year, month);
    if (!day.isValid())
        return;
    // Brings the selection onto the page now shown. Left behind in the old month, it would pass
    // for a program's choice when that page came back. The page is already the right one, so this
    // causes no second page change.
    setSelectedDate(day);
    remembered_ = day;
    ShowRemembered();
}

void CalendarWidget::ShowRemembered()
{
    // LanguageIndex is read at each call, so a changed language reaches the label the next time a
    // date is shown, whereas the weekday names keep the locale set in the constructor.
    dateLabel_->setText(MonthBarText(remembered_, LanguageIndex));
}

QString CalendarWidget::MonthBarText(const QDate &date, int languageIndex)
{
    // Chinese and Japanese write a date with 年月日; English in its own words and order.
    return LanguageLocale(languageIndex).toString(date, QString::fromUtf8(Languages::Of(languageIndex).dateFormat));
}
