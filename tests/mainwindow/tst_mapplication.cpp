// Touch handling of the application object: the rate-limited touch log (never telling a keypad key),
// logout and screen-off after their times without touches, and the press that only wakes the dark screen.
#include <QButtonGroup>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include "mainwindow/inactivitytimers.h"
#include "mainwindow/mapplication.h"
#include "mainwindow/touchlog.h"
#include "platform/appsettings.h"
#include "core/params/sysparam.h"
#include "core/system/boardhelpers.h"
#include "core/system/globals.h"
#include "messagecapture.h"
#include "testworkdir.h"
#include "widgets/edit.h"
#include "widgets/kithost.h"
#include "widgets/numberkeypad.h"
#include "widgets/numcharinput.h"

namespace {
const QString TouchText = QStringLiteral("MApplication::notify touch once!");

QStringList TouchLines(const MessageCapture &capture)
{
    return capture.texts(QtInfoMsg).filter(TouchText);
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Lets a timer fire now instead of waiting its interval out.
void Fire(QTimer *timer)
{
    // timeout is a private signal of QTimer, so it is emitted by name through the meta-object.
    // That leaves the timer itself as it was: one found inactive afterwards was stopped by a slot.
    // A failed QVERIFY leaves only this helper, not the calling test.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}
}  // namespace

class TestMApplication : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        dir_.reset(new TestWorkDir);
        QVERIFY(dir_->writeFile(AppSettings::FileName(), "[board]\nbacklightFile=bl_power\n"));
        QVERIFY(dir_->writeFile("bl_power", "0\n"));
        // The settings outlive a single test, so they are read again once the new file is in
        // place.
        AppSettings::Reload();
        // A fresh record has both times at 0, so no timer starts unless a test sets its slot.
        record_ = SysParam();
        SysParamLive = &record_;
        GpioEnabled = false;
        BacklightOff = 0;
        KitHost::Instance()->SetAccessLevel(0);
        // Forgets the last logged press; without this a press of the test before could hold back
        // the first line of this one.
        TouchLog::Reset();
        now_ = 1700000000000;
        TouchLog::SetClock([this] { return now_; });
    }
    void cleanup()
    {
        // The clock reads a member of this object, so it must not stay installed after the test.
        TouchLog::SetClock(nullptr);
        SysParamLive = nullptr;
        BacklightOff = 0;
        dir_.reset();
        AppSettings::Reload();
    }

    // The touch tests rest on this: with a plain QApplication no press would reach the touch
    // handling.
    void isTheApplication() { QVERIFY(qobject_cast<MApplication *>(qApp)); }

    void touchLogRateLimit_data()
    {
        QTest::addColumn<QList<int>>("pressesMs");
        QTest::addColumn<int>("lines");
        QTest::newRow("0, 300, 1200 ms") << QList<int>{0, 300, 1200} << 2;
        QTest::newRow("exactly a second later is not more than a second") << QList<int>{0, 1000} << 1;
        QTest::newRow("1001 ms later") << QList<int>{0, 1001} << 2;
        // The second counts from the last line written, not from the last press: 0, 1200 and 2400
        // ms write a line, while 600 and 1800 ms come only 600 ms after one. Counting from the
        // last press would silence steady taps after the first.
        QTest::newRow("steady 600 ms taps") << QList<int>{0, 600, 1200, 1800, 2400} << 3;
    }
    void touchLogRateLimit()
    {
        QFETCH(QList<int>, pressesMs);
        QPushButton button(QStringLiteral("button"));
        button.setObjectName(QStringLiteral("pBtnTouched"));
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        const qint64 start = now_;
        MessageCapture capture;
        for (int at : pressesMs) {
            // Only the replaced clock moves on, so the gaps are exact however fast the clicks are
            // sent.
            now_ = start + at;
            QTest::mouseClick(&button, Qt::LeftButton);
        }
        const QStringList lines = TouchLines(capture);
        QTEST(int(lines.size()), "lines");
        QVERIFY(lines.first().startsWith(TouchText + QStringLiteral(" pBtnTouched QMouseEvent(MouseButtonPress")));
    }

    // The position of a press on a keypad tells which key was typed, a password digit included.
    void keypadPressTellsNoKey_data()
    {
        QTest::addColumn<bool>("throughWindow");
        QTest::newRow("delivered to the key") << false;
        QTest::newRow("delivered to the window first") << true;
    }
    void keypadPressTellsNoKey()
    {
        QFETCH(bool, throughWindow);
        QWidget window;
        window.resize(800, 600);
        Edit field(1, &window);
        field.setGeometry(10, 10, 200, 40);
        auto *pad = new NumberKeyPad(&field);
        // setParent() makes the pad a child of the window and hides it, hence its own show()
        // below. As a child it can be hit by a press sent to the window.
        pad->setParent(&window);
        pad->move(100, 100);
        window.show();
        pad->show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAbstractButton *seven = pad->digitGroup()->button(7);
        QVERIFY(seven);
        MessageCapture capture;
        // A press sent to the window handle passes the application for the window and then again
        // for the widget under it. Both ways must give one line without a position, as a position
        // in the window tells the key just as well.
        if (throughWindow) {
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              seven->mapTo(&window, seven->rect().center()));
        } else {
            QTest::mouseClick(seven, Qt::LeftButton);
        }
        // Shows that the press really typed a digit; otherwise a log line without digits would
        // prove nothing.
        QCOMPARE(field.text(), QStringLiteral("7"));
        const QStringList lines = TouchLines(capture);
        QCOMPARE(lines.size(), 1);
        // No digit at all may stand in the line, which rules out coordinates as well as the key's
        // own number.
        QVERIFY2(!lines.first().contains(QRegularExpression(QStringLiteral("\\d"))), qPrintable(lines.first()));
        QVERIFY2(lines.first().endsWith(QStringLiteral("QMouseEvent(MouseButtonPress, LeftButton)")),
                 qPrintable(lines.first()));
    }
    void letterKeyTellsNoKey()
    {
        NumCharInput keypad(nullptr);
        keypad.show();
        QVERIFY(QTest::qWaitForWindowExposed(&keypad));
        const QList<QAbstractButton *> keys = keypad.keyGroup()->buttons();
        QVERIFY(!keys.isEmpty());
        // The log line names the touched widget, so an object name equal to the key's text would
        // give the letter away.
        for (QAbstractButton *key : keys)
            QVERIFY2(key->objectName().isEmpty() || key->objectName() != key->text(), qPrintable(key->text()));
        MessageCapture capture;
        QTest::mouseClick(keys.first(), Qt::LeftButton);
        const QStringList lines = TouchLines(capture);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(!lines.first().contains(QStringLiteral("Pos")), qPrintable(lines.first()));
    }

    void logoutAfterSlot141Seconds()
    {
        record_.slot[Slot::LogoutSeconds] = 60;
        InactivityTimers timers;
        KitHost::Instance()->SetAccessLevel(1);
        QPushButton button;
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // Neither creating the timers nor logging in starts the logout time; the first touch does.
        QVERIFY(!timers.logoutTimer()->isActive());
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(timers.logoutTimer()->isActive());
        QCOMPARE(timers.logoutTimer()->interval(), 60000);
        // A touch in between starts the 60 s again.
        timers.logoutTimer()->start(5);
        QTest::mouseClick(&button, Qt::LeftButton);
        // The interval was 5 ms until the touch, so 60000 proves a full restart. The level still
        // being 1 shows that the short run logged nobody out.
        QCOMPARE(timers.logoutTimer()->interval(), 60000);
        QCOMPARE(KitHost::Instance()->AccessLevel(), 1);
        Fire(timers.logoutTimer());
        QCOMPARE(KitHost::Instance()->AccessLevel(), 0);
        QVERIFY(!timers.logoutTimer()->isActive());
    }
    void zeroSecondsStartNoTimer()
    {
        InactivityTimers timers;
        timers.StartScreenOff();
        QPushButton button;
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(!timers.logoutTimer()->isActive());
        QVERIFY(!timers.screenOffTimer()->isActive());
    }

    // A time set to 0 (never) after its timer started: the next restart stops the timer, and a timeout
    // still under way does nothing, so neither the screen goes dark nor the operator is logged out.
    void timeSetToZeroStopsItsTimer_data()
    {
        QTest::addColumn<bool>("screenOff");
        QTest::newRow("screen-off") << true;
        QTest::newRow("logout") << false;
    }
    void timeSetToZeroStopsItsTimer()
    {
        QFETCH(bool, screenOff);
        const int slot = screenOff ? int(Slot::ScreenOffSeconds) : int(Slot::LogoutSeconds);
        record_.slot[slot] = 60;
        InactivityTimers timers;
        QTimer *timer = screenOff ? timers.screenOffTimer() : timers.logoutTimer();
        KitHost::Instance()->SetAccessLevel(1);
        timers.Restart();
        QVERIFY(timer->isActive());

        record_.slot[slot] = 0;
        // The slot changed while the timer was running, so the handler has to look at the record
        // again when it fires and not rely on the time it was started with.
        Fire(timer);
        QCOMPARE(BacklightOff, 0);
        QCOMPARE(KitHost::Instance()->AccessLevel(), 1);

        // Started again by hand, since the fired timeout may have stopped it and Restart() needs a
        // running timer to stop.
        timer->start(60000);
        timers.Restart();
        QVERIFY(!timer->isActive());
        QCOMPARE(BacklightOff, 0);
        QCOMPARE(KitHost::Instance()->AccessLevel(), 1);
    }

    void touchOnDarkScreenOnlyWakes_data()
    {
        QTest::addColumn<bool>("throughWindow");
        QTest::newRow("delivered to the button") << false;
        QTest::newRow("delivered to the window first") << true;
    }
    void touchOnDarkScreenOnlyWakes()
    {
        QFETCH(bool, throughWindow);
        record_.slot[Slot::ScreenOffSeconds] = 30;
        InactivityTimers timers;
        timers.StartScreenOff();
        QCOMPARE(timers.screenOffTimer()->interval(), 30000);
        QWidget window;
        window.resize(300, 200);
        QPushButton button(QStringLiteral("start"), &window);
        button.setGeometry(50, 50, 200, 80);
        QSignalSpy clicked(&button, &QPushButton::clicked);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The point used for the window is the centre of the button in window coordinates: 50 +
        // 200 / 2 = 150 and 50 + 80 / 2 = 90.
        auto click = [&] {
            if (throughWindow)
                QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 90));
            else
                QTest::mouseClick(&button, Qt::LeftButton);
        };

        Fire(timers.screenOffTimer());
        QCOMPARE(BacklightOff, 1);
        QCOMPARE(ReadFile(dir_->filePath("bl_power")), QByteArray("1\n"));
        QVERIFY(!timers.screenOffTimer()->isActive());

        // clicked() needs a press and a release on the button, so once the press is swallowed the
        // release alone triggers nothing.
        click();
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(BacklightOff, 0);
        QCOMPARE(ReadFile(dir_->filePath("bl_power")), QByteArray("0\n"));
        // Waking starts the screen-off time again; otherwise the screen would stay lit if no
        // further touch came.
        QVERIFY(timers.screenOffTimer()->isActive());

        click();
        QCOMPARE(clicked.count(), 1);
    }

    // A panel without the backlight switch never went dark, so its touches must act.
    void noBacklightSwitchSwallowsNothing()
    {
        QVERIFY(dir_->writeFile(AppSettings::FileName(), "[board]\nbacklightFile=absent/bl_power\n"));
        AppSettings::Reload();
        record_.slot[Slot::ScreenOffSeconds] = 30;
        InactivityTimers timers;
        timers.StartScreenOff();
        Fire(timers.screenOffTimer());
        // The flag must stay 0 when the switch file cannot be written. Were it set, the touch
        // below would be taken for a waking press and lost.
        QCOMPARE(BacklightOff, 0);
        QPushButton button;
        QSignalSpy clicked(&button, &QPushButton::clicked);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

private:
    SysParam record_;
    QScopedPointer<TestWorkDir> dir_;
    qint64 now_ = 0;
};

int main(int argc, char *argv[])
{
    MApplication app(argc, argv);
    TestMApplication test;
    // qExec returns the number of failed tests, which becomes the exit code, so 0 means that all
    // passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mapplication.moc"
