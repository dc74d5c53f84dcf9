// Telling the operator of the repairs of PARAM.db: every damaged file kept aside once in the operator log
// and at least once on the screen, the note gone only after both, also when the start is killed before any
// of its file operations while telling.
#include <QtTest>

#include "core/params/paramrepairnote.h"
#include "core/params/parametermanager.h"
#include "plant/operatorlog.h"
#include "plant/paramrepairnotice.h"
#include "powercut.h"
#include "sqliteprobe.h"
#include "testworkdir.h"

namespace {
const QStringList Asides = {QStringLiteral("PARAM.db.damaged-20261224-101500"),
                            QStringLiteral("PARAM.db.damaged-20261224-101500-1")};
// What the boxes of the starts showed, one name a line, kept outside the files the starts change.
const QString ScreenFile = QStringLiteral("screen.txt");

QByteArray ReadAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One start's telling, as the main window does it: the log lines, then the box, painted.
bool Tell(bool counted)
{
    OperatorLog log;
    if (!log.Open())
        return false;
    ParamRepairNotice notice(&log);
    if (counted) {
        notice.SetFileStep(PowerCut::Step);
        PowerCut::Begin();
    }
    const QStringList shown = notice.Log();
    if (!shown.isEmpty()) {
        // The box is painted some time later: the start may be killed before.
        if (counted)
            PowerCut::Step();
        QFile screen(ScreenFile);
        if (!screen.open(QIODevice::Append) || screen.write((shown.join('\n') + '\n').toUtf8()) < 0)
            return false;
        screen.close();
        notice.Shown(shown);
    }
    return true;
}

int LoggedLines(const QString &aside)
{
    return SqliteProbe::Rows(QStringLiteral("RECORD.db"), QStringLiteral("SELECT 1 FROM RECORD WHERE remarks = ?"),
                             {OperatorLog::DamagedFileText(aside)})
        .size();
}
}  // namespace

class TestParamRepairNotice : public QObject
{
    Q_OBJECT
private slots:
    void toldOnceAlsoWhenAStartIsCutWhileTelling()
    {
        TestWorkDir dir;
        for (const QString &aside : Asides)
            QVERIFY(dir.writeFile(aside, "the operator's damaged file"));
        QVERIFY(dir.writeFile(ParamRepairNote::FileName, (Asides.join('\n') + '\n').toUtf8()));
        QVERIFY(OperatorLog::CreateLogFile());
        const QByteArray note = ReadAll(ParamRepairNote::FileName);
        const QByteArray log = ReadAll(QStringLiteral("RECORD.db"));
        const auto restore = [&] {
            for (const QString &name : QDir().entryList({"RECORD.db*", ScreenFile, "PARAM.db.repairs*"}, QDir::Files))
                QFile::remove(name);
            return dir.writeFile(ParamRepairNote::FileName, note) && dir.writeFile(QStringLiteral("RECORD.db"), log);
        };

        for (int n = 1;; ++n) {
            QVERIFY(restore());
            const PowerCut::Run run = PowerCut::RunCutAt(n, [] { return Tell(true); });
            QVERIFY2(run != PowerCut::Run::Failed, qPrintable(QString("start cut at %1 failed").arg(n)));
            const QString where = QString("cut before operation %1").arg(n);
            // The next start tells what the cut one did not; the one after it says nothing.
            QVERIFY(Tell(false));
            QVERIFY2(!QFile::exists(ParamRepairNote::FileName), qPrintable(where + ": the note stays"));
            const QStringList shown = QString::fromUtf8(ReadAll(ScreenFile)).split('\n', Qt::SkipEmptyParts);
            for (const QString &aside : Asides) {
                QVERIFY2(LoggedLines(aside) == 1, qPrintable(where + QString(": %1 lines of %2").arg(LoggedLines(aside)).arg(aside)));
                QVERIFY2(shown.contains(aside), qPrintable(where + ": " + aside + " never shown"));
            }
            const int shownBefore = shown.size();
            QVERIFY(Tell(false));
            QCOMPARE(QString::fromUtf8(ReadAll(ScreenFile)).split('\n', Qt::SkipEmptyParts).size(), shownBefore);
            for (const QString &aside : Asides)
                QCOMPARE(LoggedLines(aside), 1);
            if (run == PowerCut::Run::Finished)
                break;
        }
    }

    // A damaged file that is gone (removed by the service staff) is not told, and a note of only such
    // files goes.
    void aFileThatIsGoneIsNotTold()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile(Asides.at(1), "the operator's damaged file"));
        QVERIFY(dir.writeFile(ParamRepairNote::FileName, (Asides.join('\n') + '\n').toUtf8()));
        QVERIFY(OperatorLog::CreateLogFile());
        QVERIFY(Tell(false));
        QCOMPARE(LoggedLines(Asides.at(0)), 0);
        QCOMPARE(LoggedLines(Asides.at(1)), 1);
        QCOMPARE(QString::fromUtf8(ReadAll(ScreenFile)), Asides.at(1) + '\n');
        QVERIFY(!QFile::exists(ParamRepairNote::FileName));
    }
};

QTEST_GUILESS_MAIN(TestParamRepairNotice)
#include "tst_paramrepairnotice.moc"
