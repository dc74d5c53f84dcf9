// Every text of every screen and box shows whole in every language: the main window with its side menu,
// bottom bar, camera panels and report tables, the editor column on each of its pages with the image
// picker, the NG view, the statistics and temperature screens with their range picker, every settings
// screen, the boxes and the keypads. Each text fits the box its control gives it and no picture covers
// a caption; with the fitting switched off the cut texts show.
#include <QComboBox>
#include <QtTest>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "plant/cycle/cyclestate.h"
#include "mainwindow/mojuwizard.h"
#include "core/params/sysparamslots.h"
#include "core/system/globals.h"
#include "vision/cameraviewcontext.h"
#include "widgets/captionfit.h"
#include "core/text/texttable.h"
#include "core/text/translation.h"
#include "fakesettingshost.h"
#include "mainwindowfixture.h"
#include "results/screens/statisticswidget.h"
#include "results/screens/temperaturechartwidget.h"
#include "roieditor/drawroiwidget.h"
#include "roieditor/imagepickform.h"
#include "screenshot.h"
#include "screentexts.h"
#include "settings/dialog/recordwidget.h"
#include "settingsscreens.h"
#include "testlanguages.h"
#include "testworkdir.h"
#include "windowpart.h"
#include "widgets/calendarwidget.h"
#include "widgets/choosebox.h"
#include "widgets/datetimewidget.h"
#include "widgets/inputbox.h"
#include "widgets/kitcaption.h"
#include "widgets/modifytimewidget.h"
#include "widgets/modifytimewidget_choosebox.h"
#include "widgets/numberinput.h"
#include "widgets/numberkeypad.h"
#include "widgets/numcharinput.h"
#include "widgets/tipbox.h"
#include "widgets/warnbox.h"

namespace {
const char *const LanguageNames[] = {"zh", "en", "tw", "ja"};

QString Shot(int language, const QString &name)
{
    // The pictures without the fitting are marked as such.
    return QStringLiteral("%1%2-%3")
        .arg(CaptionFit::Fitting() ? QString() : QStringLiteral("unfitted-"), QLatin1String(LanguageNames[language]),
             QString(name).replace(' ', '-'));
}
}  // namespace

class TestScreenTexts : public QObject
{
    Q_OBJECT
    TestLanguages languages_;
    QMap<int, QList<ScreenTexts::Seen>> unfitted_;  // what each language shows with the fitting off

    // The main window at the panel's size, its editor column on every page, the image picker and the
    // NG view, then the result screens.
    void WalkWindow(ScreenTexts &texts, int language)
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        SysParam &record = fixture.record();
        record.slot[Slot::PasswordOn] = 0;
        record.slot[Slot::PositionEnabled0] = 1;
        record.slot[Slot::PositionEnabled0 + 1] = 1;
        record.slot[Slot::StatisticsScreenOn] = 1;
        record.slot[Slot::TemperatureChartOn] = 1;
        languages_.Use(language);
        // The bottom bar's lamps named with the longest signal names of the IO modes.
        const int inputRows[5] = {303, 379, 380, 381, 382};
        const int outputRows[5] = {306, 378, 376, 377, 301};
        for (int i = 0; i < 5; ++i) {
            IoInputLabels[i] = TextRow(inputRows[i]);
            IoOutputLabels[i] = TextRow(outputRows[i]);
        }
        MoJuWizard *window = fixture.build();
        window->plant()->timer(CycleTimer::Run)->stop();
        // The panel's size (the test screen is smaller), as the window takes its screen's.
        window->setFixedSize(1920, 1080);
        window->show();
        texts.Walk(window, QStringLiteral("main window"));
        SaveScreenshot(window, Shot(language, QStringLiteral("main window")));

        window->SlotAdjustArea();
        DrawROIWidget *column = WindowPart<DrawROIWidget>(window);
        texts.Walk(window, QStringLiteral("editor template page"));
        SaveScreenshot(window, Shot(language, QStringLiteral("editor template page")));
        column->SlotChangeOp();
        texts.Walk(window, QStringLiteral("editor area page"));
        SaveScreenshot(window, Shot(language, QStringLiteral("editor area page")));
        for (int source : {int(DrawROIWidget::SourceLive), int(DrawROIWidget::SourceRecentNg), int(DrawROIWidget::SourceOkRecords), int(DrawROIWidget::SourceNgRecords)}) {
            column->SetSourceIndex(source);
            texts.Walk(window, QStringLiteral("editor source %1").arg(source));
        }
        CameraViewContext::Current()->ToggleImagePicker(100);
        texts.Walk(WindowPart<ImagePickForm>(window), QStringLiteral("image picker"));
        SaveScreenshot(WindowPart<ImagePickForm>(window), Shot(language, QStringLiteral("image picker")));
        CameraViewContext::Current()->ToggleImagePicker(100);

        window->plant()->MutableState().viewMode = CycleState::ViewNg;
        CameraViewContext::Current()->SetSelectedCamera(CameraCount);
        column->EnterEdit(false);
        texts.Walk(window, QStringLiteral("NG view"));
        SaveScreenshot(window, Shot(language, QStringLiteral("NG view")));
        column->SlotAutoChange();
        texts.Walk(window, QStringLiteral("NG view template"));
        column->LeaveEdit();

        {
            StatisticsWidget statistics;
            statistics.ResetFilter();
            texts.Walk(&statistics, QStringLiteral("statistics"));
            SaveScreenshot(&statistics, Shot(language, QStringLiteral("statistics")));
        }
        {
            TemperatureChartWidget chart(nullptr);
            texts.Walk(&chart, QStringLiteral("temperature chart"));
            SaveScreenshot(&chart, Shot(language, QStringLiteral("temperature chart")));
        }
        window->hide();
    }

    // The boxes, pickers and keypads, each on its own.
    void WalkBoxes(ScreenTexts &texts, int language)
    {
        {
            Warnbox box;
            box.setText(TextRow(118));
            texts.Walk(&box, QStringLiteral("warning box"));
            SaveScreenshot(&box, Shot(language, QStringLiteral("warning box")));
        }
        for (int buttons : {1, 2}) {
            tipbox box(buttons);
            box.setText(TextRow(105).arg(1));
            texts.Walk(&box, QStringLiteral("confirmation box %1").arg(buttons));
            SaveScreenshot(&box, Shot(language, QStringLiteral("confirmation box %1").arg(buttons)));
        }
        for (int kind : {0, 1}) {
            inputbox box(kind);
            texts.Walk(&box, QStringLiteral("password box %1").arg(kind));
            SaveScreenshot(&box, Shot(language, QStringLiteral("password box %1").arg(kind)));
        }
        {
            DateTimeWidget picker(nullptr);
            texts.Walk(&picker, QStringLiteral("range picker"));
            SaveScreenshot(&picker, Shot(language, QStringLiteral("range picker")));
        }
        {
            modifyTimeWidget clock(nullptr);
            texts.Walk(&clock, QStringLiteral("clock setting"));
            ModifyTimeWidget choice(nullptr);
            texts.Walk(&choice, QStringLiteral("clock choice"));
        }
        {
            NumberInput numbers(nullptr);
            texts.Walk(&numbers, QStringLiteral("number keypad"));
            NumCharInput letters(nullptr);
            texts.Walk(&letters, QStringLiteral("letter keypad"));
            NumberKeyPad pad(nullptr);
            texts.Walk(&pad, QStringLiteral("field keypad"));
        }
    }

    void WalkSettings(ScreenTexts &texts, int language)
    {
        SysParam live;
        SysParam edit;
        live.slot[Slot::CameraEnabled0] = 1;
        edit = live;
        SysParam *previousLive = SysParamLive;
        SysParam *previousEdit = SysParamEdit;
        SysParamLive = &live;
        SysParamEdit = &edit;
        CameraCount = 3;
        DetectCount = 4;
        languages_.Use(language);
        {
            TestWorkDir dir;
            FakeSettingsHost host;
            VisitSettingsScreens([&](QWidget *screen, const QString &name) {
                texts.Walk(screen, name);
                SaveScreenshot(screen, Shot(language, name));
            });
        }
        SysParamLive = previousLive;
        SysParamEdit = previousEdit;
    }

    void WalkProgram(ScreenTexts &texts, int language)
    {
        WalkWindow(texts, language);
        WalkBoxes(texts, language);
        WalkSettings(texts, language);
    }

private slots:
    void initTestCase()
    {
        FillTextTable();
        const QString failed = languages_.Load();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
    void cleanup()
    {
        CaptionFit::SetFitting(true);
        languages_.Use(0);
    }

    void everyTextShowsWhole_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Simplified Chinese") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("Traditional Chinese") << 2;
        QTest::newRow("Japanese") << 3;
    }
    void everyTextShowsWhole()
    {
        QFETCH(int, language);
        ScreenTexts texts;
        texts.SetLanguage(language);
        WalkProgram(texts, language);
        // The screens were drawn through the program's style, the painted titles and legends too.
        languages_.Use(language);
        for (const QString &text : {QCoreApplication::translate("DrawROIWidget", "完成设定"),
                                    QCoreApplication::translate("inputbox", "输入框"), TextRow(589), TextRow(499)})
            QVERIFY2(!texts.Of(text).isEmpty(), qPrintable(text));
        const QStringList faults = texts.Faults();
        for (const QString &fault : faults)
            qWarning().noquote() << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 texts do not show whole").arg(faults.size())));
    }

    // Under English, Traditional Chinese and Japanese a text in Simplified Chinese is a fault of the walk:
    // one written with a character only Simplified Chinese has, or a Simplified source that the language
    // translates. The operator log's lines and the language names stay as they are.
    void simplifiedTextIsAFault_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fault");
        QTest::newRow("camera title under Japanese") << 3 << QString::fromUtf8("相机1") << true;
        QTest::newRow("frame rate under Traditional Chinese") << 2 << QString::fromUtf8("帧率 25") << true;
        QTest::newRow("box button under Traditional Chinese") << 2 << QString::fromUtf8("确定") << true;
        QTest::newRow("settings tab under English") << 1 << QString::fromUtf8("系统参数") << true;
        QTest::newRow("state a table row translates, under Japanese") << 3 << QString::fromUtf8("等待中") << true;
        QTest::newRow("camera title in Japanese") << 3 << QString::fromUtf8("カメラ1") << false;
        QTest::newRow("kanji Japanese shares with Simplified") << 3 << QString::fromUtf8("NG数 検出中") << false;
        QTest::newRow("camera title in Traditional Chinese") << 2 << QString::fromUtf8("相機1") << false;
        QTest::newRow("same in both Chinese scripts") << 2 << QString::fromUtf8("停止中") << false;
        QTest::newRow("Simplified under Simplified Chinese") << 0 << QString::fromUtf8("相机1") << false;
        QTest::newRow("the language choice's own name") << 1 << QString::fromUtf8("简体中文") << false;
        QTest::newRow("English") << 1 << QStringLiteral("NG 3") << false;
    }
    void simplifiedTextIsAFault()
    {
        QFETCH(int, language);
        QFETCH(QString, text);
        QFETCH(bool, fault);
        ScreenTexts texts;
        texts.SetLanguage(language);
        QWidget screen;
        screen.resize(400, 100);
        auto *button = new QPushButton(text, &screen);
        button->setGeometry(0, 0, 400, 100);
        texts.Walk(&screen, QStringLiteral("fixture"));
        QVERIFY(!texts.Of(text).isEmpty());
        QCOMPARE(!texts.Faults().isEmpty(), fault);
    }

    // A settings line of the operator log, written in Simplified Chinese, stays so under the other
    // languages; the log's column titles and the rest of the tab are read.
    // A text fitted onto two lines is a fault where the break is inside a word (in a caption, also a run
    // of Han characters parted where the table's texts part no words), and a combo box's choice is a
    // fault on two lines at all.
    void breakInsideAWordIsAFault_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("combo");
        QTest::addColumn<bool>("fault");
        QTest::addColumn<bool>("paragraph");
        QTest::newRow("at a blank") << "Stop Detection" << "Stop\nDetection" << false << false << false;
        QTest::newRow("inside a Latin word") << "Template" << "Temp\nlate" << false << true << false;
        QTest::newRow("inside a katakana word") << QString::fromUtf8("デフォルトに戻す")
                                                << QString::fromUtf8("デフォル\nトに戻す") << false << true << false;
        QTest::newRow("between two katakana words")
            << QString::fromUtf8("システムパラメータ") << QString::fromUtf8("システム\nパラメータ") << false << false << false;
        QTest::newRow("a line beginning with the prolonged sound mark")
            << QString::fromUtf8("パラメータ") << QString::fromUtf8("パラメ\nータ") << false << true << false;
        QTest::newRow("between a number and its unit") << "Delay 0.5 s" << "Delay 0.5\ns" << false << true << false;
        QTest::newRow("before the measure") << "Delay 0.5 s" << "Delay\n0.5 s" << false << false << false;
        QTest::newRow("between a number and its Han unit")
            << QString::fromUtf8("延时 0.5 秒") << QString::fromUtf8("延时 0.5\n秒") << false << true << false;
        QTest::newRow("between Han words of the table")
            << QString::fromUtf8("模腔手动抓拍") << QString::fromUtf8("模腔手动\n抓拍") << false << false << false;
        QTest::newRow("inside a Han word") << QString::fromUtf8("模腔手动抓拍") << QString::fromUtf8("模腔手\n动抓拍")
                                           << false << true << false;
        QTest::newRow("inside a Traditional Chinese word")
            << QString::fromUtf8("校準觸控式螢幕") << QString::fromUtf8("校準觸控\n式螢幕") << false << true << false;
        QTest::newRow("between Traditional Chinese words")
            << QString::fromUtf8("校準觸控式螢幕") << QString::fromUtf8("校準\n觸控式螢幕") << false << false << false;
        QTest::newRow("a message between any two Han characters")
            << QString::fromUtf8("校準觸控式螢幕") << QString::fromUtf8("校準觸控\n式螢幕") << false << false << true;
        QTest::newRow("a combo's choice at a blank") << "Live Image" << "Live\nImage" << true << true << false;
        QTest::newRow("a combo's choice on one line") << "Live Image" << "Live Image" << true << false << false;
    }
    void breakInsideAWordIsAFault()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(bool, combo);
        QFETCH(bool, fault);
        QFETCH(bool, paragraph);
        QComboBox box;
        KitStyle::Drawn drawn;
        drawn.widget = combo ? &box : nullptr;
        drawn.text = text;
        drawn.shown = shown;
        drawn.flags = paragraph ? int(Qt::TextWordWrap) : 0;
        drawn.font.setPixelSize(16);
        drawn.box = drawn.given = QRect(0, 0, 1000, 200);
        const QString why = ScreenTexts::Fault(drawn);
        QVERIFY2(why.isEmpty() != fault, qPrintable(why));
        // A kit button hands the style its caption already fitted: its own caption is what was given.
        if (!combo) {
            QPushButton button;
            CaptionFit::Apply(&button, text, 16, QSize(1000, 200));
            button.setText(shown);
            drawn.widget = &button;
            drawn.text = shown;
            const QString fitted = ScreenTexts::Fault(drawn);
            QVERIFY2(fitted.isEmpty() != fault, qPrintable(fitted));
        }
    }

    // A caption made smaller is a fault below the readable size, and far below the size its control
    // gives it: under five sixths of the size one line of its neighbours takes in its box, on one line
    // or two, a combo's choice and a button fitted before it paints too.
    void smallCaptionIsAFault_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("fault");
        const QString one = QString::fromUtf8("システムパラメータ");
        const QString two = QString::fromUtf8("システム\nパラメータ");
        QTest::newRow("as given") << "label" << one << 26 << false;
        QTest::newRow("five sixths of its control's size") << "label" << one << 22 << false;
        QTest::newRow("three quarters of its control's size") << "label" << one << 20 << true;
        QTest::newRow("two lines at five sixths") << "label" << two << 22 << false;
        QTest::newRow("two lines that only a smaller size stands in") << "label" << two << 19 << true;
        QTest::newRow("a fitted button at five sixths of its size") << "fitted button" << one << 15 << false;
        QTest::newRow("a fitted button far below its size") << "fitted button" << one << 13 << true;
        QTest::newRow("a fitted button below the readable size") << "fitted button" << one << 11 << true;
        QTest::newRow("a combo's choice at five sixths") << "combo" << one << 22 << false;
        QTest::newRow("a combo's choice far below its size") << "combo" << one << 18 << true;
    }
    void smallCaptionIsAFault()
    {
        QFETCH(QString, control);
        QFETCH(QString, shown);
        QFETCH(int, pixelSize);
        QFETCH(bool, fault);
        QFont given;
        given.setPixelSize(26);
        QLabel label(shown);
        QPushButton button;
        QComboBox combo;
        QWidget *widget = &label;
        if (control == QLatin1String("fitted button")) {
            // A bar's button is fitted before it paints: its own font is the fitted size, the size it
            // was given for its caption 18 px.
            CaptionFit::Apply(&button, QString(shown).remove('\n'), 18, QSize(250, 70));
            widget = &button;
            given.setPixelSize(pixelSize);
        } else if (control == QLatin1String("combo")) {
            widget = &combo;
        }
        widget->setFont(given);
        widget->resize(250, 70);
        KitStyle::Drawn drawn;
        drawn.widget = widget;
        drawn.text = QString(shown).remove('\n');
        drawn.shown = shown;
        drawn.font = given;
        drawn.font.setPixelSize(pixelSize);
        drawn.flags = Qt::AlignCenter;
        drawn.box = drawn.given = QRect(0, 0, 250, 70);
        drawn.givenPixelSize = QFontInfo(given).pixelSize();
        const QString why = ScreenTexts::Fault(drawn);
        QVERIFY2(why.isEmpty() != fault, qPrintable(why));
    }

    void operatorLogLinesStayAsWritten()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        const QString line = QString::fromUtf8("，1号相机曝光时间从100改为120");
        RecordWidget viewer(nullptr);
        QVERIFY(ScreenTexts::KeptAsWritten(viewer.table()->viewport(), line));
        QVERIFY(!ScreenTexts::KeptAsWritten(viewer.table()->horizontalHeader(), line));
        QVERIFY(!ScreenTexts::KeptAsWritten(&viewer, line));
        QVERIFY(!ScreenTexts::KeptAsWritten(nullptr, line));
    }

    // Without the fitting the walk sees the cut texts and the captions under their pictures.
    void fittingOffShowsTheCuts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("editor area button in Japanese") << 3 << QString::fromUtf8("この領域を削除");
        QTest::newRow("IO name combo") << 0 << QStringLiteral("开模到位");
        QTest::newRow("field caption in Japanese") << 3 << QString::fromUtf8("フィルタサイズ");
        QTest::newRow("caption under the exposure icon") << 0 << QStringLiteral("一键曝光");
        QTest::newRow("editor button in English") << 1 << QStringLiteral("Add as template");
        QTest::newRow("wizard switch in English") << 1 << QStringLiteral("Enable manually editing to locate area");
        QTest::newRow("maintenance button in English") << 1 << QStringLiteral("calibrate touch screen");
        QTest::newRow("output label in English") << 1 << QStringLiteral("Output 1 initial state");
        QTest::newRow("last output label in English") << 1 << QStringLiteral("Output 5 initial state");
        QTest::newRow("statistics legend in English") << 1 << QStringLiteral("Number of anomaly");
    }
    void fittingOffShowsTheCuts()
    {
        QFETCH(int, language);
        QFETCH(QString, text);
        // One walk per language serves all its rows.
        if (!unfitted_.contains(language)) {
            CaptionFit::SetFitting(false);
            ScreenTexts texts;
            WalkProgram(texts, language);
            unfitted_.insert(language, texts.seen());
        }
        QList<ScreenTexts::Seen> seen;
        for (const ScreenTexts::Seen &s : unfitted_.value(language)) {
            if (QString(s.text).remove(QRegularExpression(QStringLiteral("\\s"))) == QString(text).remove(' '))
                seen << s;
        }
        QVERIFY2(!seen.isEmpty(), qPrintable(text));
        bool cut = false;
        for (const ScreenTexts::Seen &s : seen)
            cut = cut || !s.fault.isEmpty();
        QVERIFY2(cut, qPrintable(text));
    }
};

QTEST_MAIN(TestScreenTexts)
#include "tst_screentexts.moc"
