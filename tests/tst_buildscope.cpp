// What the build's targets hold, read from the generated makefiles: what the run command asks the build
// for (the targets scripts/run.sh passes to scripts/setup.sh, read from the scripts themselves) holds the
// program and its tools but no test program, benchmark or test helper (a first start on a new machine
// waits for none of them); `tests_and_benchmarks`, which the test command builds as well, holds every
// test program and benchmark.
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

class TestBuildScope : public QObject
{
    Q_OBJECT

    QMap<QString, QStringList> rules_;  // "X/all" or "all" -> what it needs

    // The make goal of a target: `all` itself, any other target through its own rule.
    static QString goalOf(const QString &target)
    {
        return target == QLatin1String("all") ? target : QStringLiteral("CMakeFiles/%1.dir/all").arg(target);
    }

    static QString readScript(const char *name)
    {
        QFile file(QStringLiteral(MONITOR_SOURCE_DIR "/scripts/") + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The targets the run command builds: those it passes to scripts/setup.sh after the build folder, or,
    // when it passes none, setup.sh's own default list.
    static QStringList runTargets(QString *error)
    {
        static const QRegularExpression call(QStringLiteral("scripts/setup\\.sh\"?\\s+\"?\\$\\{?build\\}?\"?((?:[ \\t]+[\\w.-]+)*)[ \\t]*$"),
                                             QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = call.match(readScript("run.sh"));
        if (!m.hasMatch()) {
            *error = QStringLiteral("scripts/run.sh does not call scripts/setup.sh with the build folder");
            return {};
        }
        QStringList targets = m.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (!targets.isEmpty())
            return targets;
        static const QRegularExpression defaults(QStringLiteral("\\|\\|\\s*targets=\\(([^)]*)\\)"));
        const QRegularExpressionMatch d = defaults.match(readScript("setup.sh"));
        if (!d.hasMatch()) {
            *error = QStringLiteral("scripts/setup.sh has no default target list");
            return {};
        }
        return d.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    }

    // Target names of everything one goal builds.
    QSet<QString> built(const QString &goal) const
    {
        static const QRegularExpression targetOf(QStringLiteral("CMakeFiles/([^/]+)\\.dir/all$"));
        QSet<QString> seen, targets;
        QStringList open{goal};
        while (!open.isEmpty()) {
            const QString next = open.takeLast();
            if (seen.contains(next))
                continue;
            seen.insert(next);
            const QRegularExpressionMatch m = targetOf.match(next);
            if (m.hasMatch())
                targets.insert(m.captured(1));
            open << rules_.value(next);
        }
        return targets;
    }

private slots:
    void initTestCase()
    {
        QFile makefile(qEnvironmentVariable("MONITOR_TEST_BINARY_DIR") + QStringLiteral("/CMakeFiles/Makefile2"));
        if (!makefile.open(QIODevice::ReadOnly))
            QSKIP("no Makefile2: the build was not generated for make");
        static const QRegularExpression rule(QStringLiteral("^(\\S+): (\\S+)$"));
        while (!makefile.atEnd()) {
            const QRegularExpressionMatch m = rule.match(QString::fromUtf8(makefile.readLine()).trimmed());
            if (m.hasMatch())
                rules_[m.captured(1)] << m.captured(2);
        }
    }

    void theRunBuildHoldsTheProgramAndNoTest()
    {
        QString error;
        const QStringList targets = runTargets(&error);
        QVERIFY2(!targets.isEmpty(), qPrintable(error));
        QSet<QString> run;
        for (const QString &target : targets) {
            QVERIFY2(rules_.contains(goalOf(target)), qPrintable(target));
            run.unite(built(goalOf(target)));
        }
        for (const char *needed : {"MouldMonitor", "monitor", "makesimulateddemo", "makefactoryset", "factoryset",
                                   "gigesimulator", "fakefotric", "ldio_stub", "temperature_export"})
            QVERIFY2(run.contains(QString::fromLatin1(needed)), needed);
        static const QRegularExpression testOnly(QStringLiteral("^(tst_|bench_|testsupport$)"));
        QStringList leaked;
        for (const QString &target : run)
            if (testOnly.match(target).hasMatch())
                leaked << target;
        leaked.sort();
        QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join(QLatin1Char(' '))));
    }

    void theTestBuildHoldsEveryTestAndBenchmark()
    {
        const QSet<QString> tests = built(QStringLiteral("CMakeFiles/tests_and_benchmarks.dir/all"));
        QVERIFY(tests.contains(QStringLiteral("tst_buildscope")));
        QVERIFY(tests.contains(QStringLiteral("bench_cycle")));
        QStringList missing;
        for (auto it = rules_.cbegin(); it != rules_.cend(); ++it) {
            static const QRegularExpression program(QStringLiteral("CMakeFiles/((tst|bench)_[^/]+)\\.dir/all$"));
            const QRegularExpressionMatch m = program.match(it.key());
            if (m.hasMatch() && !m.captured(1).endsWith(QLatin1String("_autogen")) && !tests.contains(m.captured(1)))
                missing << m.captured(1);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    }
};

QTEST_GUILESS_MAIN(TestBuildScope)
#include "tst_buildscope.moc"
