// On-screen keypads: key layout, typing into the bound or current field, case and symbol states.
#include <QButtonGroup>
#include <QtTest>

#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "widgets/colorbutton.h"
#include "widgets/edit.h"
#include "widgets/kitglobals.h"
#include "widgets/kithost.h"
#include "widgets/letterkeylayout.h"
#include "widgets/numberinput.h"
#include "widgets/numberkeypad.h"
#include "widgets/numcharinput.h"

class TestKeypads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { FillTextTable(); }
    void cleanup() { KitHost::Instance()->SetCurrentEdit(nullptr); }

    void numberKeyPadLayout()
    {
        Edit field(Edit::IntegerField);
        NumberKeyPad pad(&field);
        QCOMPARE(pad.size(), QSize(427, 230));
        QCOMPARE(pad.parentWidget(), &field);
        QCOMPARE(pad.focusPolicy(), Qt::NoFocus);
        QVERIFY(pad.windowFlags() & Qt::WindowStaysOnTopHint);
        const QPoint places[10] = {{111, 157}, {5, 5},    {111, 5},  {217, 5},  {323, 5},
                                   {5, 81},    {111, 81}, {217, 81}, {323, 81}, {5, 157}};
        for (int digit = 0; digit <= 9; ++digit) {
            QAbstractButton *key = pad.digitGroup()->button(digit);
            QVERIFY(key);
            QCOMPARE(key->text(), QString::number(digit));
            QCOMPARE(key->geometry(), QRect(places[digit], QSize(100, 70)));
            QCOMPARE(key->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(pad.eraseButton()->geometry(), QRect(217, 157, 100, 70));
        QCOMPARE(pad.eraseButton()->text(), QStringLiteral("退格"));
        QCOMPARE(pad.confirmButton()->geometry(), QRect(323, 157, 100, 70));
        QCOMPARE(pad.confirmButton()->text(), QStringLiteral("确定"));
    }

    void padWithoutFieldDoesNothing()
    {
        NumberKeyPad pad(nullptr);
        pad.setContent(5);
        pad.eraseContent();
        pad.eraseAll();
        QVERIFY(pad.fresh());
    }

    void numberInputTypesIntoCurrentField()
    {
        NumberInput input(nullptr);
        QVERIFY(input.isHidden());
        QCOMPARE(input.size(), QSize(427, 230));
        QCOMPARE(input.digitGroup()->button(0)->geometry(), QRect(110, 155, 100, 70));
        QCOMPARE(input.digitGroup()->button(8)->geometry(), QRect(320, 80, 100, 70));
        input.setContent(3);  // no current field: nothing happens
        Edit field(Edit::IntegerField);
        field.setText(QStringLiteral("42"));
        KitHost::Instance()->SetCurrentEdit(&field);
        input.eraseAll();
        QCOMPARE(field.text(), QString());
        QVERIFY(input.fresh());
        input.setContent(3);
        input.setContent(1);
        QCOMPARE(field.text(), QStringLiteral("31"));
        input.eraseContent();
        QCOMPARE(field.text(), QStringLiteral("3"));
    }

    void letterKeypadLayout()
    {
        NumCharInput input(nullptr);
        QCOMPARE(input.size(), QSize(785, 295));
        QVERIFY(input.isHidden());
        const struct
        {
            int id;
            QPoint at;
            char text;
        } keys[] = {{0, {10, 10}, '1'},   {10, {710, 10}, '_'},  {11, {42, 80}, 'q'},  {20, {672, 80}, 'p'},
                    {21, {62, 150}, 'a'}, {29, {622, 150}, 'l'}, {30, {106, 220}, 'z'}, {36, {526, 220}, 'm'}};
        for (const auto &key : keys) {
            QAbstractButton *button = input.keyGroup()->button(key.id);
            QCOMPARE(button->geometry(), QRect(key.at, QSize(65, 65)));
            QCOMPARE(button->text(), QString(QLatin1Char(key.text)));
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(input.symbolButton()->geometry(), QRect(695, 150, 80, 65));
        QCOMPARE(input.capsButton()->geometry(), QRect(10, 220, 80, 65));
        QCOMPARE(input.eraseButton()->geometry(), QRect(605, 220, 80, 65));
        QCOMPARE(input.hideButton()->geometry(), QRect(695, 220, 80, 65));
        QCOMPARE(input.capsButton()->text(), TextRow(158));
        QCOMPARE(input.symbolButton()->text(), TextRow(441));
    }

    void caseAndSymbolStates_data()
    {
        QTest::addColumn<QString>("presses");  // c: caps key, s: symbol key
        QTest::addColumn<QString>("letterRows");
        QTest::addColumn<int>("capsRow");
        QTest::addColumn<int>("symbolRow");
        const QString lower = QStringLiteral("qwertyuiopasdfghjklzxcvbnm");
        const QString upper = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM");
        const QString punctuation = QStringLiteral("-=[]\\;',./@#$%^?*()`~!{}:\"");
        QTest::newRow("start") << "" << lower << 158 << 441;
        QTest::newRow("caps") << "c" << upper << 159 << 441;
        QTest::newRow("caps twice") << "cc" << lower << 158 << 441;
        QTest::newRow("symbols") << "s" << punctuation << 158 << 442;
        QTest::newRow("symbols twice") << "ss" << lower << 158 << 441;
        QTest::newRow("caps while symbols shown") << "sc" << upper << 159 << 441;
        QTest::newRow("symbols while upper case") << "cs" << punctuation << 158 << 442;
    }
    void caseAndSymbolStates()
    {
        QFETCH(QString, presses);
        QFETCH(QString, letterRows);
        QFETCH(int, capsRow);
        QFETCH(int, symbolRow);
        NumCharInput input(nullptr);
        for (QChar press : presses)
            (press == QLatin1Char('c') ? input.capsButton() : input.symbolButton())->click();
        QString shown;
        for (int id = 11; id < LetterKeyLayout::KeyCount; ++id)
            shown += input.keyGroup()->button(id)->text();
        QCOMPARE(shown, letterRows);
        QString digits;
        for (int id = 0; id < 11; ++id)
            digits += input.keyGroup()->button(id)->text();
        QCOMPARE(digits, QStringLiteral("1234567890_"));
        QCOMPARE(input.capsButton()->text(), TextRow(capsRow));
        QCOMPARE(input.symbolButton()->text(), TextRow(symbolRow));
    }

    void reopenedInLowerCase()
    {
        NumCharInput input(nullptr);
        input.show();
        input.capsButton()->click();
        QCOMPARE(input.keyGroup()->button(11)->text(), QStringLiteral("Q"));
        input.hideButton()->click();
        QVERIFY(!input.isVisible());
        input.show();
        QCOMPARE(input.keyGroup()->button(11)->text(), QStringLiteral("q"));
        QCOMPARE(input.capsButton()->text(), TextRow(158));
    }

    void letterKeysTypeIntoCurrentField()
    {
        NumCharInput input(nullptr);
        input.keyGroup()->button(12)->click();  // no current field
        Edit field(Edit::LetterField);
        field.setText(QStringLiteral("ab"));
        field.setCursorPosition(0);
        KitHost::Instance()->SetCurrentEdit(&field);
        input.capsButton()->click();
        input.keyGroup()->button(12)->click();
        QCOMPARE(field.text(), QStringLiteral("abW"));
        QCOMPARE(field.cursorPosition(), 3);
        input.symbolButton()->click();
        input.keyGroup()->button(35)->click();
        QCOMPARE(field.text(), QStringLiteral("abW:"));
        input.eraseButton()->click();
        input.eraseButton()->click();
        QCOMPARE(field.text(), QStringLiteral("ab"));
        QCOMPARE(field.cursorPosition(), 2);
    }

    // A singleton re-parented into a page dies with it; its pointer is cleared and a new one is made.
    void singletonsClearTheirPointers()
    {
        EnsureKeypads();
        QVERIFY(gpNumberInput && gpNumCharInput);
        auto *page = new QWidget;
        gpNumberInput->setParent(page);
        gpNumCharInput->setParent(page);
        delete page;
        QVERIFY(!gpNumberInput);
        QVERIFY(!gpNumCharInput);
        QVERIFY(EnsureKeypads());
        QVERIFY(gpNumberInput && gpNumCharInput);
    }

    // A pad opens over buttons and fields: none of what lies behind it shows between its keys.
    void keypadHidesWhatLiesBehind_data()
    {
        QTest::addColumn<int>("kind");  // 0 field-bound pad, 1 digit singleton, 2 letter keypad
        QTest::newRow("field-bound digit pad") << 0;
        QTest::newRow("digit keypad") << 1;
        QTest::newRow("letter keypad") << 2;
    }
    void keypadHidesWhatLiesBehind()
    {
        QFETCH(int, kind);
        QImage seen[2];
        const QColor behind[2] = {Qt::red, Qt::green};
        for (int i = 0; i < 2; ++i) {
            QWidget page;
            page.resize(900, 400);
            page.setAutoFillBackground(true);
            QPalette palette = page.palette();
            palette.setColor(QPalette::Window, behind[i]);
            page.setPalette(palette);
            Edit field(Edit::IntegerField);
            QWidget *pad = kind == 0 ? static_cast<QWidget *>(new NumberKeyPad(&field))
                           : kind == 1 ? static_cast<QWidget *>(new NumberInput(nullptr))
                                       : static_cast<QWidget *>(new NumCharInput(nullptr));
            pad->setParent(&page);
            pad->move(20, 30);
            pad->show();
            seen[i] = page.grab(pad->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
            delete pad;
        }
        QCOMPARE(seen[0].size(), seen[1].size());
        QVERIFY2(seen[0] == seen[1], "the page behind the keypad shows through it");
    }

    void keypadFrameColour()
    {
        Edit field(Edit::IntegerField);
        NumberKeyPad pad(&field);
        const QImage picture = pad.grab().toImage();
        QCOMPARE(QColor(picture.pixel(0, 0)), QColor(0x19, 0x15, 0x32));
        QCOMPARE(QColor(picture.pixel(426, 229)), QColor(0x19, 0x15, 0x32));
    }
};

QTEST_MAIN(TestKeypads)
#include "tst_keypads.moc"
