// Every field of every screen can be typed on the touch screen: each text field opens the letter
// keypad, each number field its number pad and each time field its wheels, when it is tapped.
#include <QtTest>

#include <QAbstractSpinBox>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>

#include "core/mainwindow/mojuwizard.h"
#include "core/system/globals.h"
#include "mainwindowfixture.h"
#include "results/screens/statisticswidget.h"
#include "results/screens/temperaturechartwidget.h"
#include "settings/dialog/systemparamdialog.h"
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

// Taps the field as a finger does (focus, press, release) and tells which keypad came up.
QString Opened(QLineEdit *field)
{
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
        if (pad && !pad->isHidden() && pad == gpNumCharInput)
            opened = Letters;
        else if (pad && !pad->isHidden() && qobject_cast<NumberKeyPad *>(pad))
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
