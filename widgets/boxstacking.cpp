// Bringing the kit's boxes above the window that opened them.
#include "widgets/boxstacking.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
// Whether `window` is `box`'s window or stands above it through transient parents.
bool TiedTo(const QWindow *window, const QWindow *box)
{
    for (const QWindow *w = window; w; w = w->transientParent()) {
        if (w == box)
            return true;
    }
    return false;
}

bool Usable(const QWidget *candidate, const QWidget *box)
{
    if (!candidate || candidate == box || !candidate->isVisible())
        return false;
    const QWindow *window = candidate->windowHandle();
    return window && !TiedTo(window, box->windowHandle());
}

// Platforms without window stacking warn on every raise.
bool Stacks()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

class ShowWatcher : public QObject
{
public:
    explicit ShowWatcher(QWidget *box) : QObject(box) { box->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *box = static_cast<QWidget *>(watched);
            BoxStacking::ComeUp(box);
            // Once more after the window is mapped: a window shown in the same pass may have covered it.
            QPointer<QWidget> guard(box);
            QTimer::singleShot(0, box, [guard] {
                if (guard && guard->isVisible()) {
                    if (Stacks())
                        guard->raise();
                    guard->activateWindow();
                }
            });
        }
        return false;
    }
};
}  // namespace

void BoxStacking::KeepAboveOpener(QWidget *box)
{
    if (box)
        new ShowWatcher(box);
}

QWidget *BoxStacking::Opener(const QWidget *box)
{
    QWidget *modal = QApplication::activeModalWidget();
    QWidget *active = QApplication::activeWindow();
    // A window that stands over the modal box (the clock chooser over the settings dialog) opened it.
    if (Usable(modal, box) && Usable(active, box) && TiedTo(active->windowHandle(), modal->windowHandle()))
        return active;
    if (Usable(modal, box))
        return modal;
    if (Usable(active, box))
        return active;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if ((window->windowState() & Qt::WindowFullScreen) && Usable(window, box))
            return window;
    }
    return nullptr;
}

void BoxStacking::ComeUp(QWidget *box)
{
    if (!box || !box->isWindow())
        return;
    QWindow *window = box->windowHandle();
    // A box with a parent widget is tied to its parent's window by Qt already.
    if (window && !box->parentWidget()) {
        QWidget *opener = Opener(box);
        window->setTransientParent(opener ? opener->windowHandle() : nullptr);
    }
    if (Stacks())
        box->raise();
    box->activateWindow();
}
