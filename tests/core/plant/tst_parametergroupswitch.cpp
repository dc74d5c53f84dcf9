// Restoring a parameter group on a temporary tree: the list order, a good restore (templates in use
// replaced, others kept, PARAM.db replaced, index stored), an unknown index and a failing copy that leave
// everything as it was, with PARAM.db open again; a restore cut off at every rename, or failing at one,
// that the next start finishes or takes back, and the staging folders the next start removes.
#include <QtTest>

#include <QSqlDatabase>

#include "core/params/parametermanager.h"
#include "core/plant/groupmoves.h"
#include "core/plant/parametergroupswitch.h"
#include "core/system/globals.h"
#include "fakeosactions.h"
#include "grouptree.h"
#include "testworkdir.h"

namespace {
bool ParamOpen() { return QSqlDatabase::database(ParameterManager::ParamConnection, false).isOpen(); }

QByteArray ReadFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList Leftovers() { return QDir().entryList({".paraGroup-*"}, QDir::AllEntries | QDir::Hidden); }

// The process dying in the middle of a switch.
struct Cut {
};

// rename(2) on a disk that refuses rename `failAt` (counted from 1) and a process that dies right after
// rename `cutAfter` was made (before the first one for 0); -1 for neither.
struct Disk {
    int failAt = -1;
    int cutAfter = -1;
    int calls = 0;
    bool cut = false;

    GroupMoves::Renamer Renamer()
    {
        return [this](const QString &from, const QString &to) {
            ++calls;
            if (cutAfter == 0 || (cutAfter > 0 && calls > cutAfter)) {
                cut = true;
                throw Cut();
            }
            if (calls == failAt)
                return false;
            const bool made = QDir().rename(from, to);
            if (calls == cutAfter) {
                cut = true;
                throw Cut();
            }
            return made;
        };
    }
};

// The working tree after an uninterrupted restore of `group` from a fresh tree.
QMap<QString, QString> RestoredTree(int group)
{
    TestWorkDir dir;
    FakeOsActions os;
    if (!GroupTree::Lay())
        return {};
    ParameterManager params;
    params.Open();
    params.LiveParam()->slot[Slot::GroupIndex] = GroupTree::Beta;
    ParameterGroupSwitch groups(&params);
    if (groups.Restore(group, params.LiveParam(), 2, 2) != ParameterGroupSwitch::Outcome::Restored)
        return {};
    return GroupTree::Working();
}
}  // namespace

class TestParameterGroupSwitch : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestWorkDir> dir_;
    std::unique_ptr<FakeOsActions> os_;
    std::unique_ptr<ParameterManager> params_;
    QMap<int, QMap<QString, QString>> restored_;

    // The next start: the store is gone with the process, the recovery runs before PARAM.db is read.
    GroupMoves::Result Restart(GroupMoves::Renamer rename = GroupMoves::Renamer())
    {
        params_.reset();
        return GroupMoves(std::move(rename)).RecoverAtStart("./paraGroup");
    }

private slots:
    void initTestCase()
    {
        restored_[GroupTree::Alpha] = RestoredTree(GroupTree::Alpha);
        restored_[GroupTree::Zeta] = RestoredTree(GroupTree::Zeta);
        QVERIFY(restored_[GroupTree::Alpha].contains("cammer31/template0.bmp"));
        QCOMPARE(restored_[GroupTree::Zeta].value("sysadd.txt"), QString("0\n"));
    }

    void init()
    {
        dir_.reset(new TestWorkDir);
        os_.reset(new FakeOsActions);
        QVERIFY(GroupTree::Lay());
        params_.reset(new ParameterManager);
        QVERIFY(params_->Open());
        params_->LiveParam()->slot[Slot::GroupIndex] = GroupTree::Beta;
        QVERIFY(ParamOpen());
    }
    void cleanup()
    {
        params_.reset();
        os_.reset();
        dir_.reset();
    }

    void groupsInListOrder()
    {
        QCOMPARE(ParameterGroupSwitch::GroupNames("./paraGroup"), (QStringList{"Zeta", "alpha", "beta", "default"}));
        QCOMPARE(ParameterGroupSwitch(params_.get()).GroupNames().size(), 4);
        QCOMPARE(ParameterGroupSwitch::GroupNames("./no such folder"), QStringList());
    }

    void goodRestoreReplacesTheTemplatesInUse()
    {
        const auto group = GroupTree::Group("alpha");
        ParameterGroupSwitch groups(params_.get());
        QCOMPARE(groups.Restore(GroupTree::Alpha, params_->LiveParam(), 2, 2),
                 ParameterGroupSwitch::Outcome::Restored);
        QCOMPARE(groups.GroupName(), QString("alpha"));

        QCOMPARE(GroupTree::ParamOwner("PARAM.db"), QString("alpha"));
        QCOMPARE(ReadFile("cammer11/template0.bmp"), QByteArray("alpha 11"));
        QVERIFY(!QFile::exists("cammer11/template1.bmp"));  // the old folder is replaced whole
        QVERIFY(!QFile::exists("cammer11/ignorepoint.bmp"));
        QCOMPARE(ReadFile("cammer12/ignore/ignorepoint.bmp"), QByteArray("alpha mask"));
        QCOMPARE(ReadFile("cammer21/template0.bmp"), QByteArray("alpha 21"));
        QVERIFY(QFileInfo("cammer22").isDir());
        QVERIFY(QDir("cammer22").isEmpty());
        QCOMPARE(ReadFile("cammer13/template0.bmp"), QByteArray("old cammer13"));  // position not in use
        QCOMPARE(ReadFile("cammer31/template0.bmp"), QByteArray("alpha 31"));      // the group holds it

        QCOMPARE(params_->LiveParam()->slot[Slot::GroupIndex], int(GroupTree::Alpha));
        QCOMPARE(ReadFile("sysadd.txt"), QByteArray("1\n"));
        QVERIFY(!ParamOpen());  // stays closed for the restart
        QCOMPARE(GroupTree::Group("alpha"), group);  // copied, not moved
        QCOMPARE(Leftovers(), QStringList());
        QCOMPARE(os_->calls, QStringList{"sleep 300"});
    }

    void groupWithoutTemplatesRemovesThoseInUse()
    {
        ParameterGroupSwitch groups(params_.get());
        QCOMPARE(groups.Restore(GroupTree::Beta, params_->LiveParam(), 2, 2), ParameterGroupSwitch::Outcome::Restored);
        QCOMPARE(GroupTree::ParamOwner("PARAM.db"), QString("beta"));
        for (const char *folder : {"cammer11", "cammer12", "cammer21", "cammer22"})
            QVERIFY2(!QFile::exists(folder), folder);
        QCOMPARE(ReadFile("cammer13/template0.bmp"), QByteArray("old cammer13"));
        QCOMPARE(ReadFile("SN.db").isEmpty(), false);
        QCOMPARE(ReadFile("sysadd.txt"), QByteArray("2\n"));
    }

    void unknownIndexChangesNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("one past the last group") << 4;
        QTest::newRow("far beyond") << 65535;
        QTest::newRow("negative") << -1;
    }
    void unknownIndexChangesNothing()
    {
        QFETCH(int, index);
        const auto before = GroupTree::Working();
        ParameterGroupSwitch groups(params_.get());
        QCOMPARE(groups.Restore(index, params_->LiveParam(), 2, 2), ParameterGroupSwitch::Outcome::UnknownGroup);
        QCOMPARE(GroupTree::Working(), before);
        QCOMPARE(params_->LiveParam()->slot[Slot::GroupIndex], 2);
        QVERIFY(ParamOpen());
        QVERIFY(os_->calls.isEmpty());
    }

    void failingCopyChangesNothing_data()
    {
        QTest::addColumn<QString>("failingFile");
        QTest::newRow("PARAM.db cannot be copied") << "PARAM.db";
        QTest::newRow("a template cannot be copied") << "template0.bmp";
        QTest::newRow("a mask deep down cannot be copied") << "ignorepoint.bmp";
    }
    void failingCopyChangesNothing()
    {
        QFETCH(QString, failingFile);
        const auto before = GroupTree::Working();
        ParameterGroupSwitch groups(params_.get());
        groups.SetFileCopier([failingFile](const QString &from, const QString &to) {
            return QFileInfo(from).fileName() != failingFile && QFile::copy(from, to);
        });
        QCOMPARE(groups.Restore(GroupTree::Alpha, params_->LiveParam(), 2, 2),
                 ParameterGroupSwitch::Outcome::CopyFailed);
        QCOMPARE(GroupTree::Working(), before);
        QCOMPARE(params_->LiveParam()->slot[Slot::GroupIndex], 2);
        QVERIFY(ParamOpen());
        QCOMPARE(Leftovers(), QStringList());
    }

    void unreadableFileInTheGroupFailsTheCopy()
    {
        QVERIFY(QFile::link("/nonexistent/target", "paraGroup/alpha/cammer11/broken.bmp"));
        const auto before = GroupTree::Working();
        ParameterGroupSwitch groups(params_.get());
        QCOMPARE(groups.Restore(GroupTree::Alpha, params_->LiveParam(), 2, 2),
                 ParameterGroupSwitch::Outcome::CopyFailed);
        QCOMPARE(GroupTree::Working(), before);
        QVERIFY(ParamOpen());
    }
    void cutAtAnyRenameStartsAsTheWholeGroup_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("cutAfter");
        // alpha: four template folders in use aside and in, cammer31 in, PARAM.db aside and in.
        for (int n = 0; n <= 11; ++n)
            QTest::addRow("alpha, cut after rename %d", n) << int(GroupTree::Alpha) << n;
        // Zeta holds no templates: the four in use go aside, PARAM.db aside and in.
        for (int n = 0; n <= 6; ++n)
            QTest::addRow("Zeta, cut after rename %d", n) << int(GroupTree::Zeta) << n;
    }
    void cutAtAnyRenameStartsAsTheWholeGroup()
    {
        QFETCH(int, group);
        QFETCH(int, cutAfter);
        Disk disk;
        disk.cutAfter = cutAfter;
        ParameterGroupSwitch groups(params_.get());
        groups.SetRenamer(disk.Renamer());
        try {
            groups.Restore(group, params_->LiveParam(), 2, 2);
        } catch (const Cut &) {
        }
        QVERIFY2(disk.cut, "the switch made fewer renames than the row cuts after");
        QVERIFY(QFile::exists(GroupMoves::StateFile));

        QCOMPARE(Restart(), GroupMoves::Result::Done);
        QCOMPARE(GroupTree::Working(), restored_.value(group));
        QCOMPARE(Leftovers(), QStringList());
    }

    void failingRenameTakesEverythingBack_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("cutWhileTakingBack");
        for (int n = 1; n <= 11; ++n)
            QTest::addRow("rename %d fails", n) << n << false;
        for (int n = 2; n <= 11; ++n)
            QTest::addRow("rename %d fails, cut while taking back", n) << n << true;
    }
    void failingRenameTakesEverythingBack()
    {
        QFETCH(int, failAt);
        QFETCH(bool, cutWhileTakingBack);
        const auto before = GroupTree::Working();
        Disk disk;
        disk.failAt = failAt;
        if (cutWhileTakingBack)
            disk.cutAfter = failAt + 1;  // right after the first rename back
        ParameterGroupSwitch groups(params_.get());
        groups.SetRenamer(disk.Renamer());
        if (cutWhileTakingBack) {
            QVERIFY_EXCEPTION_THROWN(groups.Restore(GroupTree::Alpha, params_->LiveParam(), 2, 2), Cut);
            QCOMPARE(Restart(), GroupMoves::Result::Undone);
        } else {
            QCOMPARE(groups.Restore(GroupTree::Alpha, params_->LiveParam(), 2, 2),
                     ParameterGroupSwitch::Outcome::SwapFailed);
            QCOMPARE(params_->LiveParam()->slot[Slot::GroupIndex], int(GroupTree::Beta));
            QVERIFY(ParamOpen());
            QCOMPARE(Restart(), GroupMoves::Result::None);
        }
        QCOMPARE(GroupTree::Working(), before);
        QCOMPARE(Leftovers(), QStringList());
    }

    void startThatCannotFinishTakesTheSwitchBack()
    {
        const auto before = GroupTree::Working();
        Disk disk;
        disk.cutAfter = 5;
        ParameterGroupSwitch groups(params_.get());
        groups.SetRenamer(disk.Renamer());
        QVERIFY_EXCEPTION_THROWN(groups.Restore(GroupTree::Alpha, params_->LiveParam(), 2, 2), Cut);

        Disk stillFailing;
        stillFailing.failAt = 1;
        QCOMPARE(Restart(stillFailing.Renamer()), GroupMoves::Result::Undone);
        QCOMPARE(GroupTree::Working(), before);
        QCOMPARE(Leftovers(), QStringList());
    }

    void startRemovesStagingLeftovers()
    {
        const auto before = GroupTree::Working();
        const auto groupsBefore = ParameterGroupSwitch::GroupNames("./paraGroup");
        QVERIFY(dir_->writeFile(".paraGroup-restore-a1b2c3/PARAM.db", "staged"));
        QVERIFY(dir_->writeFile(".paraGroup-replaced-d4e5f6/cammer11/template0.bmp", "replaced"));
        QVERIFY(dir_->writeFile("paraGroup/.backup-g7h8i9/cammer11/template0.bmp", "staged backup"));
        QVERIFY(dir_->writeFile("paraGroup/.backup-j0k1l2-replaced/PARAM.db", "replaced group"));
        QCOMPARE(Restart(), GroupMoves::Result::None);
        QCOMPARE(GroupTree::Working(), before);
        QCOMPARE(QDir("paraGroup").entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(ParameterGroupSwitch::GroupNames("./paraGroup"), groupsBefore);
        QCOMPARE(GroupTree::Group("alpha").value("cammer11/template0.bmp"), QString("alpha 11"));
    }
    void indexThatCannotBeStoredIsStoredAtTheNextStart()
    {
        // "sysadd.txt" cannot be replaced while a folder stands in its place.
        QVERIFY(QFile::remove("sysadd.txt"));
        QVERIFY(QDir().mkdir("sysadd.txt"));
        ParameterGroupSwitch groups(params_.get());
        QCOMPARE(groups.Restore(GroupTree::Alpha, params_->LiveParam(), 2, 2), ParameterGroupSwitch::Outcome::Restored);
        QCOMPARE(GroupTree::ParamOwner("PARAM.db"), QString("alpha"));
        QVERIFY(QFile::exists(GroupMoves::StateFile));

        QVERIFY(QDir().rmdir("sysadd.txt"));
        QCOMPARE(Restart(), GroupMoves::Result::Done);
        QCOMPARE(GroupTree::Working(), restored_.value(GroupTree::Alpha));
    }
};

QTEST_GUILESS_MAIN(TestParameterGroupSwitch)
#include "tst_parametergroupswitch.moc"
