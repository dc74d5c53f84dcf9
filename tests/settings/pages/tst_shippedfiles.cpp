// What the build lays into every working folder for the help viewer, the side menu and the factory
// restore: help pages in both folders, the logo, and a factory archive holding the factory set.
#include <QCryptographicHash>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "settings/pages/helppages.h"

namespace {
QString TemplateDir()
{
    return qEnvironmentVariable("MONITOR_TEST_BINARY_DIR") + QStringLiteral("/workdir-template");
}

QByteArray Digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}
}  // namespace

class TestShippedFiles : public QObject
{
    Q_OBJECT
private slots:
    // Both languages explain the same pages, up to the alarm page the NG view opens, and each page is
    // a whole screen the viewer draws at its own size.
    void helpPagesInBothLanguages()
    {
        const QStringList chinese = HelpPages::PageFiles(TemplateDir() + QStringLiteral("/help/"));
        const QStringList english = HelpPages::PageFiles(TemplateDir() + QStringLiteral("/help-en/"));
        QVERIFY2(chinese.size() > HelpPages::AlarmPage, qPrintable(chinese.join(' ')));
        QCOMPARE(english.size(), chinese.size());
        for (const QString &folder : {QStringLiteral("/help/"), QStringLiteral("/help-en/")}) {
            for (const QString &page : HelpPages::PageFiles(TemplateDir() + folder)) {
                const QImage image(TemplateDir() + folder + page);
                QCOMPARE(image.size(), QSize(1920, 1080));
            }
        }
    }

    void logoIsShipped()
    {
        const QImage logo(TemplateDir() + QStringLiteral("/logo/logo.png"));
        QVERIFY(!logo.isNull());
    }

    // The factory restore hands this archive on; unpacked it must give back exactly the factory set.
    void factoryArchiveHoldsTheFactorySet()
    {
        const QString factory = TemplateDir() + QStringLiteral("/paraGroup/default");
        QTemporaryDir out;
        QVERIFY(out.isValid());
        QProcess tar;
        tar.start(QStringLiteral("tar"), {QStringLiteral("-xzf"), factory + QStringLiteral("/20clearsh.tar.gz"),
                                          QStringLiteral("-C"), out.path()});
        QVERIFY(tar.waitForFinished(30000));
        QCOMPARE(tar.exitCode(), 0);
        for (const QString &name : {QStringLiteral("PARAM.db"), QStringLiteral("SN.db")}) {
            const QByteArray unpacked = Digest(out.filePath(name));
            QVERIFY2(!unpacked.isEmpty(), qPrintable(name));
            QCOMPARE(unpacked, Digest(factory + QLatin1Char('/') + name));
        }
    }
};

QTEST_GUILESS_MAIN(TestShippedFiles)
#include "tst_shippedfiles.moc"
