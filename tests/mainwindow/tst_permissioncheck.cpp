// Access checks: when the password box is asked and which level an action gets; the service level's drop
// before the settings dialog; the run LED's blinking.
#include <QtTest>

#include "plant/cycle/runled.h"
#include "mainwindow/passwordprompt.h"
#include "mainwindow/permissioncheck.h"
#include "platform/appsettings.h"
#include "core/params/passwordhash.h"
#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "modalanswer.h"
#include "testworkdir.h"
#include "widgets/edit.h"
#include "widgets/inputbox.h"
#include "widgets/kithost.h"

// Runs PermissionCheck's static functions against a KitHost that holds the access level and a
// SysParam that holds the password switch. The table-driven cases pass in a fake prompt that
// counts its calls in asked_ and answers by setting the host's level, so each row checks both the
// outcome and whether anyone was asked. One case swaps in the real password box, and the last
// steps the run LED through a sequence of states. The record, host and counter are shared members,
// reset before every row.
class TestPermissionCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { FillTextTable(); }
    // Qt Test calls this before each data row, not just each function, so a level or count left by
    // one row can't leak into the next.
    void init()
    {
        record_ = SysParam();
        SysParamLive = &record_;
        host_.SetAccessLevel(0);
        asked_ = 0;
    }
    void cleanup() { SysParamLive = nullptr; }

    void checkPermission_data()
    {
        QTest::addColumn<int>("protection");
        QTest::addColumn<int>("levelBefore");
        QTest::addColumn<int>("levelTyped");  // what the password box gives; -1 cancelled
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("asked");
        // The host's level is 0 here, yet the result is 2: with protection off the answer doesn't
        // come from the level.
        QTest::newRow("protection off: service without asking") << 0 << 0 << -1 << 2 << 0;
        QTest::newRow("logged-in operator keeps level 1") << 1 << 1 << -1 << 1 << 0;
        QTest::newRow("logged-in service keeps level 2") << 1 << 2 << -1 << 2 << 0;
        QTest::newRow("level 0 asks: operator password") << 1 << 0 << 1 << 1 << 1;
        QTest::newRow("level 0 asks: service code") << 1 << 0 << 2 << 2 << 1;
        QTest::newRow("level 0 asks: cancelled") << 1 << 0 << -1 << 0 << 1;
    }
    void checkPermission()
    {
        QFETCH(int, protection);
        QFETCH(int, levelBefore);
        QFETCH(int, levelTyped);
        record_.slot[Slot::PasswordOn] = protection;
        host_.SetAccessLevel(levelBefore);
        QTEST(PermissionCheck::CheckPermission(&record_, &host_, Prompt(levelTyped)), "result");
        QTEST(asked_, "asked");
    }

    // Level 1 is not enough here: it prompts just as level 0 does, and typing the operator
    // password still gives false after a single prompt.
    void servicePermission_data()
    {
        QTest::addColumn<int>("levelBefore");
        QTest::addColumn<int>("levelTyped");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("asked");
        QTest::newRow("service already") << 2 << -1 << true << 0;
        QTest::newRow("operator asked, service code typed") << 1 << 2 << true << 1;
        QTest::newRow("operator asked, operator password typed") << 1 << 1 << false << 1;
        QTest::newRow("none asked, cancelled") << 0 << -1 << false << 1;
    }
    void servicePermission()
    {
        QFETCH(int, levelBefore);
        QFETCH(int, levelTyped);
        host_.SetAccessLevel(levelBefore);
        QTEST(PermissionCheck::CheckServicePermission(&host_, Prompt(levelTyped)), "result");
        QTEST(asked_, "asked");
    }

    void settingsDialogLowersService_data()
    {
        QTest::addColumn<int>("protection");
        QTest::addColumn<int>("levelBefore");
        QTest::addColumn<int>("levelAfter");
        QTest::newRow("protection on: service to operator") << 1 << 2 << 1;
        // Service drops to 0 rather than 1 here; with protection off, CheckPermission grants 2
        // without a prompt anyway.
        QTest::newRow("protection off: service to none") << 0 << 2 << 0;
        QTest::newRow("operator stays") << 1 << 1 << 1;
    }
    void settingsDialogLowersService()
    {
        QFETCH(int, protection);
        QFETCH(int, levelBefore);
        record_.slot[Slot::PasswordOn] = protection;
        host_.SetAccessLevel(levelBefore);
        PermissionCheck::LowerForSettingsDialog(&record_, &host_);
        QTEST(host_.AccessLevel(), "levelAfter");
    }

    // The real prompt: a password box on the installed host, typed and confirmed, or cancelled.
    void passwordBoxPrompt()
    {
        TestWorkDir dir;
        AppSettings::Reload();
        record_.slot[Slot::PasswordOn] = 1;
        SetOperatorPassword(record_, QStringLiteral("4321"));
        // RunPasswordBox takes no arguments, so it can reach host_ only through the installed
        // host.
        KitHost::Install(&host_);
        {
            ModalAnswer answer(ModalAnswer::Confirm, [](QWidget *box) {
                static_cast<inputbox *>(box)->entry()->setText(QStringLiteral("4321"));
            });
            QCOMPARE(PermissionCheck::CheckPermission(&record_, &host_, RunPasswordBox), 1);
            QCOMPARE(answer.classNames(), QStringList{QStringLiteral("inputbox")});
        }
        // The confirmed box left level 1, at which CheckPermission no longer asks, so the cancel
        // case needs 0 again.
        host_.SetAccessLevel(0);
        {
            ModalAnswer answer(ModalAnswer::Cancel);
            QCOMPARE(PermissionCheck::CheckPermission(&record_, &host_, RunPasswordBox), 0);
            // A result of 0 alone would also fit a box that never opened; the count shows that one
            // did.
            QCOMPARE(answer.answered(), 1);
        }
        KitHost::Install(nullptr);
    }

    void runLedBlinksWhileRunning()
    {
        GpioEnabled = false;
        QList<int> levels;
        // Tick keeps its phase between calls, so order matters: states 1, 1 give 0, 1; state 2
        // gives 0; 3, 3 stay at 1; then 1, 1 give 1, 0.
        for (int state : {1, 1, 2, 3, 3, 1, 1})
            levels << RunLed::Tick(state);
        QCOMPARE(levels, (QList<int>{0, 1, 0, 1, 1, 1, 0}));
    }

private:
    // A negative levelTyped stands for cancelling: the call is counted but the host's level stays
    // untouched.
    PermissionCheck::Prompt Prompt(int levelTyped)
    {
        return [this, levelTyped] {
            ++asked_;
            if (levelTyped >= 0)
                host_.SetAccessLevel(levelTyped);
        };
    }

    SysParam record_;
    KitHost host_;
    int asked_ = 0;
};

QTEST_MAIN(TestPermissionCheck)
#include "tst_permissioncheck.moc"
