// The kit's buttons, check boxes and field captions on a settings-styled page: a text that fits paints
// exactly as the plain Qt control does, a text too wide is painted smaller (on two lines when the control
// is tall enough) with every letter inside the control, and the control keeps its size and text; a repaint
// with nothing changed reuses what was worked out, a new text is worked out anew.
#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "core/text/texttable.h"
#include "widgets/captionfit.h"
#include "widgets/captionlabel.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/custombutton.h"
#include "widgets/editbox.h"
#include "widgets/kitcaption.h"
#include "widgets/kitstyle.h"
#include "widgets/stylehelpers.h"

namespace {
enum Kind { Colour, Custom, Check, Caption };

// The kit control of `kind` and the plain Qt control it derives from, set up alike.
QWidget *Make(int kind, bool kit, const QString &text, QWidget *page)
{
    switch (kind) {
    case Colour: {
        if (kit)
            return new ColorButton(text, page, 0);
        auto *plain = new QPushButton(text, page);
        plain->setStyleSheet(ColorButton::StyleSheetFor(0));
        return plain;
    }
    case Custom: {
        QPushButton *button = kit ? new customButton(page) : new QPushButton(page);
        if (!kit) {
            button->setCheckable(true);
            button->setStyleSheet(customButton(nullptr).styleSheet());
        }
        button->setText(text);
        return button;
    }
    case Check: {
        if (kit)
            return new CheckBox(page, text);
        auto *plain = new QCheckBox(text, page);
        plain->setStyleSheet(QStringLiteral("color: yellow;"));
        plain->setFont(QFont(QStringLiteral("SimHei"), 28));
        return plain;
    }
    default: {
        QLabel *label = kit ? new CaptionLabel(text, page) : new QLabel(text, page);
        label->setFont(QFont(QStringLiteral("SimHei"), 27));
        label->setStyleSheet(QStringLiteral("color: #ffffff00;"));
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
    }
}

CaptionFit::Shown ShownOf(const QWidget *control)
{
    if (const auto *button = qobject_cast<const QPushButton *>(control))
        return CaptionFit::ShownBy(button);
    if (const auto *box = qobject_cast<const QCheckBox *>(control))
        return CaptionFit::ShownBy(box);
    return CaptionFit::ShownBy(qobject_cast<const QLabel *>(control));
}

// The columns of `box`'s rows, from its left side on, whose pixels differ from the background at that
// side: where the text's letters are (a check box's indicator lies left of its text's box).
QPair<int, int> InkColumns(const QImage &image, const QRect &box)
{
    const QRgb background = image.pixel(box.left(), box.center().y());
    int first = image.width();
    int last = -1;
    for (int y = box.top() + 2; y <= box.bottom() - 2; ++y) {
        for (int x = box.left(); x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                first = qMin(first, x);
                last = qMax(last, x);
            }
        }
    }
    return {first, last};
}
}  // namespace

class TestKitCaption : public QObject
{
    Q_OBJECT
private slots:
    void fittingTextPaintsAsThePlainControl_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        QTest::newRow("colour button") << int(Colour) << QString::fromUtf8("恢复默认") << QSize(150, 55);
        QTest::newRow("on/off button") << int(Custom) << QString::fromUtf8("启用") << QSize(150, 55);
        QTest::newRow("check box") << int(Check) << QString::fromUtf8("启用缺陷检测算法") << QSize(460, 50);
        QTest::newRow("field caption") << int(Caption) << QString::fromUtf8("曝光时间") << QSize(120, 50);
    }
    void fittingTextPaintsAsThePlainControl()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QWidget page;
        ApplyBaseStyleSheet(&page, QString());
        page.resize(1000, 200);
        QWidget *kit = Make(kind, true, text, &page);
        QWidget *plain = Make(kind, false, text, &page);
        kit->setGeometry(QRect(QPoint(0, 0), size));
        plain->setGeometry(QRect(QPoint(0, 100), size));
        page.show();
        QVERIFY(!ShownOf(kit).fitted);
        QCOMPARE(kit->grab().toImage(), plain->grab().toImage());
    }

    void tooWideTextShowsWhole_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("smaller");
        // Each of these is tall enough for two lines; only where two lines at the style's size are still
        // too wide or too high does the text get smaller.
        // The katakana word stays whole with its particle, so the two lines are smaller.
        QTest::newRow("colour button: two smaller lines, the katakana word whole")
            << int(Colour) << QString::fromUtf8("パラメータグループの復元") << QSize(150, 55) << true;
        QTest::newRow("tall colour button: two lines at its size")
            << int(Colour) << QString::fromUtf8("パラメータグループのバックアップ") << QSize(210, 90) << false;
        QTest::newRow("on/off button: broken at the blank")
            << int(Custom) << QStringLiteral("Cut the clamping signal") << QSize(150, 55) << false;
        QTest::newRow("check box: two smaller lines")
            << int(Check) << QString::fromUtf8("製品検出NG時にエジェクタパルス出力、警報停止しない") << QSize(460, 50)
            << true;
        QTest::newRow("field caption: two smaller lines")
            << int(Caption) << QString::fromUtf8("最大オフセット") << QSize(120, 50) << true;
        QTest::newRow("field caption in English")
            << int(Caption) << QStringLiteral("temperature range") << QSize(120, 50) << true;
    }
    void tooWideTextShowsWhole()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QFETCH(bool, smaller);
        QWidget page;
        ApplyBaseStyleSheet(&page, QString());
        page.resize(1000, 200);
        QWidget *kit = Make(kind, true, text, &page);
        const QRect place(QPoint(10, 10), size);
        kit->setGeometry(place);
        page.show();
        const CaptionFit::Shown shown = ShownOf(kit);
        QVERIFY(shown.fitted);
        QCOMPARE(shown.text.count(QLatin1Char('\n')), 1);
        QCOMPARE(QString(shown.text).replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char(' ')),
                 QString(text).remove(QLatin1Char(' ')));
        QCOMPARE(QFontInfo(shown.font).pixelSize() < QFontInfo(kit->font()).pixelSize(), smaller);
        QVERIFY(2 * QFontMetrics(shown.font).height() <= shown.box.height());
        // The control keeps its place and its text; only the painting changes.
        QCOMPARE(kit->geometry(), place);
        QCOMPARE(kit->property("text").toString(), text);
        // Every letter lies inside the text's box, clear of its sides (a cut text runs to them).
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::black);
        kit->render(&image);
        const QPair<int, int> ink = InkColumns(image, shown.box);
        QVERIFY2(ink.second >= 0, "no text painted");
        QVERIFY2(ink.first >= shown.box.left() && ink.second < shown.box.right(),
                 qPrintable(QStringLiteral("letters from %1 to %2 in %3 to %4")
                                .arg(ink.first).arg(ink.second).arg(shown.box.left()).arg(shown.box.right())));
    }

    // A button beside its icon too narrow for its caption's words at a readable size grows until no
    // word is broken; a caption that fits keeps the button's width.
    void widenForWholeWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wider");
        QTest::newRow("a katakana compound") << QString::fromUtf8("データエクスポート") << true;
        QTest::newRow("a katakana word and its particle") << QString::fromUtf8("デフォルトに戻す") << true;
        QTest::newRow("fits as it is") << QString::fromUtf8("更新") << false;
        QTest::newRow("a katakana word far smaller than its size") << QString::fromUtf8("バックアップ") << true;
    }
    void widenForWholeWords()
    {
        QFETCH(QString, text);
        QFETCH(bool, wider);
        FillTextTable();
        QWidget page;
        ApplyBaseStyleSheet(&page, QString());
        page.resize(1000, 200);
        auto *button = new ColorButton(text, &page, 0);
        button->setFixedSize(150, 50);
        KitStyle::KeepCaptionClear(button, Qt::LeftEdge, 84);
        const int width = CaptionFit::WidenUntilWordsWhole(button, 400);
        QCOMPARE(width, button->width());
        QCOMPARE(width > 150, wider);
        const CaptionFit::Shown shown = CaptionFit::ShownBy(button);
        QVERIFY2(CaptionFit::BreakInsideWord(text, shown.text).isEmpty(), qPrintable(shown.text));
        QVERIFY(!shown.fitted
                || QFontInfo(shown.font).pixelSize()
                       >= CaptionFit::LeastPixelSize(button->font(), shown.box.height()));
    }

    // A button with free room beside it takes the width at which its caption shows at the largest size,
    // its words whole; a caption that fits keeps the button's width.
    void widenToTake_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wider");
        QTest::newRow("a long compound") << QString::fromUtf8("パラメータグループのバックアップ") << true;
        QTest::newRow("fits as it is") << QString::fromUtf8("更新") << false;
    }
    void widenToTake()
    {
        QFETCH(QString, text);
        QFETCH(bool, wider);
        FillTextTable();
        QWidget page;
        page.resize(1000, 200);
        auto *button = new ColorButton(text, &page, 0);
        button->setGeometry(0, 0, 150, 60);
        const int before = QFontInfo(CaptionFit::ShownBy(button).font).pixelSize();
        const int width = CaptionFit::WidenToLargestSize(button, 250);
        QCOMPARE(width, button->width());
        QCOMPARE(width > 150, wider);
        const CaptionFit::Shown shown = CaptionFit::ShownBy(button);
        QVERIFY(QFontInfo(shown.font).pixelSize() >= before);
        QCOMPARE(QFontInfo(shown.font).pixelSize() > before, wider);
        QVERIFY2(CaptionFit::BreakInsideWord(text, shown.text).isEmpty(), qPrintable(shown.text));
    }

    // A fitted caption shows whole with its words whole and at no less than five sixths of the size its
    // control's neighbours show one line at, on one line or two.
    void wholeCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("whole");
        QTest::newRow("five sixths of the size") << QString::fromUtf8("バックアップ") << QString::fromUtf8("バックアップ")
                                                 << 17 << true;
        QTest::newRow("three quarters of the size") << QString::fromUtf8("バックアップ") << QString::fromUtf8("バックアップ")
                                                    << 15 << false;
        QTest::newRow("two lines between words") << QString::fromUtf8("校準觸控式螢幕") << QString::fromUtf8("校準\n觸控式螢幕")
                                                 << 17 << true;
        QTest::newRow("two lines, smaller than one line of the neighbours")
            << QString::fromUtf8("校準觸控式螢幕") << QString::fromUtf8("校準\n觸控式螢幕") << 15 << false;
        QTest::newRow("two lines inside a word") << QString::fromUtf8("校準觸控式螢幕") << QString::fromUtf8("校準觸控\n式螢幕")
                                                 << 17 << false;
    }
    void wholeCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QFETCH(int, pixelSize);
        QFETCH(bool, whole);
        FillTextTable();
        QFont font;
        font.setPixelSize(20);
        CaptionFit::Shown fitted{shown, font, QRect(0, 0, 200, 100), true};
        fitted.font.setPixelSize(pixelSize);
        QCOMPARE(CaptionFit::ShownWhole(caption, font, fitted), whole);
    }

    // A field caption too long for its width takes the margin left of it, up to the size it is given,
    // and the field keeps its width; a caption that fits keeps both.
    void fieldCaptionTakesTheMargin_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("wider");
        QTest::newRow("a katakana word") << QString::fromUtf8("コントラスト") << true;
        QTest::newRow("fits as it is") << QString::fromUtf8("曝光时间") << false;
    }
    void fieldCaptionTakesTheMargin()
    {
        QFETCH(QString, caption);
        QFETCH(bool, wider);
        QWidget page;
        ApplyBaseStyleSheet(&page, QString());
        page.resize(1200, 200);
        auto *field = new EditBox(0, 10, &page, caption, QString(), 0, 1);
        auto *plain = new EditBox(0, 10, &page, QString::fromUtf8("曝光"), QString(), 0, 1);
        plain->move(0, 100);
        page.show();
        // Laid out again, it stays clear of the step button beside it.
        QTRY_VERIFY_WITH_TIMEOUT(field->captionLabel()->geometry().right() < field->stepButton(-5)->geometry().left()
                                     && field->stepButton(-5)->x() == plain->stepButton(-5)->x(),
                                 10000);
        QCOMPARE(field->width(), plain->width());
        QCOMPARE(field->captionLabel()->width() > 120, wider);
        const CaptionFit::Shown shown = CaptionFit::ShownBy(field->captionLabel());
        QVERIFY2(!shown.fitted, qPrintable(QStringLiteral("%1 px").arg(QFontInfo(shown.font).pixelSize())));
    }

    // A check box of a short column asks for its caption on two lines broken where a reader breaks,
    // and shows it so at its size.
    void checkBoxOnTwoLines()
    {
        FillTextTable();
        QWidget page;
        ApplyBaseStyleSheet(&page, QString());
        page.resize(1000, 200);
        const QString caption = QString::fromUtf8("温度警報で機械を停止しない");
        auto *box = new CheckBox(&page, caption);
        auto *oneLine = new CheckBox(&page, caption);
        box->SetTwoLines(true);
        page.show();
        QVERIFY(box->sizeHint().width() < oneLine->sizeHint().width());
        box->setGeometry(QRect(QPoint(0, 0), box->sizeHint()));
        const CaptionFit::Shown shown = CaptionFit::ShownBy(box);
        QCOMPARE(shown.text.count('\n'), 1);
        QCOMPARE(QFontInfo(shown.font).pixelSize(), QFontInfo(box->font()).pixelSize());
        QVERIFY2(CaptionFit::BreakInsideWord(caption, shown.text).isEmpty(), qPrintable(shown.text));
    }

    void repaintReusesTheFit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QSize>("size");
        QTest::newRow("colour button") << int(Colour) << QString::fromUtf8("パラメータグループの復元")
                                       << QStringLiteral("Cut the clamping signal") << QSize(150, 55);
        QTest::newRow("on/off button") << int(Custom) << QStringLiteral("Cut the clamping signal")
                                       << QString::fromUtf8("启用") << QSize(150, 55);
        QTest::newRow("check box") << int(Check) << QString::fromUtf8("製品検出NG時にエジェクタパルス出力、警報停止しない")
                                   << QString::fromUtf8("启用缺陷检测算法") << QSize(460, 50);
        QTest::newRow("field caption") << int(Caption) << QString::fromUtf8("最大オフセット")
                                       << QStringLiteral("temperature range") << QSize(120, 50);
    }
    void repaintReusesTheFit()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, other);
        QFETCH(QSize, size);
        QWidget page;
        ApplyBaseStyleSheet(&page, QString());
        page.resize(1000, 200);
        QWidget *kit = Make(kind, true, text, &page);
        QWidget *fresh = Make(kind, true, other, &page);
        kit->setGeometry(QRect(QPoint(0, 0), size));
        fresh->setGeometry(QRect(QPoint(0, 100), size));
        page.show();
        const QImage first = kit->grab().toImage();
        const int worked = KitCaption::WorkedOut();
        QCOMPARE(kit->grab().toImage(), first);
        QCOMPARE(KitCaption::WorkedOut(), worked);
        // The new text is worked out anew: the control paints as one made with it.
        kit->setProperty("text", other);
        const QImage changed = kit->grab().toImage();
        QCOMPARE(KitCaption::WorkedOut(), worked + 1);
        QCOMPARE(changed, fresh->grab().toImage());
    }
};

QTEST_MAIN(TestKitCaption)
#include "tst_kitcaption.moc"
