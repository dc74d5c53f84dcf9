// Translation files: each of English, Traditional Chinese and Japanese installs its own file from
// "./Translator/" when it is there; Simplified Chinese, the source language, installs none.
#include <QtTest>

#include <QCoreApplication>
#include <QFile>

#include "core/text/translation.h"
#include "testworkdir.h"

namespace {

const char *const Files[] = {"tr_en.qm", "tr_zh_TW.qm", "tr_ja.qm"};

QString Built(const char *file)
{
    return qEnvironmentVariable("MONITOR_TEST_BINARY_DIR") + QStringLiteral("/workdir-template/Translator/")
           + QLatin1String(file);
}

// Lays the built files into the working folder's Translator/, all but `missing`.
bool LayFiles(const QString &missing = QString())
{
    if (!QDir().mkpath(QStringLiteral("Translator")))
        return false;
    for (const char *file : Files) {
        if (QLatin1String(file) != missing && !QFile::copy(Built(file), QStringLiteral("Translator/") + QLatin1String(file)))
            return false;
    }
    return true;
}

// Texts each file is known to translate.
QString StopButtonText() { return QCoreApplication::translate("DottomDockWidget", "停止检测"); }
QString CancelButtonText() { return QCoreApplication::translate("Warnbox", "取消"); }

}  // namespace

class TestTranslation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        for (const char *file : Files) {
            if (!QFile::exists(Built(file)))
                QSKIP("the built translation files are not there (MONITOR_TEST_BINARY_DIR unset?)");
        }
    }

    // The cases that install nothing come first: an installed translator stays for the process.
    void simplifiedChineseInstallsNothing()
    {
        TestWorkDir dir;
        QVERIFY(LayFiles());
        QVERIFY(!InstallTranslation(0));
        QCOMPARE(StopButtonText(), QString::fromUtf8(u8"停止检测"));
    }

    void languageWithoutItsFileInstallsNothing_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("file");
        QTest::newRow("English") << 1 << QStringLiteral("tr_en.qm");
        QTest::newRow("Traditional Chinese") << 2 << QStringLiteral("tr_zh_TW.qm");
        QTest::newRow("Japanese") << 3 << QStringLiteral("tr_ja.qm");
    }
    void languageWithoutItsFileInstallsNothing()
    {
        QFETCH(int, language);
        QFETCH(QString, file);
        TestWorkDir dir;
        // The other languages' files are there; the chosen language's is not.
        QVERIFY(LayFiles(file));
        QVERIFY(!InstallTranslation(language));
        QCOMPARE(StopButtonText(), QString::fromUtf8(u8"停止检测"));
    }

    // The rows run in this order and the translator installed last answers first, so each row sees
    // its own language although the earlier rows' translators stay installed.
    void eachLanguageShowsItsOwnFile_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("English") << 1 << QStringLiteral("Stop Detection") << QStringLiteral("Cancel");
        QTest::newRow("Traditional Chinese") << 2 << QString::fromUtf8(u8"停止檢測") << QString::fromUtf8(u8"取消");
        QTest::newRow("Japanese") << 3 << QString::fromUtf8(u8"検出停止") << QString::fromUtf8(u8"キャンセル");
    }
    void eachLanguageShowsItsOwnFile()
    {
        QFETCH(int, language);
        QFETCH(QString, stop);
        QFETCH(QString, cancel);
        {
            TestWorkDir dir;
            QVERIFY(LayFiles());
            QVERIFY(InstallTranslation(language));
        }
        // The translator outlives the working folder it was read from.
        QCOMPARE(StopButtonText(), stop);
        QCOMPARE(CancelButtonText(), cancel);
    }
};

QTEST_GUILESS_MAIN(TestTranslation)
#include "tst_translation.moc"
