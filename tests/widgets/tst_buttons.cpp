// Buttons, combo boxes, the camera button row, the dialog frame and the style helpers.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTabWidget>
#include <QTimeEdit>
#include <QtTest>

#include "englishtexts.h"
#include "fakeosactions.h"
#include "widgets/ccomp_dialogframe.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/custombutton.h"
#include "widgets/editdatetime.h"
#include "widgets/fieldhelpers.h"
#include "widgets/multiplebtngroup.h"
#include "widgets/stylehelpers.h"

class TestButtons : public QObject
{
    Q_OBJECT
private slots:
    void colorButtonColour_data()
    {
        QTest::addColumn<int>("colour");
        QTest::addColumn<QString>("background");
        QTest::newRow("0 blue") << 0 << "#2687F2";
        QTest::newRow("1 red") << 1 << "#F24C3F";
        QTest::newRow("2 blue") << 2 << "#2687F2";
        QTest::newRow("-1 blue") << -1 << "#2687F2";
    }
    void colorButtonColour()
    {
        QFETCH(int, colour);
        QFETCH(QString, background);
        ColorButton button(QStringLiteral("确定"), nullptr, colour);
        QCOMPARE(button.styleSheet(),
                 QStringLiteral("QPushButton{background-color: %1;border-radius: 4px;opacity:1;font-size: 18px;color: "
                                "white}QPushButton:pressed{background-color: rgba(38, 135, 242, 0.5);color: white;}")
                     .arg(background));
        QCOMPARE(button.text(), QStringLiteral("确定"));
    }

    void customButtonIsCheckable()
    {
        customButton button(nullptr);
        QVERIFY(button.isCheckable());
        QVERIFY(button.styleSheet().startsWith(QStringLiteral("QPushButton:checked{background-color: #2687F2;")));
    }

    void comboBoxIgnoresWheelAndReportsPresses()
    {
        QWidget page;
        auto *combo = new ComboBox(&page);
        combo->addItems({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
        combo->setCurrentIndex(1);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(combo->focusPolicy(), Qt::NoFocus);
        QCOMPARE(combo->view(), static_cast<QAbstractItemView *>(combo->listView()));
        QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(combo, &wheel);
        QCOMPARE(combo->currentIndex(), 1);
        QSignalSpy clicked(combo, &ComboBox::clicked);
        QTest::mousePress(combo, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        combo->hidePopup();
        QTest::mouseRelease(combo, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    void comboBoxStyleAndFont()
    {
        ComboBox combo(nullptr);
        SetComboBoxStyle(&combo, 50);
        QCOMPARE(combo.styleSheet(),
                 QStringLiteral("QComboBox{background-color:white;border-radius:4px;border:none;}QComboBox::drop-down{"
                                "width:30px;height:50;border-style:none;}QComboBox::down-arrow{width:15px;height:12px;"
                                "image:url(:/down-arrow.png);}QComboBox QAbstractItemView::item{height:50px;background-"
                                "color: white;}QComboBox QAbstractItemView::item:hover{color: black;}QComboBox "
                                "QAbstractItemView::item:selected{color: black;}QComboBox::tab-bar{border-width:0px;}"));
        QVERIFY(!QPixmap(QStringLiteral(":/down-arrow.png")).isNull());
        const QFont font(QStringLiteral("SimHei"), 21);
        SetComboBoxFont(&combo, font);
        QCOMPARE(combo.font().pointSize(), 21);
        QCOMPARE(combo.listView()->font().pointSize(), 21);
    }

    // A combo that centres its choice keeps the arrow apart from it: below in a box tall enough for the
    // choice between two arrow bands, so the choice has the box's width; else beside it, at full height.
    // A choice too wide for one line takes two, broken at a blank.
    void centredChoiceAndArrowApart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("arrowBelow");
        QTest::addColumn<QString>("shown");
        const QString shortText = QStringLiteral("模板");
        const QString longText = QStringLiteral("Right mold detection");
        const QString broken = QStringLiteral("Right mold\ndetection");
        QTest::newRow("tall: arrow below") << shortText << 96 << 18 << true << shortText;
        QTest::newRow("just tall enough: arrow below") << shortText << 48 << 18 << true << shortText;
        QTest::newRow("short: arrow beside") << shortText << 47 << 18 << false << shortText;
        QTest::newRow("short, small font: arrow below") << shortText << 44 << 14 << true << shortText;
        QTest::newRow("two lines, tall: arrow below") << longText << 96 << 18 << true << broken;
        QTest::newRow("two lines, short: arrow beside") << longText << 56 << 14 << false << broken;
    }
    void centredChoiceAndArrowApart()
    {
        QFETCH(QString, text);
        QFETCH(int, height);
        QFETCH(int, pixelSize);
        QFETCH(bool, arrowBelow);
        QFETCH(QString, shown);
        QWidget page;
        page.setStyleSheet(QStringLiteral("QWidget{background-color:white;}"));
        auto *combo = new ComboBox(&page);
        SetComboBoxStyle(combo, 50, 18);
        QFont font(QStringLiteral("SimHei"));
        font.setPixelSize(pixelSize);
        SetComboBoxFont(combo, font);
        combo->addItem(text);
        combo->SetChoiceCentred(true);
        combo->setGeometry(0, 0, 100, height);
        page.resize(100, height);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QCOMPARE(combo->ShownChoice(), shown);
        const QRect all = combo->rect();
        const QRect choice = combo->ChoiceBox();
        const QRect arrow = combo->ArrowBox();
        QVERIFY(all.contains(arrow));
        QVERIFY(all.contains(choice));
        QVERIFY(!choice.intersects(arrow));
        QVERIFY(qAbs(choice.center().y() - all.center().y()) <= 1);
        const int lines = shown.count(QLatin1Char('\n')) + 1;
        QVERIFY(choice.height() >= (lines == 1 ? pixelSize : lines * combo->fontMetrics().height()));
        if (arrowBelow) {
            QVERIFY(arrow.top() > choice.bottom());
            QVERIFY(choice.width() >= all.width() - 4);
        } else {
            QVERIFY(arrow.left() > choice.right());
            QCOMPARE(choice.height(), all.height());
        }

        // What is painted: the arrow's ink in its box, the choice's ink in the middle of its box.
        const QImage shot = combo->grab().toImage();
        QRect choiceInk, arrowInk;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (qGray(shot.pixel(x, y)) > 160)
                    continue;
                const QPoint at(x, y);
                const QString where = QStringLiteral("%1,%2").arg(x).arg(y);
                QVERIFY2(choice.contains(at) || arrow.contains(at), qPrintable(where));
                (arrow.contains(at) ? arrowInk : choiceInk) |= QRect(at, QSize(1, 1));
            }
        }
        QVERIFY(!arrowInk.isEmpty());
        QVERIFY(!choiceInk.isEmpty());
        QVERIFY2(qAbs(choiceInk.center().y() - all.center().y()) <= 3, qPrintable(QString::number(choiceInk.top())));
        QVERIFY(qAbs(choiceInk.center().x() - choice.center().x()) <= 3);
    }

    void autoRepeat()
    {
        QPushButton button;
        SetAutoRepeatButton(&button);
        QVERIFY(button.autoRepeat());
        QCOMPARE(button.autoRepeatDelay(), 300);
        QCOMPARE(button.autoRepeatInterval(), 50);
    }

    void cameraButtons_data()
    {
        QTest::addColumn<int>("cameras");
        QTest::addColumn<int>("buttons");
        QTest::newRow("one camera: no all-cameras button") << 1 << 1;
        QTest::newRow("eight cameras") << 8 << 9;
    }
    void cameraButtons()
    {
        QFETCH(int, cameras);
        QFETCH(int, buttons);
        MultipleBtnGroup row(cameras, nullptr);
        QCOMPARE(row.findChildren<QPushButton *>().size(), buttons);
        QCOMPARE(row.allButton() != nullptr, cameras > 1);
        auto *group = row.findChild<QButtonGroup *>(QStringLiteral("btnGroup"));
        QVERIFY(group);
        auto *first = row.findChild<QPushButton *>(QStringLiteral("button0"));
        QVERIFY(first);
        QCOMPARE(first->text(), QStringLiteral("相机1"));
        QCOMPARE(first->size(), QSize(80, 40));
        QCOMPARE(group->id(first), 0);
    }

    void allCamerasReportsMinusOne()
    {
        MultipleBtnGroup row(4, nullptr);
        QButtonGroup *group = row.buttonGroup();
        qRegisterMetaType<QAbstractButton *>();
        QSignalSpy ids(group, &QButtonGroup::idClicked);
        QSignalSpy buttons(group, qOverload<QAbstractButton *>(&QButtonGroup::buttonClicked));
        row.allButton()->click();
        row.findChild<QPushButton *>(QStringLiteral("button2"))->click();
        QCOMPARE(ids.count(), 2);
        QCOMPARE(ids.at(0).at(0).toInt(), -1);
        QCOMPARE(ids.at(1).at(0).toInt(), 2);
        QCOMPARE(buttons.at(0).at(0).value<QAbstractButton *>(), static_cast<QAbstractButton *>(row.allButton()));
        QCOMPARE(group->id(row.allButton()), -1);
        QCOMPARE(row.allButton()->text(), QStringLiteral("所有相机"));
    }

    void titleButtonMarksCamera_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("no button -1") << -1;
        QTest::newRow("out of range") << 5;
        QTest::newRow("camera 2") << 2;
    }
    void titleButtonMarksCamera()
    {
        QFETCH(int, index);
        MultipleBtnGroup row(4, nullptr);
        CreateTitleButtons(&row, index);
        for (int i = 0; i < 4; ++i) {
            auto *button = row.findChild<QPushButton *>(QStringLiteral("button%1").arg(i));
            QCOMPARE(button->size(), i == index ? QSize(100, 50) : QSize(80, 40));
            QCOMPARE(button->isEnabled(), i != index);
        }
        QCOMPARE(row.styleSheet(), QStringLiteral("QPushButton::disabled{background-color:#444444;}"));
    }

    void coloredText()
    {
        QCOMPARE(ColoredText(QStringLiteral("red"), QStringLiteral("NG 3")),
                 QStringLiteral("<font style='color:red;'>NG 3</font>"));
        QCOMPARE(ColoredText(QStringLiteral("%2"), QStringLiteral("%1 x")),
                 QStringLiteral("<font style='color:%2;'>%1 x</font>"));
    }

    void baseStyleSheet()
    {
        const QString &sheet = BaseStyleSheet();
        QCOMPARE(sheet.count(QLatin1Char('}')), 34);
        QVERIFY(sheet.startsWith(QStringLiteral("QWidget{background-color: #1E1E1E;outline:0px;border:none;}")));
        QVERIFY(sheet.endsWith(QStringLiteral("QLineEdit:focus{background:white;color:black;}")));
        QVERIFY(sheet.contains(QStringLiteral("}QPushButton#okBtn{outline:0px;border:none;font-size:32px;")));
        QWidget widget;
        ApplyBaseStyleSheet(&widget, QString());
        QCOMPARE(widget.styleSheet(), sheet);
        ApplyBaseStyleSheet(&widget, QStringLiteral("QLabel{color:red;}"));
        QCOMPARE(widget.styleSheet(), sheet + QStringLiteral("QLabel{color:red;}"));
        for (const char *picture : {":/Checked.png", ":/Unchecked.png", ":/img/Resources/RadioBox1.png",
                                    ":/img/Resources/RadioBox2.png"})
            QVERIFY2(!QPixmap(QString::fromLatin1(picture)).isNull(), picture);
    }

    void transparentTabs()
    {
        QDialog dialog;
        auto *tabs = new QTabWidget(&dialog);
        ApplyTransparentTabStyle(&dialog, tabs);
        QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(tabs->styleSheet().startsWith(QStringLiteral("QTabWidget::pane{border: none;")));
        QVERIFY(dialog.styleSheet().contains(QStringLiteral("QPushButton#okBtn{background-color: transparent;")));
    }

    void dialogFrame()
    {
        QTest::ignoreMessage(QtInfoMsg, "open dialog:系统参数");
        CComp_DialogFrame frame(QStringLiteral("系统参数"));
        auto *bar = frame.findChild<QWidget *>(QStringLiteral("titleBar"));
        auto *title = frame.findChild<QLabel *>(QStringLiteral("labtitle"));
        auto *ok = frame.findChild<QPushButton *>(QStringLiteral("okBtn"));
        QVERIFY(bar && title && ok && frame.findChild<QWidget *>(QStringLiteral("contentWgt")));
        QCOMPARE(title->text(), QStringLiteral("系统参数"));
        QCOMPARE(ok->text(), QStringLiteral("确定"));
        QCOMPARE(ok->size(), QSize(120, 60));
        QCOMPARE(bar->maximumHeight(), 60);
        QCOMPARE(frame.minimumSize(), QSize(1000, 800));
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QSignalSpy accepted(&frame, &QDialog::accepted);
        QTest::mousePress(ok, Qt::LeftButton);  // pressing alone confirms
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(frame.result(), int(QDialog::Accepted));
    }

    void fieldHelpers()
    {
        QCheckBox box;
        SetCheckBoxChecked(&box, true);
        QCOMPARE(box.checkState(), Qt::Checked);
        QVERIFY(IsCheckBoxChecked(&box));
        box.setCheckState(Qt::PartiallyChecked);
        QVERIFY(!IsCheckBoxChecked(&box));
        SetCheckBoxChecked(&box, false);
        QCOMPARE(box.checkState(), Qt::Unchecked);
        QLineEdit edit;
        SetLineEditNumber(&edit, -42);
        QCOMPARE(edit.text(), QStringLiteral("-42"));
        QCOMPARE(LineEditToInt(&edit), -42);
        edit.setText(QStringLiteral("12x"));
        QCOMPARE(LineEditToInt(&edit), 0);
        CheckBox large(nullptr, QStringLiteral("启用"));
        QCOMPARE(large.font().pointSize(), 28);
    }

    void systemClockCommands()
    {
        FakeOsActions os;
        EditDateTime editor(QStringLiteral("系统时间"), nullptr);
        QCOMPARE(editor.dateEdit()->displayFormat(), QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(editor.timeEdit()->displayFormat(), QStringLiteral("HH:mm:ss"));
        QCOMPARE(editor.dateEdit()->size(), QSize(330, 60));
        QCOMPARE(editor.height(), 80);
        editor.dateEdit()->setDate(QDate(2026, 3, 5));
        editor.timeEdit()->setTime(QTime(14, 20, 7));
        editor.ApplyToSystemClock();
        QCOMPARE(os.calls, QStringList({QStringLiteral("date -s 2026-03-05 14:20:07"), QStringLiteral("hwclock --systohc")}));
    }

    // Last: the English texts stay installed for the rest of the process.
    void englishScreensConfirmInEnglish()
    {
        QVERIFY(InstallEnglishTexts());
        QTest::ignoreMessage(QtInfoMsg, "open dialog:Camera order");
        CComp_DialogFrame frame(QStringLiteral("Camera order"));
        QCOMPARE(frame.okButton()->text(), QStringLiteral("OK"));
        MultipleBtnGroup row(3, nullptr);
        QCOMPARE(row.allButton()->text(), QStringLiteral("All cameras"));
    }
};

QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
