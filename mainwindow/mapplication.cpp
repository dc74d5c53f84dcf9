// Application object with the touch handling.
#include "mainwindow/mapplication.h"

#include <QDebug>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "mainwindow/inactivitytimers.h"
#include "mainwindow/touchlog.h"
#include "widgets/numberinput.h"
#include "widgets/numberkeypad.h"
#include "widgets/numcharinput.h"

namespace {
// The widget a press lands on: the receiver itself, or for a press delivered to a window the widget at
// its position.
QWidget *PressedWidget(QObject *receiver, const QMouseEvent *event)
{
    // Qt delivers a press to the native window first and then to the widget under it, so both
    // kinds of receiver arrive here.
    if (receiver->isWidgetType())
        return static_cast<QWidget *>(receiver);
    auto *window = qobject_cast<QWindow *>(receiver);
    if (!window)
        return nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() != window)
            continue;
        // childAt expects the top widget's own coordinates, which the position of an event sent to
        // its window matches. It gives null where no child lies, and then the top widget itself
        // was pressed.
        QWidget *child = top->childAt(event->pos());
        return child ? child : top;
    }
    return nullptr;
}

bool OnKeypad(QWidget *widget)
{
    // The walk goes up through the parents because a press usually lands on a key, which is a
    // child of the keypad. A null widget skips the loop and gives false.
    for (; widget; widget = widget->parentWidget()) {
        if (qobject_cast<NumberKeyPad *>(widget) || qobject_cast<NumberInput *>(widget)
            || qobject_cast<NumCharInput *>(widget))
            return true;
    }
    return false;
}
}  // namespace

MApplication::MApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool MApplication::notify(QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && receiver) {
        // Due is asked first, so the line is built only for a press that will be logged.
        if (TouchLog::Due(TouchLog::Now()))
            qInfo().noquote() << TouchLine(receiver, event);
        // Returning true ends the delivery here: neither the window nor a widget receives this
        // press, so it cannot push a button. Other events, the release included, still go on.
        if (InactivityTimers::OnPress())
            return true;
    }
    return QApplication::notify(receiver, event);
}

QString MApplication::TouchLine(QObject *receiver, QEvent *event)
{
    QString text;
    QDebug line(&text);
    line.noquote() << "MApplication::notify touch once!" << receiver->objectName();
    // The cast is unchecked, so the event must be a mouse event; notify tests the type before it
    // calls this.
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    // On a keypad the button is still named, so a left press reads QMouseEvent(MouseButtonPress,
    // LeftButton).
    if (OnKeypad(PressedWidget(receiver, mouse)))
        line.nospace() << "QMouseEvent(MouseButtonPress, "
                       << QMetaEnum::fromType<Qt::MouseButtons>().valueToKey(int(mouse->button())) << ')';
    else
        line << event;
    return text;
}
