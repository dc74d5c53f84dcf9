// Date and time editors that set the system clock.
#include "widgets/editdatetime.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QTimeEdit>

#include "widgets/clockchange.h"
#include "widgets/warnbox.h"

namespace {
// The editor's class name becomes the selector, so one template serves both editors. The step
// buttons sit at opposite ends, up on the right and down on the left, each 60 pixels square.
QString ArrowSheet(const QString &editor)
{
    return QStringLiteral("%1::up-button{subcontrol-origin:border;subcontrol-position:right;image: url(./images/right.png);"
                          "width: %2px;height: %2px;}%1::down-button {subcontrol-origin:border;subcontrol-position:"
                          "left;image: url(./images/left.png);width: %2px;height: %2px;}")
        .arg(editor)
        .arg(60);
}
}  // namespace

EditDateTime::EditDateTime(const QString &caption, QWidget *parent)
    : QWidget(parent), caption_(new QLabel(caption, this)), date_(new QDateEdit(this)), time_(new QTimeEdit(this))
{
    setFixedHeight(80);
    const QFont font(QStringLiteral("wenquanyi"), 30);
    setFont(font);
    // A page's style sheet stops the font reaching styled children, so the editors get it themselves.
    date_->setFont(font);
    time_->setFont(font);
    caption_->setStyleSheet(QStringLiteral("color: yellow;"));
    caption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    time_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    date_->setFixedSize(330, 60);
    time_->setFixedSize(330, 60);
    date_->setAlignment(Qt::AlignCenter);
    time_->setAlignment(Qt::AlignCenter);
    date_->setStyleSheet(ArrowSheet(QStringLiteral("QDateEdit")));
    time_->setStyleSheet(ArrowSheet(QStringLiteral("QTimeEdit")));
    auto *grid = new QGridLayout(this);
    grid->addWidget(caption_, 0, 0);
    grid->addWidget(date_, 0, 1);
    grid->addWidget(time_, 0, 2);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    // The widget takes its size from the grid's size hint, so it follows its contents, and a
    // resize by the parent has no effect.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void EditDateTime::SetCurrentDateTime()
{
    // The clock is read once for both editors. Two separate readings around midnight could pair
    // the old date with the new time and be almost a day off.
    const QDateTime now = QDateTime::currentDateTime();
    date_->setDate(now.date());
    time_->setTime(now.time());
}

bool EditDateTime::ApplyToSystemClock()
{
    // The two editors are joined into one local date and time, since each holds only its own half.
    composed_ = QDateTime(date_->date(), time_->time());
    return SetSystemClock(composed_);
}

bool EditDateTime::SetSystemClock(const QDateTime &time)
{
    // Any result other than Failed counts as success. The warning is raised here, so callers only
    // need to act on the returned value and need not report the failure again.
    if (ClockChange::Apply(time) != ClockChange::Failed)
        return true;
    Warnbox::ShowModal(tr("系统时间设置失败！"));
    return false;
}
