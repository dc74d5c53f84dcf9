// Clock chooser of the settings dialog.
#include "widgets/modifytimewidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/_editdatetime.h"
#include "widgets/boxstacking.h"
#include "widgets/calendarwidget.h"
#include "widgets/kitglobals.h"

// Builds a dialog of two fields, a calendar and two buttons, and hands the chosen moment out by
// signal without setting a clock itself. A calendar click goes through addDate into the date field
// and date_; acceptDialog joins date_ with the time read from the time field's text. CloseWith
// ties the dialog to another window through an event filter and that window's destroyed signal,
// both ending in CloseUnapplied. The time pop-up is shared by the program, so it is closed before
// the dialog finishes either way.
modifyTimeWidget::modifyTimeWidget(QWidget *parent)
    : QDialog(parent),
      date_(QDate::currentDate()),
      time_(QTime::currentTime()),
      calendar_(nullptr),
      dateField_(nullptr),
      timeField_(nullptr)
{
    setFixedSize(420, 480);
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    BoxStacking::KeepAboveOpener(this);
    setObjectName(QStringLiteral("modifyDateTimeWidget"));
    const QFont font(QStringLiteral("SimHei"), 12);
    setFont(font);

    auto *topbar = new QWidget(this);
    topbar->setObjectName(QStringLiteral("topbar"));
    topbar->setAttribute(Qt::WA_StyledBackground);
    topbar->setFixedSize(400, 60);
    dateField_ = new _EditDateTime(topbar, 0);
    timeField_ = new _EditDateTime(topbar, 1);
    dateField_->setPlaceholderText(tr("修改日期"));
    timeField_->setPlaceholderText(tr("修改时间"));
    dateField_->setText(date_.toString(QStringLiteral("yyyy-MM-dd")));
    timeField_->setText(time_.toString(QStringLiteral("hh:mm:ss")));
    auto *top = new QHBoxLayout(topbar);
    top->setContentsMargins(10, 15, 10, 15);
    top->addStretch();
    top->addWidget(dateField_);
    top->addSpacing(40);
    top->addWidget(timeField_);
    top->addStretch();
    // Two fields of 135, the gap of 40 and the margins take 330 of the bar's 400 pixels; the
    // stretches at both ends keep the pair centred.
    for (_EditDateTime *field : {dateField_, timeField_}) {
        field->setFixedSize(135, 30);
        field->setFont(font);
    }

    auto *middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("dateWgt"));
    middle->setAttribute(Qt::WA_StyledBackground);
    middle->setFixedSize(400, 320);
    calendar_ = new CalendarWidget(middle);
    // Large enough for touch and for the whole month bar.
    calendar_->setFixedSize(380, 310);
    auto *centre = new QHBoxLayout(middle);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(calendar_, 0, Qt::AlignCenter);

    auto *bottombar = new QWidget(this);
    bottombar->setObjectName(QStringLiteral("bottombar"));
    bottombar->setAttribute(Qt::WA_StyledBackground);
    bottombar->setFixedSize(400, 60);
    auto *clear = new QPushButton(tr("清空"), bottombar);
    clear->setObjectName(QStringLiteral("clearbtn"));
    clear->setStyleSheet(QStringLiteral("color:#2687F2;border: none;background-color: transparent;"));
    auto *confirm = new QPushButton(tr("确定"), bottombar);
    confirm->setObjectName(QStringLiteral("okbtn"));
    confirm->setStyleSheet(QStringLiteral("color:black;border: none;background-color: transparent;"));
    auto *bottom = new QHBoxLayout(bottombar);
    bottom->setSpacing(20);
    bottom->setContentsMargins(0, 0, 20, 0);
    bottom->addStretch();
    for (QPushButton *button : {clear, confirm}) {
        button->setFixedHeight(30);
        bottom->addWidget(button);
    }

    auto *column = new QVBoxLayout(this);
    // The sizes depend on each other: 400 plus two margins of 10 is exactly the dialog's width of
    // 420, and 60 + 320 + 60 plus margins takes 460 of its 480 height.
    column->setSpacing(0);
    column->setContentsMargins(10, 10, 10, 10);
    column->addWidget(topbar);
    column->addWidget(middle);
    column->addWidget(bottombar);

    // These rules select by object name, so a name changed above must change here too or that part
    // loses its background and borders.
    setStyleSheet(QStringLiteral("QDialog#modifyDateTimeWidget{background-color: white;}"
                                 "QWidget#topbar{background-color: white;}"
                                 "QWidget#bottombar{background-color: white;}"
                                 "QWidget#dateWgt{background-color: white;border-top: 1px solid black;"
                                 "border-bottom: 1px solid black;}"));

    connect(calendar_, &QCalendarWidget::clicked, this, &modifyTimeWidget::addDate);
    connect(clear, &QPushButton::clicked, this, &modifyTimeWidget::clearAll);
    connect(confirm, &QPushButton::clicked, this, &modifyTimeWidget::acceptDialog);
}

void modifyTimeWidget::addDate(const QDate &date)
{
    dateField_->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
    // acceptDialog sends date_ and does not read the date field's text, so both must be set
    // together here.
    date_ = date;
}

void modifyTimeWidget::clearAll()
{
    dateField_->clear();
    timeField_->clear();
}

void modifyTimeWidget::acceptDialog()
{
    CloseOpenTimePopup();
    QTime time = QTime::fromString(timeField_->text(), QStringLiteral("hh:mm:ss"));
    // Text that is not a time in this form, such as an empty field or 25:00:00, gives an invalid
    // QTime; midnight replaces it so the signal carries a valid time.
    if (!time.isValid())
        time = QTime(0, 0);
    emit sendModifyTime(QDateTime(date_, time));
    accept();
}

void modifyTimeWidget::CloseWith(QWidget *opener)
{
    // The former window's filter comes off first, so hiding that window no longer closes this
    // dialog.
    if (opener_)
        opener_->removeEventFilter(this);
    // The top-level window is watched, so hiding just the opener inside it does not close the
    // chooser. A null opener ends the watching.
    opener_ = opener ? opener->window() : nullptr;
    if (!opener_)
        return;
    opener_->installEventFilter(this);
    connect(opener_, &QObject::destroyed, this, &modifyTimeWidget::CloseUnapplied);
}

bool modifyTimeWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == opener_ && event->type() == QEvent::Hide)
        CloseUnapplied();
    // The hide is only observed: the event is passed on, so the opener's window hides as usual.
    return QDialog::eventFilter(watched, event);
}

void modifyTimeWidget::CloseUnapplied()
{
    // Hiding and destruction of the same window can both lead here; the second finds the dialog
    // already hidden and must not reject it again.
    if (!isVisible())
        return;
    CloseOpenTimePopup();
    reject();
}

bool modifyTimeWidget::event(QEvent *event)
{
    // A press that no child widget accepts arrives here, so touching a free part of the dialog
    // dismisses the time pop-up.
    if (event->type() == QEvent::MouseButtonPress)
        CloseOpenTimePopup();
    return QDialog::event(event);
}
