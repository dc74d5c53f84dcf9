// IO lamps: which lamps show by slot 152, labels (the table's names on one line at one size in every
// language), colours by state, immediate and polled refresh.
#include <QtTest>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/system/languages.h"
#include "core/text/texttable.h"
#include "widgets/captionfit.h"
#include "widgets/iostatuswidget_2.h"
#include "widgets/iowidget_item.h"
#include "widgets/kithost.h"
#include "widgets/kitstyle.h"

namespace {
// Stands in for the main window's IO port.
class FakeIoHost : public KitHost
{
public:
    // Signal `index` is bit `index` of the mask: with `outputs` at 0b10010, outputs 1 and 4 read
    // as on. The index must stay below 32, as a wider shift of an unsigned is undefined.
    bool GetIO(bool output, int index) const override { return (output ? outputs : inputs) & (1u << index); }
    unsigned inputs = 0;
    unsigned outputs = 0;
};

// Renders the lamp and samples one pixel: x 30 is the middle of a 60-pixel lamp, and y 18 lies
// above the label box, which starts at row 34 or lower, so the name's ink cannot be taken for the
// lamp's colour.
QColor LampColour(IOWidget_Item *lamp)
{
    return QColor(lamp->grab().toImage().pixel(30, 18));
}
}  // namespace

class TestLamps : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The global points at the member itself, so a test changes the live parameters by writing
        // to `record_`.
        SysParamLive = &record_;
        KitHost::Install(&host_);
        // The program's style, which fits the lamps' names, as the program's start installs it.
        KitStyle::Install();
    }
    void cleanupTestCase()
    {
        // Both globals are cleared while `host_` and `record_` still exist, so neither is left
        // pointing into a destroyed test object.
        KitHost::Install(nullptr);
        SysParamLive = nullptr;
    }
    void init()
    {
        // Qt Test calls init() before each test function and each data row. The record is assigned
        // in place, which keeps `SysParamLive` valid, and the labels are written again because
        // namesAtOneSize() replaces them.
        record_ = SysParam();
        for (int i = 0; i < 5; ++i) {
            IoInputLabels[i] = QStringLiteral("输入%1").arg(i + 1);
            IoOutputLabels[i] = QStringLiteral("输出%1").arg(i + 1);
        }
        host_.inputs = 0;
        host_.outputs = 0;
    }

    void visibleLamps_data()
    {
        QTest::addColumn<int>("slot152");
        QTest::addColumn<int>("inputs");
        QTest::addColumn<int>("outputs");
        // Slot 152 changes the outputs alone: 5 lamps become 10, while the inputs stay at 5.
        QTest::newRow("slot 152 off") << 0 << 5 << 5;
        QTest::newRow("slot 152 on") << 1 << 5 << 10;
    }
    void visibleLamps()
    {
        QFETCH(int, slot152);
        QFETCH(int, inputs);
        QFETCH(int, outputs);
        record_.slot[Slot::ProductNgEjectorPulse] = slot152;
        IOStatusWidget_2 strip(nullptr);
        strip.show();
        // isVisible() is true only when the parents are shown too, so the strip has to be on
        // screen before its lamps are counted.
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        auto visible = [](const QList<IOWidget_Item *> &lamps) {
            return int(std::count_if(lamps.begin(), lamps.end(), [](IOWidget_Item *l) { return l->isVisible(); }));
        };
        QCOMPARE(visible(strip.inputLamps()), inputs);
        QCOMPARE(visible(strip.outputLamps()), outputs);
        // The count would accept any five lamps; this pins them to the first five.
        for (int i = 0; i < 5; ++i)
            QVERIFY(strip.inputLamps()[i]->isVisible());
    }

    void labels()
    {
        IOStatusWidget_2 strip(nullptr);
        QCOMPARE(strip.inputLamps()[0]->text(), QStringLiteral("输入1"));
        QCOMPARE(strip.outputLamps()[4]->text(), QStringLiteral("输出5"));
        // init() names indexes 0 to 4 only. A lamp past those shows its number counted from one:
        // index 5 gives I-6, index 9 gives O-10.
        QCOMPARE(strip.inputLamps()[5]->text(), QStringLiteral("I-6"));
        QCOMPARE(strip.outputLamps()[9]->text(), QStringLiteral("O-10"));
        QCOMPARE(strip.inputLamps()[0]->size(), QSize(60, 60));
    }

    // A signal name wider than the lamp (Japanese and English names) is drawn smaller, never cut at
    // the lamp's edges.
    void longNamesShowWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Japanese") << QStringLiteral("エジェクタ後退");
        QTest::newRow("English") << QStringLiteral("Mould open end");
        QTest::newRow("Chinese") << QStringLiteral("开模终");
    }
    void longNamesShowWhole()
    {
        QFETCH(QString, name);
        IOWidget_Item lamp(0, true, nullptr);
        lamp.setText(name);
        const QImage image = lamp.grab().toImage();
        // Looks for light text in rows 40 to 59 of one column. Pure red or green has only half the
        // full lightness and does not pass 128, so the lamp's own colour is not counted as ink.
        auto inkInColumn = [&](int x) {
            for (int y = 40; y < 60; ++y) {
                if (QColor(image.pixel(x, y)).lightness() > 128)
                    return true;
            }
            return false;
        };
        QVERIFY(!inkInColumn(0));
        QVERIFY(!inkInColumn(lamp.width() - 1));
        // Nor cut at the bottom edge: the name fits its box, which leaves the lamp above it.
        const QRect box = IOWidget_Item::LabelBox(name);
        // QRect::bottom() is the last row inside the box, so 59 is the lowest row of a lamp 60
        // pixels high.
        QVERIFY(box.top() >= 34 && box.bottom() <= 59);
        QFont font(QStringLiteral("SimHei"), 10);
        const CaptionFit::Result fitted = CaptionFit::Fit(name, font, QFontInfo(font).pixelSize(), box.size());
        QVERIFY(fitted.fits);
        // Nor drawn below the readable size: the lamp is made wider instead.
        QVERIFY2(fitted.pixelSize >= CaptionFit::ReadablePixelSize,
                 qPrintable(QStringLiteral("%1 px in %2 px").arg(fitted.pixelSize).arg(lamp.width())));
        bool anyInk = false;
        // A lamp without any text would pass the edge checks above, so some ink must be found
        // between the edges.
        for (int x = 1; x < 59; ++x)
            anyInk = anyInk || inkInColumn(x);
        QVERIFY(anyInk);
    }

    // Every lamp name of the text table, in every language and IO mode, shows on one line at the
    // lamps' one size in the strip: a lamp takes the width its name needs rather than drawing it
    // smaller than its neighbours'.
    void namesAtOneSize_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Simplified Chinese") << int(Languages::SimplifiedChinese);
        QTest::newRow("English") << int(Languages::English);
        QTest::newRow("Traditional Chinese") << int(Languages::TraditionalChinese);
        QTest::newRow("Japanese") << int(Languages::Japanese);
    }
    void namesAtOneSize()
    {
        QFETCH(int, language);
        FillTextTable();
        // The language is put back as soon as the names are read, before the first check: a
        // failing QVERIFY returns at once and would leave the global changed for later tests.
        const int previous = LanguageIndex;
        LanguageIndex = language;
        // The rows the lamps of the three IO modes take their names from.
        const int rows[] = {301, 302, 303, 304, 305, 306, 307, 376, 377, 378, 379, 380, 381, 382};
        QStringList names;
        for (int row : rows)
            names << TextRow(row);
        LanguageIndex = previous;
        const QFont font(QStringLiteral("SimHei"), 10);
        const int size = QFontInfo(font).pixelSize();
        // The 14 names take three strips, with `first` at 0, 5 and 10. Inputs run forwards and
        // outputs backwards from index 13. In the last strip input index 14 and output index -1
        // are out of range, and value() gives the first name instead.
        for (int first = 0; first < names.size(); first += 5) {
            for (int i = 0; i < 5; ++i) {
                IoInputLabels[i] = names.value(first + i, names.first());
                IoOutputLabels[i] = names.value(names.size() - 1 - first - i, names.first());
            }
            IOStatusWidget_2 strip(nullptr);
            strip.refreshTimer()->stop();
            // Only the first five lamps of each list carry the names set above, hence mid(0, 5).
            for (const auto *lamps : {&strip.inputLamps(), &strip.outputLamps()}) {
                for (IOWidget_Item *lamp : lamps->mid(0, 5)) {
                    // The box must span the whole lamp and hold the name at the full font size, so
                    // a name that had to be shrunk fails here.
                    const QRect box = IOWidget_Item::LabelBox(lamp->text());
                    QVERIFY2(box.width() == lamp->width() && CaptionFit::Fits(lamp->text(), font, size, box.size()),
                             qPrintable(QStringLiteral("%1 not on one line at %2 px on a lamp %3 px wide")
                                            .arg(lamp->text())
                                            .arg(size)
                                            .arg(lamp->width())));
                    QVERIFY(!lamp->text().contains(QLatin1Char('\n')));
                    QCOMPARE(lamp->height(), 60);
                }
            }
        }
    }

    void coloursFollowTheBits()
    {
        IOStatusWidget_2 strip(nullptr);
        // With polling stopped, the lamps change only through the UpdateLamps() call below.
        strip.refreshTimer()->stop();
        // Inputs 0 and 2 and outputs 1 and 4 are on. The two patterns share no bit, so mixing up
        // inputs and outputs would show.
        host_.inputs = 0b00101;
        host_.outputs = 0b10010;
        strip.UpdateLamps();
        const QColor green(Qt::green);
        const QColor red(Qt::red);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(strip.inputLamps()[i]->lit(), bool(host_.inputs & (1u << i)));
            QCOMPARE(strip.outputLamps()[i]->lit(), bool(host_.outputs & (1u << i)));
            // The colour is read from the drawn lamp, so a state that changed without reaching the
            // picture fails.
            QCOMPARE(LampColour(strip.inputLamps()[i]), strip.inputLamps()[i]->lit() ? green : red);
            QCOMPARE(LampColour(strip.outputLamps()[i]), strip.outputLamps()[i]->lit() ? green : red);
        }
    }

    void changedOutputShowsAtOnce()
    {
        IOStatusWidget_2 strip(nullptr);
        strip.refreshTimer()->stop();
        host_.outputs = 1u << 2;
        strip.UpdateLamps();
        QVERIFY(strip.outputLamps()[2]->lit());
        host_.outputs = 0;
        // A single call has to switch the lamp off again, just as one switched it on.
        strip.UpdateLamps();
        QVERIFY(!strip.outputLamps()[2]->lit());
    }

    void pollsEvery20ms()
    {
        IOStatusWidget_2 strip(nullptr);
        // A single-shot timer does not repeat by itself, so each further poll depends on the timer
        // being started again.
        QVERIFY(strip.refreshTimer()->isSingleShot());
        QCOMPARE(strip.refreshTimer()->interval(), 1);
        host_.inputs = 1u << 3;
        // The event loop runs only inside this wait, so the interval of 1 ms could be checked
        // before the first poll. UpdateLamps() is not called here: the timer alone must light the
        // lamp.
        QTRY_VERIFY(strip.inputLamps()[3]->lit());
        QCOMPARE(strip.refreshTimer()->interval(), 20);
        // Still active after it has fired means the poll started it again, now at 20 ms.
        QVERIFY(strip.refreshTimer()->isActive());
    }

    void touchingALampDoesNothing()
    {
        IOStatusWidget_2 strip(nullptr);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        IOWidget_Item *lamp = strip.outputLamps()[0];
        QSignalSpy clicked(lamp, &QPushButton::clicked);
        // Press and release are sent apart because an ordinary button is down only between them,
        // and emits clicked() on the release.
        QTest::mousePress(lamp, Qt::LeftButton);
        QVERIFY(!lamp->isDown());
        QTest::mouseRelease(lamp, Qt::LeftButton);
        QCOMPARE(clicked.count(), 0);
    }

private:
    SysParam record_;
    FakeIoHost host_;
};

QTEST_MAIN(TestLamps)
#include "tst_lamps.moc"
