// Date and time fields of the pickers.
#include "widgets/_editdatetime.h"

#include <QEvent>

#include "widgets/_rollingtime.h"
#include "widgets/kitglobals.h"

_EditDateTime::_EditDateTime(QWidget *parent, int kind) : QLineEdit(parent), kind_(kind)
{
    setFont(QFont(QStringLiteral("SimHei"), 10));
    setStyleSheet(QStringLiteral("QLineEdit{background-color: white;border-radius: 4px;border: %1;color: black;}")
                      .arg(kind == 2 ? QStringLiteral("none") : QStringLiteral("1px solid rgba(0, 0, 0, 0.5)")));
    if (kind == 0)
        setReadOnly(true);
}

void _EditDateTime::addTime(const QTime &time)
{
    time_ = time;
    setText(time.toString(QStringLiteral("hh:mm:ss")));
}

void _EditDateTime::clearTime()
{
    time_ = QTime();
    chosen_ = false;
    clear();
}

bool _EditDateTime::event(QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && kind_ == 1)
        OpenTimePopupBelow();
    return QLineEdit::event(event);
}

void _EditDateTime::OpenTimePopupBelow()
{
    CloseOpenTimePopup();
    auto *popup = new _RollingTime(nullptr);
    if (time_.isValid())
        popup->setTime(time_);
    else if (emptyTime_.isValid())
        popup->setTime(emptyTime_);
    // The field's place on the screen: the pickers hold their fields two levels below the dialog.
    QPoint place = pos();
    if (QWidget *up = parentWidget()) {
        place += up->pos();
        if (QWidget *top = up->parentWidget())
            place += top->pos();
    }
    popup->move(place.x(), place.y() + height() + 10);
    // Not window-modal: tied on showing to the picker that holds the field, it would block the picker, and
    // the press on the picker that closes the pop-up, or on its other time field, would never arrive.
    popup->show();
    connect(popup, &_RollingTime::confirmOnClicked, this, [this](const QTime &time) {
        addTime(time);
        chosen_ = true;
    });
    OpenTimePopup = popup;
}
