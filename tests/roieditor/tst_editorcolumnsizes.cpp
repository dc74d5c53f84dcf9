// The editor column's texts at the sizes of their kind in the four languages, on every page, source and
// in the NG view: the three combos show every choice, closed and in their lists, at one common size on
// one line, centred in the box and clear of the arrow; the buttons' captions keep near the buttons' size
// with their words whole. With MONITOR_SCREENSHOT_DIR set, the column is saved in each state.
#include <QFontInfo>
#include <QFontMetrics>
#include <QListView>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/translation.h"
#include "core/text/texttable.h"
#include "editorcolumnlive.h"
#include "fakeeditorhost.h"
#include "roieditor/drawroiwidget.h"
#include "screenshot.h"
#include "screentexts.h"
#include "testlanguages.h"
#include "testworkdir.h"
#include "widgets/captionfit.h"
#include "widgets/combobox.h"
#include "widgets/kitstyle.h"

namespace {
const char *const LanguageNames[] = {"zh", "en", "tw", "ja"};

// The column's buttons draw their captions at 16 pixels; one fitted smaller keeps 5/6 of that.
constexpr int ButtonPixelSize = 16;
constexpr int LeastButtonPixelSize = (5 * ButtonPixelSize + 5) / 6;

// The combo whose closed box or list drew on `widget`.
const ComboBox *OwningCombo(const QWidget *widget)
{
    for (const QWidget *up = widget; up; up = up->parentWidget()) {
        if (const auto *combo = qobject_cast<const ComboBox *>(up))
            return combo;
    }
    return nullptr;
}

// Where a text stands in its box as the style aligns its lines.
QRect TextRect(const KitStyle::Drawn &drawn)
{
    const int alignment = drawn.flags & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask);
    return QStyle::alignedRect(Qt::LeftToRight, Qt::Alignment(alignment), ScreenTexts::LinesSize(drawn), drawn.box);
}

// The editor column on a side panel of the panel's size, in a work folder beside a stand-in host.
struct Column
{
    TestWorkDir dir;
    FakeEditorHost host;
    QWidget side;
    std::unique_ptr<DrawROIWidget> column;

    Column()
    {
        side.resize(100, 1017);
        column = std::make_unique<DrawROIWidget>(&side);
    }
};
}  // namespace

class TestEditorColumnSizes : public QObject
{
    Q_OBJECT
    TestLanguages languages_;
    SysParam live_;

    void AddStates()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("viewMode");
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("areaPage");
        QTest::addColumn<int>("ioMode");
        const struct
        {
            const char *name;
            int viewMode, source;
            bool areaPage;
            int ioMode;
        } states[] = {{"template page", 3, 0, false, 0}, {"area page", 3, 0, true, 0},
                      {"live", 3, 1, false, 0},          {"recent NG", 3, 2, false, 0},
                      {"OK records", 3, 3, false, 0},    {"NG records", 3, 4, false, 0},
                      {"NG view", 2, 1, false, 0},       {"NG view template", 2, 0, false, 0},
                      {"two-colour, template page", 3, 0, false, 1},
                      {"two-colour, area page", 3, 0, true, 1}};
        for (int language = 0; language < TextLanguages; ++language) {
            for (const auto &state : states)
                QTest::addRow("%s, %s", LanguageNames[language], state.name)
                    << language << state.viewMode << state.source << state.areaPage << state.ioMode;
        }
    }

    // The column in the row's language and IO mode, the mode set before the column is built.
    std::unique_ptr<Column> ColumnOfRow()
    {
        QFETCH(int, language);
        QFETCH(int, ioMode);
        languages_.Use(language);
        live_.slot[Slot::IoMode] = ioMode;
        return std::make_unique<Column>();
    }

    // The column at the panel's size in the state of the row, drawn with each shown combo's list open:
    // what the style drew. The IO mode is the row's from before the column is built.
    QList<KitStyle::Drawn> DrawColumn(Column &made)
    {
        QWidget &side = made.side;
        DrawROIWidget &column = *made.column;
        FakeEditorHost &host = made.host;
        QFETCH(int, viewMode);
        QFETCH(int, source);
        QFETCH(bool, areaPage);
        host.viewMode = viewMode;
        host.selectedCamera = viewMode == 2 && source == DrawROIWidget::SourceLive ? CameraCount : 0;
        column.setGeometry(0, 0, 100, 1017);
        side.show();
        if (!QTest::qWaitForWindowExposed(&side))
            return {};
        column.EnterEdit(false);
        if (viewMode == 2 && source == DrawROIWidget::SourceTemplate)
            column.SlotAutoChange();
        else
            column.SetSourceIndex(source);
        if (areaPage)
            column.SlotChangeOp();
        if (ImageSource != source)
            return {};
        // The layout takes the page's heights before the column is drawn.
        QCoreApplication::processEvents();
        QList<KitStyle::Drawn> drawn;
        KitStyle::SetWatcher([&drawn](const KitStyle::Drawn &one) { drawn << one; });
        side.grab();
        for (ComboBox *combo : column.findChildren<ComboBox *>()) {
            if (combo->isHidden())
                continue;
            combo->showPopup();
            QCoreApplication::processEvents();
            combo->view()->viewport()->grab();
            combo->hidePopup();
        }
        KitStyle::SetWatcher({});
        SaveScreenshot(&side, QStringLiteral("editor-column-sizes-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
        return drawn;
    }

private slots:
    void initTestCase()
    {
        FillTextTable();
        KitStyle::Install();
        const QString failed = languages_.Load();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
    void init()
    {
        UseEditorColumnLive(live_);
        ImageSource = DrawROIWidget::SourceNone;
    }
    void cleanup()
    {
        KitStyle::SetWatcher({});
        languages_.Use(0);
        SysParamLive = nullptr;
    }

    // One size for the choices of all three combos, that of their font, near the buttons' captions; each
    // choice on one line as given, closed and in the list, the closed one in the middle of its box with
    // the arrow apart from it. Only a choice too wide for one line even at 5/6 of the buttons' size takes
    // two lines, broken between words.
    void choicesAtOneSize_data() { AddStates(); }
    void choicesAtOneSize()
    {
        const std::unique_ptr<Column> made = ColumnOfRow();
        const DrawROIWidget &column = *made->column;
        const QList<KitStyle::Drawn> drawn = DrawColumn(*made);
        QVERIFY(!drawn.isEmpty());

        const QList<ComboBox *> combos = column.findChildren<ComboBox *>();
        QCOMPARE(combos.size(), 3);
        const int size = QFontInfo(combos.first()->font()).pixelSize();
        QVERIFY2(size >= LeastButtonPixelSize, qPrintable(QString::number(size)));
        for (const ComboBox *combo : combos) {
            QCOMPARE(QFontInfo(combo->font()).pixelSize(), size);
            QCOMPARE(QFontInfo(combo->listView()->font()).pixelSize(), size);
        }

        QSet<const ComboBox *> closedSeen;
        QStringList listed;
        for (const KitStyle::Drawn &one : drawn) {
            const ComboBox *combo = OwningCombo(one.widget);
            if (!combo)
                continue;
            const QString what = QStringLiteral("%1 \"%2\" shown as \"%3\" at %4 px")
                                     .arg(combo->objectName(), one.text, one.shown)
                                     .arg(QFontInfo(one.font).pixelSize());
            QVERIFY2(one.shown == one.text, qPrintable(what));
            QVERIFY2(QFontInfo(one.font).pixelSize() == size, qPrintable(what));
            if (one.shown.contains(QLatin1Char('\n'))) {
                const QString text = QString(one.shown).replace(QLatin1Char('\n'), QLatin1Char(' '));
                QFont least(one.font);
                least.setPixelSize(LeastButtonPixelSize);
                QVERIFY2(QFontMetrics(least).horizontalAdvance(text) > combo->width(), qPrintable(what));
                QVERIFY2(CaptionFit::BreakInsideWord(text, one.shown).isEmpty(), qPrintable(what));
            }
            const QString fault = ScreenTexts::Fault(one);
            QVERIFY2(fault.isEmpty(), qPrintable(what + QStringLiteral(": ") + fault));
            if (one.widget != combo) {
                listed << one.text;
                continue;
            }
            closedSeen << combo;
            QCOMPARE(QString(one.text).replace(QLatin1Char('\n'), QLatin1Char(' ')), combo->currentText());
            const QRect text = TextRect(one);
            QVERIFY2(qAbs(text.center().y() - combo->rect().center().y()) <= 1, qPrintable(what));
            QVERIFY2(qAbs(text.center().x() - combo->ChoiceBox().center().x()) <= 1, qPrintable(what));
            QVERIFY2(combo->rect().contains(combo->ArrowBox()), qPrintable(what));
            QVERIFY2(!text.intersects(combo->ArrowBox()), qPrintable(what));
        }
        for (const ComboBox *combo : combos) {
            if (combo->isHidden())
                continue;
            QVERIFY2(closedSeen.contains(combo), qPrintable(combo->objectName()));
            for (int i = 0; i < combo->count(); ++i)
                QVERIFY2(listed.contains(combo->itemText(i)), qPrintable(combo->itemText(i)));
        }
    }

    // Every caption of the shown buttons, also one on two lines, at no less than 5/6 of the buttons'
    // size, whole and with its words whole.
    void captionsNearTheButtonsSize_data() { AddStates(); }
    void captionsNearTheButtonsSize()
    {
        const std::unique_ptr<Column> made = ColumnOfRow();
        const DrawROIWidget &column = *made->column;
        const QList<KitStyle::Drawn> drawn = DrawColumn(*made);
        QVERIFY(!drawn.isEmpty());

        QSet<const QWidget *> seen;
        for (const KitStyle::Drawn &one : drawn) {
            const auto *button = qobject_cast<const QPushButton *>(one.widget);
            if (!button || button->parentWidget() != &column)
                continue;
            seen << button;
            const QString what = QStringLiteral("%1 \"%2\" shown as \"%3\" at %4 px")
                                     .arg(button->objectName(), one.text, one.shown)
                                     .arg(QFontInfo(one.font).pixelSize());
            QVERIFY2(QFontInfo(one.font).pixelSize() >= LeastButtonPixelSize, qPrintable(what));
            QVERIFY2(CaptionFit::BreakInsideWord(one.text, one.shown).isEmpty(), qPrintable(what));
            const QString fault = ScreenTexts::Fault(one);
            QVERIFY2(fault.isEmpty(), qPrintable(what + QStringLiteral(": ") + fault));
        }
        for (const QPushButton *button : column.findChildren<QPushButton *>()) {
            if (!button->isHidden())
                QVERIFY2(seen.contains(button), qPrintable(button->objectName()));
        }
    }
};

QTEST_MAIN(TestEditorColumnSizes)
#include "tst_editorcolumnsizes.moc"
