// Password fields: the placeholder asking for the password shows whole in every language, and a keyboard
// plugged into the panel types the password although the field gives its focus back when pressed.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QtTest>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "platform/appsettings.h"
#include "testworkdir.h"
#include "widgets/accesscheck.h"
#include "widgets/captionfit.h"
#include "widgets/edit.h"
#include "widgets/inputbox.h"
#include "widgets/kitcaption.h"
#include "widgets/kitglobals.h"
#include "widgets/kithost.h"
#include "widgets/kitstyle.h"
#include "widgets/numberkeypad.h"
#include "widgets/stylehelpers.h"

namespace {
const QDateTime Clock(QDate(2026, 3, 5), QTime(14, 20));
const QString Code = QStringLiteral("4711");

// Keys as a plugged keyboard sends them: to the window, which hands them to its focus widget if any.
void TypeOnKeyboard(QWidget *window, const QString &keys)
{
    for (QChar key : keys)
        QTest::keyClick(window->windowHandle(), key.toLatin1());
}

// A password field as the settings pages have it: narrow, under the program's style sheet (its font,
// frame and padding).
Edit *PasswordField(QWidget *page)
{
    ApplyBaseStyleSheet(page, QString());
    auto *field = new Edit(Edit::IntegerField | Edit::PasswordField | Edit::KeypadInGrandparent, page);
    field->setFixedSize(120, 50);
    field->move(40, 40);
    field->SetAppendDigits(true);
    field->setEchoMode(QLineEdit::Password);
    return field;
}
}  // namespace

class TestPasswordField : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FillTextTable();
        KitStyle::Install();
        SysParamLive = &record_;
        AccessCheck::SetClock([] { return Clock; });
    }
    void init()
    {
        dir_.reset(new TestWorkDir);
        QVERIFY(dir_->writeFile(AppSettings::FileName(),
                                "[access]\nserviceCodeHash=" +
                                    AccessCheck::HashServiceCode(Code, QStringLiteral("pepper")).toUtf8() + "\n"));
        AppSettings::Reload();
        record_ = SysParam();
        KitHost::Instance()->SetAccessLevel(0);
    }
    void cleanup()
    {
        KitStyle::SetWatcher({});
        KitHost::Instance()->SetCurrentEdit(nullptr);
        LanguageIndex = 0;
        dir_.reset();
    }

    // Pressed, the field asks for the password in the current language; the line edit would cut the
    // longer texts with an ellipsis ("パスワー…"), the field shows them whole.
    void placeholderShowsWhole_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Simplified Chinese") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("Traditional Chinese") << 2;
        QTest::newRow("Japanese") << 3;
    }
    void placeholderShowsWhole()
    {
        QFETCH(int, language);
        LanguageIndex = language;
        QWidget page;
        page.resize(600, 400);
        Edit *field = PasswordField(&page);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QFont typed = field->font();
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(!field->hasFocus());
        const QString asked = TextRow(125);
        QCOMPARE(field->placeholderText(), asked);

        QList<KitStyle::Drawn> drawn;
        KitStyle::SetWatcher([&](const KitStyle::Drawn &text) {
            if (text.widget == field)
                drawn << text;
        });
        field->repaint();
        KitStyle::SetWatcher({});
        QCOMPARE(drawn.size(), 1);
        const KitStyle::Drawn &shown = drawn[0];
        QCOMPARE(shown.text, asked);
        // Whole: the text as given but for a line break where a reader breaks, inside its box at the size
        // drawn, no smaller than read at a glance. (The field keeps its width, so the longest text cannot
        // stand at the size of its neighbours.)
        QCOMPARE(QString(shown.shown).remove(QLatin1Char('\n')), asked);
        QVERIFY2(CaptionFit::FitsDrawnWith(shown.shown, shown.font, shown.box, shown.flags), qPrintable(shown.shown));
        QCOMPARE(CaptionFit::BreakInsideWord(asked, shown.shown), QString());
        QVERIFY2(QFontInfo(shown.font).pixelSize() >= CaptionFit::ReadablePixelSize,
                 qPrintable(QString::number(QFontInfo(shown.font).pixelSize())));
        // In the field's place, the typed text's font untouched.
        QCOMPARE(field->size(), QSize(120, 50));
        QCOMPARE(field->font(), typed);
        QVERIFY(field->rect().contains(shown.box));
        if (CaptionFit::FitsAsGiven(asked, field->font(), shown.box))
            QCOMPARE(shown.shown, asked);

        // Once typed, the field shows the dots as the line edit draws them.
        gpNumKeyPad->digitGroup()->button(7)->click();
        QCOMPARE(field->text(), QStringLiteral("7"));
        QVERIFY(!field->PaintsOwnPlaceholder());
    }

    // The field gives its focus back when pressed, so a plugged keyboard's keys reach its window: digits
    // and Backspace are the password's, next to what the pad types.
    void keyboardTypesIntoThePressedField()
    {
        QDialog page;
        page.resize(600, 400);
        Edit *field = PasswordField(&page);
        auto *save = new QPushButton(QStringLiteral("save"), &page);
        save->setGeometry(40, 300, 100, 50);
        save->setDefault(true);
        QSignalSpy saved(save, &QPushButton::clicked);
        auto *other = new Edit(Edit::IntegerField, &page);
        other->setGeometry(300, 40, 120, 50);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(!field->hasFocus());
        QCOMPARE(KitHost::Instance()->CurrentEdit(), field);
        TypeOnKeyboard(&page, QStringLiteral("12"));
        QTest::keyClick(page.windowHandle(), Qt::Key_Backspace);
        gpNumKeyPad->digitGroup()->button(5)->click();
        TypeOnKeyboard(&page, QStringLiteral("3"));
        QCOMPARE(field->text(), QStringLiteral("153"));
        QVERIFY(!field->hasFocus());

        // Return ends the entry as the pad's confirm key does; the page's default button is not pressed.
        QPointer<NumberKeyPad> pad = gpNumKeyPad.data();
        QVERIFY(pad && pad->isVisible());
        QTest::keyClick(page.windowHandle(), Qt::Key_Return);
        QVERIFY(pad.isNull() || !pad->isVisible());
        QCOMPARE(field->text(), QStringLiteral("153"));
        QCOMPARE(saved.count(), 0);  // the field's Return, not the page's

        // Another field pressed takes the keys itself.
        QTest::mouseClick(other, Qt::LeftButton);
        QTRY_VERIFY(other->hasFocus());
        TypeOnKeyboard(&page, QStringLiteral("9"));
        QCOMPARE(field->text(), QStringLiteral("153"));
    }

    // In the password box the keyboard's Return is the box's confirm button: a wrong code keeps the box
    // open for another try, the right one closes it with the access level set.
    void passwordBoxTypedOnKeyboard()
    {
        inputbox box(1);
        int tries = 0;
        QString placeholderAfterWrongTry;
        QTimer::singleShot(0, &box, [&] {
            QVERIFY(QTest::qWaitForWindowActive(&box));
            QTest::mouseClick(box.entry(), Qt::LeftButton);
            QVERIFY(gpNumKeyPad && gpNumKeyPad->isVisible());
            TypeOnKeyboard(&box, QStringLiteral("99"));
            QTest::keyClick(box.windowHandle(), Qt::Key_Return);
            ++tries;
            QVERIFY(box.isVisible());
            placeholderAfterWrongTry = box.entry()->placeholderText();
            QTest::mouseClick(box.entry(), Qt::LeftButton);
            TypeOnKeyboard(&box, Code);
            QTest::keyClick(box.windowHandle(), Qt::Key_Enter);
            ++tries;
        });
        QTimer::singleShot(30000, &box, &QDialog::reject);
        QCOMPARE(box.exec(), 1);
        QCOMPARE(tries, 2);
        QCOMPARE(placeholderAfterWrongTry, TextRow(357));
        QCOMPARE(KitHost::Instance()->AccessLevel(), 2);
    }

private:
    SysParam record_;
    QScopedPointer<TestWorkDir> dir_;
};

QTEST_MAIN(TestPasswordField)
#include "tst_passwordfield.moc"
