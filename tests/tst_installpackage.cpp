// The Debian package made as the README makes it starts on a panel that never built anything: every shared
// library that the program, its library and the exporter load out of the package's own tree comes from a
// Debian package that the package's Depends names, or from one of those packages' own dependencies; the
// list of names that the tree copied without its package is installed with is one apt-get takes and brings
// the same libraries; and without the tools that name the libraries the package step stops, saying what to
// install, rather than making a package that names none of them.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

#include "commandrun.h"

using CommandRun::Run;

namespace {

QString BuildDir()
{
    return QDir(qEnvironmentVariable("MONITOR_TEST_BINARY_DIR")).canonicalPath();
}

QString SourceDir()
{
    return QDir(QStringLiteral(MONITOR_SOURCE_DIR)).canonicalPath();
}

// Where the package's tree goes on a panel.
const char InstalledPrefix[] = "/opt/mould-monitor";

// The README's package step: `cpack --config build/CPackConfig.cmake -B build/package` in the project folder.
QStringList PackageArguments(const QString &into)
{
    return {QStringLiteral("--config"), BuildDir() + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), into};
}

// A Depends-style list ("a (>= 1) | b, c"): each set of alternatives as bare package names.
QList<QStringList> Alternatives(const QString &field)
{
    static const QRegularExpression name(QStringLiteral("^\\s*([a-z0-9][a-z0-9+.-]+)"));
    QList<QStringList> sets;
    for (const QString &set : field.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList names;
        for (const QString &alternative : set.split(QLatin1Char('|'))) {
            const QRegularExpressionMatch m = name.match(alternative);
            if (m.hasMatch())
                names << m.captured(1);
        }
        if (!names.isEmpty())
            sets << names;
    }
    return sets;
}

// `names` and every package they need as installed on this machine (Depends and Pre-Depends, each
// alternative that is installed here), by name without architecture.
QSet<QString> WithTheirDependencies(const QStringList &names)
{
    QSet<QString> seen;
    QStringList next = names;
    while (!next.isEmpty()) {
        QStringList ask;
        for (const QString &n : qAsConst(next)) {
            if (!seen.contains(n)) {
                seen.insert(n);
                ask << n;
            }
        }
        next.clear();
        if (ask.isEmpty())
            break;
        QString output;
        // Names installed here are printed; the others (virtual packages) only make it end with 1.
        Run(QStringLiteral("dpkg-query"),
            QStringList{QStringLiteral("-W"), QStringLiteral("-f=${Package}\t${Depends}, ${Pre-Depends}\n")} + ask,
            &output);
        for (const QString &line : output.split(QLatin1Char('\n'))) {
            const int tab = line.indexOf(QLatin1Char('\t'));
            if (tab < 0)
                continue;
            for (const QStringList &set : Alternatives(line.mid(tab + 1)))
                next << set;
        }
    }
    return seen;
}

// The other spelling of a path under the merged /usr (/lib/x and /usr/lib/x are one file; dpkg knows one).
QString OtherSpelling(const QString &path)
{
    return path.startsWith(QLatin1String("/usr/")) ? path.mid(4) : QStringLiteral("/usr") + path;
}

// The packages that own each of `paths`, by name without architecture, as `dpkg -S` tells.
QHash<QString, QStringList> Owners(const QStringList &paths)
{
    QString output;
    Run(QStringLiteral("dpkg"), QStringList{QStringLiteral("-S")} + paths, &output);
    static const QRegularExpression owned(QStringLiteral("^([^/][^:]*(?::[^:\\s]+)?(?:, [^:]+(?::[^:\\s]+)?)*): (/.+)$"));
    QHash<QString, QStringList> owners;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = owned.match(line);
        if (!m.hasMatch() || line.startsWith(QLatin1String("diversion by")))
            continue;
        for (const QString &owner : m.captured(1).split(QStringLiteral(", ")))
            owners[m.captured(2)] << owner.section(QLatin1Char(':'), 0, 0);
    }
    return owners;
}

// A folder of links to every program on this process's PATH but `tool`: a command run with it as its PATH
// finds everything it finds here except that tool.
bool LinkProgramsBut(const QString &tool, const QString &farm)
{
    if (!QDir().mkpath(farm))
        return false;
    for (const QString &folder : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QFileInfoList programs = QDir(folder).entryInfoList(QDir::Files | QDir::Executable);
        for (const QFileInfo &program : programs) {
            const QString link = farm + QLatin1Char('/') + program.fileName();
            if (program.fileName() != tool && !QFileInfo::exists(link))
                QFile::link(program.absoluteFilePath(), link);
        }
    }
    return true;
}

}  // namespace

class TestInstallPackage : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString package_;
    QString tree_;
    QString depends_;
    QStringList names_;
    QSet<QString> brought_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        for (const char *tool : {"dpkg-deb", "dpkg", "dpkg-query", "ldd"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool))));
        }
        QString output;
        const QString into = dir_.path() + QStringLiteral("/package");
        QVERIFY2(Run(QStringLiteral(MONITOR_CPACK_COMMAND), PackageArguments(into), &output, SourceDir(), 480000),
                 qPrintable(output));
        const QStringList made = QDir(into).entryList({QStringLiteral("*.deb")}, QDir::Files);
        QCOMPARE(made.size(), 1);
        package_ = into + QLatin1Char('/') + made.first();

        // The tree as the package puts it on a panel, in a folder of the test's.
        const QString root = dir_.path() + QStringLiteral("/root");
        QVERIFY2(Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), package_, root}, &output), qPrintable(output));
        tree_ = root + QLatin1String(InstalledPrefix);
        QVERIFY2(QFileInfo(tree_ + QStringLiteral("/bin/MouldMonitor")).isExecutable(), qPrintable(tree_));

        QVERIFY2(Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), package_, QStringLiteral("Depends")}, &depends_),
                 qPrintable(depends_));
        // The tar route's list, made as the README makes it.
        QVERIFY2(Run(QStringLiteral("bash"), {SourceDir() + QStringLiteral("/scripts/package-depends.sh"), package_}, &output),
                 qPrintable(output));
        names_ = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        brought_ = WithTheirDependencies(names_);
    }

    // The list is package names alone, one a line, the first of each set of alternatives of Depends
    // (the one apt-get chooses), each a package that this machine, which built the program, has.
    void theTarRouteListIsNamesAptGetTakes()
    {
        QVERIFY2(!names_.isEmpty(), qPrintable(depends_));
        static const QRegularExpression bare(QStringLiteral("^[a-z0-9][a-z0-9+.-]+$"));
        for (const QString &name : qAsConst(names_))
            QVERIFY2(bare.match(name).hasMatch(), qPrintable(name));
        for (const QStringList &set : Alternatives(depends_))
            QVERIFY2(names_.contains(set.first()), qPrintable(set.join(QStringLiteral(" | "))));
        QString output;
        QVERIFY2(Run(QStringLiteral("dpkg-query"), QStringList{QStringLiteral("-W")} + names_, &output), qPrintable(output));
    }

    // What ldd finds for each binary of the package's tree: inside the tree, or a file of a package that
    // the list (so the Depends) brings along, directly or through its own dependencies.
    void everyLibraryComesWithTheDepends_data()
    {
        QTest::addColumn<QString>("binary");
        QTest::newRow("program") << QStringLiteral("bin/MouldMonitor");
        QTest::newRow("library") << QStringLiteral("lib/libmonitor.so");
        QTest::newRow("exporter") << QStringLiteral("libexec/mould-monitor/temperature_export.exe");
    }
    void everyLibraryComesWithTheDepends()
    {
        QFETCH(QString, binary);
        QString output;
        QVERIFY2(Run(QStringLiteral("ldd"), {tree_ + QLatin1Char('/') + binary}, &output), qPrintable(output));
        static const QRegularExpression missing(QStringLiteral("^\\s*(\\S+) => not found"), QRegularExpression::MultilineOption);
        static const QRegularExpression loaded(QStringLiteral("^\\s*(?:\\S+ => )?(/\\S+) \\(0x"),
                                               QRegularExpression::MultilineOption);
        QStringList faults;
        for (auto it = missing.globalMatch(output); it.hasNext();)
            faults << it.next().captured(1) + QStringLiteral(": not found");
        QStringList libraries;
        for (auto it = loaded.globalMatch(output); it.hasNext();) {
            const QString path = it.next().captured(1);
            if (!QFileInfo(path).canonicalFilePath().startsWith(QDir(tree_).canonicalPath() + QLatin1Char('/')))
                libraries << path;
        }
        QVERIFY2(libraries.size() >= 10, qPrintable(output));

        // dpkg knows each file under one spelling of its path: as loaded, under /usr or not, or the file a
        // link (one of the alternatives system's) leads to.
        QHash<QString, QStringList> spellings;
        QStringList asked;
        for (const QString &path : qAsConst(libraries)) {
            const QString real = QFileInfo(path).canonicalFilePath();
            spellings[path] = QStringList{path, OtherSpelling(path), real, OtherSpelling(real)};
            asked << spellings[path];
        }
        asked.removeDuplicates();
        const QHash<QString, QStringList> owners = Owners(asked);
        for (const QString &path : qAsConst(libraries)) {
            QStringList owning;
            for (const QString &spelling : spellings[path])
                owning << owners.value(spelling);
            owning.removeDuplicates();
            if (owning.isEmpty()) {
                faults << path + QStringLiteral(": no package owns it");
                continue;
            }
            bool brought = false;
            for (const QString &owner : qAsConst(owning))
                brought = brought || brought_.contains(owner);
            if (!brought)
                faults << QStringLiteral("%1 (%2): not brought by Depends: %3").arg(path, owning.join(QStringLiteral(", ")), depends_);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Without the tool, the package step ends in failure with the Debian package to install, and leaves
    // no package behind.
    void withoutItsToolsThePackageStepStops_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("install");
        QTest::newRow("dpkg-shlibdeps") << QStringLiteral("dpkg-shlibdeps") << QStringLiteral("apt-get install dpkg-dev");
        QTest::newRow("file") << QStringLiteral("file") << QStringLiteral("apt-get install file");
    }
    void withoutItsToolsThePackageStepStops()
    {
        QFETCH(QString, tool);
        QFETCH(QString, install);
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP("the tool is not installed");
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        const QString farm = dir_.path() + QStringLiteral("/path-without-") + row;
        const QString into = dir_.path() + QStringLiteral("/without-") + row;
        QVERIFY(LinkProgramsBut(tool, farm));
        QString output;
        const bool made = Run(QStringLiteral("env"),
                              QStringList{QStringLiteral("PATH=") + farm, QStringLiteral(MONITOR_CPACK_COMMAND)}
                                  + PackageArguments(into),
                              &output, SourceDir(), 480000);
        QVERIFY2(!made, qPrintable(output));
        QVERIFY2(output.contains(install), qPrintable(output));
        QVERIFY2(QDir(into).entryList({QStringLiteral("*.deb")}, QDir::Files).isEmpty(), qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(TestInstallPackage)
#include "tst_installpackage.moc"
