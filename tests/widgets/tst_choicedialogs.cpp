// The choice dialogs (ChooseBox and the wizard's clock dialog) and setting the clock from them: the
// result of each button, their place and texts, the exact clock commands and a failing command shown.
#include <QDateEdit>
#include <QLabel>
#include <QTimeEdit>
#include <QtTest>

#include "platform/appsettings.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "fakeosactions.h"
#include "messagecapture.h"
#include "modalanswer.h"
#include "testworkdir.h"
#include "widgets/choosebox.h"
#include "widgets/clockchange.h"
#include "widgets/colorbutton.h"
#include "widgets/editdatetime.h"
#include "widgets/modifytimewidget_choosebox.h"

namespace {
OsActions::Result Exit(int code)
{
    OsActions::Result result;
    result.started = true;
    result.finished = true;
    result.exitCode = code;
    return result;
}

const QStringList ClockCalls{QStringLiteral("date -s 2026-03-05 14:20:07"), QStringLiteral("hwclock --systohc")};
}  // namespace

class TestChoiceDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { FillTextTable(); }
    void cleanup() { LanguageIndex = 0; }

    void resultPerButton_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("result");
        QTest::newRow("yes gives 1") << int(ModalAnswer::Confirm) << 1;
        QTest::newRow("no gives 0") << int(ModalAnswer::Cancel) << 0;
    }
    void resultPerButton()
    {
        QFETCH(int, action);
        {
            ChooseBox box(nullptr, 750, 370);
            box.setHeadline(QStringLiteral("是否恢复出厂设置?"));
            ModalAnswer answer(static_cast<ModalAnswer::Action>(action));
            QTEST(box.exec(), "result");
            QCOMPARE(answer.answered(), 1);
        }
        ModifyTimeWidget clock(nullptr);
        ModalAnswer answer(static_cast<ModalAnswer::Action>(action));
        QTEST(clock.exec(), "result");
        QCOMPARE(answer.answered(), 1);
    }

    void placedOnTheLayoutCentre()
    {
        ChooseBox box(nullptr, 750, 370);
        QVERIFY(box.isHidden());
        QCOMPARE(box.geometry(), QRect(534, 323, 750, 370));
        QCOMPARE(box.confirmButton()->geometry(), QRect(105, 235, 220, 100));
        QCOMPARE(box.cancelButton()->geometry(), QRect(425, 235, 220, 100));
        QCOMPARE(box.confirmButton()->styleSheet(), ColorButton::StyleSheetFor(0));
        QCOMPARE(box.cancelButton()->styleSheet(), ColorButton::StyleSheetFor(0));
        ChooseBox odd(nullptr, 601, 401);
        QCOMPARE(odd.pos(), QPoint(909 - 300, 508 - 200));
    }

    void buttonTexts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("plain");
        QTest::addColumn<QStringList>("clock");
        QTest::newRow("English") << 1 << QStringList{"YES", "NO"} << QStringList{"Confirm", "Cancel"};
        QTest::newRow("Simplified Chinese") << 0 << QStringList{"是", "否"} << QStringList{"确定", "取消"};
    }
    void buttonTexts()
    {
        QFETCH(int, language);
        LanguageIndex = language;
        ChooseBox box(nullptr, 750, 370);
        ModifyTimeWidget clock(nullptr);
        QTEST((QStringList{box.confirmButton()->text(), box.cancelButton()->text()}), "plain");
        QTEST((QStringList{clock.confirmButton()->text(), clock.cancelButton()->text()}), "clock");
        QCOMPARE(clock.editor()->pos(), QPoint(0, 50));
        QVERIFY(clock.editor()->captionLabel()->text().isEmpty());
    }

    void confirmedClockDialogSetsTheClock()
    {
        FakeOsActions os;
        ModifyTimeWidget clock(nullptr);
        clock.editor()->SetCurrentDateTime();
        QCOMPARE(clock.editor()->dateEdit()->date(), QDate::currentDate());
        ModalAnswer answer(ModalAnswer::Confirm, [](QWidget *box) {
            auto *dialog = qobject_cast<ModifyTimeWidget *>(box);
            dialog->editor()->dateEdit()->setDate(QDate(2026, 3, 5));
            dialog->editor()->timeEdit()->setTime(QTime(14, 20, 7));
        });
        QCOMPARE(clock.exec(), 1);
        QVERIFY(clock.editor()->ApplyToSystemClock());
        QCOMPARE(os.calls, ClockCalls);
    }

    void failingCommandIsShown_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("hwclock fails") << "hwclock" << ClockCalls;
        QTest::newRow("date fails: hwclock is not run") << "date" << QStringList{ClockCalls.first()};
    }
    void failingCommandIsShown()
    {
        QFETCH(QString, failing);
        FakeOsActions os;
        os.setAnswer(failing, Exit(1));
        MessageCapture log;
        ModalAnswer answer(ModalAnswer::Close);
        QVERIFY(!EditDateTime::SetSystemClock(QDateTime(QDate(2026, 3, 5), QTime(14, 20, 7))));
        QTEST(os.calls, "calls");
        QCOMPARE(answer.classNames(), QStringList{QStringLiteral("Warnbox")});
        QCOMPARE(answer.texts(), QStringList{QStringLiteral("系统时间设置失败！")});
        QVERIFY(!log.texts(QtWarningMsg).isEmpty());
    }

    void commandThatDoesNotEndInTimeIsAFailure()
    {
        FakeOsActions os;
        OsActions::Result late;
        late.started = true;
        os.setAnswer(QStringLiteral("date"), late);
        MessageCapture log;
        QCOMPARE(ClockChange::Apply(QDateTime(QDate(2026, 3, 5), QTime(14, 20, 7))), ClockChange::Failed);
    }

    // Only the log is touched: log-only mode must not set the clock of the machine running the tests.
    void logOnlyModeOnlyLogs()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile("monitor.ini", "[os]\nlogOnly=true\n"));
        AppSettings::Reload();
        OsActions os;
        QVERIFY(os.logOnly());
        OsActions::setInstance(&os);
        MessageCapture log;
        ModalAnswer noBox(ModalAnswer::Close, {}, 500);
        const bool ok = EditDateTime::SetSystemClock(QDateTime(QDate(2026, 3, 5), QTime(14, 20, 7)));
        OsActions::setInstance(nullptr);
        QVERIFY(ok);
        QCOMPARE(log.texts(), (QStringList{"log-only, not run: date -s 2026-03-05 14:20:07",
                                           "log-only, not run: hwclock --systohc"}));
        QCOMPARE(noBox.answered(), 0);
    }
};

QTEST_MAIN(TestChoiceDialogs)
#include "tst_choicedialogs.moc"
