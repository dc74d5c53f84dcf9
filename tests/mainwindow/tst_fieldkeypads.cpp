// Every field of every screen can be typed on the touch screen: each text field opens the letter
// keypad, each number field its number pad and each time field its wheels, when it is tapped, and the
// keypad shows whole inside the screen it opens on.
#include <QtTest>

#include <QAbstractSpinBox>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QStackedWidget>

#include "mainwindow/mojuwizard.h"
#include "core/system/globals.h"
#include "mainwindowfixture.h"
#include "results/screens/statisticswidget.h"
#include "results/screens/temperaturechartwidget.h"
#include "settings/dialog/systemparamdialog.h"
#include "vision/view/cammerwidget.h"
#include "widgets/_editdatetime.h"
#include "widgets/_rollingtime.h"
#include "widgets/datetimewidget.h"
#include "widgets/edit.h"
#include "widgets/inputbox.h"
#include "widgets/kitglobals.h"
#include "widgets/kithost.h"
#include "widgets/modifytimewidget.h"
#include "widgets/numberkeypad.h"
#include "widgets/numcharinput.h"

namespace {
const QString Letters = QStringLiteral("letter keypad");
const QString Digits = QStringLiteral("number pad");
const QString Wheels = QStringLiteral("time wheels");
const QString Nothing = QStringLiteral("nothing");

// Where a field sits, for the failure message: its window and the chain of object names or classes.
QString PathOf(const QWidget *field)
{
    QStringList parts;
    for (const QObject *o = field; o; o = o->parent()) {
        const QString name = o->objectName();
        parts.prepend(name.isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : name);
    }
    return parts.join(QLatin1Char('/'));
}

// What the field holds decides the keypad it must open.
QString Wanted(const QLineEdit *field)
{
    if (auto *time = qobject_cast<const _EditDateTime *>(field); time && time->kind() == 1)
        return Wheels;
    if (auto *edit = qobject_cast<const Edit *>(field); edit && (edit->typeFlags() & Edit::IntegerField))
        return Digits;
    if (qobject_cast<const QIntValidator *>(field->validator()) || qobject_cast<const QDoubleValidator *>(field->validator()))
        return Digits;
    return Letters;
}

// Brings the field's page forward in every stack it lies in (tabs, wizard pages), so it has the size
// it has when the operator sees it.
void Reveal(QWidget *field)
{
    for (QWidget *w = field; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget()))
            stack->setCurrentWidget(w);
    }
    QCoreApplication::processEvents();
}

// Taps the field as a finger does (focus, press, release) and tells which keypad came up.
QString Opened(QLineEdit *field)
{
    Reveal(field);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(field, &focusIn);
    const QPointF at(field->width() / 2, field->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &release);

    QString opened = Nothing;
    if (auto *edit = qobject_cast<Edit *>(field)) {
        QWidget *pad = edit->boundKeypad();
        // A pad that its container cuts off cannot be typed on. The camera views are left out of this
        // check: without a camera their size here is not the one they have on the panel.
        const bool whole = pad && !pad->isHidden() && pad->parentWidget() &&
                           (qobject_cast<CammerWidget *>(pad->parentWidget()) ||
                            pad->parentWidget()->rect().contains(pad->geometry()));
        if (pad && !whole && !pad->isHidden())
            opened = QStringLiteral("a keypad at (%1, %2) cut off by its %3x%4 container %5")
                         .arg(pad->x()).arg(pad->y())
                         .arg(pad->parentWidget() ? pad->parentWidget()->width() : 0)
                         .arg(pad->parentWidget() ? pad->parentWidget()->height() : 0)
                         .arg(pad->parentWidget() ? PathOf(pad->parentWidget()) : QString());
        else if (whole && pad == gpNumCharInput)
            opened = Letters;
        else if (whole && qobject_cast<NumberKeyPad *>(pad))
            opened = Digits;
    } else if (OpenTimePopup && !OpenTimePopup->isHidden()) {
        opened = Wheels;
    }
    if (OpenTimePopup) {
        OpenTimePopup->close();
        OpenTimePopup = nullptr;
    }
    QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(field, &focusOut);
    return opened;
}
}  // namespace

class TestFieldKeypads : public QObject
{
    Q_OBJECT
private slots:
    void everyFieldOpensItsKeypad()
    {
        MainWindowFixture fixture;
        MoJuWizard *window = fixture.build();
        QVERIFY(window);
        QVERIFY(gpNumCharInput);
        // The screens the window opens on demand, built as the menu builds them.
        SystemParamDialog settings(nullptr);
        TemperatureChartWidget chart(nullptr);
        StatisticsWidget::instance();
        inputbox password(1, nullptr);
        DateTimeWidget range(nullptr);
        modifyTimeWidget clock(nullptr);

        // Shown as on the panel, so every screen has its laid-out size.
        window->setGeometry(0, 0, 1920, 1080);
        for (QWidget *screen : {static_cast<QWidget *>(window), static_cast<QWidget *>(&settings),
                                static_cast<QWidget *>(&chart), static_cast<QWidget *>(StatisticsWidget::instance()),
                                static_cast<QWidget *>(&password), static_cast<QWidget *>(&range),
                                static_cast<QWidget *>(&clock)}) {
            screen->show();
            QVERIFY(QTest::qWaitForWindowExposed(screen));
        }
        QStringList wrong;
        QSet<QString> kinds;
        int walked = 0;
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *field = qobject_cast<QLineEdit *>(widget);
            // Read-only and disabled date fields are filled by their pickers, not typed; a spin box's
            // own text (the calendar's year) is stepped by its arrows.
            if (!field || field->isReadOnly() || !field->isEnabled() || qobject_cast<QAbstractSpinBox *>(field->parentWidget()))
                continue;
            ++walked;
            const QString wanted = Wanted(field);
            const QString opened = Opened(field);
            kinds << opened;
            if (opened != wanted)
                wrong << QStringLiteral("%1 opens %2, not the %3").arg(PathOf(field), opened, wanted);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        // The walk met each kind of field.
        QVERIFY(walked > 0);
        QVERIFY(kinds.contains(Letters));
        QVERIFY(kinds.contains(Digits));
        QVERIFY(kinds.contains(Wheels));
    }
};

QTEST_MAIN(TestFieldKeypads)
#include "tst_fieldkeypads.moc"
