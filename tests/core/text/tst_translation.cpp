// English translation file: installed only for language 1 and only when "./Translator/tr_en.qm" exists.
#include <QtTest>

#include <QCoreApplication>
#include <QFile>

#include "core/text/translation.h"
#include "testworkdir.h"

namespace {

QString BuiltTranslation()
{
    return qEnvironmentVariable("MONITOR_TEST_BINARY_DIR") + QStringLiteral("/workdir-template/Translator/tr_en.qm");
}

// A source text the English file is known to translate.
QString OkButtonText() { return QCoreApplication::translate("Warnbox", "确定"); }

}  // namespace

class TestTranslation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!QFile::exists(BuiltTranslation()))
            QSKIP("the built translation file is not there (MONITOR_TEST_BINARY_DIR unset?)");
    }

    // The cases that install nothing come first: an installed translator stays for the process.
    void otherLanguagesInstallNothing_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Simplified Chinese") << 0;
        QTest::newRow("Traditional Chinese") << 2;
        QTest::newRow("Japanese") << 3;
    }
    void otherLanguagesInstallNothing()
    {
        QFETCH(int, language);
        TestWorkDir dir;
        QDir().mkpath(QStringLiteral("Translator"));
        QVERIFY(QFile::copy(BuiltTranslation(), QStringLiteral("Translator/tr_en.qm")));
        QVERIFY(!InstallTranslation(language));
        QCOMPARE(OkButtonText(), QString::fromUtf8(u8"确定"));
    }

    void englishWithoutTheFileInstallsNothing()
    {
        TestWorkDir dir;
        QVERIFY(!InstallTranslation(1));
        QCOMPARE(OkButtonText(), QString::fromUtf8(u8"确定"));
    }

    void englishWithTheFileTranslates()
    {
        TestWorkDir dir;
        QDir().mkpath(QStringLiteral("Translator"));
        QVERIFY(QFile::copy(BuiltTranslation(), QStringLiteral("Translator/tr_en.qm")));
        QVERIFY(InstallTranslation(1));
        QCOMPARE(OkButtonText(), QStringLiteral("Confirm"));
        // The translator outlives the working folder it was read from.
        QCOMPARE(QCoreApplication::translate("Warnbox", "取消"), QStringLiteral("Cancel"));
    }
};

QTEST_GUILESS_MAIN(TestTranslation)
#include "tst_translation.moc"
