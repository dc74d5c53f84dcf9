// Edit fields: typed entry and range rule, display by divisor, keypad binding and placement.
#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "core/text/texttable.h"
#include "widgets/captionfit.h"
#include "widgets/colorbutton.h"
#include "widgets/edit.h"
#include "widgets/editbox.h"
#include "widgets/editboxentry.h"
#include "widgets/editparam.h"
#include "widgets/keypadplacement.h"
#include "widgets/kitcaption.h"
#include "widgets/kitglobals.h"
#include "widgets/kithost.h"
#include "widgets/numberinput.h"
#include "widgets/numberkeypad.h"
#include "widgets/numcharinput.h"
#include "widgets/stylehelpers.h"

namespace {
// Keys: digits are typed, 'f' makes the next digit replace (a fresh pad), 't' is a tap that empties the
// field, '<' erases one digit.
void Type(EditBoxEntry &entry, const QString &keys)
{
    // A digit extends the shown value unless "f" came just before it: on 25, "3" gives 253 while
    // "f3" gives 3.
    bool replace = false;
    for (QChar key : keys) {
        if (key == QLatin1Char('f')) {
            // This only arms the flag, and the next digit uses it up. In "f120<" on 7, the 1
            // replaces the 7, the 2 and 0 are appended, and the erase leaves 12.
            replace = true;
        } else if (key == QLatin1Char('t')) {
            entry.Restart();
        } else if (key == QLatin1Char('<')) {
            entry.EraseDigit();
        } else {
            entry.TypeDigit(key.digitValue(), replace);
            replace = false;
        }
    }
}

// Presses the pad's real buttons, so the digits take the same path as a user's taps. It relies on
// each button's id in the group being its digit, and on a live pad.
void ClickDigits(NumberKeyPad *pad, const QString &digits)
{
    for (QChar digit : digits)
        pad->digitGroup()->button(digit.digitValue())->click();
}
}  // namespace

// The entry rules are tested first on EditBoxEntry without any widget, then through EditBox and
// Edit with real focus and keypads, with the placement arithmetic checked both alone and in shown
// windows. Qt Test pairs each slot with the "_data" slot of the same name and runs it once per
// row.
class TestEditFields : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FillTextTable();
        // Runs once before the first test, because later tests use gpNumCharInput and
        // gpNumberInput without checking them for null.
        EnsureKeypads();
    }
    // Runs after every test and every data row. The current edit is shared by the whole process,
    // while the fields live in pages that die with their test, so it is reset to keep a destroyed
    // field from carrying over.
    void cleanup() { KitHost::Instance()->SetCurrentEdit(nullptr); }

    // min, max, start and value are in stored units, before the divisor is applied. whileTyping is
    // the text before the commit and text is the one after it, so a row can show that the range
    // rule waits.
    void typedEntry_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<bool>("zeroAllowed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("whileTyping");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");

        // The first digit, 5, is already below the minimum of 30. Limiting at each key would turn
        // it into 30 and make 50 impossible to type.
        QTest::newRow("5 0 in 30..9999 gives 50") << 30 << 9999 << false << 0 << 1 << 100 << "t50" << "50" << 50 << "50";
        QTest::newRow("4 5 in 30..9999 gives 45") << 30 << 9999 << false << 0 << 1 << 100 << "t45" << "45" << 45 << "45";
        QTest::newRow("5 alone is raised to 30 on commit") << 30 << 9999 << false << 0 << 1 << 100 << "t5" << "5" << 30 << "30";
        QTest::newRow("too large is cut to max on commit") << 30 << 9999 << false << 0 << 1 << 100 << "t99999" << "99999" << 9999 << "9999";
        // With zero allowed, 0 is a valid value outside the range of 30 to 9999. The next row
        // types the same key without that permission and gets 30.
        QTest::newRow("allowed zero stays") << 30 << 9999 << true << 0 << 1 << 100 << "t0" << "0" << 0 << "0";
        QTest::newRow("zero not allowed becomes min") << 30 << 9999 << false << 0 << 1 << 100 << "t0" << "0" << 30 << "30";
        // An empty entry is not a typed zero: the commit falls back to the stored 100 rather than
        // to the minimum.
        QTest::newRow("tap and leave keeps the value") << 30 << 9999 << false << 0 << 1 << 100 << "t" << "" << 100 << "100";
        QTest::newRow("erased to empty keeps the value") << 30 << 9999 << false << 0 << 1 << 100 << "t5<" << "" << 100 << "100";
        QTest::newRow("fresh pad replaces the value") << 0 << 9999 << false << 0 << 1 << 25 << "f3" << "3" << 3 << "3";
        QTest::newRow("pad no longer fresh extends the value") << 0 << 9999 << false << 0 << 1 << 25 << "3" << "253" << 253 << "253";
        QTest::newRow("extended value clamped on commit") << 0 << 100 << false << 0 << 1 << 25 << "3" << "253" << 100 << "100";
        QTest::newRow("backspace on the shown value") << 0 << 9999 << false << 0 << 1 << 123 << "<" << "12" << 12 << "12";
        QTest::newRow("fresh 1 2 0 then backspace") << 0 << 9999 << false << 0 << 1 << 7 << "f120<" << "12" << 12 << "12";
        // Typed digits count in stored units and the divisor only affects the display, so there is
        // no decimal point to type: 1 and 6 store 16, shown as 1.6.
        QTest::newRow("divisor 10 shows tenths") << 0 << 100 << false << 2 << 10 << 15 << "t16" << "1.6" << 16 << "1.6";
        QTest::newRow("divisor 10 whole number") << 0 << 100 << false << 2 << 10 << 15 << "t20" << "2" << 20 << "2";
        // The minimum of 5 is compared with the stored 3, not with the displayed 0.3, so the
        // commit gives 5, shown as 0.5.
        QTest::newRow("divisor 10 range in value units") << 5 << 100 << false << 2 << 10 << 15 << "t3" << "0.3" << 5 << "0.5";
        // A long typed number shows its digits, never an exponent, typed and clamped alike.
        QTest::newRow("divisor 10 long typed number") << 0 << 2147483647 << false << 2 << 10 << 0 << "t999999999999" << "99999999.9" << 999999999 << "99999999.9";
        // Nine digits are typed and shown in full as 99999999.9. Only the commit cuts them to
        // 123456789, which divided by 10 reads 12345678.9.
        QTest::newRow("divisor 10 long number clamped") << 0 << 123456789 << false << 2 << 10 << 0 << "t999999999" << "99999999.9" << 123456789 << "12345678.9";
        // Eleven digits are typed but the last two are dropped, leaving 123456789, which divided
        // by 100 shows both decimals.
        QTest::newRow("divisor 100 hundredths") << 0 << 2147483647 << false << 2 << 100 << 0 << "t12345678905" << "1234567.89" << 123456789 << "1234567.89";
        // Any nine-digit number fits in a 32-bit int, whose largest value, 2147483647, has ten
        // digits. Stopping at nine keeps the typed number from overflowing before the range is
        // applied.
        QTest::newRow("digits beyond nine are ignored") << 0 << 2147483647 << false << 0 << 1 << 0 << "t1234567890123" << "123456789" << 123456789 << "123456789";
    }
    void typedEntry()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(bool, zeroAllowed);
        QFETCH(int, kind);
        QFETCH(int, divisor);
        QFETCH(int, start);
        QFETCH(QString, keys);
        QFETCH(QString, whileTyping);
        QFETCH(int, value);
        QFETCH(QString, text);
        EditBoxEntry entry(min, max, kind, divisor);
        entry.SetZeroAllowed(zeroAllowed);
        entry.SetStored(start);
        Type(entry, keys);
        // The typed text has to be read before Commit, which replaces it with the text of the
        // limited value.
        QCOMPARE(entry.DisplayText(), whileTyping);
        QCOMPARE(entry.value(), start);  // nothing is committed while typing
        QCOMPARE(entry.Commit(), value);
        QCOMPARE(entry.DisplayText(), text);
    }

    void stepsAndStoredValues_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("value");
        QTest::newRow("plus one at an allowed 0") << 0 << 1 << 30;
        // Stepping down from the minimum does not fall through to the allowed zero: 30 - 1 = 29 is
        // raised back to 30.
        QTest::newRow("minus one at min") << 30 << -1 << 30;
        QTest::newRow("minus one from 31 to 30") << 31 << -1 << 30;
        QTest::newRow("minus five at 32 stays at min") << 32 << -5 << 30;
        QTest::newRow("plus five at max") << 9999 << 5 << 9999;
        // SetStored keeps 5 although it is below 30. The step moves first and limits afterwards,
        // so 5 + 1 = 6 becomes 30; limiting first would have given 31.
        QTest::newRow("unchecked stored value moves then is limited") << 5 << 1 << 30;
    }
    void stepsAndStoredValues()
    {
        QFETCH(int, stored);
        QFETCH(int, step);
        QFETCH(int, value);
        EditBoxEntry entry(30, 9999, 0, 1);
        entry.SetZeroAllowed(true);
        entry.SetStored(stored);
        QCOMPARE(entry.Step(step), value);
    }

    void editBoxShowsValueByKind()
    {
        QWidget page;
        EditBox box(30, 9999, &page, QStringLiteral("曝光"), QString(), 0, 1);
        box.SetZeroAllowed(true);
        // The spy is in place before the first setValue, so the count of 4 below covers three
        // setValue calls and one click.
        QSignalSpy changed(&box, &EditBox::valueChanged);
        box.setValue(0);
        QCOMPARE(box.field()->text(), QStringLiteral("0"));
        QCOMPARE(box.value(), 0);
        // Unlike SetStored on the bare entry, setValue on the box limits at once: 5 is raised to
        // 30 in both the text and the value.
        box.setValue(5);
        QCOMPARE(box.field()->text(), QStringLiteral("30"));
        QCOMPARE(box.value(), 30);
        // Puts the box back on its allowed zero, so the click has to go from 0 through 1 to the
        // minimum of 30.
        box.setValue(0);
        box.stepButton(1)->click();
        QCOMPARE(box.value(), 30);
        QCOMPARE(changed.count(), 4);
        QCOMPARE(changed.last().at(0).toInt(), 30);
        QCOMPARE(box.getType(), 4);

        EditBox tenths(0, 100, &page, QStringLiteral("增益"), QString(), 2, 10);
        tenths.setValue(15);
        QCOMPARE(tenths.field()->text(), QStringLiteral("1.5"));
        // A step counts in stored units, so plus one takes 15 to 16 and the text from 1.5 to 1.6.
        tenths.stepButton(1)->click();
        QCOMPARE(tenths.value(), 16);
        QCOMPARE(tenths.field()->text(), QStringLiteral("1.6"));
        // setInputValue only hands over the number and the field still shows 1.6. The setValue
        // call without an argument then applies it, and 40 divided by 10 reads "4" with no
        // trailing ".0".
        tenths.setInputValue(40);
        QCOMPARE(tenths.field()->text(), QStringLiteral("1.6"));
        tenths.setValue();
        QCOMPARE(tenths.field()->text(), QStringLiteral("4"));
    }

    void editBoxStepTexts_data()
    {
        QTest::addColumn<int>("divisor");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("divisor 1") << 1 << QStringList{"- 5", "- 1", "+ 1", "+ 5"};
        QTest::newRow("divisor 10") << 10 << QStringList{"- 0.5", "- 0.1", "+ 0.1", "+ 0.5"};
    }
    void editBoxStepTexts()
    {
        QFETCH(int, divisor);
        QFETCH(QStringList, texts);
        EditBox box(0, 100, nullptr, QStringLiteral("值"), QString(), 2, divisor);
        // Buttons are looked up by their step in stored units whatever the divisor; only their
        // texts are divided, so step 5 with divisor 10 reads "+ 0.5".
        const QStringList actual{box.stepButton(-5)->text(), box.stepButton(-1)->text(), box.stepButton(1)->text(),
                                 box.stepButton(5)->text()};
        QCOMPARE(actual, texts);
        QVERIFY(box.stepButton(1)->autoRepeat());
        // Both times are in milliseconds: a held button waits 300 before its first repeat and then
        // steps every 50.
        QCOMPARE(box.stepButton(1)->autoRepeatDelay(), 300);
        QCOMPARE(box.stepButton(1)->autoRepeatInterval(), 50);
        QCOMPARE(box.stepButton(1)->size(), QSize(130, 50));
        QCOMPARE(box.field()->size(), QSize(150, 50));
        QCOMPARE(box.captionLabel()->size(), QSize(120, 50));
        box.setSampleShow();
        // The box is never shown, so isVisible would be false for every button. isHidden tells
        // that this one was hidden explicitly.
        QVERIFY(box.stepButton(1)->isHidden());
    }

    // A caption one line would show far smaller than the one-line captions of the rows around it takes
    // two lines at near their size, taller than its row; its field and buttons stay where the plain
    // row's are, and a box placed by hand keeps its row's middle.
    void captionNearTheSizeOfItsNeighbours_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("lines");
        QTest::newRow("Japanese, Han and katakana words") << QString::fromUtf8("チャタリング除去時間") << 2;
        QTest::newRow("Japanese, Han and a katakana word") << QString::fromUtf8("入力タイムアウト") << 2;
        QTest::newRow("Japanese, katakana then Han") << QString::fromUtf8("テンプレート枚数") << 2;
        QTest::newRow("English, two words") << QStringLiteral("temperature range") << 2;
        QTest::newRow("one katakana word in the margin") << QString::fromUtf8("コントラスト") << 1;
        QTest::newRow("as given") << QString::fromUtf8("曝光时间") << 1;
    }
    void captionNearTheSizeOfItsNeighbours()
    {
        QFETCH(QString, caption);
        QFETCH(int, lines);
        QWidget page;
        // Styled before the boxes are built, since a style sheet can change the fonts and sizes
        // that the checks below measure.
        ApplyBaseStyleSheet(&page, QString());
        page.resize(1200, 300);
        auto *plain = new EditBox(0, 10, &page, QString::fromUtf8("曝光"), QString(), 0, 1);
        plain->move(0, 20);
        auto *field = new EditBox(0, 10, &page, caption, QString(), 0, 1);
        field->move(0, 100);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QLabel *label = field->captionLabel();
        const CaptionFit::Shown shown = CaptionFit::ShownBy(label);
        // QFontInfo reports the size of the font really used. QFont::pixelSize would return -1 for
        // a font set in points.
        const int reference = QFontInfo(label->font()).pixelSize();
        const int drawn = QFontInfo(shown.font).pixelSize();
        // The drawn caption must be at least five sixths of the reference size. Multiplying both
        // sides avoids integer division: against 24 px, 20 px just passes because 6 * 20 equals 5
        // * 24.
        QVERIFY2(6 * drawn >= 5 * reference,
                 qPrintable(QStringLiteral("%1 px of %2 as \"%3\"").arg(drawn).arg(reference).arg(shown.text)));
        QCOMPARE(shown.text.count(QLatin1Char('\n')) + 1, lines);
        QCOMPARE(CaptionFit::BreakInsideWord(caption, shown.text), QString());
        // Whole inside the label, clear of the step button beside it.
        const QFontMetrics metrics(shown.font);
        // The height is only held to the box for captions of two lines; a caption of one line is
        // checked for width alone.
        QVERIFY(lines * metrics.height() <= shown.box.height() || lines == 1);
        for (const QString &line : shown.text.split(QLatin1Char('\n')))
            QVERIFY(metrics.horizontalAdvance(line) <= shown.box.width());
        // QRect::right is the last pixel inside the rectangle, so the strict comparison still lets
        // the label end directly beside the button.
        QVERIFY(label->geometry().right() < field->stepButton(-5)->geometry().left());
        // The field and its buttons as the plain row has them, the row's middle where it was placed.
        QCOMPARE(field->width(), plain->width());
        // The two boxes can differ in height, so positions inside each box do not compare.
        // Everything is mapped to the page first.
        const auto at = [&page](const QWidget *w) { return w->mapTo(&page, QPoint()); };
        for (int step : {-5, -1, 1, 5})
            QCOMPARE(at(field->stepButton(step)).x(), at(plain->stepButton(step)).x());
        QCOMPARE(at(field->field()).x(), at(plain->field()).x());
        // The box was moved to y 100 and may have grown around its row. If it became 70 high with
        // buttons of 50, its top would be at 90 and the buttons still at 100, both with their
        // middle at 125.
        QCOMPARE(at(field->stepButton(1)).y(), 100);
        QCOMPARE(field->stepButton(1)->size(), plain->stepButton(1)->size());
        QCOMPARE(field->y() + field->height() / 2, at(field->stepButton(1)).y() + field->stepButton(1)->height() / 2);
    }

    void unitLabelInsideField()
    {
        EditBox box(0, 100, nullptr, QStringLiteral("延时"), QStringLiteral("ms"), 0, 1);
        QLabel *unit = box.field()->unitLabel();
        QVERIFY(unit);
        // The label's width follows the number of characters in the unit: "ms" gives 16 * 2 + 10 =
        // 42.
        QCOMPARE(unit->size(), QSize(16 * 2 + 10, 35));
        box.setValue(42);
        // The label moves with the number of digits shown, in a field 150 wide. Two digits give
        // (27 + 150 - 42) / 2 = 67, and three digits below give (40 + 150 - 42) / 2 = 74, each
        // rounded down.
        QCOMPARE(unit->x(), (int(13.5 * 2) + 150 - unit->width()) / 2);
        QCOMPARE(unit->y(), (50 - 35) / 2);
        box.setValue(100);
        QCOMPARE(unit->x(), (int(13.5 * 3) + 150 - unit->width()) / 2);
    }

    // Typed on the keypad, "5" "0" reaches 50 and is checked only when the pad's confirm key ends the
    // entry; a second tap on the field with its pad still open starts a new entry.
    void editBoxTypedOnKeypad()
    {
        QWidget page;
        page.resize(1200, 700);
        auto *box = new EditBox(30, 9999, &page, QStringLiteral("曝光"), QString(), 0, 1);
        box->move(100, 100);
        box->setValue(100);
        page.show();
        // Focus events reach a widget only in the active window, and the entry starts and ends
        // with them.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        // Created after setValue(100), so only a signal from the keypad entry is counted.
        QSignalSpy changed(box, &EditBox::valueChanged);

        QTest::mouseClick(box->field(), Qt::LeftButton);
        QVERIFY(gpNumKeyPad);
        NumberKeyPad *pad = gpNumKeyPad;
        QCOMPARE(pad->parentWidget(), &page);
        // The field's geometry is relative to its box, so it is shifted by the box's position to
        // compare with the pad, which is a child of the page.
        const QRect field(box->field()->geometry().translated(box->pos()));
        // QRect::bottom is one less than the top plus the height, hence the extra 1 before the gap
        // of 5. A field at y 100 with height 50 puts the pad at 155.
        QCOMPARE(pad->pos(), QPoint(field.x(), field.bottom() + 1 + 5));
        QCOMPARE(box->field()->text(), QString());
        ClickDigits(pad, QStringLiteral("50"));
        QCOMPARE(box->field()->text(), QStringLiteral("50"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(box->value(), 100);

        // The field shows 50 here. If the second tap did not start a new entry, typing 45 would
        // give 5045.
        QTest::mouseClick(box->field(), Qt::LeftButton);
        QCOMPARE(gpNumKeyPad.data(), pad);  // the open pad is kept
        ClickDigits(pad, QStringLiteral("45"));
        QCOMPARE(box->field()->text(), QStringLiteral("45"));

        pad->confirmButton()->click();
        QCOMPARE(box->value(), 45);
        QCOMPARE(box->field()->text(), QStringLiteral("45"));
        QCOMPARE(changed.count(), 1);
        // The pointer clears itself when the pad is deleted, so a deleted pad and one that is
        // merely closed both count as gone.
        QVERIFY(!gpNumKeyPad || gpNumKeyPad->isClosed());
        QVERIFY(!box->field()->hasFocus());
        QCOMPARE(KitHost::Instance()->CurrentEdit(), nullptr);
    }

    void editBoxPhysicalKeysAfterTap()
    {
        QWidget page;
        page.resize(1200, 700);
        auto *box = new EditBox(0, 9999, &page, QStringLiteral("值"), QString(), 0, 1);
        box->setValue(7);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTest::mouseClick(box->field(), Qt::LeftButton);
        QVERIFY(gpNumKeyPad && gpNumKeyPad->fresh());
        QTest::keyClicks(box->field(), QStringLiteral("120"));
        QCOMPARE(box->field()->text(), QStringLiteral("120"));
        QTest::keyClick(box->field(), Qt::Key_Backspace);
        QCOMPARE(box->field()->text(), QStringLiteral("12"));
        // No confirm key is pressed here: losing the focus alone commits the 12.
        box->field()->clearFocus();
        QCOMPARE(box->value(), 12);
    }

    // Return on a plugged keyboard ends the entry as the keypad's confirm key does: what was typed is
    // kept, clamped to the field's range, and the keypad closes.
    void returnAcceptsWhatWasTyped_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("value");
        QTest::newRow("in range") << 0 << 10 << "7" << 7;
        QTest::newRow("clamped to the range") << 0 << 10 << "12" << 10;
        QTest::newRow("raised to the minimum") << 5 << 10 << "2" << 5;
    }
    void returnAcceptsWhatWasTyped()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(QString, keys);
        QFETCH(int, value);
        QWidget page;
        page.resize(1200, 700);
        auto *box = new EditBox(min, max, &page, QStringLiteral("模腔重检"), QString(), 0, 1);
        box->setValue(3);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTest::mouseClick(box->field(), Qt::LeftButton);
        QVERIFY(gpNumKeyPad);
        // A guarded pointer, because closing may delete the pad and the check after Return still
        // has to ask about it.
        QPointer<NumberKeyPad> pad = gpNumKeyPad.data();
        QTest::keyClicks(box->field(), keys);
        // Set up after the typing and before Return, so it counts the commit alone. In the row
        // with minimum 5 the box already holds 5, since setValue(3) was raised, and the signal is
        // still expected once when 2 commits as 5.
        QSignalSpy changed(box, &EditBox::valueChanged);
        QTest::keyClick(box->field(), Qt::Key_Return);
        QCOMPARE(box->value(), value);
        QCOMPARE(box->field()->text(), QString::number(value));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!pad || pad->isClosed() || !pad->isVisible());
        QVERIFY(!box->field()->hasFocus());

        // A plain integer field keeps its typed text the same way.
        auto *plain = new Edit(Edit::IntegerField, &page);
        plain->setGeometry(50, 300, 150, 50);
        plain->SetLimits(min, max);
        // The page is already visible, and a child added to a visible parent stays hidden until it
        // is shown itself.
        plain->show();
        QTest::mouseClick(plain, Qt::LeftButton);
        QVERIFY(gpNumKeyPad);
        pad = gpNumKeyPad.data();
        for (const QChar key : keys)
            pad->digitGroup()->button(key.digitValue())->click();
        QTest::keyClick(plain, Qt::Key_Return);
        QCOMPARE(plain->text(), QString::number(value));
        QVERIFY(!pad || pad->isClosed() || !pad->isVisible());
    }

    void plainEditLimits()
    {
        Edit swapped(Edit::IntegerField);
        // The limits are given in reverse and must be put in order, so that 500 is cut to 100 and
        // not to 10.
        swapped.SetLimits(100, 10);
        swapped.setText(QStringLiteral("500"));
        QCOMPARE(swapped.minimum(), 10);
        QCOMPARE(swapped.maximum(), 100);
        QCOMPARE(swapped.text(), QStringLiteral("100"));

        // Typed digits wait for the commit; text the program writes is limited at once.
        QWidget page;
        auto *edit = new Edit(Edit::IntegerField, &page);
        edit->SetLimits(30, 9999);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // Declared after the page, so it is destroyed first and the field outlives the pad bound
        // to it.
        NumberKeyPad pad(edit);
        pad.setContent(5);
        QCOMPARE(edit->text(), QStringLiteral("5"));
        pad.setContent(0);
        QCOMPARE(edit->text(), QStringLiteral("50"));
        // Takes 50 back to 5, below the minimum, so that the focus loss on the next line has
        // something to raise to 30.
        pad.eraseContent();
        edit->clearFocus();
        QCOMPARE(edit->text(), QStringLiteral("30"));
        edit->setText(QStringLiteral("12"));
        QCOMPARE(edit->text(), QStringLiteral("30"));
    }

    void freshPadOnPlainField()
    {
        Edit edit(Edit::IntegerField);
        edit.setText(QStringLiteral("42"));
        NumberKeyPad pad(&edit);
        QVERIFY(pad.fresh());
        pad.setContent(7);
        QCOMPARE(edit.text(), QStringLiteral("7"));
        pad.setContent(3);
        QCOMPARE(edit.text(), QStringLiteral("73"));
        QVERIFY(!pad.fresh());

        edit.setText(QStringLiteral("5"));
        // Erasing the last digit makes the pad fresh again. That is why the 4 typed below replaces
        // the 9 instead of giving 94.
        pad.eraseContent();
        QCOMPARE(edit.text(), QString());
        QVERIFY(pad.fresh());
        edit.setText(QStringLiteral("9"));
        pad.setContent(4);
        QCOMPARE(edit.text(), QStringLiteral("4"));
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("field");
        QTest::addColumn<QSize>("container");
        QTest::addColumn<QPoint>("position");
        const QSize pad(427, 230);
        QTest::newRow("below the field") << QRect(100, 100, 150, 50) << QSize(1818, 1017) << QPoint(100, 155);
        QTest::newRow("near the bottom: above") << QRect(100, 800, 150, 50) << QSize(1818, 1017) << QPoint(100, 580);
        // The pad would end at 1700 + 427 = 2127, beyond the container's 1818, so its left edge
        // becomes 1818 - 427 = 1391.
        QTest::newRow("right edge: shifted left") << QRect(1700, 100, 150, 50) << QSize(1818, 1017) << QPoint(1391, 155);
        // Below the field the pad would reach 355 + 230 = 585 in a container only 400 high, so it
        // goes above, at 300 - 5 - 230 = 65.
        QTest::newRow("short container: 5 above the field") << QRect(10, 300, 150, 50) << QSize(600, 400) << QPoint(10, 65);
        QTest::newRow("password box entry") << QRect(100, 230, 550, 60) << QSize(750, 550) << QPoint(100, 295);
    }
    void placement()
    {
        QFETCH(QRect, field);
        QFETCH(QSize, container);
        QFETCH(QPoint, position);
        QCOMPARE(KeypadPlacement::Position(field, QSize(427, 230), container, 1017), position);
    }

    // A pad that would hide the buttons of its box opens beside the box where the screen has room.
    void besideBox_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QRect>("field");
        QTest::addColumn<bool>("room");
        QTest::addColumn<QPoint>("position");
        const QRect entry(634, 463, 550, 60);
        // The pad keeps the field's x but clears the whole box: the box ends at 233 + 550 = 783,
        // and the gap of 5 gives 788.
        QTest::newRow("password box on the panel: below") << QRect(534, 233, 750, 550) << entry << true << QPoint(634, 788);
        // The box ends at 1060, leaving no room for 230 below it on a screen of 1080, so the pad
        // goes above the box at 500 - 5 - 230 = 265.
        QTest::newRow("no room below: above") << QRect(534, 500, 750, 560) << QRect(634, 730, 550, 60) << true
                                              << QPoint(634, 265);
        QTest::newRow("field at the right edge: kept on the screen") << QRect(534, 233, 750, 550)
                                                                     << QRect(1700, 463, 200, 60) << true
                                                                     << QPoint(1493, 788);
        QTest::newRow("box filling the screen: no room") << QRect(0, 0, 1920, 1080) << entry << false << QPoint();
    }
    void besideBox()
    {
        QFETCH(QRect, box);
        QFETCH(QRect, field);
        QFETCH(bool, room);
        QFETCH(QPoint, position);
        const QSize pad(427, 230);
        const QRect screen(0, 0, 1920, 1080);
        QPoint at;
        QCOMPARE(KeypadPlacement::BesideBox(box, field, pad, screen, &at), room);
        // Without room there is no position to check; the caller has to place the pad some other
        // way.
        if (!room)
            return;
        QCOMPARE(at, position);
        QVERIFY(screen.contains(QRect(at, pad)));
        QVERIFY(!box.intersects(QRect(at, pad)));
    }

    // Tapped in a box, the field's pad leaves the box's buttons to be pressed, and types into the field.
    void padInABoxLeavesItsButtonsVisible_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::addColumn<bool>("beside");
        QTest::newRow("room below the box") << QRect(100, 10, 500, 330) << true;
        QTest::newRow("box filling the screen: the pad stays in it") << QRect(0, 0, 800, 600) << false;
    }
    void padInABoxLeavesItsButtonsVisible()
    {
        QFETCH(QRect, box);
        QFETCH(bool, beside);
        QDialog dialog;
        // With no window frame, the dialog's outer rectangle is the one given to setGeometry, so
        // the data rows describe exactly what covers the screen.
        dialog.setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
        dialog.setGeometry(box);
        auto *edit = new Edit(Edit::IntegerField, &dialog);
        edit->setGeometry(20, 40, 300, 40);
        auto *button = new QPushButton(QStringLiteral("OK"), &dialog);
        button->setGeometry(150, 250, 135, 60);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The expected placement only makes sense if the whole dialog is on the screen, so this is
        // checked before the tap.
        QVERIFY(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(gpNumKeyPad);
        QVERIFY(gpNumKeyPad->isVisible());
        // Beside the box the pad has to be a window of its own, because a child widget is clipped
        // to its parent. When it stays inside, it is a child of the dialog.
        QCOMPARE(gpNumKeyPad->isWindow(), beside);
        if (beside) {
            // The pad and the dialog are separate windows here, so their rectangles are compared
            // in screen coordinates.
            const QRect pad(gpNumKeyPad->mapToGlobal(QPoint()), gpNumKeyPad->size());
            QVERIFY(!pad.intersects(QRect(button->mapToGlobal(QPoint()), button->size())));
            QVERIFY(!pad.intersects(QRect(edit->mapToGlobal(QPoint()), edit->size())));
            QVERIFY(dialog.screen()->availableGeometry().contains(pad));
        } else {
            QCOMPARE(gpNumKeyPad->parentWidget(), &dialog);
        }
        ClickDigits(gpNumKeyPad, QStringLiteral("42"));
        QCOMPARE(edit->text(), QStringLiteral("42"));
        QVERIFY(edit->hasFocus());
        gpNumKeyPad->HideUpdate();
        // The pad need not be gone when HideUpdate returns, so the check keeps running the event
        // loop until the pointer clears.
        QTRY_VERIFY(!gpNumKeyPad);
    }

    void letterFieldUsesLetterKeypad()
    {
        QWidget page;
        page.resize(1200, 700);
        auto *edit = new Edit(Edit::LetterField, &page);
        edit->setGeometry(50, 50, 300, 50);
        edit->setText(QStringLiteral("ab"));
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTest::mouseClick(edit, Qt::LeftButton);
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(edit->boundKeypad(), static_cast<QWidget *>(gpNumCharInput));
        QCOMPARE(gpNumCharInput->parentWidget(), &page);
        QVERIFY(gpNumCharInput->isVisible());
        QCOMPARE(gpNumCharInput->pos(), QPoint(50, 105));
        QCOMPARE(edit->text(), QStringLiteral("ab"));  // letter fields keep their text
        // The letter is appended to the kept "ab", whereas the first digit on a fresh number pad
        // replaces the text.
        gpNumCharInput->keyGroup()->button(11)->click();
        QCOMPARE(edit->text(), QStringLiteral("abq"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!gpNumCharInput->isVisible());
        // Showing the pad made it a child of this page, which would delete it on leaving the test.
        // Detaching it keeps the shared pad alive for the later test that uses gpNumCharInput.
        gpNumCharInput->setParent(nullptr);
    }

    // The open pad lives inside the page; when the page goes, the global pointer must not dangle. A
    // password field gives its focus back, so no focus-out closes the pad first.
    void openPadDiesWithItsContainer()
    {
        // Allocated on the heap so that the test can destroy the page while its pad is still open.
        auto *page = new QWidget;
        page->resize(800, 600);
        auto *edit = new Edit(Edit::IntegerField | Edit::PasswordField, page);
        edit->setEchoMode(QLineEdit::Password);
        edit->setGeometry(10, 10, 150, 50);
        page->show();
        QVERIFY(QTest::qWaitForWindowActive(page));
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(!edit->hasFocus());
        QVERIFY(gpNumKeyPad);
        QVERIFY(gpNumKeyPad->isVisible());
        delete page;
        QVERIFY(gpNumKeyPad.isNull());
        // The field was deleted with the page, so the host must not be left pointing at it.
        KitHost::Instance()->SetCurrentEdit(nullptr);
    }

    void focusOutHidesSingletonsAndClearsField()
    {
        QWidget page;
        auto *first = new Edit(Edit::IntegerField, &page);
        auto *second = new Edit(Edit::IntegerField, &page);
        second->move(0, 100);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        first->setFocus();
        QTRY_COMPARE(KitHost::Instance()->CurrentEdit(), first);
        // Connected once the first field has the focus, so the one signal counted is the loss
        // caused by focusing the second.
        QSignalSpy out(first, &Edit::focusOut);
        second->setFocus();
        QTRY_COMPARE(KitHost::Instance()->CurrentEdit(), second);
        QCOMPARE(out.count(), 1);
        QVERIFY(!gpNumberInput->isVisible());
        QVERIFY(!gpNumCharInput->isVisible());
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here as well. QTEST_MAIN creates the application object that the widgets need before
// running the slots.
QTEST_MAIN(TestEditFields)
#include "tst_editfields.moc"
