// Range field: a press opens one range picker at a time below the field and keeps what is confirmed.
#include "widgets/fromtimetotime.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "widgets/_editdatetime.h"
#include "widgets/calendarwidget.h"
#include "widgets/captionfit.h"
#include "widgets/datetimewidget.h"
#include "widgets/kitglobals.h"

namespace {
const QString kShownFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
// What a field's text keeps clear of its edges, either side.
constexpr int FieldMargin = 6;

// Puts one side of the range into the picker: calendar, date field, stored date and time field.
void Preset(DateTimeWidget *picker, const QDateTime &value, bool start)
{
    CalendarWidget *calendar = start ? picker->startCalendar() : picker->endCalendar();
    if (value.date().isValid()) {
        // Remembered first, so the page change keeps this day.
        calendar->setDate(value.date());
        calendar->setSelectedDate(value.date());
    }
    if (start)
        picker->addFromDate(value.date());
    else
        picker->addToDate(value.date());
    _EditDateTime *timeField = start ? picker->startTimeField() : picker->endTimeField();
    timeField->addTime(value.time());
}
}  // namespace

FromTimeToTime::FromTimeToTime(QWidget *parent)
    : QWidget(parent), from_(new _EditDateTime(this, 2)), to_(new _EditDateTime(this, 2))
{
    setFixedSize(420, 40);
    setObjectName(QStringLiteral("fromtimetotime"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#fromtimetotime{background-color: white;border-radius: 4px;}"
                                 "QLabel{background-color: white;color: black;}"));
    from_->setPlaceholderText(tr("开始日期"));
    to_->setPlaceholderText(tr("结束日期"));
    for (_EditDateTime *field : {from_, to_}) {
        field->setFixedSize(180, 40);
        field->setAlignment(Qt::AlignCenter);
        // Disabled, so a press anywhere reaches the range field.
        field->setEnabled(false);
        connect(field, &QLineEdit::textChanged, this, &FromTimeToTime::FitFields);
    }
    auto *dash = new QLabel(QStringLiteral("-"), this);
    dash->setFixedSize(10, 40);
    dash->setAlignment(Qt::AlignCenter);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(from_);
    row->addWidget(dash);
    row->addWidget(to_);
    FitFields();
}

void FromTimeToTime::FitFields()
{
    for (_EditDateTime *field : {from_, to_}) {
        // What the field shows: its placeholder until a time is chosen.
        const QString text = field->text().isEmpty() ? field->placeholderText() : field->text();
        QFont sized = font();
        sized.setPixelSize(CaptionFit::LargestOneLineSize(sized, {text}, field->width() - 2 * FieldMargin));
        field->setFont(sized);
    }
}

void FromTimeToTime::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitFields();
}

void FromTimeToTime::SetFromTime(const QDateTime &time)
{
    fromTime = time;
    from_->setText(time.toString(kShownFormat));
}

void FromTimeToTime::SetToTime(const QDateTime &time)
{
    toTime = time;
    to_->setText(time.toString(kShownFormat));
}

void FromTimeToTime::ClosePicker()
{
    if (OpenRangePicker) {
        OpenRangePicker->reject();
        OpenRangePicker = nullptr;
    }
    pressCount = 0;
}

void FromTimeToTime::mousePressEvent(QMouseEvent *event)
{
    ++pressCount;
    QWidget::mousePressEvent(event);
    if (OpenRangePicker)
        return;
    auto *picker = new DateTimeWidget(nullptr);
    Preset(picker, fromTime, true);
    Preset(picker, toTime, false);
    OpenRangePicker = picker;
    QPoint place = pos();
    if (QWidget *up = parentWidget()) {
        place += up->pos();
        if (QWidget *top = up->parentWidget())
            place += top->pos();
    }
    picker->move(place.x(), place.y() + height());
    if (picker->exec() == 1) {
        SetFromTime(picker->start());
        SetToTime(picker->end());
    }
    delete picker;
}
