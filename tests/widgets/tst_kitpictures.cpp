// The kit as drawn: box colours and pictures, readable Chinese font, icons present, and every text of
// the boxes, keypads and the dialog frame drawn whole inside its place. With MONITOR_SCREENSHOT_DIR set,
// every picture is also saved there to be looked at.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QSlider>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

#include "builtskin.h"
#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/system/skinpictures.h"
#include "core/text/texttable.h"
#include "screenshot.h"
#include "testworkdir.h"
#include "widgets/ccomp_dialogframe.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/edit.h"
#include "widgets/editbox.h"
#include "widgets/editdatetime.h"
#include "widgets/editparam.h"
#include "widgets/floatslider.h"
#include "widgets/inputbox.h"
#include "widgets/iostatuswidget_2.h"
#include "widgets/iowidget_item.h"
#include "widgets/kitglobals.h"
#include "widgets/kithost.h"
#include "widgets/multiplebtngroup.h"
#include "widgets/numberkeypad.h"
#include "widgets/numcharinput.h"
#include "widgets/cancelbtn.h"
#include "widgets/okbtn.h"
#include "widgets/slider.h"
#include "widgets/stylehelpers.h"
#include "widgets/tipbox.h"
#include "widgets/warnbox.h"

namespace {
// The path is put together from the environment at each call, so the variable has to be set before
// the program runs; without it the path starts at the root and loading the translation fails.
QString TemplateDir()
{
    return qEnvironmentVariable("MONITOR_TEST_BINARY_DIR") + QStringLiteral("/workdir-template");
}

// Renders the widget into a new picture at each call, in the widget's own coordinates, not its
// window's. A test that looks at many pixels grabs one image itself instead.
QColor At(QWidget *widget, int x, int y)
{
    return QColor(widget->grab().toImage().pixel(x, y));
}

// Shows and activates a window; under a bare X server no window manager activates it.
bool Activate(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    // Activation comes after the window is exposed. The tests that click into a field to bring up
    // the keypad go through here, since focus goes to the active window.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// The bounding box of the pixels inside `area` that differ from the plain `background` (what is drawn on
// it: text, icons), leaving out `skip`; empty when there are none.
QRect InkBox(const QImage &image, const QRect &area, const QColor &background, const QRect &skip = QRect())
{
    // A default QRect is null, and uniting it with a pixel gives just that pixel, so the first
    // differing pixel starts the box and no differing pixel leaves it empty.
    QRect box;
    // QRect::bottom() and right() are the last row and column inside, hence the <=: an area of 600
    // x 60 at 0,0 is scanned over rows 0 to 59.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (skip.contains(x, y))
                continue;
            const QColor c(image.pixel(x, y));
            // One channel more than 48 away is enough. Against the header 0x353D45 a red of 101
            // still counts as background (101 - 53 = 48) and 102 as ink, so faint smoothed edges
            // are ignored.
            if (qAbs(c.red() - background.red()) > 48 || qAbs(c.green() - background.green()) > 48 ||
                qAbs(c.blue() - background.blue()) > 48)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Whether something is drawn inside `place` and all of it clear of the place's outer ring: a text cut at
// a side keeps its strokes up to that side.
bool WholeInside(const QRect &ink, const QRect &place)
{
    // Empty ink fails, so a text that is not drawn at all is caught too. A place of 48 x 32 at
    // 15,15 covers columns 15 to 62, and ink has to stay within 16 to 61. The ink should be
    // searched in an area at least as large as the place, or a spill goes unseen.
    return !ink.isEmpty() && place.adjusted(1, 1, -1, -1).contains(ink);
}

// Every key of the letter keypad shows its label whole on the key's blue, clear of the rounded corners.
void CheckKeyLabels(NumCharInput &pad)
{
    // One picture serves all keys. Key geometry is relative to the key's parent, so using it on
    // this picture relies on the keys lying directly on the pad.
    const QImage image = pad.grab().toImage();
    QList<QAbstractButton *> keys = pad.keyGroup()->buttons();
    keys << pad.symbolButton() << pad.capsButton() << pad.eraseButton() << pad.hideButton();
    for (QAbstractButton *key : keys) {
        const QRect face = key->geometry().adjusted(4, 4, -4, -4);
        // Proves that the sampled corner really is the blue that InkBox is given next; with
        // another face colour the whole key would count as ink.
        QCOMPARE(QColor(image.pixel(face.topLeft())), QColor(0x26, 0x87, 0xF2));
        QVERIFY2(WholeInside(InkBox(image, face, QColor(0x26, 0x87, 0xF2)), face), qPrintable(key->text()));
        // Ink alone cannot show a label cut in the gap between two letters, so the full text width
        // is compared as well.
        QVERIFY2(QFontMetrics(key->font()).horizontalAdvance(key->text()) < face.width(), qPrintable(key->text()));
    }
}

// A confirmation or notice box of 600 x 420: its title whole inside the title place and nothing else in
// the header, its message whole inside the message place above the button row, every button caption
// whole on its button.
void CheckTipbox(tipbox &box)
{
    const QImage image = box.grab().toImage();
    const QColor header(0x35, 0x3D, 0x45), body(0x26, 0x2E, 0x34);
    // The whole header is searched while the place is only 48 x 32, so stray drawing elsewhere in
    // the header fails the check as surely as a cut title.
    QVERIFY(WholeInside(InkBox(image, QRect(0, 0, 600, 60), header), QRect(15, 15, 48, 32)));
    const int buttonTop = box.confirmButton()->geometry().top();
    // The search stops one row above the buttons, otherwise their faces would count as message
    // ink.
    QVERIFY(WholeInside(InkBox(image, QRect(0, 60, 600, buttonTop - 60), body), QRect(100, 60, 400, 300)));
    QList<QWidget *> buttons{box.confirmButton()};
    // A one-button box has a null cancelButton().
    if (box.cancelButton())
        buttons << box.cancelButton();
    for (QWidget *button : buttons) {
        const QRect face = button->geometry().adjusted(4, 4, -4, -4);
        // The background is read from the button's own corner because confirm is blue and cancel
        // grey.
        QVERIFY(WholeInside(InkBox(image, face, QColor(image.pixel(face.topLeft()))), face));
    }
}
}  // namespace

namespace {
// Whether the rectangle holds pixels of the text colour (white text on the dark body).
bool HasLightPixels(const QImage &image, const QRect &area)
{
    // Works by brightness: white has a grey value of 255 and the body 0x262E34 about 44, so the
    // threshold of 200 separates them clearly. It tells that some text is there, not that it is
    // whole; InkBox with WholeInside is for that.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) > 200)
                return true;
    return false;
}
}  // namespace

// Builds the real widgets, grabs them into images and checks colours and ink at fixed places. The
// slots run in the order they are declared and share the globals set up in initTestCase, so a slot
// that changes the language, the host or the record puts it back at its end.
class TestKitPictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        dir_.reset(new TestWorkDir);
        LoadBuiltSkinPictures();
        FillTextTable();
        // Widgets that read the live parameters see this object's record_, so a slot can change
        // what they find by writing to record_.
        SysParamLive = &record_;
        for (int i = 0; i < 5; ++i) {
            IoInputLabels[i] = QStringLiteral("开模%1").arg(i + 1);
            IoOutputLabels[i] = QStringLiteral("合模%1").arg(i + 1);
        }
        // Creates the shared keypads up front; the slots that type check gpNumKeyPad before using
        // it.
        EnsureKeypads();
    }
    void cleanupTestCase()
    {
        // The global pointer is cleared while record_ still exists, so nothing is left pointing
        // into a destroyed test object.
        SysParamLive = nullptr;
        dir_.reset();
    }

    void chineseFontResolves()
    {
        // QFont keeps the family that was asked for, while QFontInfo tells the one really used.
        // The result depends on the machine's font setup, which has to map SimHei to this family.
        const QFont font(QStringLiteral("SimHei"), 15);
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("WenQuanYi Zen Hei"));
        QVERIFY(QFontMetrics(font).inFont(QChar(0x8B66)));  // 警
    }

    void iconsAndSkinPictures()
    {
        // A resource that cannot be loaded gives a null pixmap instead of an error, so each name
        // is tried and printed when it fails.
        for (const char *name : {":/Close.png", ":/Warn.png", ":/down-arrow.png", ":/slideru.png", ":/sliderd.png",
                                 ":/slidert.png", ":/hide.png", ":/show.png", ":/Checked.png", ":/Unchecked.png",
                                 ":/StartStop.png", ":/SetSystem.png", ":/TemperatureChart"})
            QVERIFY2(!QPixmap(QString::fromLatin1(name)).isNull(), name);
        // The message box checks count on this size: the sign's place there is 60 x 54 at 270,143,
        // centred in a width of 600.
        QCOMPARE(QPixmap(QStringLiteral(":/Warn.png")).size(), QSize(60, 54));
        QVERIFY(SkinEditBox && !SkinEditBox->isNull());
        QVERIFY(SkinBackground && !SkinBackground->isNull());
        QVERIFY(SkinSliderHandle && !SkinSliderHandle->isNull());
    }

    void warnbox()
    {
        Warnbox box;
        // The text has to stay too long for the 400 x 150 message place, or the clipping check at
        // the end proves nothing.
        box.setText(QStringLiteral("相机连接失败，请检查网线与电源后重新启动系统。相机连接失败，请检查网线与电源后重新"
                                   "启动系统。相机连接失败，请检查网线与电源后重新启动系统。相机连接失败，请检查网线与电源"
                                   "后重新启动系统。相机连接失败，请检查网线。"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QImage image = box.grab().toImage();
        QCOMPARE(QColor(image.pixel(300, 30)), QColor(0x35, 0x3D, 0x45));
        QCOMPARE(QColor(image.pixel(50, 400)), QColor(0x26, 0x2E, 0x34));
        QCOMPARE(QColor(image.pixel(542, 2)), QColor(Qt::red));
        // This point lies within the sign's place, columns 270 to 329 and rows 143 to 196. The
        // body's red is only 38, so a missing sign fails.
        QVERIFY(qRed(image.pixel(285, 185)) > 200);  // the yellow warning sign
        QVERIFY(HasLightPixels(image, QRect(15, 15, 96, 33)));
        // The message place ends at row 339; the next check looks from row 341 down, where a line
        // that spilled over would show.
        QVERIFY(HasLightPixels(image, QRect(100, 190, 400, 150)));
        // The long message is clipped to its rectangle.
        QVERIFY(!HasLightPixels(image, QRect(100, 341, 400, 79)));
        SaveScreenshot(&box, QStringLiteral("warnbox"));
    }

    void tipboxes()
    {
        // The first argument chooses the buttons: 2 gives confirm on the right and cancel on the
        // left, 1 gives a centred confirm alone.
        tipbox ask(2, nullptr, 600, 420);
        ask.setText(QStringLiteral("是否确定删除当前模板？"));
        ask.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ask));
        QCOMPARE(At(&ask, 325, 340), QColor(0x26, 0x87, 0xF2));
        QCOMPARE(At(&ask, 160, 340), QColor(0xCC, 0xCC, 0xCC));
        SaveScreenshot(&ask, QStringLiteral("tipbox-two-buttons"));
        tipbox notice(1, nullptr, 600, 420);
        notice.setText(QStringLiteral("数据还未加载完成.."));
        notice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notice));
        QVERIFY(!notice.cancelButton());
        // QRect::center() rounds to whole pixels: a centred button 150 wide would span 225 to 374
        // and report 299, hence the tolerance of one.
        QVERIFY(qAbs(notice.confirmButton()->geometry().center().x() - 300) <= 1);
        QCOMPARE(At(&notice, 240, 340), QColor(0x26, 0x87, 0xF2));
        CheckTipbox(notice);
        SaveScreenshot(&notice, QStringLiteral("tipbox-one-button"));
    }

    void englishBoxes()
    {
        QTranslator translator;
        QVERIFY(translator.load(TemplateDir() + QStringLiteral("/Translator/tr_en.qm")));
        // The translator and the language index are set before any box is built, so the boxes are
        // made in English from the start.
        QCoreApplication::installTranslator(&translator);
        LanguageIndex = 1;
        tipbox ask(2, nullptr, 600, 420);
        ask.setText(QStringLiteral("Delete the current template?"));
        ask.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ask));
        QCOMPARE(ask.confirmButton()->text(), QStringLiteral("Confirm"));
        QCOMPARE(ask.cancelButton()->text(), QStringLiteral("Cancel"));
        CheckTipbox(ask);
        SaveScreenshot(&ask, QStringLiteral("tipbox-english"));
        Warnbox warn;
        warn.setText(QStringLiteral("Camera 1 is not connected"));
        warn.show();
        QVERIFY(QTest::qWaitForWindowExposed(&warn));
        {
            // "Warning" whole in the title place (the red close button aside), the message whole in its
            // place below the warning sign.
            const QImage image = warn.grab().toImage();
            // The search ends at column 539 because the red close button begins beyond it and
            // would count as ink.
            QVERIFY(WholeInside(InkBox(image, QRect(0, 0, 540, 60), QColor(0x35, 0x3D, 0x45)), QRect(15, 15, 96, 33)));
            // The sign's rectangle is skipped; the rest of the body is searched, so text above,
            // beside or below the message place fails.
            QVERIFY(WholeInside(InkBox(image, QRect(0, 60, 600, 360), QColor(0x26, 0x2E, 0x34), QRect(270, 143, 60, 54)),
                                QRect(100, 190, 400, 150)));
        }
        SaveScreenshot(&warn, QStringLiteral("warnbox-english"));
        NumCharInput letters(nullptr);
        letters.show();
        QVERIFY(QTest::qWaitForWindowExposed(&letters));
        QCOMPARE(letters.capsButton()->text(), QStringLiteral("Lower"));
        CheckKeyLabels(letters);
        SaveScreenshot(&letters, QStringLiteral("letter-keypad-english"));
        QCoreApplication::removeTranslator(&translator);
        // The index is global, and the later slots expect the Chinese texts.
        LanguageIndex = 0;
    }

    void passwordBoxWithKeypad()
    {
        inputbox box(1);
        QVERIFY(Activate(&box));
        QTest::mouseClick(box.entry(), Qt::LeftButton);
        QVERIFY(gpNumKeyPad);
        // The button ids in the group are the digits themselves. The clicks go to the shared
        // keypad, and the text must arrive in the entry that was clicked.
        for (int digit : {1, 2, 3})
            gpNumKeyPad->digitGroup()->button(digit)->click();
        QCOMPARE(box.entry()->text(), QStringLiteral("123"));
        SaveScreenshot(&box, QStringLiteral("inputbox-with-keypad"));
        box.reject();
    }

    void editBoxWithKeypad()
    {
        QWidget page;
        page.resize(1000, 500);
        page.setStyleSheet(QStringLiteral("QWidget{background-color:#262E34;}"));
        auto *exposure = new EditBox(30, 9999, &page, QStringLiteral("曝光"), QStringLiteral("ms"), 0, 1);
        exposure->move(20, 20);
        exposure->setValue(120);
        auto *gain = new EditBox(0, 100, &page, QStringLiteral("增益"), QString(), 2, 10);
        gain->move(20, 90);
        gain->setValue(15);
        QVERIFY(Activate(&page));
        QTest::mouseClick(exposure->field(), Qt::LeftButton);
        QVERIFY(gpNumKeyPad);
        // The field holds 120 at this point. Typing 5 and 0 must give 50, so the first digit
        // replaces the old value instead of being added to it.
        gpNumKeyPad->digitGroup()->button(5)->click();
        gpNumKeyPad->digitGroup()->button(0)->click();
        QCOMPARE(exposure->field()->text(), QStringLiteral("50"));
        SaveScreenshot(&page, QStringLiteral("editbox-with-keypad"));
        // The field shows the typed text already, but value() is checked after confirming; 50 lies
        // within the box's range of 30 to 9999.
        gpNumKeyPad->confirmButton()->click();
        QCOMPARE(exposure->value(), 50);
    }

    void letterKeypad()
    {
        NumCharInput letters(nullptr);
        letters.show();
        QVERIFY(QTest::qWaitForWindowExposed(&letters));
        QCOMPARE(At(&letters, 0, 0), QColor(0x19, 0x15, 0x32));
        CheckKeyLabels(letters);
        SaveScreenshot(&letters, QStringLiteral("letter-keypad"));
        // The caps and symbol keys relabel the pad, and the new labels have other widths, so each
        // state is grabbed and measured afresh.
        letters.capsButton()->click();
        CheckKeyLabels(letters);
        SaveScreenshot(&letters, QStringLiteral("letter-keypad-upper"));
        letters.symbolButton()->click();
        CheckKeyLabels(letters);
        SaveScreenshot(&letters, QStringLiteral("letter-keypad-symbols"));
    }

    void lampsAndSliders()
    {
        record_.slot[Slot::ProductNgEjectorPulse] = 1;
        // Stands in for the machine's signals with a fixed pattern: inputs 0, 2, 4 are on and
        // outputs 0, 3, 6. Hence input lamp 0 must be lit and lamp 1 dark below.
        struct Host : KitHost
        {
            bool GetIO(bool output, int index) const override { return output ? index % 3 == 0 : index % 2 == 0; }
        } host;
        KitHost::Install(&host);
        QWidget bar;
        ApplyBaseStyleSheet(&bar, QStringLiteral("QWidget{background-color:#353D45;}"));
        auto *layout = new QVBoxLayout(&bar);
        auto *lamps = new IOStatusWidget_2(&bar);
        layout->addWidget(lamps);
        auto *slider = new Slider(0, 255, 10, 90, &bar, QStringLiteral("灰度阈值"));
        slider->setFixedSize(900, 60);
        layout->addWidget(slider);
        auto *zoom = new FloatSlider(&bar);
        zoom->slider()->setRange(100, 500);
        zoom->setScale(100);
        zoom->setFixedSize(400, 40);
        layout->addWidget(zoom);
        auto *cameras = new MultipleBtnGroup(4, &bar);
        CreateTitleButtons(cameras, 1);
        layout->addWidget(cameras);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        zoom->slider()->setValue(250);
        // Lamps are refreshed by hand before they are checked, so the result does not hang on a
        // timer.
        lamps->UpdateLamps();
        QVERIFY(lamps->inputLamps()[0]->lit());
        QVERIFY(!lamps->inputLamps()[1]->lit());
        SaveScreenshot(&bar, QStringLiteral("lamps-sliders-camera-buttons"));
        auto *marked = cameras->findChild<QPushButton *>(QStringLiteral("button1"));
        QCOMPARE(At(marked, 5, 5), QColor(0x44, 0x44, 0x44));
        // The host is a local object, so it is uninstalled before the slot ends and its pointer
        // goes stale.
        KitHost::Install(nullptr);
        record_.slot[Slot::ProductNgEjectorPulse] = 0;
    }

    void dialogFrame()
    {
        CComp_DialogFrame frame(QStringLiteral("系统参数"));
        ApplyBaseStyleSheet(&frame, QString());
        auto *content = new QVBoxLayout(frame.contentWidget());
        content->addWidget(new CheckBox(frame.contentWidget(), QStringLiteral("启用密码保护")));
        auto *combo = new ComboBox(frame.contentWidget());
        combo->addItems({QStringLiteral("简体中文"), QStringLiteral("English")});
        SetComboBoxStyle(combo, 50);
        combo->setFixedSize(300, 50);
        content->addWidget(combo);
        auto *clock = new EditDateTime(QStringLiteral("系统时间"), frame.contentWidget());
        clock->SetCurrentDateTime();
        content->addWidget(clock);
        content->addStretch();
        frame.resize(1000, 800);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(At(&frame, 500, 30), QColor(80, 80, 80));
        const QImage image = frame.grab().toImage();
        // The title whole in its label at the left of the bar, nothing else on the bar's grey; the
        // confirm caption whole on its button at the right.
        QLabel *title = frame.titleLabel();
        // Checked apart from the ink, because the ink check below lets the title reach the label's
        // very edge.
        QVERIFY(QFontMetrics(title->font()).horizontalAdvance(title->text()) <= title->contentsRect().width());
        const QRect okPlace = frame.okButton()->geometry().adjusted(4, 4, -4, -4);
        // okPlace starts 4 pixels inside the button, so taking 4 off ends the search just left of
        // the button. The title's place is widened by one because WholeInside takes one off again,
        // which leaves exactly the label's rectangle.
        QVERIFY(WholeInside(InkBox(image, QRect(0, 0, okPlace.left() - 4, 60), QColor(80, 80, 80)),
                            title->geometry().adjusted(-1, -1, 1, 1)));
        QCOMPARE(frame.okButton()->geometry().right(), frame.width() - 1);
        QVERIFY(WholeInside(InkBox(image, okPlace, QColor(0x26, 0x87, 0xF2)), okPlace));
        // The content starts below the bar and holds its fields; the check box caption is drawn whole.
        QCOMPARE(frame.contentWidget()->geometry().top(), 60);
        // Direct children only: a nested widget's geometry is relative to its own parent and could
        // not be compared with this rectangle.
        for (QWidget *field : frame.contentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY(frame.contentWidget()->rect().contains(field->geometry()));
        auto *check = frame.contentWidget()->findChild<CheckBox *>();
        // The check box's geometry is relative to the content widget, while the image shows the
        // whole frame, so it is moved by the content's position, 60 pixels down for the bar.
        const QRect checkPlace = check->geometry().translated(frame.contentWidget()->pos());
        QVERIFY(WholeInside(InkBox(image, checkPlace, QColor(0x1E, 0x1E, 0x1E)), checkPlace));
        SaveScreenshot(&frame, QStringLiteral("dialog-frame"));
    }

private:
    // Backs SysParamLive between initTestCase and cleanupTestCase, so it must live as long as the
    // test object.
    SysParam record_;
    QScopedPointer<TestWorkDir> dir_;
};

// Supplies main() with an application object, which widgets need. The moc file is included after
// it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestKitPictures)
#include "tst_kitpictures.moc"
