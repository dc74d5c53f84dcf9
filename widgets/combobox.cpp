// The kit's combo box.
#include "widgets/combobox.h"

#include <QEvent>
#include <QListView>

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent), listView_(new QListView(this))
{
    // An own view lets style-sheet item heights take effect and gives the font helper a handle.
    setView(listView_);
    setFocusPolicy(Qt::NoFocus);
    installEventFilter(this);
}

bool ComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::MouseButtonPress)
            emit clicked();
        else if (event->type() == QEvent::Wheel)
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}
