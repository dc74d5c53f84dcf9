// Password box: access level by entry, protection, operator password and the time-bound service code.
#include <QButtonGroup>
#include <QtTest>

#include "platform/appsettings.h"
#include "core/params/passwordhash.h"
#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "modalanswer.h"
#include "testworkdir.h"
#include "widgets/accesscheck.h"
#include "widgets/cancelbtn.h"
#include "widgets/edit.h"
#include "widgets/inputbox.h"
#include "widgets/kitglobals.h"
#include "widgets/kithost.h"
#include "widgets/numberkeypad.h"
#include "widgets/okbtn.h"

namespace {
const QDateTime Clock(QDate(2026, 3, 5), QTime(14, 20));
const QString Code = QStringLiteral("4711");

void ClickDigits(NumberKeyPad *pad, const QString &digits)
{
    for (QChar digit : digits)
        pad->digitGroup()->button(digit.digitValue())->click();
}
}  // namespace

class TestInputbox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FillTextTable();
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
        LanguageIndex = 0;
        KitHost::Instance()->SetAccessLevel(0);
    }
    void cleanup() { dir_.reset(); }

    void passwordCheck_data()
    {
        QTest::addColumn<int>("protection");
        QTest::addColumn<QString>("operatorPassword");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("levelBefore");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("placeholderRow");

        QTest::newRow("protection off: service code") << 0 << "1111" << Code << 0 << true << 2 << 125;
        QTest::newRow("protection off: code with time refused") << 0 << "1111" << Code + "030514" << 0 << false << 0 << 357;
        QTest::newRow("protection on: code alone refused") << 1 << "1111" << Code << 0 << false << 0 << 357;
        QTest::newRow("protection on: code with month day hour") << 1 << "1111" << Code + "030514" << 0 << true << 2 << 125;
        QTest::newRow("protection on: last hour's text refused") << 1 << "1111" << Code + "030513" << 0 << false << 0 << 357;
        QTest::newRow("protection on: minutes do not count") << 1 << "1111" << Code + "0305142" << 0 << false << 0 << 357;
        QTest::newRow("operator password") << 1 << "1111" << "1111" << 0 << true << 1 << 125;
        QTest::newRow("operator password is case-sensitive") << 1 << "abC" << "abc" << 0 << false << 0 << 357;
        QTest::newRow("empty operator password, empty entry") << 1 << "" << "" << 0 << true << 1 << 125;
        QTest::newRow("wrong password drops service level") << 0 << "1111" << "9999" << 2 << false << 0 << 357;
        QTest::newRow("wrong password drops operator level") << 0 << "1111" << "9999" << 1 << false << 0 << 357;
        QTest::newRow("service code wins over equal operator password") << 0 << "4711" << Code << 0 << true << 2 << 125;
        QTest::newRow("built-in code is not valid once a code is set") << 0 << "1111" << "2580" << 0 << false << 0 << 357;
    }
    void passwordCheck()
    {
        QFETCH(int, protection);
        QFETCH(QString, operatorPassword);
        QFETCH(QString, entry);
        QFETCH(int, levelBefore);
        QFETCH(bool, accepted);
        QFETCH(int, level);
        QFETCH(int, placeholderRow);
        record_.slot[Slot::PasswordOn] = protection;
        SetOperatorPassword(record_, operatorPassword);
        KitHost::Instance()->SetAccessLevel(levelBefore);

        inputbox box(1);
        box.entry()->setText(entry);
        box.accept();
        QCOMPARE(box.result() == QDialog::Accepted, accepted);
        QCOMPARE(KitHost::Instance()->AccessLevel(), level);
        QCOMPARE(box.entry()->placeholderText(), TextRow(placeholderRow));
        if (!accepted)
            QVERIFY(box.entry()->text().isEmpty());
    }

    void defaultServiceCodeWithoutSetting()
    {
        QVERIFY(dir_->writeFile(AppSettings::FileName(), ""));
        AppSettings::Reload();
        QCOMPARE(AccessCheck::StoredServiceCodeHash(), AccessCheck::DefaultServiceCodeHash());
        QVERIFY(!AccessCheck::DefaultServiceCodeHash().contains(QStringLiteral("2580")));
        QCOMPARE(AccessCheck::LevelFor(QStringLiteral("2580"), &record_, Clock, AccessCheck::StoredServiceCodeHash()),
                 AccessCheck::Service);
    }

    void serviceCodeForms_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("matches");
        const QString old = QStringLiteral("sha256:pepper:")
            + QString::fromLatin1(QCryptographicHash::hash("pepper4711", QCryptographicHash::Sha256).toHex());
        QTest::newRow("earlier sha256 form still read") << old << "4711" << true;
        QTest::newRow("earlier sha256 form, other code") << old << "4712" << false;
        const QString derived = AccessCheck::HashServiceCode("4711", "pepper", 1000);
        QTest::newRow("key derivation form") << derived << "4711" << true;
        QTest::newRow("key derivation form, other code") << derived << "4712" << false;
        QTest::newRow("iterations are part of the hash")
            << QString(derived).replace(":1000:", ":1001:") << "4711" << false;
    }
    void serviceCodeForms()
    {
        QFETCH(QString, stored);
        QFETCH(QString, entry);
        QFETCH(bool, matches);
        QCOMPARE(AccessCheck::ServiceCodeMatches(entry, stored), matches);
    }

    void newCodesUseASlowDerivation()
    {
        const QString hash = AccessCheck::HashServiceCode("4711", "pepper");
        QCOMPARE(hash.section(':', 0, 1), QStringLiteral("pbkdf2-sha256:%1").arg(AccessCheck::ServiceCodeIterations));
        QVERIFY(AccessCheck::ServiceCodeIterations >= 10000);
        // PBKDF2-HMAC-SHA256 as other tools compute it.
        QCOMPARE(AccessCheck::HashServiceCode("2580", "MdZ4rT8q", 30000).section(':', 3),
                 QStringLiteral("be2e057be6b30f1ab0e3bfd7de82f295dc3b4970e91a01de181665a150854e60"));
        QVERIFY(AccessCheck::DefaultServiceCodeHash().startsWith("pbkdf2-sha256:"));
    }

    void malformedSettingGivesNoServiceAccess_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("clear code") << "4711";
        QTest::newRow("other hash") << "md5:salt:0123";
        QTest::newRow("short digest") << "sha256:pepper:abcd";
        QTest::newRow("iterations not a number") << "pbkdf2-sha256:many:pepper:" + QString(64, '0');
        QTest::newRow("no iterations") << "pbkdf2-sha256:0:pepper:" + QString(64, '0');
        QTest::newRow("iterations that would hang the box") << "pbkdf2-sha256:2000000000:pepper:" + QString(64, '0');
        QTest::newRow("empty") << "";
    }
    void malformedSettingGivesNoServiceAccess()
    {
        QFETCH(QString, stored);
        QVERIFY(!AccessCheck::IsServicePassword(Code, false, Clock, stored));
        QVERIFY(!AccessCheck::IsServicePassword(stored, false, Clock, stored));
    }

    void errorPlaceholderInTheCurrentLanguage()
    {
        LanguageIndex = 3;
        inputbox box(1);
        box.entry()->setText(QStringLiteral("0000"));
        box.accept();
        QCOMPARE(box.entry()->placeholderText(), TextTable[357 * TextLanguages + 3]);
        LanguageIndex = 0;
    }

    void cancelKeepsLevel_data()
    {
        QTest::addColumn<int>("levelBefore");
        QTest::newRow("none") << 0;
        QTest::newRow("operator") << 1;
        QTest::newRow("service") << 2;
    }
    void cancelKeepsLevel()
    {
        QFETCH(int, levelBefore);
        KitHost::Instance()->SetAccessLevel(levelBefore);
        inputbox box(1);
        ModalAnswer answer(ModalAnswer::Cancel, [](QWidget *open) {
            static_cast<inputbox *>(open)->entry()->setText(Code);
        });
        QCOMPARE(box.exec(), 0);
        QCOMPARE(KitHost::Instance()->AccessLevel(), levelBefore);
        QVERIFY(box.entry()->text().isEmpty());
    }

    // The operator taps the entry, types on the digit pad that opens in the box and confirms; a wrong
    // first try leaves the box open for a second one.
    void passwordTypedOnKeypad()
    {
        record_.slot[Slot::PasswordOn] = 1;
        SetOperatorPassword(record_, QStringLiteral("1234"));
        inputbox box(1);
        QCOMPARE(box.geometry(), QRect(534, 233, 750, 550));
        QCOMPARE(box.cancelButton()->pos(), QPoint(225, 395));
        QCOMPARE(box.confirmButton()->pos(), QPoint(390, 395));
        QString placeholderAfterWrongTry;
        auto type = [](const QString &digits) {
            return [digits](QWidget *open) {
                auto *dialog = static_cast<inputbox *>(open);
                QVERIFY(QTest::qWaitForWindowActive(dialog));
                QTest::mouseClick(dialog->entry(), Qt::LeftButton);
                QVERIFY(gpNumKeyPad);
                QCOMPARE(gpNumKeyPad->field(), dialog->entry());
                QCOMPARE(gpNumKeyPad->parentWidget(), dialog);
                QVERIFY(gpNumKeyPad->isVisible());
                ClickDigits(gpNumKeyPad, digits);
            };
        };
        ModalAnswer answer(ModalAnswer::Confirm, type(QStringLiteral("99")));
        answer.Then(ModalAnswer::Confirm, [&](QWidget *open) {
            placeholderAfterWrongTry = static_cast<inputbox *>(open)->entry()->placeholderText();
            type(QStringLiteral("1234"))(open);
        });
        QCOMPARE(box.exec(), 1);
        QCOMPARE(answer.answered(), 2);
        QCOMPARE(placeholderAfterWrongTry, TextRow(357));
        QCOMPARE(KitHost::Instance()->AccessLevel(), 1);
    }

private:
    SysParam record_;
    QScopedPointer<TestWorkDir> dir_;
};

QTEST_MAIN(TestInputbox)
#include "tst_inputbox.moc"
