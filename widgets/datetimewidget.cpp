// Range picker of the statistics and temperature-chart filters.
#include "widgets/datetimewidget.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/_editdatetime.h"
#include "widgets/boxstacking.h"
#include "widgets/calendarwidget.h"
#include "widgets/daterangechoice.h"
#include "widgets/kitglobals.h"
#include "widgets/tipbox.h"

DateTimeWidget::DateTimeWidget(QWidget *parent)
    : QDialog(parent),
      fromDate_(nullptr),
      fromTime_(nullptr),
      toDate_(nullptr),
      toTime_(nullptr),
      fromCalendar_(nullptr),
      toCalendar_(nullptr)
{
    qRegisterMetaType<dayTime>("dayTime");
    setFixedSize(860, 540);
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    BoxStacking::KeepAboveOpener(this);
    setObjectName(QStringLiteral("dateTimeWidget"));
    const QFont font(QStringLiteral("SimHei"), 13);

    auto *topbar = new QWidget(this);
    topbar->setObjectName(QStringLiteral("topbar"));
    topbar->setAttribute(Qt::WA_StyledBackground);
    topbar->setFixedSize(840, 60);
    fromDate_ = new _EditDateTime(topbar, 0);
    fromTime_ = new _EditDateTime(topbar, 1);
    toDate_ = new _EditDateTime(topbar, 0);
    toTime_ = new _EditDateTime(topbar, 1);
    fromDate_->setPlaceholderText(tr("开始日期"));
    fromTime_->setPlaceholderText(tr("开始时间"));
    toDate_->setPlaceholderText(tr("结束日期"));
    toTime_->setPlaceholderText(tr("结束时间"));
    auto *arrow = new QLabel(QStringLiteral(">"), topbar);
    arrow->setFixedSize(20, 30);
    arrow->setAlignment(Qt::AlignCenter);
    auto *top = new QHBoxLayout(topbar);
    top->setSpacing(10);
    top->setContentsMargins(10, 15, 10, 15);
    for (QWidget *item : {static_cast<QWidget *>(fromDate_), static_cast<QWidget *>(fromTime_),
                          static_cast<QWidget *>(arrow), static_cast<QWidget *>(toDate_),
                          static_cast<QWidget *>(toTime_)}) {
        if (item != arrow)
            item->setFixedSize(150, 30);
        item->setFont(font);
        top->addWidget(item);
    }

    auto *close = new QPushButton(this);
    close->setObjectName(QStringLiteral("cancelbtn"));
    close->setGeometry(835, 5, 20, 20);

    auto *middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("dateWgt"));
    middle->setFixedSize(840, 400);
    fromCalendar_ = new CalendarWidget(middle);
    toCalendar_ = new CalendarWidget(middle);
    fromCalendar_->setFixedSize(400, 400);
    toCalendar_->setFixedSize(400, 400);
    auto *line = new QFrame(middle);
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet(QStringLiteral("QFrame{color: rgba(0,0,0,0.5);width: 1px;}"));
    auto *calendars = new QHBoxLayout(middle);
    calendars->setSpacing(5);
    calendars->setContentsMargins(5, 0, 0, 0);
    calendars->addWidget(fromCalendar_);
    calendars->addWidget(line);
    calendars->addWidget(toCalendar_);

    auto *bottombar = new QWidget(this);
    bottombar->setObjectName(QStringLiteral("bottombar"));
    bottombar->setAttribute(Qt::WA_StyledBackground);
    bottombar->setFixedSize(840, 50);
    auto *clear = new QPushButton(tr("清空"), bottombar);
    clear->setObjectName(QStringLiteral("clearbtn"));
    clear->setStyleSheet(QStringLiteral("color:#2687F2;border: none;background-color: transparent;"));
    auto *confirm = new QPushButton(tr("确定"), bottombar);
    confirm->setObjectName(QStringLiteral("okbtn"));
    confirm->setStyleSheet(QStringLiteral("color:black;border: none;background-color: transparent;"));
    auto *bottom = new QHBoxLayout(bottombar);
    bottom->setSpacing(20);
    bottom->setContentsMargins(0, 20, 20, 0);
    bottom->addStretch();
    for (QPushButton *button : {clear, confirm}) {
        button->setFixedHeight(30);
        button->setFont(font);
        bottom->addWidget(button);
    }

    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addWidget(topbar);
    column->addWidget(middle);
    column->addWidget(bottombar);
    column->addStretch();

    setStyleSheet(QStringLiteral("QWidget#dateTimeWidget{background-color: white;}"
                                 "QWidget#topbar{border-bottom: 1px solid rgba(0,0,0,0.5);}"
                                 "QWidget#bottombar{border-top: 1px solid rgba(0,0,0,0.5);}"
                                 "QPushButton#cancelbtn{background-color: red;border-radius: 10px;"
                                 "border-image: url(:/Close.png)}"));

    connect(close, &QPushButton::clicked, this, &DateTimeWidget::rejectDialog);
    // A day chosen on a calendar is the whole day, start 00:00 and end 24:00: the time the range held
    // before goes with it, unless the operator chose one here; the wheels of an empty time start there.
    connect(fromCalendar_, &QCalendarWidget::clicked, this, [this](const QDate &date) {
        if (!fromTime_->timeChosen())
            fromTime_->clearTime();
        addFromDate(date);
    });
    connect(toCalendar_, &QCalendarWidget::clicked, this, [this](const QDate &date) {
        if (!toTime_->timeChosen())
            toTime_->clearTime();
        addToDate(date);
    });
    fromTime_->setEmptyTime(DateRangeChoice::DayStart());
    toTime_->setEmptyTime(QTime(23, 59, 59));
    connect(clear, &QPushButton::clicked, this, &DateTimeWidget::clearAll);
    connect(confirm, &QPushButton::clicked, this, &DateTimeWidget::setDateTime);
}

void DateTimeWidget::addFromDate(const QDate &date)
{
    fromDate_->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
    startDate_ = date;
}

void DateTimeWidget::addToDate(const QDate &date)
{
    toDate_->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
    endDate_ = date;
}

void DateTimeWidget::clearAll()
{
    // Only the texts: the chosen dates and times stay in effect.
    for (_EditDateTime *field : {fromDate_, fromTime_, toDate_, toTime_})
        field->clear();
}

void DateTimeWidget::setDateTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    DateRangeChoice::Range range =
        DateRangeChoice::Decide(startDate_, fromTime_->storedTime(), endDate_, toTime_->storedTime(), now);
    if (range.askAgain) {
        tipbox question(2, nullptr, 600, 420);
        question.setText(tr("日期检索错误!\n是否重新检索"));
        if (question.exec() == 1)
            return;
        range = DateRangeChoice::LastDay(now);
    }
    start_ = range.start;
    end_ = range.end;
    emit sendDateTime(dayTime(start_, end_));
    CloseOpenTimePopup();
    accept();
}

void DateTimeWidget::rejectDialog() { reject(); }

bool DateTimeWidget::event(QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        CloseOpenTimePopup();
    return QDialog::event(event);
}
