// The settings wizard's pages over a stand-in main window: a fill and Confirm without edits writes
// nothing (stored values outside a field's range included) while edits on every page round trip, the
// service level on the pages, the camera page's next camera and one-key exposure read-back, the simple
// display, the password fields of each language, the painted headings and lines, closed combos that show
// their items whole in every language (the wizard's, the steps screen's and the IO names'), the language
// combo's choice clear of its arrow, the language change, the serial label, the controls that follow the page switches, the clock dialog and the record page
// after the day check.
#include <QtTest>

#include "core/system/languages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QJsonObject>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "fakeosactions.h"
#include "fakesettingshost.h"
#include "core/system/skinpictures.h"
#include "englishtexts.h"
#include "modalanswer.h"
#include "plant/operatorlog.h"
#include "recordingcamera.h"
#include "screenrecords.h"
#include "screenshot.h"
#include "vision/engine/cameralink.h"
#include "widgets/edit.h"
#include "settings/io/customionamewidget.h"
#include "settings/io/iowidget.h"
#include "settings/maintenance/parametergroupwidget.h"
#include "settings/dialog/recordwidget.h"
#include "settings/wizard/wizardparawidget.h"
#include "testworkdir.h"
#include "widgets/checkbox.h"
#include "widgets/editbox.h"
#include "widgets/kitcaption.h"
#include "widgets/kitstyle.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/editbox.h"
#include "widgets/editdatetime.h"
#include "widgets/modifytimewidget_choosebox.h"

namespace {
// The items of `combo` too wide for the closed combo beside its 30-pixel arrow.
// The entries that do not show whole in the closed combo at a readable size: the combo keeps its font
// and the style draws each entry too wide beside the arrow smaller or on two lines.
QStringList ClippedItems(const QComboBox *combo)
{
    QStringList clipped;
    // The arrow takes 30 pixels, the frame and the text margins about 10.
    const QRect room(0, 0, combo->width() - 40, combo->height() - 4);
    for (int i = 0; i < combo->count(); ++i) {
        const CaptionFit::Shown shown = CaptionFit::ShownIn(combo->itemText(i), combo->font(), room);
        if (!CaptionFit::FitsDrawnWith(shown.text, shown.font, room, 0) || QFontInfo(shown.font).pixelSize() < 12)
            clipped << combo->itemText(i);
    }
    return clipped;
}

// Why the closed combo's choice is not drawn clear of its arrow and its left edge; empty when it is.
// Columns with dark ink on the white combo: the choice from the left, then the arrow at the right.
QString ArrowFault(QComboBox *combo)
{
    const QImage image = combo->grab().toImage();
    QVector<int> ink;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 2; y < image.height() - 2; ++y) {
            if (QColor(image.pixel(x, y)).lightness() < 128) {
                ink << x;
                break;
            }
        }
    }
    // The arrow is the run of ink columns at the right end; the choice ends before it.
    int arrow = ink.size() - 1;
    while (arrow > 0 && ink[arrow] - ink[arrow - 1] <= 2)
        --arrow;
    if (arrow <= 0 || ink[arrow] < combo->width() - 30)
        return QStringLiteral("no choice, or no arrow at the right");
    const int blank = ink[arrow] - ink[arrow - 1] - 1;
    if (blank < WizardParaWidget::ComboArrowGap)
        return QStringLiteral("%1 px between the choice and the arrow").arg(blank);
    if (ink.first() < WizardParaWidget::ComboTextMargin)
        return QStringLiteral("choice at x = %1").arg(ink.first());
    return QString();
}
}  // namespace

class TestWizardPages : public QObject
{
    Q_OBJECT
    SysParam live_;
    SysParam edit_;
    ScreenRecords records_{live_, edit_};

private slots:
    void init()
    {
        LanguageIndex = 0;
        CameraCount = 3;
        DetectCount = 2;
        live_ = SysParam();
        live_.slot[Slot::DefectCheckOn] = 1;
        live_.slot[Slot::CameraEnabled0] = 1;
        live_.slot[Slot::MotionCorrection] = -1;
        live_.slot[Slot::Exposure0] = 150;  // outside the field's range
        live_.slot[Slot::FilterSize] = 0;   // below the field's minimum
        live_.slot[Slot::SerialPortIndex] = 8;  // COM9
        edit_ = live_;
    }

    void confirmWithoutEditsWritesNothing()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        WizardParaWidget wizard;
        wizard.show();
        QCOMPARE(wizard.field(WizardParaWidget::PageCamera, Slot::Exposure0)->value(), 100);
        const SysParam before = live_;
        wizard.accept();
        QVERIFY(wizard.isHidden());
        QVERIFY(host.records.isEmpty());
        QVERIFY(!host.calls.contains("save"));
        QVERIFY(memcmp(before.slot, live_.slot, sizeof live_.slot) == 0);
        QVERIFY(memcmp(before.slot, edit_.slot, sizeof edit_.slot) == 0);
    }

    void editsOnEveryPageRoundTrip()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        WizardParaWidget wizard;
        wizard.show();
        wizard.field(WizardParaWidget::PageSystem, 72)->setValue(45);
        wizard.switchFor(WizardParaWidget::PageSystem, Slot::MotionCorrection)->setChecked(true);
        wizard.field(WizardParaWidget::PageCamera, Slot::Gain0)->setValue(9);  // written at once
        QCOMPARE(edit_.slot[Slot::Gain0], 9);
        wizard.combo(WizardParaWidget::PageIo, Slot::IoModeChosen)->setCurrentIndex(1);
        wizard.field(WizardParaWidget::PageAdvance, Slot::TemplatesKept)->setValue(7);
        wizard.switchFor(WizardParaWidget::PageAdvance, Slot::StatisticsScreenOn)->setChecked(true);
        ModalAnswer answer(ModalAnswer::Confirm);
        answer.Then(ModalAnswer::Close).Then(ModalAnswer::Close);
        wizard.accept();
        QCOMPARE(answer.texts().value(0), TextRow(234));
        QCOMPARE(live_.slot[72], 45);
        QCOMPARE(live_.slot[Slot::MotionCorrection], 0);
        QCOMPARE(live_.slot[Slot::Gain0], 9);
        QCOMPARE(live_.slot[Slot::IoModeChosen], 1);
        QCOMPARE(live_.slot[Slot::IoMode], 1);
        QCOMPARE(live_.slot[Slot::TemplatesKept], 7);
        QCOMPARE(live_.slot[Slot::StatisticsScreenOn], 1);
        // Untouched out-of-range values stay as stored, the port included.
        QCOMPARE(live_.slot[Slot::Exposure0], 150);
        QCOMPARE(live_.slot[Slot::FilterSize], 0);
        QCOMPARE(live_.slot[Slot::SerialPortIndex], 8);
        QCOMPARE(host.records.size(), 1);
        QVERIFY(host.records.first().startsWith(QStringLiteral("修改了系统参数，成品延时从0改为45")));
        QVERIFY(answer.texts().contains(TextRow(276)));  // the template count needs a restart
    }

    void pagesNeedTheServiceLevel()
    {
        FakeSettingsHost host;
        host.accessLevel = 1;
        WizardParaWidget wizard;
        wizard.show();
        wizard.SlotToIO();
        wizard.SlotToAdvance();
        wizard.SlotToCamera();
        QCOMPARE(wizard.currentPage(), int(WizardParaWidget::PageSystem));
        QCOMPARE(host.calls.count("service"), 3);
        host.accessLevel = 2;
        wizard.SlotToAdvance();
        QCOMPARE(wizard.currentPage(), int(WizardParaWidget::PageAdvance));
        wizard.SlotToRecord();
        QCOMPARE(wizard.currentPage(), int(WizardParaWidget::PageRecord));
        wizard.hide();
        QCOMPARE(wizard.currentPage(), int(WizardParaWidget::PageSystem));
    }

    // After the day check the record page opens the new day's file (left closed by the check) and lays
    // out its columns as the wizard's.
    void recordPageAfterTheDayCheck()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        FakeOsActions os;
        QDateTime now(QDate::currentDate().addDays(-1), QTime(23, 59, 40));
        OperatorLog log;
        log.SetClock([&now] { return now; });
        QVERIFY(log.Open());
        log.StartDayCheck();
        log.Insert(QStringLiteral("late shift"));
        now = QDateTime(QDate::currentDate(), QTime(0, 0, 20));
        log.CheckDate();
        QVERIFY(!log.IsOpen());

        WizardParaWidget wizard;
        wizard.show();
        wizard.SlotToRecord();
        auto *record = wizard.findChild<RecordWidget *>();
        QVERIFY(record);
        QAbstractItemModel *model = record->table()->model();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("00.00.00"));
        QCOMPARE((QList<int>{record->table()->columnWidth(0), record->table()->columnWidth(1),
                             record->table()->columnWidth(2)}),
                 (QList<int>{120, 125, 1330}));
        record->UpdateRecord(record->dayList()->item(1));
        QCOMPARE(record->table()->model()->index(0, 2).data().toString(), QStringLiteral("late shift"));
    }

    // 修改时间 runs the wizard's clock dialog filled with the current date and time; confirmed, and the
    // restart question too, the clock is set to what the operator chose and the machine restarts.
    void clockDialog_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("set");
        QTest::newRow("confirmed sets the clock and restarts") << int(ModalAnswer::Confirm) << true;
        QTest::newRow("cancelled changes nothing") << int(ModalAnswer::Cancel) << false;
    }
    void clockDialog()
    {
        QFETCH(int, action);
        QFETCH(bool, set);
        TestWorkDir dir;
        FakeSettingsHost host;
        FakeOsActions os;
        WizardParaWidget wizard;
        wizard.show();
        QDateTime shown;
        ModalAnswer answer(static_cast<ModalAnswer::Action>(action), [&shown](QWidget *box) {
            auto *clock = qobject_cast<ModifyTimeWidget *>(box);
            if (!clock)
                return;
            shown = QDateTime(clock->editor()->dateEdit()->date(), clock->editor()->timeEdit()->time());
            clock->editor()->dateEdit()->setDate(QDate(2026, 3, 4));
            clock->editor()->timeEdit()->setTime(QTime(5, 6, 7));
        });
        if (set)
            answer.Then(ModalAnswer::Confirm);
        wizard.SlotModifyTime();
        QCOMPARE(answer.classNames().value(0), QStringLiteral("ModifyTimeWidget"));
        QCOMPARE(answer.answered(), set ? 2 : 1);
        QVERIFY(qAbs(shown.secsTo(QDateTime::currentDateTime())) < 120);
        QCOMPARE(os.calls.contains(QStringLiteral("date -s 2026-03-04 05:06:07")), set);
        QCOMPARE(host.calls.contains(QStringLiteral("reboot")), set);
        if (set) {
            QCOMPARE(answer.texts().value(1), TextRow(402));
            QCOMPARE(host.records, QStringList{TextRow(401)});
        } else {
            QVERIFY(host.records.isEmpty());
        }
    }

    void nextCameraAndOneKeyExposure()
    {
        FakeSettingsHost host;
        live_.slot[Slot::Gain0 + 1] = 5;
        edit_ = live_;
        WizardParaWidget wizard;
        wizard.show();
        wizard.SlotChangeCamera();
        QCOMPARE(wizard.GetoutSet(), 1);
        QCOMPARE(host.selectedCamera, 1);
        QCOMPARE(wizard.field(WizardParaWidget::PageCamera, Slot::Gain0)->value(), 5);
        host.settled = QJsonObject{{"ExposureTime", 12500.0}, {"Gain", 20}};
        wizard.SlotAutoExposeTime();
        QVERIFY(wizard.exposureTimer()->isActive());
        wizard.SlotAutoExposeTimeTimeout();
        QVERIFY(!wizard.exposureTimer()->isActive());
        QCOMPARE(edit_.slot[Slot::Exposure0 + 1], 12);
        QCOMPARE(edit_.slot[Slot::Gain0 + 1], 20);
        QVERIFY(host.calls.contains("auto exposure 1 on"));
        QVERIFY(host.calls.contains("auto exposure 1 off"));
        wizard.SlotChangeCamera();
        wizard.SlotChangeCamera();
        QCOMPARE(wizard.GetoutSet(), 0);
        CameraCount = 1;
        wizard.SlotChangeCamera();
        QCOMPARE(wizard.GetoutSet(), 0);
    }

    void cameraSwitchShowsStoredValuesAndPushesThem()
    {
        FakeSettingsHost host;
        live_.slot[Slot::Exposure0 + 1] = 150;  // outside the field's range
        live_.slot[Slot::Gain0 + 1] = 7;
        edit_ = live_;
        RecordingCamera camera(64, 32);
        CameraLink view(1, &camera);
        host.views.insert(1, &view);
        WizardParaWidget wizard;
        wizard.show();
        wizard.SlotChangeCamera();
        QCOMPARE(wizard.field(WizardParaWidget::PageCamera, Slot::Exposure0)->value(), 100);
        QCOMPARE(edit_.slot[Slot::Exposure0 + 1], 150);
        QCOMPARE(camera.CallsNamed({"SetExposure", "SetGain"}), (QStringList{"SetExposure 150", "SetGain 7"}));
        // Confirm without edits still writes nothing.
        wizard.accept();
        QVERIFY(host.records.isEmpty());
        QCOMPARE(live_.slot[Slot::Exposure0 + 1], 150);
    }

    void hidingEndsARunningOneKeyExposure()
    {
        FakeSettingsHost host;
        WizardParaWidget wizard;
        wizard.show();
        host.settled = QJsonObject{{"ExposureTime", 40000.0}};
        wizard.SlotAutoExposeTime();
        wizard.hide();
        QVERIFY(!wizard.exposureTimer()->isActive());
        QCOMPARE(host.calls.filter("auto exposure"), (QStringList{"auto exposure 0 on", "auto exposure 0 off"}));
        QCOMPARE(edit_.slot[Slot::Exposure0], 150);  // the read-back is dropped
    }

    void passwordFieldsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Chinese") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("Japanese") << 3;
    }
    // The old password, the new one and the confirmation stand one under the other, under the heading's
    // line, each beginning after the widest of their labels at the labels' font (新パスワード： takes more
    // room than 新密码：), all of one size, ending before the change-password button, which stands beside
    // the last of them.
    void passwordFieldsFollowTheLanguage()
    {
        QFETCH(int, language);
        LanguageIndex = language;
        FakeSettingsHost host;
        WizardParaWidget wizard;
        const QRect fields[3] = {wizard.oldPasswordField()->geometry(), wizard.passwordField()->geometry(),
                                 wizard.confirmField()->geometry()};
        const QFontMetrics labels(QFont(QStringLiteral("SimHei"), 25));
        int widest = 0;
        for (const QString &label : WizardParaWidget::PasswordLabelTexts())
            widest = qMax(widest, labels.horizontalAdvance(label));
        QVERIFY(fields[0].top() > wizard.passwordTitleLine().bottom());
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(fields[i].height(), 50);
            QCOMPARE(fields[i].size(), fields[0].size());
            QVERIFY(fields[i].left() > wizard.width() / 2 + 30 + widest);
            QCOMPARE(fields[i].right() + 1 + 10, 1630);  // the change button's place
            if (i > 0)
                QVERIFY(fields[i].top() > fields[i - 1].bottom());
        }
        QCOMPARE(wizard.changePasswordButton()->geometry(), QRect(1630, fields[2].top(), 150, 50));
        // On no other control of their page.
        host.accessLevel = 2;
        wizard.show();
        wizard.SlotToAdvance();
        const QList<QWidget *> own{wizard.oldPasswordField(), wizard.passwordField(), wizard.confirmField()};
        for (int i = 0; i < 3; ++i) {
            QVERIFY(own[i]->isVisible());
            for (const QWidget *other : wizard.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (other != own[i] && other->isVisible())
                    QVERIFY2(!other->geometry().intersects(fields[i]), qPrintable(other->metaObject()->className()));
            }
        }
    }

    void systemPageHeadingsAndLines_data()
    {
        QTest::addColumn<bool>("details");
        QTest::newRow("details clear") << false;
        QTest::newRow("details shown") << true;
    }
    void systemPageHeadingsAndLines()
    {
        QFETCH(bool, details);
        FakeSettingsHost host;
        QPixmap red(10, 5);
        red.fill(Qt::red);
        SkinLine = &red;
        WizardParaWidget wizard;
        wizard.show();
        wizard.switchFor(WizardParaWidget::PageCamera, Slot::ShowDetails)->setChecked(details);
        wizard.DoChangePage();
        QCOMPARE(wizard.field(WizardParaWidget::PageSystem, Slot::FilterSize)->isVisible(), !details);
        // The wizard's own painting, without its controls.
        QImage image(wizard.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        wizard.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        SkinLine = nullptr;
        const QRgb lineColour = qRgb(255, 0, 0);
        const int right = wizard.width() / 2 + 30;
        QCOMPARE(image.pixel(100, 102), lineColour);
        QCOMPARE(image.pixel(100, 272), lineColour);
        QCOMPARE(image.pixel(right + 100, 112), lineColour);
        QCOMPARE(image.pixel(wizard.width() / 2 - 31, 102), lineColour);
        QVERIFY(image.pixel(wizard.width() / 2, 102) != lineColour);
        // The shared filter heading and its line only while the details are hidden.
        QCOMPARE(image.pixel(100, 392) == lineColour, !details);
        bool cyan = false;
        for (int y = 342; y < 390 && !cyan; ++y)
            for (int x = 30; x < 330 && !cyan; ++x)
                cyan = image.pixel(x, y) == qRgb(0, 255, 255);
        QCOMPARE(cyan, !details);
    }

    void systemPageHeadingsStayClearOfTheirRows_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("details");
        QTest::newRow("Chinese") << 0 << false;
        QTest::newRow("Chinese, details shown") << 0 << true;
        QTest::newRow("English") << 1 << false;
        QTest::newRow("Japanese") << 3 << false;
    }
    // No heading of the system page and no line under one is painted where a row of settings stands.
    void systemPageHeadingsStayClearOfTheirRows()
    {
        QFETCH(int, language);
        QFETCH(bool, details);
        LanguageIndex = language;
        FakeSettingsHost host;
        QPixmap red(10, 5);
        red.fill(Qt::red);
        SkinLine = &red;
        WizardParaWidget wizard;
        wizard.show();
        wizard.switchFor(WizardParaWidget::PageCamera, Slot::ShowDetails)->setChecked(details);
        wizard.DoChangePage();
        QImage image(wizard.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        wizard.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        SkinLine = nullptr;
        int rows = 0;
        for (const EditBox *box : wizard.findChildren<EditBox *>()) {
            if (!box->isVisible() || box->x() >= wizard.width() / 2)
                continue;
            ++rows;
            const QRect row = box->geometry();
            for (int y = row.top(); y <= row.bottom(); ++y)
                for (int x = row.left(); x <= row.right(); ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    QVERIFY2(pixel != qRgb(255, 0, 0) && qBlue(pixel) < 128,
                             qPrintable(QStringLiteral("heading or line at %1, %2 in the row at %3")
                                            .arg(x)
                                            .arg(y)
                                            .arg(row.y())));
                }
        }
        QCOMPARE(rows, details ? 3 : 5);
    }

    void closedCombosShowTheirItemsWhole_data()
    {
        QTest::addColumn<int>("language");
        for (int l = 0; l < Languages::Count; ++l)
            QTest::newRow(qPrintable(QStringLiteral("language %1").arg(l))) << l;
    }
    void closedCombosShowTheirItemsWhole()
    {
        QFETCH(int, language);
        LanguageIndex = language;
        FakeSettingsHost host;
        WizardParaWidget wizard;
        wizard.show();
        wizard.StepsScreen()->show();
        CustomIONameWidget names;
        names.LoadNames();
        QList<QComboBox *> combos = wizard.findChildren<QComboBox *>() + names.findChildren<QComboBox *>();
        QVERIFY(combos.size() > 30);
        for (QComboBox *combo : combos) {
            if (combo->count() > 0)
                QVERIFY2(ClippedItems(combo).isEmpty(), qPrintable(ClippedItems(combo).join('|')));
        }
        // Every page with the factory controls, for a person to look at.
        wizard.StepsScreen()->hide();
        wizard.switchFor(WizardParaWidget::PageAdvance, Slot::FactoryParamsSwitch)->setChecked(true);
        const QList<void (WizardParaWidget::*)()> pages = {
            &WizardParaWidget::SlotToCommon, &WizardParaWidget::SlotToCamera, &WizardParaWidget::SlotToIO,
            &WizardParaWidget::SlotToAdvance, &WizardParaWidget::SlotToRecord};
        for (auto page : pages) {
            (wizard.*page)();
            SaveScreenshot(&wizard, QStringLiteral("wizard_page%1_language%2").arg(wizard.currentPage()).arg(language));
        }
        wizard.StepsScreen()->show();
        SaveScreenshot(wizard.StepsScreen(), QStringLiteral("wizard_steps_language%1").arg(language));
        SaveScreenshot(&names, QStringLiteral("wizard_io_names_language%1").arg(language));
    }

    // The language combo's choice (简体中文, 日文, English at the wizard's large size) is drawn clear of
    // the arrow and of the combo's left edge, in every language.
    void languageChoiceClearOfTheArrow_data()
    {
        QTest::addColumn<int>("language");
        for (int l = 0; l < Languages::Count; ++l)
            QTest::newRow(qPrintable(QStringLiteral("language %1").arg(l))) << l;
    }
    void languageChoiceClearOfTheArrow()
    {
        QFETCH(int, language);
        LanguageIndex = language;
        KitStyle::Install();
        FakeSettingsHost host;
        WizardParaWidget wizard;
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        const QString fault = ArrowFault(wizard.languageCombo());
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The input-output page's mode combo (Standard, Two-color, Turntable) and the IO names screen's lists
    // ("Al clam" at their large size) draw each choice clear of the arrow and of the combo's left edge.
    void ioChoicesClearOfTheArrow_data()
    {
        QTest::addColumn<int>("language");
        for (int l = 0; l < Languages::Count; ++l)
            QTest::newRow(qPrintable(QStringLiteral("language %1").arg(l))) << l;
    }
    void ioChoicesClearOfTheArrow()
    {
        QFETCH(int, language);
        LanguageIndex = language;
        KitStyle::Install();
        FakeSettingsHost host;
        host.accessLevel = 2;
        WizardParaWidget wizard;
        wizard.show();
        wizard.SlotToIO();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        CustomIONameWidget names;
        names.LoadNames();
        names.show();
        QVERIFY(QTest::qWaitForWindowExposed(&names));
        const QList<ComboBox *> combos{wizard.combo(WizardParaWidget::PageIo, Slot::IoModeChosen),
                                       names.findChild<ComboBox *>(QStringLiteral("input0")),
                                       names.findChild<ComboBox *>(QStringLiteral("output0"))};
        for (ComboBox *combo : combos) {
            QVERIFY(combo && combo->isVisible());
            for (int i = 0; i < combo->count(); ++i) {
                combo->setCurrentIndex(i);
                const QString fault = ArrowFault(combo);
                QVERIFY2(fault.isEmpty(), qPrintable(combo->itemText(i) + QStringLiteral(": ") + fault));
            }
        }
    }

    void languageChange_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("restarts");
        QTest::newRow("the language in use") << 0 << true << false;
        QTest::newRow("declined") << 1 << false << false;
        QTest::newRow("confirmed") << 1 << true << true;
    }
    void languageChange()
    {
        QFETCH(int, index);
        QFETCH(bool, confirm);
        QFETCH(bool, restarts);
        FakeSettingsHost host;
        WizardParaWidget wizard;
        wizard.show();
        ModalAnswer answer(confirm ? ModalAnswer::Confirm : ModalAnswer::Cancel);
        wizard.languageCombo()->setCurrentIndex(index);
        QCOMPARE(answer.answered(), index == 0 ? 0 : 1);
        QCOMPARE(LanguageIndex, restarts ? index : 0);
        // A declined change shows the language still in use.
        QCOMPARE(wizard.languageCombo()->currentIndex(), LanguageIndex);
        if (restarts) {
            // Logged in the language of the question, then saved and restarted.
            QCOMPARE(host.records, QStringList{TextTable[319 * TextLanguages + 0]});
            QCOMPARE(host.calls.filter(QRegularExpression("^(save|flush|reboot)$")),
                     (QStringList{"save", "flush", "reboot"}));
        } else {
            QVERIFY(host.records.isEmpty());
            QVERIFY(!host.calls.contains("reboot"));
        }
    }

    void serialLabelIsTheFirstWord_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("label");
        QTest::newRow("two words") << QByteArray("SN-2931 second\nthird\n") << "SN-2931";
        QTest::newRow("no file") << QByteArray() << "";
    }
    void serialLabelIsTheFirstWord()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, label);
        TestWorkDir dir;
        if (!file.isEmpty())
            QVERIFY(dir.writeFile(QStringLiteral("serialNB.txt"), file));
        FakeSettingsHost host;
        WizardParaWidget wizard;
        QCOMPARE(wizard.serialLabel(), label);
    }

    void pageControlsFollowTheirSwitches()
    {
        FakeSettingsHost host;
        WizardParaWidget wizard;
        wizard.show();
        wizard.SlotToNetwork();
        QCOMPARE(wizard.currentPage(), int(WizardParaWidget::PageSystem));
        // The factory switch shows the camera page's extras before any Confirm.
        wizard.SlotToCamera();
        QVERIFY(!wizard.field(WizardParaWidget::PageCamera, Slot::Gamma0)->isVisible());
        wizard.SlotToAdvance();
        wizard.switchFor(WizardParaWidget::PageAdvance, Slot::FactoryParamsSwitch)->setChecked(true);
        wizard.SlotToCamera();
        QVERIFY(wizard.field(WizardParaWidget::PageCamera, Slot::Gamma0)->isVisible());
        QVERIFY(wizard.switchFor(WizardParaWidget::PageCamera, Slot::ShowDetails)->isVisible());
        // The sub-mode follows the IO-mode combo at once.
        wizard.SlotToIO();
        QVERIFY(wizard.combo(WizardParaWidget::PageIo, Slot::SerialPortIndex)->isVisible());
        ComboBox *mode = wizard.combo(WizardParaWidget::PageIo, Slot::IoModeChosen);
        ComboBox *sub = wizard.combo(WizardParaWidget::PageIo, Slot::IoSubMode);
        mode->setCurrentIndex(1);
        QVERIFY(sub->isVisible());
        mode->setCurrentIndex(0);
        QVERIFY(!sub->isVisible());
        // Back on the system page at the operator level the service level is asked again.
        host.accessLevel = 1;
        wizard.SlotToCommon();
        QCOMPARE(wizard.currentPage(), int(WizardParaWidget::PageIo));
    }

    // The group chosen in the list stays while the advanced page is only left and shown again, and is
    // the group the delete question names; filling the pages again shows the group in use.
    void groupChoiceKeptBetweenPages()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        for (const char *group : {"default", "grpB"})
            QVERIFY(QDir().mkpath(QString("paraGroup/") + group));
        live_.slot[Slot::GroupIndex] = 0;
        edit_ = live_;
        WizardParaWidget wizard;
        wizard.show();
        wizard.SlotToAdvance();
        ParameterGroupWidget *groups = wizard.groupControls();
        QCOMPARE(groups->list()->currentText(), QString("default"));
        groups->list()->setCurrentIndex(1);
        QCOMPARE(groups->nameField()->text(), QString("grpB"));
        wizard.SlotToCamera();
        QCOMPARE(wizard.currentPage(), int(WizardParaWidget::PageCamera));
        wizard.SlotToAdvance();
        QCOMPARE(wizard.currentPage(), int(WizardParaWidget::PageAdvance));
        QCOMPARE(groups->list()->currentText(), QString("grpB"));
        QCOMPARE(groups->nameField()->text(), QString("grpB"));
        {
            ModalAnswer answer(ModalAnswer::Cancel);
            groups->SlotParaGroupDelete();
            QCOMPARE(answer.texts(), QStringList{ParameterGroupWidget::Naming(287, "grpB")});
        }
        wizard.hide();
        wizard.show();
        QCOMPARE(groups->list()->currentText(), QString("default"));
        QCOMPARE(groups->nameField()->text(), QString("default"));
    }

    void simpleDisplayHidesConfirm()
    {
        FakeSettingsHost host;
        WizardParaWidget wizard;
        wizard.show();
        wizard.SlotToCamera();
        ColorButton *confirm = wizard.pageButton(5);
        QVERIFY(confirm->isVisible());
        wizard.SlotChangeShowMode();
        QVERIFY(!confirm->isVisible());
        wizard.SlotChangeShowMode();
        QVERIFY(confirm->isVisible());
    }
    // Last: the English texts stay installed for the rest of the process.
    void translatedTextsInEnglish()
    {
        QVERIFY(InstallEnglishTexts());
        LanguageIndex = 1;
        FakeSettingsHost host;
        WizardParaWidget wizard;
        QCOMPARE(wizard.findChild<QPushButton *>(QStringLiteral("wizardIoNames"))->text(), QStringLiteral("IO names"));
        QCOMPARE(WizardParaWidget::PasswordLabelTexts().first(), QStringLiteral("Old:"));
        QCOMPARE(wizard.switchFor(WizardParaWidget::PageCamera, Slot::AngleCorrectionByRegistration)->text(),
                 QStringLiteral("Angle correction"));
    }
};

QTEST_MAIN(TestWizardPages)
#include "tst_wizardpages.moc"
