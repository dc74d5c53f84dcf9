// The side menu: page by view mode, the seven buttons by name with their texts, heights and actions, the
// logo stretched to its button and taken anew at each showing. With MONITOR_SCREENSHOT_DIR set, the menu
// is saved there to be looked at.
#include <QDir>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include "mainwindow/main_menubtnwidget.h"
#include "mainwindow/menubtnwidget.h"
#include "mainwindow/menupage.h"
#include "mainwindow/wizardhost.h"
#include "core/system/globals.h"
#include "englishtexts.h"
#include "roieditor/drawroiwidget.h"
#include "screenshot.h"
#include "testworkdir.h"
#include "widgets/captionfit.h"

namespace {
// Stands in for the main window: a menu action appends one word to calls instead of doing
// anything, so comparing the whole list also catches a doubled or foreign action.
class FakeWizard : public WizardHost
{
public:
    void SlotSystemPara() override { calls << QStringLiteral("system"); }
    void SlotAdjustArea() override { calls << QStringLiteral("area"); }
    void SlotShowStatisticsWidget() override { calls << QStringLiteral("statistics"); }
    void SlotTemperatureChart() override { calls << QStringLiteral("chart"); }
    // Both capture buttons end in this slot, so the position goes into the entry: the cavity
    // button gives "manual 1", the product button "manual 0".
    void SlotManualTrig(int position) override { calls << QStringLiteral("manual %1").arg(position); }
    QStringList calls;
};

// The path is relative to the current directory, so the caller sets up its work directory first. A
// second call overwrites the picture, since mkpath also succeeds on an existing folder.
bool WriteLogo(const QColor &colour)
{
    // One flat colour, so the centre pixel still tells which file was loaded after the picture has
    // been stretched to another shape.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(colour);
    return QDir().mkpath(QStringLiteral("logo")) && picture.save(QStringLiteral("logo/logo.png"));
}

// Draws the icon at the button's own icon size and reads the middle pixel. A null icon gives an
// empty image with no pixel to read, so a missing logo is tested with isNull() instead.
QColor IconCentre(QPushButton *button)
{
    const QImage icon = button->icon().pixmap(button->iconSize()).toImage();
    return QColor(icon.pixel(icon.width() / 2, icon.height() / 2));
}
}  // namespace

class TestMenuBtnWidget : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and data row. host_ is shared by them, so calls left by an
    // earlier row have to go before the next one compares the list.
    void init() { WizardHost::Install(&host_); host_.calls.clear(); }
    void cleanup() { WizardHost::Install(nullptr); }

    void pages()
    {
        MenuBtnWidget menu(nullptr);
        // Minimum and maximum are the same, which fixes the menu at 100 pixels whatever layout it
        // is put in.
        QCOMPARE(menu.minimumWidth(), 100);
        QCOMPARE(menu.maximumWidth(), 100);
        QCOMPARE(menu.stack()->count(), 2);
        QCOMPARE(menu.stack()->widget(0), menu.findChild<QWidget *>(QStringLiteral("_Main_MenuBtn")));
        QCOMPARE(menu.stack()->widget(1), menu.drawROI());
        QCOMPARE(menu.drawROI()->objectName(), QStringLiteral("_DrawROI_MenuBtn"));
        QCOMPARE(menu.stack()->currentIndex(), 0);
    }

    // A row's modes are applied one after another to the same menu, and pages holds the stack
    // index expected after each, so both lists need the same length.
    void setPageByViewMode_data()
    {
        QTest::addColumn<QList<int>>("modes");
        QTest::addColumn<QList<int>>("pages");
        // Mode 1 has no page of its own: after mode 2 it stays on page 1, while the row below,
        // starting from the main menu, stays on page 0.
        QTest::newRow("NG view, result view, back to 0") << QList<int>{2, 1, 0} << QList<int>{1, 1, 0};
        QTest::newRow("ROI editing") << QList<int>{3} << QList<int>{1};
        QTest::newRow("result view from the main menu") << QList<int>{1} << QList<int>{0};
        QTest::newRow("unknown mode keeps the page") << QList<int>{3, 7, -1} << QList<int>{1, 1, 1};
    }
    void setPageByViewMode()
    {
        QFETCH(QList<int>, modes);
        QFETCH(QList<int>, pages);
        MenuBtnWidget menu(nullptr);
        QList<int> shown;
        for (int mode : modes) {
            menu.SetPage(mode);
            shown << menu.stack()->currentIndex();
        }
        QCOMPARE(shown, pages);
        const bool mainMenu = pages.last() == MenuPage::MainMenu;
        QCOMPARE(menu.stack()->currentWidget()->objectName(),
                 mainMenu ? QStringLiteral("_Main_MenuBtn") : QStringLiteral("_DrawROI_MenuBtn"));
    }

    // The call column is the entry FakeWizard must have recorded after one click on the button
    // with that object name.
    void buttons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("call");
        QTest::newRow("settings") << "pBtnSetSystem" << "系统参数" << "system";
        QTest::newRow("ROI editor") << "pBtnSetROI" << "区域设置" << "area";
        QTest::newRow("statistics") << "pBtnStatistics" << "生产统计" << "statistics";
        QTest::newRow("temperature chart") << "pBtnTemperatureChart" << "温度波形图" << "chart";
        QTest::newRow("cavity capture") << "pBtnCavityManual" << "模腔手动抓拍" << "manual 1";
        QTest::newRow("product capture") << "pBtnProductManual" << "成品手动抓拍" << "manual 0";
    }
    void buttons()
    {
        QFETCH(QString, name);
        QFETCH(QString, call);
        MenuBtnWidget menu(nullptr);
        auto *button = menu.findChild<QPushButton *>(name);
        // Ends the row here when the name is not found; the lines below would dereference a null
        // pointer.
        QVERIFY(button);
        // QTEST compares directly with the row's "text" column, so that column needs no QFETCH.
        // The caption is asked from CaptionFit because text() can contain line breaks put in to
        // fit the button.
        QTEST(CaptionFit::Caption(button), "text");
        QCOMPARE(button->minimumHeight(), 150);
        // Checks the style rule up to the opening of url(, which leaves the picture's path free.
        QVERIFY(menu.mainMenu()->styleSheet().contains(
            QStringLiteral("QPushButton#%1{padding-top: 40px;padding-bottom: 0px;background-image: url(").arg(name)));
        button->click();
        QCOMPARE(host_.calls, QStringList{call});
    }
    // findChildren returns the buttons in the order in which the parent holds them, so the
    // comparison is on that order and not on screen positions.
    void layoutOrder()
    {
        MenuBtnWidget menu(nullptr);
        QStringList names;
        for (QPushButton *button : menu.mainMenu()->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly))
            names << button->objectName();
        QCOMPARE(names, (QStringList{"pBtnLogo", "pBtnSetSystem", "pBtnSetROI", "pBtnStatistics",
                                     "pBtnTemperatureChart", "pBtnCavityManual", "pBtnProductManual"}));
        QVERIFY(menu.mainMenu()->findChild<QPushButton *>(QStringLiteral("pBtnLogo"))->text().isEmpty());
    }

    // White caption pixels in the bottom row or in the outer columns would mean the caption runs past
    // an edge and is cut; every line of a caption lies inside its box below the icon. Traditional
    // Chinese and Japanese show the Chinese tr() texts; English comes last, its translator stays.
    void captionsInsideButtons_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Simplified Chinese") << 0;
        QTest::newRow("Traditional Chinese") << 2;
        QTest::newRow("Japanese") << 3;
        QTest::newRow("English") << 1;
    }
    void captionsInsideButtons()
    {
        QFETCH(int, language);
        TestWorkDir dir;
        const int previous = LanguageIndex;
        LanguageIndex = language;
        // The Chinese source texts need no translator, so a missing translation file skips just
        // the English row.
        if (language == 1 && !InstallEnglishTexts())
            QSKIP("the built translation file is not there");
        QWidget window;
        // As wide as the menu's fixed width and 1017 high, the ScreenHeight the main window test
        // expects.
        window.setFixedSize(100, 1017);
        MenuBtnWidget menu(&window);
        menu.setGeometry(0, 0, 100, 1017);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (QPushButton *button : menu.mainMenu()->findChildren<QPushButton *>()) {
            if (button == menu.mainMenu()->logoButton())
                continue;
            const QImage picture = button->grab().toImage();
            // Counts light pixels, grey above 200, in the rows from top to bottom, both included.
            auto whiteIn = [&](int top, int bottom) {
                int count = 0;
                for (int y = top; y <= bottom; ++y)
                    for (int x = 0; x < picture.width(); ++x)
                        count += qGray(picture.pixel(x, y)) > 200;
                return count;
            };
            auto whiteInColumn = [&](int x) {
                int count = 0;
                for (int y = 0; y < picture.height(); ++y)
                    count += qGray(picture.pixel(x, y)) > 200;
                return count;
            };
            const QString name = button->objectName() + QLatin1Char(' ') + button->text();
            const int h = picture.height();
            // The caption must really be drawn: without this count the empty-edge checks below
            // would also pass on a blank button. At a height of 150 it looks at rows 120 to 148,
            // and the next check at row 149.
            QVERIFY2(whiteIn(h - 30, h - 2) > 20, qPrintable(name));
            QVERIFY2(whiteIn(h - 1, h - 1) == 0, qPrintable(name));
            QVERIFY2(whiteInColumn(0) == 0 && whiteInColumn(picture.width() - 1) == 0, qPrintable(name));
            const QRect box = Main_MenuBtnWidget::CaptionBox(button);
            const QFontMetrics metrics(button->font());
            const QStringList lines = button->text().split(QLatin1Char('\n'));
            QVERIFY2(lines.size() * metrics.height() <= box.height(), qPrintable(name));
            for (const QString &line : lines)
                QVERIFY2(metrics.horizontalAdvance(line) <= box.width(), qPrintable(name));
            // An English caption starts with an ASCII character, so one left in Chinese fails
            // here.
            if (language == 1)
                QVERIFY2(CaptionFit::Caption(button).at(0).unicode() < 0x80, qPrintable(name));
            // Beside its neighbours, a caption the menu's width makes smaller ("Temperature") is drawn
            // at most one size below theirs, its words whole.
            QVERIFY2(QFontInfo(button->font()).pixelSize() >= Main_MenuBtnWidget::CaptionPixelSize - 1,
                     qPrintable(name + QStringLiteral(" at %1 px").arg(QFontInfo(button->font()).pixelSize())));
            // Compares the unbroken caption with the text as shown: a line break may stand between
            // words but not inside one.
            QVERIFY2(CaptionFit::BreakInsideWord(CaptionFit::Caption(button), button->text()).isEmpty(),
                     qPrintable(name));
        }
        SaveScreenshot(&window, QStringLiteral("side-menu-language-%1").arg(language));
        LanguageIndex = previous;
    }

    // Follows the logo through three files: red at the first showing, blue written while the menu
    // is up, then none. A new file counts from the next change back to the main menu page.
    void logoStretchedAndReplaced()
    {
        TestWorkDir dir;
        QVERIFY(WriteLogo(Qt::red));
        QWidget window;
        window.setFixedSize(100, 1017);
        MenuBtnWidget menu(&window);
        menu.setGeometry(0, 0, 100, 1017);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPushButton *logo = menu.mainMenu()->logoButton();
        QCOMPARE(logo->iconSize(), logo->size());
        // The icon holds a single picture already scaled to the button, not the 40 by 20 original.
        QCOMPARE(logo->icon().availableSizes(), QList<QSize>{logo->size()});
        QCOMPARE(IconCentre(logo), QColor(Qt::red));
        SaveScreenshot(&window, QStringLiteral("side-menu"));

        QVERIFY(WriteLogo(Qt::blue));
        QCOMPARE(IconCentre(logo), QColor(Qt::red));  // not before the next showing
        // Going to the ROI page and back makes the main menu be shown anew, which is when the file
        // is read again.
        menu.SetPage(3);
        menu.SetPage(0);
        QCOMPARE(IconCentre(logo), QColor(Qt::blue));

        QVERIFY(QFile::remove(QStringLiteral("logo/logo.png")));
        menu.SetPage(2);
        menu.SetPage(0);
        // With the file gone the icon is emptied; the blue picture of the showing before must not
        // remain.
        QVERIFY(logo->icon().isNull());
    }

private:
    // A member, so it outlives the menus, which are locals of the test functions and call into it.
    FakeWizard host_;
};

QTEST_MAIN(TestMenuBtnWidget)
#include "tst_menubtnwidget.moc"
