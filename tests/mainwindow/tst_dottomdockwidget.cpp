// The bottom bar: its children by name and size, the start/stop button's caption, property and colour
// following the detection state wherever it changes, the cycle-time and clock texts, and the task
// ticker's refresh. With MONITOR_SCREENSHOT_DIR set, the bar is saved there to be looked at.
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

#include "mainwindow/docktexts.h"
#include "mainwindow/dottomdock_describe_first.h"
#include "mainwindow/dottomdockwidget.h"
#include "mainwindow/taskmanager.h"
#include "mainwindow/wizardhost.h"
#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/translation.h"
#include "englishtexts.h"
#include "screenshot.h"
#include "screentexts.h"
#include "testworkdir.h"
#include "widgets/captionfit.h"
#include "widgets/iostatuswidget_2.h"
#include "widgets/iowidget_item.h"
#include "widgets/kithost.h"

namespace {
// Compared exactly with a pixel of the painted button, so both must equal the colours in the bar's
// style sheet: blue while stopped, red while running.
const QColor Blue(0x26, 0x87, 0xF2);
const QColor Red(0xF2, 0x4C, 0x3F);

// Stands in for the main window: a state the test changes, and a start/stop that toggles it.
class FakeWizard : public WizardHost
{
public:
    QWidget *Window() const override { return window; }
    int DetectionState() const override { return state; }
    int LastCycleTime() const override { return cycle; }
    void SlotReTrain() override { calls << QStringLiteral("retrain"); }
    // The call is logged before the refusal is looked at, so a refused click still counts in calls
    // while the state stays as it was.
    void SlotStartStop() override
    {
        calls << QStringLiteral("startstop");
        // Any state but Stopped goes to Stopped, Training included; only Stopped goes to Running.
        if (!refuseStartStop)
            state = state == Stopped ? Running : Stopped;
    }
    void RefreshCameraPanels() override { calls << QStringLiteral("panels"); }

    // Null until a test gives it one; the ticker leaves the camera panels alone as long as it is
    // null.
    QWidget *window = nullptr;
    int state = Running;
    // In tenths of a second: 57 shows as 5.7.
    int cycle = 57;
    bool refuseStartStop = false;
    QStringList calls;
};

class FakeIoHost : public KitHost
{
public:
    // Only output 1 can be on. Inputs and the other outputs read off, so a lit lamp 1 can come
    // from outputOn alone.
    bool GetIO(bool output, int index) const override { return output && index == 1 && outputOn; }
    bool outputOn = false;
};

// Renders the button with its style sheet and reads the result, so a property that changed without
// the style following it is caught. The point (6, 6) lies within the 10 px left padding.
QColor Background(QPushButton *button)
{
    // Right of the icon, left of the caption.
    return QColor(button->grab().toImage().pixel(6, 6));
}
}  // namespace

// Each test gets a fresh FakeWizard from init(), but TaskManager is one instance shared by all of
// them and finds the current fake through WizardHost. A test that leaves its timer running would
// affect the tests after it.
class TestDottomDockWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The global points into this test object, so cleanupTestCase() clears it before the
        // object goes.
        SysParamLive = &record_;
        for (int i = 0; i < 5; ++i) {
            IoInputLabels[i] = QStringLiteral("输入%1").arg(i + 1);
            IoOutputLabels[i] = QStringLiteral("输出%1").arg(i + 1);
        }
    }
    void init()
    {
        host_.reset(new FakeWizard);
        WizardHost::Install(host_.data());
    }
    void cleanup()
    {
        // Uninstalled before it is deleted, so WizardHost does not keep a pointer to a dead fake.
        WizardHost::Install(nullptr);
        host_.reset();
    }
    void cleanupTestCase() { SysParamLive = nullptr; }


    void children()
    {
        DottomDockWidget bar(nullptr);
        auto *repick = bar.findChild<QPushButton *>(QStringLiteral("_btn_repick"));
        auto *startStop = bar.findChild<QPushButton *>(QStringLiteral("_btn_startstop"));
        QVERIFY(repick && startStop);
        QCOMPARE(repick->size(), QSize(200, 80));
        // Equal minimum and maximum fix the size, so the layout cannot stretch or squeeze the
        // button.
        QCOMPARE(repick->minimumSize(), repick->maximumSize());
        QCOMPARE(repick->text(), QStringLiteral("重新取样"));
        QCOMPARE(startStop->size(), QSize(200, 80));
        QCOMPARE(startStop->iconSize(), QSize(30, 30));
        // The button pictures fit beside the caption inside the 10 px paddings.
        for (const char *picture : {":/StartStop.png", ":/Stop.png", ":/Retrain.png"})
            QCOMPARE(QPixmap(QString::fromLatin1(picture)).size(), startStop->iconSize());
        QVERIFY(bar.findChild<IOStatusWidget_2 *>(QStringLiteral("IOStatusWidget_2")));
        auto *clock = bar.findChild<DottomDock_Describe_part1 *>(QStringLiteral("DottomDock_Describe_part1"));
        QVERIFY(clock);
        QCOMPARE(clock->minimumHeight(), 60);
        QCOMPARE(clock->maximumHeight(), 60);
        QVERIFY(clock->parentWidget()->minimumWidth() >= 300);
        // A QWidget subclass paints the background of its style sheet only with this attribute
        // set.
        QVERIFY(bar.testAttribute(Qt::WA_StyledBackground));
        // The bar's own rules must come last: between Qt style rules of equal specificity the
        // later one wins.
        QVERIFY(bar.styleSheet().endsWith(DottomDockWidget::StyleSheetExtra()));
        QVERIFY(DottomDockWidget::StyleSheetExtra().startsWith(
            QStringLiteral("QWidget{background-color:#353D45;outline:0px;border:none;}QPushButton#_btn_startstop{")));
        // The running look is chosen by the dynamic property is_running, which is why
        // startStopFollowsState() checks the property and the painted colour separately.
        QVERIFY(DottomDockWidget::StyleSheetExtra().contains(
            QStringLiteral("QPushButton#_btn_startstop[is_running = true]{padding-left: 10px;")));
    }

    // Wherever the state changes (the operator's click, the cycle's NG stop, re-sampling, a settings
    // screen), the button shows it, so a click never does the opposite of its caption.
    void startStopFollowsState()
    {
        // Set before the bar is built, since the first check expects the constructor to have read
        // the state.
        host_->state = WizardHost::Stopped;
        QWidget window;
        host_->window = &window;
        auto *bar = new DottomDockWidget(&window);
        window.resize(1200, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPushButton *button = bar->findChild<QPushButton *>(QStringLiteral("_btn_startstop"));
        // Checks property, caption and painted colour together, as each could lag behind the
        // others.
        auto expect = [&](bool running, const char *where) {
            QCOMPARE(button->property("is_running").toBool(), running);
            QCOMPARE(button->text(), running ? QStringLiteral("停止检测") : QStringLiteral("开始检测"));
            QVERIFY2(Background(button) == (running ? Red : Blue), where);
        };
        expect(false, "built while stopped");

        QTest::mouseClick(button, Qt::LeftButton);
        expect(true, "started by the click");

        host_->state = WizardHost::Stopped;  // NG stop of the cycle
        // Calls the ticker's slot directly instead of waiting for its timer, so the check right
        // after it depends on this one tick.
        TaskManager::instance()->SlotLoopShowTask();
        expect(false, "NG stop");

        // Training counts as running: the button offers to stop, and the click below takes the
        // fake from Training to Stopped.
        host_->state = WizardHost::Training;  // re-sampling from the stopped state
        TaskManager::instance()->SlotLoopShowTask();
        expect(true, "training");

        QTest::mouseClick(button, Qt::LeftButton);
        expect(false, "stopped by the click");

        host_->state = WizardHost::Running;  // a settings screen restarts detection
        // No tick happens here; SyncRunning() alone must bring the button up to date.
        bar->SyncRunning();
        expect(true, "started elsewhere, told at once");

        host_->refuseStartStop = true;  // the password box was cancelled
        // The state stays Running, so the button must take its look from the state after the click
        // and not simply flip.
        QTest::mouseClick(button, Qt::LeftButton);
        expect(true, "stop refused");
        // Three clicks reached the host: the start, the stop and the refused stop.
        QCOMPARE(host_->calls.count(QStringLiteral("startstop")), 3);
        SaveScreenshot(bar, QStringLiteral("bottom-bar-running"));
    }

    void reSampleButton()
    {
        DottomDockWidget bar(nullptr);
        bar.findChild<QPushButton *>(QStringLiteral("_btn_repick"))->click();
        // Comparing the whole list also proves that the click caused no other call.
        QCOMPARE(host_->calls, QStringList{QStringLiteral("retrain")});
    }

    void cycleText_data()
    {
        QTest::addColumn<int>("tenths");
        QTest::addColumn<QString>("text");
        QTest::newRow("57 tenths") << 57 << QStringLiteral("周期 5.7秒");
        QTest::newRow("none yet") << 0 << QStringLiteral("周期 0.0秒");
        // 1234 tenths give 123.4, five characters, so padding to a width of 4 would add no blank;
        // the one before the number has to be there anyway.
        QTest::newRow("wider than 4: a blank of its own") << 1234 << QStringLiteral("周期 123.4秒");
    }
    void cycleText()
    {
        QFETCH(int, tenths);
        QTEST(DockTexts::CycleText(tenths), "text");
    }
    // The cycle time shows whole, its number and unit too, in every language and for a long cycle, at
    // the field's size with the caption, a blank and the number apart for numbers of one to five digits.
    void cycleTimeShowsWhole_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("tenths");
        for (int language = 0; language < TextLanguages; ++language) {
            // In seconds these are 5.7, 118.5, 34.2, 342.2, 3422.2 and 34222.2, which covers one
            // to five digits before the point.
            for (int tenths : {57, 1185, 342, 3422, 34222, 342222})
                QTest::addRow("language %d, %d.%d s", language, tenths / 10, tenths % 10) << language << tenths;
        }
    }
    void cycleTimeShowsWhole()
    {
        QFETCH(int, language);
        QFETCH(int, tenths);
        QTranslator translator;
        // Language 0 is the Chinese of the source texts and needs no translator.
        if (language != 0) {
            const QString file = qEnvironmentVariable("MONITOR_TEST_BINARY_DIR") + QStringLiteral("/workdir-template/")
                                 + TranslationFile(language).mid(2);
            QVERIFY2(translator.load(file), qPrintable(file));
            QCoreApplication::installTranslator(&translator);
        }
        host_->cycle = tenths;
        ScreenTexts texts;
        QWidget window;
        window.setFixedSize(1818, 80);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new DottomDockWidget(&window));
        texts.Walk(&window, QStringLiteral("bottom bar"));
        // Built while the translator is still installed, so the expected text is in the same
        // language as the bar just walked.
        const QString cycle = DockTexts::CycleText(tenths);
        QCoreApplication::removeTranslator(&translator);
        const QList<ScreenTexts::Seen> seen = texts.Of(cycle);
        // Without this an empty list would skip the loop below and the test would pass with
        // nothing checked.
        QVERIFY2(!seen.isEmpty(), qPrintable(cycle));
        // A caption that starts and ends with a non-blank, at least one blank, then the number.
        // For 342 the number is "34.2", escaped so that its point matches only a point.
        const QRegularExpression apart(QStringLiteral("^\\S.*\\S\\s+%1\\b").arg(QRegularExpression::escape(
            QString::number(tenths / 10.0, 'f', 1))));
        // The field's font as its painter resolves it on the screen.
        auto *field = window.findChild<DottomDock_Describe_part1 *>(QStringLiteral("DottomDock_Describe_part1"));
        // Building the font for the field takes the field's resolution into account: at 96 dpi, 12
        // points are 16 pixels. QFontInfo gives the size really used, even if another font
        // replaces SimHei.
        const int fieldSize = QFontInfo(QFont(QFont(QStringLiteral("SimHei"), 12), field)).pixelSize();
        for (const ScreenTexts::Seen &s : seen) {
            QVERIFY2(s.fault.isEmpty(), qPrintable(s.text + QStringLiteral(": ") + s.fault));
            QVERIFY2(apart.match(s.shown).hasMatch(), qPrintable(s.shown));
            // An equal size shows that a long text was not shrunk to make it fit.
            QCOMPARE(s.pixelSize, fieldSize);
        }
    }

    void clockText()
    {
        // One-digit month, day, hour and second show the zero padding.
        QCOMPARE(DockTexts::ClockText(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))),
                 QStringLiteral("2024-03-05 14:07:09"));
    }

    void tickerNeedsTheMainWindow()
    {
        // With no host at all the tick must do nothing and not crash.
        WizardHost::Install(nullptr);
        TaskManager::instance()->SlotLoopShowTask();
        WizardHost::Install(host_.data());
        TaskManager::instance()->SlotLoopShowTask();  // installed, but no window yet
        QVERIFY(host_->calls.isEmpty());
        QWidget window;
        host_->window = &window;
        TaskManager::instance()->SlotLoopShowTask();
        QCOMPARE(host_->calls, QStringList{QStringLiteral("panels")});
    }
    void tickerTimer()
    {
        TaskManager *ticker = TaskManager::instance();
        QCOMPARE(TaskManager::instance(), ticker);
        // The timer runs only after Start(), so the tests before this one drove the ticker by
        // hand.
        QVERIFY(!ticker->timer()->isActive());
        ticker->Start();
        QVERIFY(ticker->timer()->isActive());
        QCOMPARE(ticker->timer()->interval(), 100);
        QWidget window;
        host_->window = &window;
        QTRY_VERIFY(host_->calls.contains(QStringLiteral("panels")));
        // The ticker outlives this test, while the window and the fake do not; a later tick would
        // reach them.
        ticker->timer()->stop();
    }

    void outputChangeLightsLampAtOnce()
    {
        FakeIoHost io;
        KitHost::Install(&io);
        DottomDockWidget bar(nullptr);
        IOWidget_Item *lamp = bar.lamps()->outputLamps()[1];
        // With the lamps' own timer stopped, only OnIOChange() can light the lamp.
        bar.lamps()->refreshTimer()->stop();
        io.outputOn = true;
        bar.OnIOChange();
        QVERIFY(lamp->lit());
        KitHost::Install(nullptr);
    }

    void screenshot()
    {
        host_->state = WizardHost::Stopped;
        QWidget window;
        window.setFixedSize(1818, 80);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *bar = new DottomDockWidget(&window);
        layout->addWidget(bar);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SaveScreenshot(&window, QStringLiteral("bottom-bar-stopped"));
        // The clock's white digits on the dark bar.
        const QImage picture = bar->grab().toImage();
        auto *clock = bar->findChild<DottomDock_Describe_part1 *>(QStringLiteral("DottomDock_Describe_part1"));
        // The clock's corner in the bar's coordinates, as the picture is of the whole bar.
        const QRect area(clock->mapTo(bar, QPoint(0, 0)), QSize(200, 60));
        int light = 0;
        for (int y = area.top(); y < area.bottom(); ++y)
            for (int x = area.left(); x < area.right(); ++x)
                light += qGray(picture.pixel(x, y)) > 200;
        // The loops look at 199 by 59 pixels, 11741 in all; more than 100 bright ones mean that
        // digits were painted.
        QVERIFY(light > 100);
    }


    // Both captions, running and stopped, lie right of the icon inside the button on one or two lines
    // in every language (English last: its translator stays for the process).
    void captionsFitInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Simplified Chinese") << 0;
        QTest::newRow("Traditional Chinese") << 2;
        QTest::newRow("Japanese") << 3;
        QTest::newRow("English") << 1;
    }
    void captionsFitInEveryLanguage()
    {
        QFETCH(int, language);
        TestWorkDir dir;
        const int previous = LanguageIndex;
        // Set before the bar is built, so its captions are made for this language.
        LanguageIndex = language;
        if (language == 1 && !InstallEnglishTexts())
            QSKIP("the built translation file is not there");
        DottomDockWidget bar(nullptr);
        for (bool running : {false, true}) {
            bar.SetRunning(running);
            for (QPushButton *button : {bar.reSampleButton(), bar.startStopButton()}) {
                const QString name = button->objectName() + QLatin1Char(' ') + button->text();
                const QRect box = DottomDockWidget::CaptionBox(button);
                // With a 30 px icon and a 200 px button the box starts at 40 or later and ends at
                // 190 or earlier.
                QVERIFY2(box.left() >= 10 + button->iconSize().width() && box.right() < button->width() - 9,
                         qPrintable(name));
                const QFontMetrics metrics(button->font());
                const QStringList lines = button->text().split(QLatin1Char('\n'));
                // The button does not wrap text itself, so the line breaks are already in the
                // caption and each line is measured alone.
                QVERIFY2(lines.size() <= 2 && lines.size() * metrics.height() <= box.height(), qPrintable(name));
                for (const QString &line : lines)
                    QVERIFY2(metrics.horizontalAdvance(line) <= box.width(), qPrintable(name));
                // A first character in ASCII shows that the English text is in use, not the
                // Chinese source text, which could fit just as well.
                if (language == 1)
                    QVERIFY2(CaptionFit::Caption(button).at(0).unicode() < 0x80, qPrintable(name));
            }
        }
        LanguageIndex = previous;
    }

private:
    SysParam record_;
    QScopedPointer<FakeWizard> host_;
};

// Creates the QApplication that widgets need before any test runs.
QTEST_MAIN(TestDottomDockWidget)
#include "tst_dottomdockwidget.moc"
