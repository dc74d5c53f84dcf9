// The kit's texts on the settings screens in every language: every field caption, button text and check
// box text of the settings dialog's tabs, the wizard's screens and the pages around them shows whole
// inside its control, the Chinese screens show every text as given, at the control's own font, and a field
// caption too long for its row shows near its size with its field in line with the rows around it; the
// dialog's rows and popups keep their captions in line and at one size.
#include <QtTest>

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QStyleOptionButton>
#include <QTranslator>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "core/text/translation.h"
#include "fakesettingshost.h"
#include "screenrecords.h"
#include "settings/dialog/cameraparamwidget.h"
#include "settings/dialog/inputoutputparamwidget.h"
#include "settings/dialog/recordwidget.h"
#include "settings/dialog/systemparamdialog.h"
#include "settings/dialog/widgetchangecamera.h"
#include "settingsscreens.h"
#include "testlanguages.h"
#include "testworkdir.h"
#include "widgets/captionfit.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/custombutton.h"
#include "widgets/editbox.h"
#include "widgets/kitcaption.h"
#include "widgets/kitstyle.h"

namespace {
// One kit text as the control shows it, and the place its style leaves for it.
struct Seen
{
    bool pictured;  // the control shares its contents with a picture of its style sheet
    QString what;
    QString given;
    CaptionFit::Shown shown;
    QRect box;
};

QString Name(const QWidget *control, const QString &text)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(control->metaObject()->className()), text);
}

// The text rectangles measured here from the style, not taken from the kit.
QRect ButtonBox(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // Less the part a picture of the button's style sheet takes.
    return KitStyle::CaptionBox(button, button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button));
}
QRect CheckBoxBox(const QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    option.state |= box->isChecked() ? QStyle::State_On : QStyle::State_Off;
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
}

QList<Seen> KitTexts(const QWidget *screen)
{
    QList<Seen> seen;
    for (const QPushButton *button : screen->findChildren<QPushButton *>()) {
        if ((qobject_cast<const ColorButton *>(button) || qobject_cast<const customButton *>(button))
            && !button->text().isEmpty())
            seen.append({!KitStyle::PictureArea(button).isEmpty(), Name(button, button->text()), button->text(), CaptionFit::ShownBy(button),
                        ButtonBox(button)});
    }
    for (const CheckBox *box : screen->findChildren<CheckBox *>()) {
        if (!box->text().isEmpty())
            seen.append({false, Name(box, box->text()), box->text(), CaptionFit::ShownBy(box), CheckBoxBox(box)});
    }
    for (const EditBox *field : screen->findChildren<EditBox *>()) {
        const QLabel *caption = field->captionLabel();
        if (!caption->text().isEmpty())
            seen.append({false, Name(field, caption->text()), caption->text(), CaptionFit::ShownBy(caption),
                         caption->contentsRect()});
    }
    return seen;
}

// Why `seen` does not show whole in its box, or an empty text.
QString Cut(const Seen &seen)
{
    const QFontMetrics metrics(seen.shown.font);
    const QStringList lines = seen.shown.text.split(QLatin1Char('\n'));
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    if (QString(seen.shown.text).remove(blanks) != QString(seen.given).remove(blanks))
        return seen.what + QStringLiteral(" shows \"%1\"").arg(seen.shown.text);
    // One line may stand in a box squeezed down to its letters' height; two need their full line height.
    const int height = lines.size() == 1 ? QFontInfo(seen.shown.font).pixelSize() : lines.size() * metrics.height();
    if (height > seen.box.height())
        return seen.what + QStringLiteral(" %1 lines, %2 px high in %3 px").arg(lines.size()).arg(height)
                               .arg(seen.box.height());
    for (const QString &line : lines) {
        if (metrics.horizontalAdvance(line) > seen.box.width())
            return seen.what + QStringLiteral(" %1 px wide in %2 px").arg(metrics.horizontalAdvance(line))
                                   .arg(seen.box.width());
    }
    return QString();
}
}  // namespace

class TestSettingsCaptions : public QObject
{
    Q_OBJECT
    SysParam live_;
    SysParam edit_;
    ScreenRecords records_{live_, edit_};
    TestLanguages languages_;

    void UseLanguage(int language) { languages_.Use(language); }

    // The kit texts of every settings screen, shown as they are on the panel.
    QList<Seen> EveryScreen()
    {
        // A screen's controls as its last visit shows them, once each of its pages has been laid out.
        QList<Seen> seen;
        QList<Seen> current;
        const QWidget *last = nullptr;
        FakeSettingsHost host;
        VisitSettingsScreens([&](QWidget *screen, const QString &) {
            if (screen != last)
                seen += current;
            last = screen;
            current = KitTexts(screen);
        });
        return seen + current;
    }

private slots:
    void initTestCase()
    {
        const QString failed = languages_.Load();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
    void init()
    {
        CameraCount = 3;
        DetectCount = 4;
        live_ = SysParam();
        live_.slot[Slot::CameraEnabled0] = 1;
        edit_ = live_;
    }
    void cleanup()
    {
        UseLanguage(0);
    }

    void languages_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Simplified Chinese") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("Traditional Chinese") << 2;
        QTest::newRow("Japanese") << 3;
    }
    void everyTextShowsWhole_data() { languages_data(); }
    void everyTextShowsWhole()
    {
        QFETCH(int, language);
        TestWorkDir dir;
        UseLanguage(language);
        const QList<Seen> seen = EveryScreen();
        QVERIFY(seen.size() > 100);
        QStringList cut;
        for (const Seen &s : seen) {
            const QString why = Cut(s);
            if (!why.isEmpty())
                cut << why;
        }
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 cut:\n").arg(cut.size()) + cut.join('\n')));
    }

    // Every field caption of the dialog's tabs and the wizard's pages is drawn at no less than five sixths
    // of its size, its words whole, and the fields of a column keep their step buttons in line.
    void fieldCaptionsNearTheirSize_data() { languages_data(); }
    void fieldCaptionsNearTheirSize()
    {
        QFETCH(int, language);
        TestWorkDir dir;
        UseLanguage(language);
        FakeSettingsHost host;
        QStringList small;
        int fields = 0;
        VisitSettingsScreens([&](QWidget *screen, const QString &name) {
            QMap<int, int> stepAt;  // a column's left edge: where its fields have their first step button
            for (const EditBox *field : screen->findChildren<EditBox *>()) {
                const QLabel *caption = field->captionLabel();
                if (!field->isVisible() || caption->text().isEmpty())
                    continue;
                ++fields;
                const CaptionFit::Shown shown = CaptionFit::ShownBy(caption);
                const int reference = QFontInfo(caption->font()).pixelSize();
                const int drawn = QFontInfo(shown.font).pixelSize();
                const QString lines = QString(shown.text).replace(QLatin1Char('\n'), QLatin1Char('|'));
                if (6 * drawn < 5 * reference || !CaptionFit::BreakInsideWord(caption->text(), shown.text).isEmpty())
                    small << QStringLiteral("%1: \"%2\" at %3 px of %4").arg(name, lines).arg(drawn).arg(reference);
                const int left = field->mapTo(screen, QPoint()).x();
                const int step = field->stepButton(-5)->mapTo(screen, QPoint()).x();
                if (stepAt.value(left, step) != step)
                    small << QStringLiteral("%1: \"%2\" steps at x %3, its column's at %4")
                                 .arg(name, caption->text()).arg(step).arg(stepAt.value(left));
                stepAt.insert(left, step);
            }
        });
        QVERIFY(fields > 30);
        QVERIFY2(small.isEmpty(), qPrintable(small.join('\n')));
    }

    // On every tab of the dialog each check box and button shows its caption, words whole, at no less than
    // five sixths of its size, no two check boxes of a tab overlap, and the password labels show as given.
    void dialogCaptionsNearTheirSize_data() { languages_data(); }
    void dialogCaptionsNearTheirSize()
    {
        QFETCH(int, language);
        TestWorkDir dir;
        UseLanguage(language);
        FakeSettingsHost host;
        QStringList small;
        int seen = 0;
        const auto check = [&](const QString &where, const QString &caption, const QFont &font,
                               const CaptionFit::Shown &shown) {
            ++seen;
            const int reference = QFontInfo(font).pixelSize();
            const int drawn = QFontInfo(shown.font).pixelSize();
            if (6 * drawn < 5 * reference || !CaptionFit::BreakInsideWord(caption, shown.text).isEmpty())
                small << QStringLiteral("%1 \"%2\" at %3 px of %4")
                             .arg(where, QString(shown.text).replace(QLatin1Char('\n'), QLatin1Char('|')))
                             .arg(drawn)
                             .arg(reference);
        };
        VisitSettingsScreens([&](QWidget *screen, const QString &name) {
            if (!name.startsWith(QLatin1String("settings tab")))
                return;
            QList<QRect> boxes;
            for (const CheckBox *box : screen->findChildren<CheckBox *>()) {
                if (!box->isVisible() || box->text().isEmpty())
                    continue;
                check(name, box->text(), box->font(), CaptionFit::ShownBy(box));
                const QRect at(box->mapTo(screen, QPoint()), box->size());
                for (const QRect &other : boxes) {
                    if (other.intersects(at))
                        small << QStringLiteral("%1 \"%2\" overlaps another check box").arg(name, box->text());
                }
                boxes << at;
            }
            for (const ColorButton *button : screen->findChildren<ColorButton *>()) {
                if (button->isVisible() && !button->text().isEmpty() && !CaptionFit::Applied(button))
                    check(name, button->text(), button->font(), CaptionFit::ShownBy(button));
            }
            const QWidget *passwords = screen->findChild<QWidget *>(QStringLiteral("passwordManager"));
            if (passwords && passwords->isVisible()) {
                for (const QLabel *label : passwords->findChildren<QLabel *>()) {
                    if (CaptionFit::ShownBy(label).fitted)
                        small << QStringLiteral("%1 \"%2\" drawn smaller").arg(name, label->text());
                }
            }
        });
        QVERIFY(seen > 50);
        QVERIFY2(small.isEmpty(), qPrintable(small.join('\n')));
    }

    // The camera tab's button row ends where its value rows end, in full and in simple display.
    void cameraButtonRowEndsWithItsRows_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("simple");
        const char *names[TextLanguages] = {"Simplified Chinese", "English", "Traditional Chinese", "Japanese"};
        for (int language = 0; language < TextLanguages; ++language) {
            QTest::addRow("%s, full", names[language]) << language << false;
            QTest::addRow("%s, simple", names[language]) << language << true;
        }
    }
    void cameraButtonRowEndsWithItsRows()
    {
        QFETCH(int, language);
        QFETCH(bool, simple);
        TestWorkDir dir;
        UseLanguage(language);
        FakeSettingsHost host;
        SystemParamDialog dialog;
        dialog.show();
        dialog.tabWidget()->setCurrentIndex(1);
        CameraParamWidget *tab = dialog.cameraTab();
        if (simple)
            tab->SlotChangeShowMode();
        const auto right = [tab](const QWidget *w) { return w->mapTo(tab, QPoint(w->width(), 0)).x(); };
        const QWidget *last = tab->findChild<QWidget *>(QStringLiteral("pCButtonCamera"));
        const QWidget *row = tab->field(CameraParamWidget::FieldExposure);
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(right(last) - right(row)) <= 2,
                                  qPrintable(QStringLiteral("buttons end at x %1, the rows at %2")
                                                 .arg(right(last)).arg(right(row))),
                                  10000);
        QVERIFY(tab->enableSwitch()->mapTo(tab, QPoint()).x() >= row->mapTo(tab, QPoint()).x());
        if (simple) {
            // Beside the enable switch the camera image shows as it does right of the rows.
            const QImage image = dialog.grab().toImage();
            const QPoint inRow = tab->enableSwitch()->mapTo(&dialog, QPoint(-5, 10));
            const QPoint beside = last->mapTo(&dialog, QPoint(last->width() + 30, 10));
            QCOMPARE(image.pixel(inRow), image.pixel(beside));
        }
    }

    // Over the camera image of the simple display the dialog's confirm button still shows: blue, with
    // its caption.
    void confirmShowsInSimpleDisplay_data() { languages_data(); }
    void confirmShowsInSimpleDisplay()
    {
        QFETCH(int, language);
        TestWorkDir dir;
        UseLanguage(language);
        FakeSettingsHost host;
        SystemParamDialog dialog;
        dialog.show();
        dialog.tabWidget()->setCurrentIndex(1);
        dialog.cameraTab()->SlotChangeShowMode();
        QCoreApplication::processEvents();
        const QImage image = dialog.okButton()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int blue = 0;
        int caption = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 200 && qAbs(c.red() - 0x26) < 30 && qAbs(c.green() - 0x87) < 30 && qAbs(c.blue() - 0xF2) < 30)
                    ++blue;
                else if (c.alpha() > 200 && qGray(c.rgb()) > 200)
                    ++caption;
            }
        }
        QVERIFY2(blue > image.width() * image.height() / 2, qPrintable(QString::number(blue)));
        QVERIFY2(caption > 20, qPrintable(QString::number(caption)));
    }

    // The camera order's two confirm buttons show one size, and its row labels near the size of the lists
    // beside them, whole.
    void cameraOrderOneSize_data() { languages_data(); }
    void cameraOrderOneSize()
    {
        QFETCH(int, language);
        TestWorkDir dir;
        UseLanguage(language);
        FakeSettingsHost host;
        WidgetChangeCamera order;
        order.show();
        QCoreApplication::processEvents();
        const int title = QFontInfo(order.okButton()->font()).pixelSize();
        const int body = QFontInfo(CaptionFit::ShownBy(order.confirmButton()).font).pixelSize();
        QVERIFY2(6 * body >= 5 * title && 6 * title >= 5 * body,
                 qPrintable(QStringLiteral("title bar %1 px, body %2 px").arg(title).arg(body)));
        const int list = QFontInfo(order.list(0)->font()).pixelSize();
        int rows = 0;
        for (const QLabel *label : order.contentWidget()->findChildren<QLabel *>()) {
            ++rows;
            const int drawn = QFontInfo(label->font()).pixelSize();
            QVERIFY2(6 * drawn >= 5 * list, qPrintable(QStringLiteral("\"%1\" at %2 px beside %3 px")
                                                             .arg(label->text()).arg(drawn).arg(list)));
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(label->text()));
        }
        QCOMPARE(rows, CameraCount);
    }

    // The operator log's column heads read as its rows do: near their size, in the middle of their row,
    // standing out from their ground.
    void logHeadsReadAsRows_data() { languages_data(); }
    void logHeadsReadAsRows()
    {
        QFETCH(int, language);
        TestWorkDir dir;
        UseLanguage(language);
        FakeSettingsHost host;
        SystemParamDialog dialog;
        dialog.show();
        dialog.tabWidget()->setCurrentIndex(4);
        auto *log = qobject_cast<RecordWidget *>(dialog.tabWidget()->widget(4));
        QVERIFY(log);
        QHeaderView *heads = log->table()->horizontalHeader();
        QTRY_VERIFY_WITH_TIMEOUT(heads->isVisible() && heads->count() == 3, 10000);
        for (int column = 0; column < 3; ++column) {
            const QString text = log->table()->model()->headerData(column, Qt::Horizontal).toString();
            const QRect section(heads->sectionViewportPosition(column), 0, heads->sectionSize(column), heads->height());
            const QImage image = heads->grab(section).toImage().convertToFormat(QImage::Format_RGB32);
            // The ground: the colour of most of the section.
            QHash<QRgb, int> counts;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    ++counts[image.pixel(x, y)];
            }
            QRgb ground = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                if (it.value() > counts.value(ground))
                    ground = it.key();
            }
            QRect ink;
            int contrast = 0;
            for (int y = 3; y < image.height() - 3; ++y) {
                for (int x = 3; x < image.width() - 3; ++x) {
                    const int difference = qAbs(qGray(image.pixel(x, y)) - qGray(ground));
                    if (difference > 20)
                        ink |= QRect(x, y, 1, 1);
                    contrast = qMax(contrast, difference);
                }
            }
            const QString what = QStringLiteral("\"%1\": ink %2,%3 %4x%5 in %6 px, contrast %7")
                                     .arg(text).arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                                     .arg(image.height()).arg(contrast);
            QVERIFY2(contrast >= 90, qPrintable(what));
            QVERIFY2(qAbs(ink.center().y() - image.height() / 2) <= 4, qPrintable(what));
            const int row = QFontMetrics(log->table()->font()).tightBoundingRect(text).height();
            QVERIFY2(6 * ink.height() >= 5 * row, qPrintable(what + QStringLiteral(", rows' %1").arg(row)));
        }
    }

    // The captions of the icon buttons of the camera and advance tabs stand in the middle of their buttons,
    // one line or two, so the captions of a row share one band.
    void iconCaptionsInOneBand_data() { languages_data(); }
    void iconCaptionsInOneBand()
    {
        QFETCH(int, language);
        TestWorkDir dir;
        UseLanguage(language);
        FakeSettingsHost host;
        SystemParamDialog dialog;
        dialog.show();
        QStringList off;
        int seen = 0;
        for (int tab : {1, 3}) {
            dialog.tabWidget()->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            const QWidget *page = dialog.tabWidget()->widget(tab);
            for (QPushButton *button : page->findChildren<QPushButton *>(QRegularExpression(QStringLiteral("^pCButton")))) {
                if (!button->isVisible())
                    continue;
                ++seen;
                // The caption's white ink, right of the icon (its padding, 40 pixels and a gap).
                const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
                int top = -1;
                int bottom = -1;
                for (int y = 0; y < image.height(); ++y) {
                    for (int x = 64; x < image.width(); ++x) {
                        if (qGray(image.pixel(x, y)) > 200) {
                            top = top < 0 ? y : top;
                            bottom = y;
                        }
                    }
                }
                const int middle = (top + bottom) / 2;
                if (top < 0 || qAbs(middle - image.height() / 2) > 4)
                    off << QStringLiteral("%1 \"%2\": ink rows %3 to %4 of %5")
                               .arg(button->objectName(), button->text()).arg(top).arg(bottom).arg(image.height());
            }
        }
        QVERIFY(seen >= 10);
        QVERIFY2(off.isEmpty(), qPrintable(off.join('\n')));
    }

    // On the input-output tab every label is drawn near its size, whole, and the state combos of each half
    // of the lower group stand in one column.
    void ioLabelsAndColumns_data() { languages_data(); }
    void ioLabelsAndColumns()
    {
        QFETCH(int, language);
        TestWorkDir dir;
        UseLanguage(language);
        FakeSettingsHost host;
        SystemParamDialog dialog;
        dialog.show();
        dialog.tabWidget()->setCurrentIndex(2);
        QCoreApplication::processEvents();
        InputOutputParamWidget *tab = dialog.ioTab();
        QStringList wrong;
        int labels = 0;
        for (const QLabel *label : tab->findChildren<QLabel *>()) {
            if (!label->isVisible() || label->text().isEmpty() || label->parent() != tab)
                continue;
            ++labels;
            const CaptionFit::Shown shown = CaptionFit::ShownBy(label);
            const int reference = QFontInfo(label->font()).pixelSize();
            const int drawn = QFontInfo(shown.font).pixelSize();
            if (6 * drawn < 5 * reference || !CaptionFit::BreakInsideWord(label->text(), shown.text).isEmpty())
                wrong << QStringLiteral("\"%1\" at %2 px of %3")
                             .arg(QString(shown.text).replace(QLatin1Char('\n'), QLatin1Char('|')))
                             .arg(drawn)
                             .arg(reference);
        }
        QVERIFY(labels >= 9);
        // The machine type and the serial port label show one size.
        QList<int> rowSizes;
        for (const QWidget *combo : {static_cast<QWidget *>(tab->ioModeCombo()), static_cast<QWidget *>(tab->combo(181))}) {
            for (const QLabel *label : tab->findChildren<QLabel *>()) {
                if (label->geometry().center().y() == combo->geometry().center().y() && label->x() < combo->x())
                    rowSizes << QFontInfo(CaptionFit::ShownBy(label).font).pixelSize();
            }
        }
        QCOMPARE(rowSizes.size(), 2);
        if (rowSizes.first() != rowSizes.last())
            wrong << QStringLiteral("machine type at %1 px, serial port at %2 px").arg(rowSizes.first()).arg(rowSizes.last());
        const QList<int> halves[] = {{153, 108, 110, 112}, {173, 109, 111}};
        for (const QList<int> &half : halves) {
            const int x = tab->combo(half.first())->mapTo(tab, QPoint()).x();
            for (int slot : half) {
                const int at = tab->combo(slot)->mapTo(tab, QPoint()).x();
                if (at != x)
                    wrong << QStringLiteral("combo of slot %1 at x %2, its column's at %3").arg(slot).arg(at).arg(x);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }

    // The Chinese panel stays as it was: no text is broken or made smaller there, but for the captions
    // that share their button with a picture.
    void chineseTextsAreUntouched()
    {
        TestWorkDir dir;
        for (const Seen &s : EveryScreen()) {
            if (s.pictured)
                continue;
            QVERIFY2(!s.shown.fitted, qPrintable(s.what));
            QCOMPARE(s.shown.text, s.given);
        }
    }
};

QTEST_MAIN(TestSettingsCaptions)
#include "tst_settingscaptions.moc"
