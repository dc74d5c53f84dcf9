// Update package listing through the machine's own tar: archives made elsewhere list cleanly even when tar
// says something about them on its error output, and entries that would unpack outside the folder are
// refused.
#include <QtTest>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "settings/maintenance/packagecheck.h"

namespace {
bool Write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Runs tar in `folder`; empty when it did, else what it said.
QString Tar(const QString &folder, const QStringList &arguments)
{
    QProcess tar;
    tar.setWorkingDirectory(folder);
    tar.setProcessChannelMode(QProcess::MergedChannels);
    tar.start(QStringLiteral("tar"), arguments);
    if (!tar.waitForFinished(30000) || tar.exitStatus() != QProcess::NormalExit || tar.exitCode() != 0)
        return QStringLiteral("tar failed: ") + QString::fromLocal8Bit(tar.readAll());
    return QString();
}
}  // namespace

class TestPackageCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("tar")).isEmpty())
            QSKIP("no tar on this machine");
    }

    void listing_data()
    {
        QTest::addColumn<QStringList>("tarArguments");  // run in the work folder; "ARCHIVE" and "TOP" filled in
        QTest::addColumn<int>("listing");
        const int clean = int(PackageCheck::Listing::Clean);
        const int unsafe = int(PackageCheck::Listing::Unsafe);
        QTest::newRow("plain archive") << QStringList{"-czf", "ARCHIVE", "app"} << clean;
        // Archives packed on a Mac carry such keywords; GNU tar names each one it skips on its error output.
        QTest::newRow("unknown extended header keywords")
            << QStringList{"--format=pax", "--pax-option=LIBARCHIVE.xattr.com.apple.provenance:=AQ", "-czf", "ARCHIVE",
                           "app"}
            << clean;
        QTest::newRow("an entry climbing out with ..")
            << QStringList{"-P", "-czf", "ARCHIVE", "app", "app/../top.txt"} << unsafe;
        QTest::newRow("an absolute entry") << QStringList{"-P", "-czf", "ARCHIVE", "TOP"} << unsafe;
    }
    void listing()
    {
        QFETCH(QStringList, tarArguments);
        QFETCH(int, listing);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath("work/app"));
        const QString work = dir.filePath("work");
        QVERIFY(Write(work + "/app/monitor", "program"));
        QVERIFY(Write(work + "/top.txt", "outside"));
        const QString archive = dir.filePath("Zq5_2.0.tar.gz");
        tarArguments.replaceInStrings(QRegularExpression("^ARCHIVE$"), archive);
        tarArguments.replaceInStrings(QRegularExpression("^TOP$"), work + "/top.txt");
        const QString made = Tar(work, tarArguments);
        QVERIFY2(made.isEmpty(), qPrintable(made));

        QString why;
        QCOMPARE(int(PackageCheck::CheckListing(archive, ".tar.gz", &why)), listing);
        QCOMPARE(why.isEmpty(), listing == int(PackageCheck::Listing::Clean));
    }

    void damagedArchiveFails()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString archive = dir.filePath("Zq5_2.0.tar.gz");
        QVERIFY(Write(archive, "not an archive at all"));
        QString why;
        QCOMPARE(PackageCheck::CheckListing(archive, ".tar.gz", &why), PackageCheck::Listing::Fails);
        QVERIFY(why.startsWith("tar exit code"));
    }
};

QTEST_GUILESS_MAIN(TestPackageCheck)
#include "tst_packagecheck.moc"
