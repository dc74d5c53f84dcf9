// Every kind of box of the kit comes up over the full-screen window that opened it and takes the input:
// it is the active and the modal window and stands above its opener (its transient parent), also when
// nothing was active (a bare X server) and when another box opened it; the keypads open on top of
// their field's window and type into the field. The program's other windows (the version library and
// its box, the result screens, the image picker, the file choosers) come up over their opener the same
// way. The time roller stays above the picker that holds its field and leaves the picker usable.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QPointer>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "modalanswer.h"
#include "resultworkdir.h"
#include "results/screens/resultscreenframe.h"
#include "results/screens/statisticswidget.h"
#include "results/screens/temperaturechartwidget.h"
#include "roieditor/imagepickform.h"
#include "widgets/usbfilechooser.h"
#include "settings/maintenance/v_selectbox.h"
#include "settings/maintenance/versiondownloaddialog.h"
#include "testworkdir.h"
#include "widgets/_editdatetime.h"
#include "widgets/_rollingtime.h"
#include "widgets/boxstacking.h"
#include "widgets/ccomp_dialogframe.h"
#include "widgets/choosebox.h"
#include "widgets/datetimewidget.h"
#include "widgets/edit.h"
#include "widgets/inputbox.h"
#include "widgets/kitglobals.h"
#include "widgets/kithost.h"
#include "widgets/modifytimewidget.h"
#include "widgets/numberkeypad.h"
#include "widgets/numcharinput.h"
#include "widgets/placeholderbox.h"
#include "widgets/tipbox.h"
#include "widgets/warnbox.h"

#include <vector>

using BoxMaker = std::function<QDialog *()>;
Q_DECLARE_METATYPE(BoxMaker)
// Makes one of the program's windows in `folder` (the working folder of the test).
using WindowMaker = std::function<QWidget *(const QString &folder)>;
Q_DECLARE_METATYPE(WindowMaker)

namespace {
// What a box saw of itself while it was open.
struct Seen
{
    bool activated = false;  // the box became the active window
    QWidget *box = nullptr;
    QWidget *active = nullptr;
    QWidget *modal = nullptr;
    QWindow *above = nullptr;
};

ModalAnswer::Before Look(Seen *seen)
{
    return [seen](QWidget *open) {
        // The platform reports the activation after the box is shown.
        seen->activated = QTest::qWaitFor([open] { return QApplication::activeWindow() == open; }, 5000);
        seen->box = open;
        seen->active = QApplication::activeWindow();
        seen->modal = QApplication::activeModalWidget();
        seen->above = open->windowHandle() ? open->windowHandle()->transientParent() : nullptr;
    };
}

// The panel's main window: full screen, shown and active.
struct FullScreen
{
    FullScreen()
    {
        window.setObjectName(QStringLiteral("mainWindow"));
        window.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
};

void Expect(const Seen &seen, QWidget *box, QWidget *opener)
{
    QVERIFY2(seen.activated, "the box never became the active window");
    QCOMPARE(seen.box, box);
    QCOMPARE(seen.active, box);
    QCOMPARE(seen.modal, box);
    QVERIFY(opener->windowHandle());
    QCOMPARE(seen.above, opener->windowHandle());
}
}  // namespace

class TestBoxStacking : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FillTextTable();
        SysParamLive = &live_;
        CameraCount = 2;
        DetectCount = 2;
    }
    void cleanup()
    {
        KitHost::Instance()->SetCurrentEdit(nullptr);
        gpNumKeyPad = nullptr;
    }

    void everyBoxOverItsOpener_data()
    {
        QTest::addColumn<BoxMaker>("make");
        QTest::addColumn<bool>("nothingActive");
        const QList<QPair<const char *, BoxMaker>> kinds = {
            {"warning box", [] {
                 auto *box = new Warnbox(nullptr);
                 box->setText(QStringLiteral("相机编号重复"));
                 return static_cast<QDialog *>(box);
             }},
            {"one-button confirmation", [] { return static_cast<QDialog *>(new tipbox(1, nullptr, 600, 420)); }},
            {"two-button confirmation", [] { return static_cast<QDialog *>(new tipbox(2, nullptr, 600, 420)); }},
            {"password box", [] { return static_cast<QDialog *>(new inputbox(1, nullptr)); }},
            {"dialog frame", [] { return static_cast<QDialog *>(new CComp_DialogFrame(QStringLiteral("相机排序"))); }},
            {"yes/no choice", [] { return static_cast<QDialog *>(new ChooseBox(nullptr, 600, 420)); }},
            {"date range picker", [] { return static_cast<QDialog *>(new DateTimeWidget(nullptr)); }},
            {"clock picker", [] { return static_cast<QDialog *>(new modifyTimeWidget(nullptr)); }},
            {"time roller", [] { return static_cast<QDialog *>(new _RollingTime(nullptr)); }},
            {"placeholder box", [] {
                 auto *box = new QDialog;
                 BuildPlaceholderBox(box, QStringLiteral("帮助"), QStringLiteral("确定"));
                 return box;
             }},
        };
        for (const auto &kind : kinds) {
            QTest::addRow("%s", kind.first) << kind.second << false;
            QTest::addRow("%s, nothing active", kind.first) << kind.second << true;
        }
    }
    void everyBoxOverItsOpener()
    {
        QFETCH(BoxMaker, make);
        QFETCH(bool, nothingActive);
        TestWorkDir dir;
        FullScreen main;
        if (nothingActive) {
            QApplication::setActiveWindow(nullptr);
            QCOMPARE(QApplication::activeWindow(), nullptr);
        }
        // The time roller deletes itself when it closes.
        QDialog *box = make();
        QPointer<QDialog> alive(box);
        Seen seen;
        ModalAnswer answer(ModalAnswer::Close, Look(&seen));
        box->exec();
        QCOMPARE(answer.answered(), 1);
        QVERIFY(!answer.unexpectedBox());
        Expect(seen, box, &main.window);
        delete alive.data();
    }

    // The box of a box (a warning raised while a question is open) stands over that box, and the box
    // reused later over the main window again.
    void boxOverABox()
    {
        TestWorkDir dir;
        FullScreen main;
        tipbox question(2, nullptr, 600, 420);
        Warnbox warning(nullptr);
        Seen outer;
        Seen inner;
        {
            int innerAnswered = 0;
            ModalAnswer answer(ModalAnswer::Nothing, [&](QWidget *open) {
                Look(&outer)(open);
                // A timer of its own: the outer answer's timer does not fire again while it runs.
                ModalAnswer answerInner(ModalAnswer::Close, Look(&inner));
                warning.exec();
                innerAnswered = answerInner.answered();
                question.reject();
            });
            question.exec();
            QCOMPARE(answer.answered(), 1);
            QCOMPARE(innerAnswered, 1);
            Expect(outer, &question, &main.window);
            Expect(inner, &warning, &question);
        }
        main.window.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &main.window);
        Seen again;
        ModalAnswer later(ModalAnswer::Close, Look(&again));
        warning.exec();
        Expect(again, &warning, &main.window);
    }

    // A box opened from a window that stands over the modal box (the clock chooser shown over the
    // settings dialog) comes up over that window, not beside it under the modal box.
    void boxFromAWindowOverTheModalBox()
    {
        TestWorkDir dir;
        FullScreen main;
        tipbox dialog(2, nullptr, 600, 420);
        modifyTimeWidget chooser(nullptr);
        Warnbox warning(nullptr);
        Seen inner;
        int innerAnswered = 0;
        ModalAnswer answer(ModalAnswer::Nothing, [&](QWidget *open) {
            QVERIFY(QTest::qWaitFor([open] { return QApplication::activeWindow() == open; }, 5000));
            chooser.show();
            QVERIFY(QTest::qWaitForWindowExposed(&chooser));
            QTRY_COMPARE(QApplication::activeWindow(), &chooser);
            QCOMPARE(QApplication::activeModalWidget(), &dialog);
            QCOMPARE(chooser.windowHandle()->transientParent(), dialog.windowHandle());
            ModalAnswer answerInner(ModalAnswer::Close, Look(&inner));
            warning.exec();
            innerAnswered = answerInner.answered();
            chooser.close();
            dialog.reject();
        });
        dialog.exec();
        QCOMPARE(answer.answered(), 1);
        QCOMPARE(innerAnswered, 1);
        Expect(inner, &warning, &chooser);
    }

    // A box shown without exec (the start-up notice) comes up over the window as well.
    void shownBoxOverItsOpener()
    {
        FullScreen main;
        Warnbox notice(nullptr);
        notice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notice));
        QTRY_COMPARE(QApplication::activeWindow(), &notice);
        QCOMPARE(notice.windowHandle()->transientParent(), main.window.windowHandle());
    }

    void everyWindowOverItsOpener_data()
    {
        QTest::addColumn<WindowMaker>("make");
        // Run modally with exec as the program does, or shown as a window that leaves the caller running.
        QTest::addColumn<bool>("byExec");
        QTest::addColumn<bool>("nothingActive");
        const struct
        {
            const char *name;
            bool byExec;
            WindowMaker make;
        } kinds[] = {
            {"version library", true,
             [](const QString &folder) {
                 // Nobody listens on port 1: the screen comes up empty, as when the server is away.
                 return static_cast<QWidget *>(
                     new VersionDownloadDialog(nullptr, QUrl(QStringLiteral("http://127.0.0.1:1/monitor/")), folder));
             }},
            {"version library box", true,
             [](const QString &) {
                 auto *box = new v_SelectBox(100, 100, nullptr, 1);
                 box->setText(QStringLiteral("下载完成"));
                 return static_cast<QWidget *>(box);
             }},
            {"statistics screen", true, [](const QString &) { return static_cast<QWidget *>(new StatisticsWidget); }},
            {"temperature chart", false,
             [](const QString &) { return static_cast<QWidget *>(new TemperatureChartWidget(nullptr)); }},
            {"image picker", false,
             [](const QString &) {
                 auto *picker = new ImagePickForm(nullptr);
                 picker->move(0, 60);
                 return static_cast<QWidget *>(picker);
             }},
            {"USB file chooser", true,
             [](const QString &folder) {
                 return static_cast<QWidget *>(new UsbFileChooser(nullptr, QStringLiteral("选择投影数据文件目录"), folder, 20));
             }},
            {"export folder chooser", true,
             [](const QString &folder) { return static_cast<QWidget *>(MakeExportFolderDialog(nullptr, folder)); }},
        };
        for (const auto &kind : kinds) {
            QTest::addRow("%s", kind.name) << kind.make << kind.byExec << false;
            QTest::addRow("%s, nothing active", kind.name) << kind.make << kind.byExec << true;
        }
    }
    void everyWindowOverItsOpener()
    {
        QFETCH(WindowMaker, make);
        QFETCH(bool, byExec);
        QFETCH(bool, nothingActive);
        ResultWorkDir dir;
        FullScreen main;
        if (nothingActive) {
            QApplication::setActiveWindow(nullptr);
            QCOMPARE(QApplication::activeWindow(), nullptr);
        }
        std::unique_ptr<QWidget> window(make(dir.path()));
        Seen seen;
        if (byExec) {
            auto *dialog = qobject_cast<QDialog *>(window.get());
            QVERIFY(dialog);
            ModalAnswer answer(ModalAnswer::Close, Look(&seen));
            dialog->exec();
            QCOMPARE(answer.answered(), 1);
            QVERIFY(!answer.unexpectedBox());
            Expect(seen, window.get(), &main.window);
            return;
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_COMPARE(QApplication::activeWindow(), window.get());
        QVERIFY(window->windowHandle());
        QCOMPARE(window->windowHandle()->transientParent(), main.window.windowHandle());
        window->close();
    }

    // Presses come through the picker's window as touches do, so a picker blocked by its roller misses
    // them: each time field opens its roller over the picker, replacing the one open, and a press on the
    // picker itself closes it.
    void timeRollerLeavesItsPickerUsable_data()
    {
        QTest::addColumn<BoxMaker>("make");
        // The range field runs its picker with exec; the advance tab only shows the clock chooser.
        QTest::addColumn<bool>("byExec");
        QTest::newRow("range picker") << BoxMaker([] { return static_cast<QDialog *>(new DateTimeWidget(nullptr)); })
                                      << true;
        QTest::newRow("clock picker") << BoxMaker([] { return static_cast<QDialog *>(new modifyTimeWidget(nullptr)); })
                                      << false;
    }
    void timeRollerLeavesItsPickerUsable()
    {
        QFETCH(BoxMaker, make);
        QFETCH(bool, byExec);
        FullScreen main;
        std::unique_ptr<QDialog> picker(make());
        std::vector<_EditDateTime *> timeFields;
        for (_EditDateTime *field : picker->findChildren<_EditDateTime *>()) {
            if (field->kind() == 1)
                timeFields.push_back(field);
        }
        QVERIFY(!timeFields.empty());
        const auto use = [&](QWidget *open) {
            QVERIFY(QTest::qWaitFor([open] { return QApplication::activeWindow() == open; }, 5000));
            QWindow *window = picker->windowHandle();
            QVERIFY(window);
            QPointer<_RollingTime> before;
            for (_EditDateTime *field : timeFields) {
                QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, field->mapTo(picker.get(), field->rect().center()));
                QTRY_VERIFY(OpenTimePopup && OpenTimePopup.data() != before.data());
                QVERIFY(before.isNull() || before->isHidden());
                before = OpenTimePopup;
                QVERIFY(QTest::qWaitForWindowExposed(before.data()));
                QTRY_COMPARE(QApplication::activeWindow(), before.data());
                QCOMPARE(before->windowHandle()->transientParent(), window);
            }
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
            QTRY_VERIFY(OpenTimePopup.isNull());
            QVERIFY(before.isNull() || before->isHidden());
        };
        if (byExec) {
            ModalAnswer answer(ModalAnswer::Nothing, [&](QWidget *open) {
                use(open);
                picker->reject();
            });
            picker->exec();
            QCOMPARE(answer.answered(), 1);
            QVERIFY(!answer.unexpectedBox());
        } else {
            picker->move(main.window.geometry().center() - picker->rect().center());
            picker->show();
            QVERIFY(QTest::qWaitForWindowExposed(picker.get()));
            use(picker.get());
        }
        CloseOpenTimePopup();
    }

    void keypadsOnTopOfTheirWindow_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("number pad") << int(Edit::IntegerField);
        QTest::newRow("letter keypad") << int(Edit::LetterField);
    }
    void keypadsOnTopOfTheirWindow()
    {
        QFETCH(int, type);
        FullScreen main;
        NumCharInput letters(nullptr);
        gpNumCharInput = &letters;
        auto *page = new QWidget(&main.window);
        page->setGeometry(0, 0, 1200, 900);
        auto *field = new Edit(type, page);
        field->setGeometry(100, 100, 200, 50);
        page->show();
        field->show();
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->boundKeypad());
        // A sibling shown after the pad opened covers it unless the next tap raises it.
        auto *later = new QWidget(page);
        later->setGeometry(0, 0, 1200, 900);
        later->show();
        QTest::mouseClick(field, Qt::LeftButton);
        QWidget *pad = field->boundKeypad();
        QVERIFY(pad);
        QVERIFY(pad->isVisible());
        QCOMPARE(pad->window(), &main.window);
        QCOMPARE(pad->parentWidget()->children().last(), pad);
        QCOMPARE(QApplication::activeWindow(), &main.window);
        QAbstractButton *key = type == Edit::LetterField ? letters.keyGroup()->button(0)
                                                         : static_cast<NumberKeyPad *>(pad)->digitGroup()->button(7);
        QVERIFY(key);
        key->click();
        QCOMPARE(field->text(), key->text().left(1));
        gpNumCharInput = nullptr;
        if (gpNumKeyPad)
            gpNumKeyPad->close();
    }

private:
    SysParam live_;
};

QTEST_MAIN(TestBoxStacking)
#include "tst_boxstacking.moc"
