// Finds a widget the main window built, by its class and, when given, its object name: among the
// window's children, else among the top-level widgets (the image picker and the temperature chart stand
// alone), so tests look at the window's screens without the window handing them out.
#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

template <class T>
T *WindowPart(const QWidget *window, const QString &name = QString())
{
    if (window) {
        if (T *child = window->findChild<T *>(name))
            return child;
    }
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (T *part = qobject_cast<T *>(top)) {
            if (name.isEmpty() || part->objectName() == name)
                return part;
        }
    }
    return nullptr;
}
