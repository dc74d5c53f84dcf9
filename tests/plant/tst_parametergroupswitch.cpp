// Restoring a parameter group on a temporary tree: the list order, a good restore (templates in use
// replaced, others kept, PARAM.db replaced, index stored), an unknown index and a failing copy that leave
// everything as it was, with PARAM.db open again; a restore cut off at every rename, or failing at one,
// that the next start finishes or takes back, and the staging folders the next start removes; crafted and
// damaged records that the next start refuses, changing nothing inside the working folder or beside it;
// state files that are symbolic links, neither read nor written through.
#include <QtTest>

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSqlDatabase>

#include "core/params/parametermanager.h"
#include "plant/groupmoves.h"
#include "plant/parametergroupswitch.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "fakeosactions.h"
#include "grouptree.h"
#include "outsidesentinel.h"
#include "testworkdir.h"

namespace {
// Passing false asks for the connection as it stands. By default, database() would try to open it,
// and the check could then report an open store that the switch had closed. A connection that is
// no longer registered gives an invalid database, which counts as not open.
bool ParamOpen() { return QSqlDatabase::database(ParameterManager::ParamConnection, false).isOpen(); }

// A file that cannot be opened, a folder included, reads as "<missing>", so a comparison tells it
// apart from a file that is there but empty.
QByteArray ReadFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Looks in the current folder alone. The names begin with a dot, so without QDir::Hidden the list
// would be empty whatever is there. Staging folders inside "paraGroup" are not covered;
// startRemovesStagingLeftovers checks those itself.
QStringList Leftovers() { return QDir().entryList({".paraGroup-*"}, QDir::AllEntries | QDir::Hidden); }

// The process dying in the middle of a switch.
struct Cut {
};

// rename(2) on a disk that refuses rename `failAt` (counted from 1) and a process that dies right after
// rename `cutAfter` was made (before the first one for 0); -1 for neither.
struct Disk {
    int failAt = -1;
    int cutAfter = -1;
    // Counts calls, not successes: the refused rename has a number too. With failAt 3 and cutAfter
    // 4, call 3 is refused and call 4, the first rename back, is made before the cut.
    int calls = 0;
    // Lets a test tell a switch that was really cut from one that ended before reaching
    // `cutAfter`.
    bool cut = false;

    // The returned function holds a pointer to this Disk, so the Disk must outlive whatever keeps
    // the renamer. Copies of the function count in the same Disk.
    GroupMoves::Renamer Renamer()
    {
        return [this](const QString &from, const QString &to) {
            ++calls;
            // The second half matters when a caller catches Cut and goes on: each later rename
            // throws again without touching the disk, as a dead process can move nothing more.
            if (cutAfter == 0 || (cutAfter > 0 && calls > cutAfter)) {
                cut = true;
                throw Cut();
            }
            if (calls == failAt)
                return false;
            // The rename is made before the throw below, so the disk already holds it while the
            // caller never sees its result. Recovery must therefore find out from the disk which
            // moves were made.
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
    // Declared first and so destroyed last, after the store and the switch that work in its tree.
    TestWorkDir dir;
    FakeOsActions os;
    if (!GroupTree::Lay())
        return {};
    ParameterManager params;
    params.Open();
    // The same starting index as in init(), so that the trees kept here can be compared with those
    // the tests produce.
    params.LiveParam()->slot[Slot::GroupIndex] = GroupTree::Beta;
    ParameterGroupSwitch groups(&params);
    // With 2 and 2 the template folders in use are cammer11, cammer12, cammer21 and cammer22. A
    // restore that fails gives an empty map, which the checks in initTestCase catch before any
    // test compares with it.
    if (groups.Restore(group, params.LiveParam(), 2, 2) != ParameterGroupSwitch::Outcome::Restored)
        return {};
    return GroupTree::Working();
}

// Every entry below `root` as relative path -> content; links are not followed but shown with their
// target, folders as "<folder>".
QMap<QString, QByteArray> Snapshot(const QString &root)
{
    // Keys are relative and sorted, so two snapshots of one tree are equal exactly when names,
    // kinds, contents and link targets agree.
    QMap<QString, QByteArray> entries;
    // QDir::System is needed for links whose target does not exist, such as "later" in the
    // Sandbox; without it they would drop out of the comparison unnoticed. FollowSymlinks is left
    // out, so the walk does not leave `root` through a link or circle through "self".
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        // The link test has to come first below, because isDir() follows links and would show a
        // link to a folder as a plain "<folder>".
        const QFileInfo info(path);
        QByteArray content;
        if (info.isSymLink())
            content = "<link to " + info.symLinkTarget().toUtf8() + ">";
        else if (info.isDir())
            content = "<folder>";
        else
            content = ReadFile(path);
        entries.insert(base.relativeFilePath(path), content);
    }
    return entries;
}

// A working folder "work" with sentinel trees beside it, which no record may reach: "outside", and
// "work-old", whose name begins with the working folder's; the group tree laid into "work", which is
// the current folder while the sandbox lives.
struct Sandbox {
    // Members are initialised in the order they are declared, and the three paths below are built
    // from `root`, so it has to stay above them.
    QTemporaryDir root;
    // Taken before the constructor body changes the current folder; the destructor goes back to
    // it.
    QString previous = QDir::currentPath();
    QString work = root.filePath("work");
    QString outside = root.filePath("outside");
    // Comparing paths as plain text would find that "work-old/keep" begins with "work" and take it
    // for an entry inside. This tree shows whether the check stops at a folder boundary.
    QString sibling = root.filePath("work-old");

    Sandbox()
    {
        for (const QString &tree : {outside, sibling}) {
            // The contents name the file but not the tree, so Beside() adds the tree's name to the
            // keys. The folders give the records something to delete as well as something to move.
            for (const char *file : {"victim.txt", "keep/a.txt", "keep/sub/b.txt", "folderA/x.txt"}) {
                const QString path = tree + "/" + file;
                QDir().mkpath(QFileInfo(path).path());
                QFile f(path);
                if (f.open(QIODevice::WriteOnly))
                    f.write(QByteArray("sentinel ") + file);
            }
        }
        QDir().mkpath(work);
        QDir::setCurrent(work);
        GroupTree::Lay();
        // Links in the working folder that lead out of it, by absolute and by relative target.
        QFile::link(outside, "out");
        // A relative target is resolved from the folder that holds the link, so "up" leads to the
        // same tree as "out" but its text has to be worked out first.
        QFile::link("../outside", "up");
        // The target does not exist, so an existence check on "later" says no although a path
        // through it still leads out. Resolving has to look at the link itself.
        QFile::link(outside + "/not yet", "later");
        // A link to the sibling, and one to the working folder itself.
        QFile::link(sibling, "old");
        QFile::link(work, "self");
    }
    // Runs before the members are destroyed, so the process has left the temporary tree by the
    // time `root` deletes it.
    ~Sandbox() { QDir::setCurrent(previous); }

    // Both sentinel trees, to compare before and after.
    QMap<QString, QByteArray> Beside() const;

    // `text` with @OUT@ and @WORK@ standing for the absolute paths of the two trees.
    QByteArray Expand(QString text) const
    {
        // The text is a copy because replace() changes it in place. "@WORK@-old/keep" turns into
        // the path of "keep" in the sibling tree, which is how the rows name that tree by an
        // absolute path.
        return text.replace("@OUT@", outside).replace("@WORK@", work).toUtf8();
    }
    bool WriteRecord(const QByteArray &text) const
    {
        // The name is relative, so the record lands in whichever folder is current: the Sandbox
        // must still be alive. Truncating keeps the tail of a longer record from staying behind
        // the new text.
        QFile file(GroupMoves::StateFile);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
    }
};

QMap<QString, QByteArray> Sandbox::Beside() const
{
    QMap<QString, QByteArray> entries;
    // Both trees hold the same file names, so the tree's name goes in front: "outside/keep/a.txt"
    // and "work-old/keep/a.txt" stay two entries instead of one overwriting the other.
    for (const QString &tree : {outside, sibling}) {
        const auto part = Snapshot(tree);
        for (auto it = part.begin(); it != part.end(); ++it)
            entries.insert(QFileInfo(tree).fileName() + "/" + it.key(), it.value());
    }
    return entries;
}

// A record as the switch writes it, with the moves and leftovers given as JSON text.
QString SwitchRecord(const QString &moves, const QString &leftovers = "[]", const QString &groups = "\"paraGroup\"")
{
    // The arguments are pasted in as JSON, so a caller passes the quotes and brackets too, as the
    // default for `groups` shows. The single arg() call with three strings fills all places in one
    // pass, so a "%1" inside an argument would not be replaced. The fromIndex of 2 is beta, the
    // group that init() starts from.
    return QString("{\"fromIndex\": 2, \"group\": \"alpha\", \"groupsFolder\": %1, \"undoing\": false, "
                   "\"moves\": %2, \"leftovers\": %3}")
        .arg(groups, moves, leftovers);
}

// Each row carries a position in WayNames(), which the tests cast back to OutsideSentinel::Way, so
// the names must stay in the order of that enum.
void WayRows()
{
    QTest::addColumn<int>("way");
    const QStringList names = OutsideSentinel::WayNames();
    for (int i = 0; i < names.size(); ++i)
        QTest::newRow(qPrintable(names.at(i))) << i;
}

QStringList AsideRecords()
{
    // The dot in the pattern keeps the record itself out of the list, leaving the names made from
    // it by adding a suffix. Hidden and System let it find dotted names and links that lead
    // nowhere as well.
    return QDir().entryList({QString(GroupMoves::StateFile) + ".*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}
}  // namespace

// Each test starts from a freshly laid tree with PARAM.db open and beta as the current group. A
// typical test runs Restore() with a Disk or a copier that fails, calls Restart() to play the next
// start, and compares the tree either with a snapshot taken at its beginning or with the result of
// an uninterrupted restore in `restored_`.
class TestParameterGroupSwitch : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestWorkDir> dir_;
    std::unique_ptr<FakeOsActions> os_;
    std::unique_ptr<ParameterManager> params_;
    // Expected trees by group index, filled once in initTestCase and only read afterwards.
    QMap<int, QMap<QString, QString>> restored_;

    // The next start: the store is gone with the process, the recovery runs before PARAM.db is read.
    GroupMoves::Result Restart(GroupMoves::Renamer rename = GroupMoves::Renamer())
    {
        // Closing the store comes first, because the recovery may rename PARAM.db. From here on
        // params_ is null and a ParameterGroupSwitch made from it holds a stale pointer, so a test
        // must not use either after a restart.
        params_.reset();
        return GroupMoves(std::move(rename)).RecoverAtStart("./paraGroup");
    }

private slots:
    void initTestCase()
    {
        // Filled before the tests compare messages with rows of the table through TextRow().
        FillTextTable();
        restored_[GroupTree::Alpha] = RestoredTree(GroupTree::Alpha);
        restored_[GroupTree::Zeta] = RestoredTree(GroupTree::Zeta);
        // These two checks also catch a RestoredTree() that failed: an empty map holds neither
        // entry. Zeta stands first in the list, so its stored index is 0.
        QVERIFY(restored_[GroupTree::Alpha].contains("cammer31/template0.bmp"));
        QCOMPARE(restored_[GroupTree::Zeta].value("sysadd.txt"), QString("0\n"));
    }

    void init()
    {
        // The folder has to be there before the tree is laid, and the tree before the store opens
        // its PARAM.db. cleanup() goes the other way, so the store lets go of the file before the
        // folder goes.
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
        // Capital letters sort before small ones, so "Zeta" precedes "alpha". The position in this
        // list is the group index used throughout: Zeta 0, alpha 1, beta 2, default 3. A change in
        // the sorting would make a stored index name another group.
        QCOMPARE(ParameterGroupSwitch::GroupNames("./paraGroup"), (QStringList{"Zeta", "alpha", "beta", "default"}));
        QCOMPARE(ParameterGroupSwitch(params_.get()).GroupNames().size(), 4);
        QCOMPARE(ParameterGroupSwitch::GroupNames("./no such folder"), QStringList());
    }

    void goodRestoreReplacesTheTemplatesInUse()
    {
        // Taken before the restore and compared at the end, to show that the group's own files
        // stay in place.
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
        // The folder is there but empty, unlike after restoring beta, where the folders in use are
        // gone altogether. An empty template folder in the group is thus carried over as such.
        QVERIFY(QFileInfo("cammer22").isDir());
        QVERIFY(QDir("cammer22").isEmpty());
        QCOMPARE(ReadFile("cammer13/template0.bmp"), QByteArray("old cammer13"));  // position not in use
        QCOMPARE(ReadFile("cammer31/template0.bmp"), QByteArray("alpha 31"));      // the group holds it

        // QCOMPARE wants the same type on both sides, so the enum value is cast to int.
        QCOMPARE(params_->LiveParam()->slot[Slot::GroupIndex], int(GroupTree::Alpha));
        QCOMPARE(ReadFile("sysadd.txt"), QByteArray("1\n"));
        QVERIFY(!ParamOpen());  // stays closed for the restart
        QCOMPARE(GroupTree::Group("alpha"), group);  // copied, not moved
        QCOMPARE(Leftovers(), QStringList());
        // The whole list is compared, so a second call to the system, such as a restart made by
        // Restore() itself, would fail here.
        QCOMPARE(os_->calls, QStringList{"sleep 300"});
    }

    void groupWithoutTemplatesRemovesThoseInUse()
    {
        ParameterGroupSwitch groups(params_.get());
        QCOMPARE(groups.Restore(GroupTree::Beta, params_->LiveParam(), 2, 2), ParameterGroupSwitch::Outcome::Restored);
        QCOMPARE(GroupTree::ParamOwner("PARAM.db"), QString("beta"));
        // The old templates must not survive next to a PARAM.db they do not belong to, so the
        // folders are removed even though the group has nothing to put in their place.
        for (const char *folder : {"cammer11", "cammer12", "cammer21", "cammer22"})
            QVERIFY2(!QFile::exists(folder), folder);
        QCOMPARE(ReadFile("cammer13/template0.bmp"), QByteArray("old cammer13"));
        QCOMPARE(ReadFile("SN.db").isEmpty(), false);
        QCOMPARE(ReadFile("sysadd.txt"), QByteArray("2\n"));
    }

    void unknownIndexChangesNothing_data()
    {
        QTest::addColumn<int>("index");
        // The tree has four groups with indices 0 to 3, so 4 is the first index that names none.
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
        // The store still open and no call to the system together show that the index is checked
        // before the switch closes PARAM.db or pauses.
        QVERIFY(ParamOpen());
        QVERIFY(os_->calls.isEmpty());
    }

    void failingCopyChangesNothing_data()
    {
        QTest::addColumn<QString>("failingFile");
        // The rows fail at different depths: a file at the top of the group, one in a template
        // folder and one in a folder below that. An error lost on the way up through nested
        // folders would show in the last row.
        QTest::newRow("PARAM.db cannot be copied") << "PARAM.db";
        QTest::newRow("a template cannot be copied") << "template0.bmp";
        QTest::newRow("a mask deep down cannot be copied") << "ignorepoint.bmp";
    }
    void failingCopyChangesNothing()
    {
        QFETCH(QString, failingFile);
        const auto before = GroupTree::Working();
        ParameterGroupSwitch groups(params_.get());
        // Matches on the bare file name, so a file of that name fails in whatever folder it lies,
        // and other files are really copied. The staging is therefore partly filled when the copy
        // fails, and Leftovers() below shows that it is cleared away.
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
        // A link to nowhere is listed in the folder but cannot be opened, so the default copier
        // fails on it. Passing over it would restore an incomplete group and call it a success.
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
        // That makes 4 x 2 + 1 + 2 = 11 renames for alpha and 4 + 2 = 6 for Zeta. Row 0 dies
        // before the first rename and the last row after the final one, when the index has yet to
        // be stored. If the switch came to make more renames, the upper limits here would have to
        // grow with it.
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
        const auto line = [](const QString &name) { return QStringLiteral("switched to ") + name; };
        // Cut is swallowed here, and `disk.cut` below tells whether it came. Without that check a
        // switch that simply ran to its end would pass for one that was cut.
        try {
            groups.Restore(group, params_->LiveParam(), 2, 2, line);
        } catch (const Cut &) {
        }
        QVERIFY2(disk.cut, "the switch made fewer renames than the row cuts after");
        // Holds for row 0 too, so the record must be on disk before the first rename. Otherwise a
        // cut between the two would leave moved folders that no start could explain.
        QVERIFY(QFile::exists(GroupMoves::StateFile));

        QCOMPARE(Restart(), GroupMoves::Result::Done);
        // The switch's operator-log line waits for the operator log of this start.
        QString pending;
        // Reading the line does not use it up; DoneLineTold() does. A start that dies between the
        // two tells it again rather than losing it.
        QVERIFY(GroupMoves::PendingDoneLine(&pending));
        QCOMPARE(pending, line(ParameterGroupSwitch::GroupNames("./paraGroup").at(group)));
        GroupMoves::DoneLineTold();
        QVERIFY(!GroupMoves::PendingDoneLine(&pending));
        // Going forward is the rule after a cut, even when no rename had been made: the result
        // must equal that of an uninterrupted restore, the stored index included.
        QCOMPARE(GroupTree::Working(), restored_.value(group));
        QCOMPARE(Leftovers(), QStringList());
    }

    void failingRenameTakesEverythingBack_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("cutWhileTakingBack");
        for (int n = 1; n <= 11; ++n)
            QTest::addRow("rename %d fails", n) << n << false;
        // Starts at 2 because a refused first rename leaves nothing to take back, so there would
        // be no rename to cut after.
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
            // With failAt 2, rename 1 is made, 2 is refused, and 3 puts the first one back before
            // the cut. Nothing is out of place then, yet the record still stands, and the next
            // start reports Undone. Once taking back has begun, a start must go on in that
            // direction and not finish the switch after all.
            QVERIFY_EXCEPTION_THROWN(groups.Restore(GroupTree::Alpha, params_->LiveParam(), 2, 2), Cut);
            QCOMPARE(Restart(), GroupMoves::Result::Undone);
        } else {
            QCOMPARE(groups.Restore(GroupTree::Alpha, params_->LiveParam(), 2, 2),
                     ParameterGroupSwitch::Outcome::SwapFailed);
            QCOMPARE(params_->LiveParam()->slot[Slot::GroupIndex], int(GroupTree::Beta));
            QVERIFY(ParamOpen());
            // None means that no record was found: a switch taken back in full also removes its
            // record, so a later start has nothing to act on.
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

        // Refuses just the first rename of the recovery; the later ones, which take back the five
        // already made, go through. With a disk that refused them all, the tree could not be put
        // back.
        Disk stillFailing;
        stillFailing.failAt = 1;
        QCOMPARE(Restart(stillFailing.Renamer()), GroupMoves::Result::Undone);
        QCOMPARE(GroupTree::Working(), before);
        QCOMPARE(Leftovers(), QStringList());
    }

    void startRemovesStagingLeftovers()
    {
        // Both are taken before the staging folders are laid, so comparing with them later shows
        // those folders gone and the groups as they were.
        const auto before = GroupTree::Working();
        const auto groupsBefore = ParameterGroupSwitch::GroupNames("./paraGroup");
        QVERIFY(dir_->writeFile(".paraGroup-restore-a1b2c3/PARAM.db", "staged"));
        QVERIFY(dir_->writeFile(".paraGroup-replaced-d4e5f6/cammer11/template0.bmp", "replaced"));
        QVERIFY(dir_->writeFile("paraGroup/.backup-g7h8i9/cammer11/template0.bmp", "staged backup"));
        QVERIFY(dir_->writeFile("paraGroup/.backup-j0k1l2-replaced/PARAM.db", "replaced group"));
        // Clearing up staging is not a recovery, so the result stays None when there is no record.
        QCOMPARE(Restart(), GroupMoves::Result::None);
        QCOMPARE(GroupTree::Working(), before);
        // Lists whatever begins with a dot in the groups folder, so both the ".backup-" folders
        // laid above have to be gone.
        QCOMPARE(QDir("paraGroup").entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(ParameterGroupSwitch::GroupNames("./paraGroup"), groupsBefore);
        QCOMPARE(GroupTree::Group("alpha").value("cammer11/template0.bmp"), QString("alpha 11"));
    }
    void refusedRecordChangesNothing_data()
    {
        QTest::addColumn<QString>("record");
        // Separates two kinds of refusal: a well-formed record with a path that leads out (false)
        // and one that makes no sense as a record (true). They are told to the operator with
        // different texts.
        QTest::addColumn<bool>("unreadable");
        const auto outside = [](const char *name, const QString &record) {
            QTest::newRow(name) << record << false;
        };
        outside("absolute folder outside as a leftover", SwitchRecord("[]", "[\"@OUT@/keep\"]"));
        outside("absolute file outside moved in", SwitchRecord("[[\"@OUT@/victim.txt\", \"stolen.txt\"]]"));
        outside("working file moved out by an absolute path", SwitchRecord("[[\"PARAM.db\", \"@OUT@/PARAM.db\"]]"));
        outside("\"../\" folder as a leftover", SwitchRecord("[]", "[\"../outside/keep\"]"));
        outside("template folder moved out by \"../\"", SwitchRecord("[[\"cammer11\", \"../outside/cammer11\"]]"));
        // Begins with the name of an entry inside, but cammer11/.. is the working folder and the
        // next ".." leaves it. Looking at the start of the path is not enough.
        outside("nested a/../../x", SwitchRecord("[]", "[\"cammer11/../../outside/keep\"]"));
        // "new" does not exist, so the file system cannot resolve the path; the ".." parts have to
        // be worked out from the text.
        outside("nested below a folder that is not there", SwitchRecord("[[\"cammer11\", \"new/../../outside/x\"]]"));
        outside("link leading out as a leftover", SwitchRecord("[]", "[\"out\"]"));
        outside("relative link leading out as a leftover", SwitchRecord("[]", "[\"up/keep\"]"));
        outside("move through a link leading out", SwitchRecord("[[\"cammer11\", \"out/cammer11\"]]"));
        outside("move out of a link leading out", SwitchRecord("[[\"up/victim.txt\", \"victim.txt\"]]"));
        outside("move below a link that leads out, not there yet", SwitchRecord("[[\"cammer11\", \"later/x\"]]"));
        // Leftovers are deleted, so a record that names the working folder itself would take the
        // whole tree with it.
        outside("the working folder itself as a leftover", SwitchRecord("[]", "[\".\"]"));
        outside("the working folder itself by its absolute path", SwitchRecord("[]", "[\"@WORK@\"]"));
        outside("the root folder", SwitchRecord("[[\"/\", \"x\"]]"));
        // A folder beside the working folder whose name begins with the working folder's is outside, as
        // is the working folder reached through a link.
        outside("a sibling named like the working folder, by its absolute path",
                SwitchRecord("[]", "[\"@WORK@-old/keep\"]"));
        outside("a move into a sibling named like the working folder",
                SwitchRecord("[[\"cammer11\", \"@WORK@-old/cammer11\"]]"));
        outside("a link to a sibling named like the working folder", SwitchRecord("[]", "[\"old/keep\"]"));
        outside("a move out of a sibling named like the working folder through a link",
                SwitchRecord("[[\"old/victim.txt\", \"victim.txt\"]]"));
        outside("a link to the working folder itself as a leftover", SwitchRecord("[]", "[\"self\"]"));
        // The first move is acceptable on its own, but the whole record is checked before anything
        // is moved, so cammer11 must still be in its place afterwards.
        outside("good moves before one that leads out",
                SwitchRecord("[[\"cammer11\", \".paraGroup-replaced-x/cammer11\"], [\"../outside/victim.txt\", \"victim.txt\"]]",
                             "[\".paraGroup-replaced-x\"]"));
        // The groups folder is checked as well, even when the record has no moves and no
        // leftovers.
        outside("groups folder outside", SwitchRecord("[]", "[]", "\"../outside\""));

        const auto unreadable = [](const char *name, const QString &record) {
            QTest::newRow(name) << record << true;
        };
        unreadable("not JSON", "{ \"moves\": [[\"cammer11\", \"../outside/x\"");
        unreadable("empty file", "");
        unreadable("moves not a list", "{\"fromIndex\": 2, \"moves\": 3}");
        unreadable("a move with one path", SwitchRecord("[[\"cammer11\"]]"));
        unreadable("a path that is no text", SwitchRecord("[[1, 2]]"));
        unreadable("an empty path", SwitchRecord("[[\"\", \"cammer11\"]]"));
        unreadable("no index to go back to",
                   "{\"group\": \"alpha\", \"groupsFolder\": \"paraGroup\", \"moves\": [], \"leftovers\": []}");
        unreadable("an index out of range", QString(SwitchRecord("[]")).replace("\"fromIndex\": 2", "\"fromIndex\": -5"));
    }
    void refusedRecordChangesNothing()
    {
        QFETCH(QString, record);
        QFETCH(bool, unreadable);
        // Makes its own "work" the current folder, so the relative "./paraGroup" in Restart()
        // means the Sandbox's tree and not the one laid by init().
        Sandbox sandbox;
        // Part of the `working` snapshot and so expected to be there afterwards: a refused start
        // does not clear staging away, as it otherwise would.
        QVERIFY(QDir().mkpath(".paraGroup-restore-left/cammer11"));  // staging an earlier cut left
        const QByteArray text = sandbox.Expand(record);
        QVERIFY(sandbox.WriteRecord(text));
        auto working = Snapshot(sandbox.work);
        working.remove(GroupMoves::StateFile);
        const auto beside = sandbox.Beside();
        GroupMoves::Refusal refusal;
        QVERIFY(!GroupMoves::PendingRefusal(&refusal));

        QCOMPARE(Restart(), GroupMoves::Result::Refused);

        QCOMPARE(sandbox.Beside(), beside);
        QVERIFY(!GroupMoves::Present(GroupMoves::StateFile));
        const QStringList aside = AsideRecords();
        QCOMPARE(aside.size(), 1);
        QCOMPARE(ReadFile(aside.first()), text);  // kept, renamed, for the service staff
        // The aside copy and the note are the two entries a refusal may add. With them taken out,
        // and the record taken out of the earlier snapshot, both must match exactly.
        auto after = Snapshot(sandbox.work);
        after.remove(aside.first());
        after.remove(GroupMoves::RefusalNote);
        QCOMPARE(after, working);

        // Noted on disk until told, so a restart before the screen is up still tells it.
        QVERIFY(QFileInfo(GroupMoves::RefusalNote).isFile());
        QVERIFY(GroupMoves::PendingRefusal(&refusal));
        QCOMPARE(refusal.unreadable, unreadable);
        QCOMPARE(refusal.aside, aside.first());
        // Asked a second time to show that reading the note does not clear it; RefusalTold() below
        // does.
        QVERIFY(GroupMoves::PendingRefusal(&refusal));
        GroupMoves::RefusalTold();
        QVERIFY(!GroupMoves::PendingRefusal(&refusal));
        // A global setting that the text lookup depends on; it goes back to 0 below for the tests
        // that follow.
        LanguageIndex = 1;
        QCOMPARE(GroupMoves::RefusalText(refusal),
                 TextRow(unreadable ? 628 : 627).arg(aside.first()));
        QVERIFY(GroupMoves::RefusalText(refusal).endsWith(aside.first()));
        LanguageIndex = 0;

        // The next start finds no record and goes on as after any other.
        QCOMPARE(Restart(), GroupMoves::Result::None);
        QCOMPARE(sandbox.Beside(), beside);
    }

    void recordThatIsAFolderIsSetAside()
    {
        Sandbox sandbox;
        // A folder where the record should be cannot be read as one, so it counts as unreadable.
        // It is renamed whole, with "inner" still in it, and not deleted.
        QVERIFY(QDir().mkpath(QString(GroupMoves::StateFile) + "/inner"));
        const auto beside = Snapshot(sandbox.outside);
        QCOMPARE(Restart(), GroupMoves::Result::Refused);
        GroupMoves::Refusal refusal;
        QVERIFY(GroupMoves::PendingRefusal(&refusal));
        QVERIFY(refusal.unreadable);
        QVERIFY(QFileInfo(refusal.aside + "/inner").isDir());
        QCOMPARE(Snapshot(sandbox.outside), beside);
    }

    void earlierRecordsWithAbsolutePathsInsideAreFinished()
    {
        Disk disk;
        disk.cutAfter = 5;
        ParameterGroupSwitch groups(params_.get());
        groups.SetRenamer(disk.Renamer());
        QVERIFY_EXCEPTION_THROWN(groups.Restore(GroupTree::Alpha, params_->LiveParam(), 2, 2), Cut);
        // The same record with every path absolute, as a record of an earlier version may hold it.
        QJsonObject root = QJsonDocument::fromJson(ReadFile(GroupMoves::StateFile)).object();
        // "paraGroup" becomes the full path below the current folder. What counts is where a path
        // leads, not how it is written: the same form is refused in the rows above when it points
        // outside.
        const auto absolute = [](const QJsonValue &v) { return QJsonValue(QDir::current().absoluteFilePath(v.toString())); };
        QJsonArray moves;
        for (const QJsonValue &move : root["moves"].toArray())
            moves.append(QJsonArray{absolute(move.toArray().at(0)), absolute(move.toArray().at(1))});
        QJsonArray leftovers;
        for (const QJsonValue &folder : root["leftovers"].toArray())
            leftovers.append(absolute(folder));
        root["moves"] = moves;
        root["leftovers"] = leftovers;
        root["groupsFolder"] = absolute(root["groupsFolder"]);
        QFile file(GroupMoves::StateFile);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(root).toJson());
        // Closed here so that the buffered text is on disk before the recovery reads it.
        file.close();

        QCOMPARE(Restart(), GroupMoves::Result::Done);
        QCOMPARE(GroupTree::Working(), restored_.value(GroupTree::Alpha));
        QCOMPARE(Leftovers(), QStringList());
        QCOMPARE(AsideRecords(), QStringList());
    }

    void moveOntoALinkBroughtInByAnEarlierMoveStops()
    {
        // Each path is inside when the record is read; the first move brings a folder holding a link
        // that leads out, the second would rename through it.
        Sandbox sandbox;
        // After the first move, moved/door is the link to the outside tree, so
        // "moved/door/cammer11" would end up as "outside/cammer11". At the time the record is read
        // "moved" does not exist yet, so the check has to be made again right before each rename.
        QVERIFY(QDir().mkpath("carrier"));
        QVERIFY(QFile::link(sandbox.outside, "carrier/door"));
        const auto beside = Snapshot(sandbox.outside);
        QVERIFY(sandbox.WriteRecord(sandbox.Expand(
            SwitchRecord("[[\"carrier\", \"moved\"], [\"cammer11\", \"moved/door/cammer11\"]]"))));
        // Undone, not Refused: the first move was already made when the second was stopped, so the
        // carrier folder has to be put back under its old name.
        QCOMPARE(Restart(), GroupMoves::Result::Undone);
        QCOMPARE(Snapshot(sandbox.outside), beside);
        QVERIFY(QFileInfo("carrier/door").isSymLink());
        QCOMPARE(ReadFile("cammer11/template0.bmp"), QByteArray("old cammer11"));
    }

    void fuzzedRecordsNeverChangeWhatIsOutside()
    {
        Sandbox sandbox;
        // Taken once and compared after each record. The working folder is not laid again between
        // records, so later ones also meet a tree that earlier ones have rearranged.
        const auto beside = sandbox.Beside();
        // Several spellings of entries inside, including ones that do not exist:
        // "cammer21/./../cammer12" is simply cammer12.
        const QStringList inside = {"cammer11", "cammer12/template0.bmp", "PARAM.db", "x/y", "sysadd.txt",
                                    "paraGroup/alpha", "paraGroup/.backup-f", ".paraGroup-replaced-f/c",
                                    "@WORK@/cammer21", "./cammer22", "cammer21/./../cammer12", "z"};
        const QStringList outside = {"../outside/keep", "@OUT@/victim.txt", "@OUT@", "out", "out/keep", "up/keep",
                                     "later/z", "a/../../outside/keep", "cammer11/../..", ".", "..", "/", "//tmp",
                                     "@WORK@/../outside/folderA", "paraGroup/../../outside",
                                     "@WORK@-old/keep", "old/keep", "self"};
        // A fixed seed gives the same records on each run, so a failure can be repeated.
        QRandomGenerator random(4049);
        bool mixed = false;
        const auto pick = [&] {
            // In a mixed record about one path in three comes from the outside pool, so many of
            // those records pair acceptable paths with one that leads out.
            const QStringList &pool = mixed && random.bounded(3) == 0 ? outside : inside;
            return QJsonValue(QString(sandbox.Expand(pool.at(random.bounded(pool.size())))));
        };
        for (int n = 0; n < 400; ++n) {
            // Half the records name only entries inside, and change what they name.
            mixed = n % 2 == 1;
            QJsonArray moves;
            // bounded(5) gives 0 to 4, so a record may hold no moves at all; bounded(3) below
            // likewise gives 0 to 2 leftovers.
            for (int m = random.bounded(5); m > 0; --m)
                moves.append(QJsonArray{pick(), pick()});
            QJsonArray leftovers;
            for (int m = random.bounded(3); m > 0; --m)
                leftovers.append(pick());
            // The direction is random too, so recovery is tried both finishing the moves and
            // taking them back.
            const QJsonObject root{{"fromIndex", 2}, {"group", "alpha"}, {"groupsFolder", "paraGroup"},
                                   {"undoing", random.bounded(2) == 1}, {"moves", moves}, {"leftovers", leftovers}};
            QVERIFY(sandbox.WriteRecord(QJsonDocument(root).toJson()));
            // The result is ignored because any of them is acceptable here; what counts is that
            // the trees beside the working folder stay the same.
            Restart();
            QVERIFY2(sandbox.Beside() == beside, QJsonDocument(root).toJson().constData());
            // Some results leave the record in place; removing it keeps one round from running
            // into the next.
            QFile::remove(GroupMoves::StateFile);
        }
    }

    void linkedGroupIndexIsReplacedWhenASwitchIsFinished_data() { WayRows(); }
    void linkedGroupIndexIsReplacedWhenASwitchIsFinished()
    {
        QFETCH(int, way);
        Disk disk;
        disk.cutAfter = 5;
        ParameterGroupSwitch groups(params_.get());
        groups.SetRenamer(disk.Renamer());
        QVERIFY_EXCEPTION_THROWN(groups.Restore(GroupTree::Alpha, params_->LiveParam(), 2, 2), Cut);
        // Writing the index through the link would turn the "0" outside into alpha's "1". The link
        // goes in after the cut, so it is the next start that meets it.
        OutsideSentinel outside("0");
        QVERIFY(QFile::remove("sysadd.txt"));
        QVERIFY(outside.Link("sysadd.txt", OutsideSentinel::Way(way)));

        QCOMPARE(Restart(), GroupMoves::Result::Done);
        QVERIFY2(outside.Intact(), qPrintable(outside.Describe()));
        QVERIFY(!QFileInfo("sysadd.txt").isSymLink());
        QCOMPARE(GroupTree::Working(), restored_.value(GroupTree::Alpha));
    }

    void linkedRecordIsNotActedOn_data() { WayRows(); }
    void linkedRecordIsNotActedOn()
    {
        QFETCH(int, way);
        // What the link leads to is a record any start would finish: every path lies inside.
        OutsideSentinel outside(SwitchRecord("[[\"cammer11\", \"moved11\"]]").toUtf8());
        // Taken before the link is made, so following it would show up as cammer11 having become
        // moved11.
        const auto before = GroupTree::Working();
        QVERIFY(outside.Link(GroupMoves::StateFile, OutsideSentinel::Way(way)));

        QCOMPARE(Restart(), GroupMoves::Result::Refused);
        QVERIFY2(outside.Intact(), qPrintable(outside.Describe()));
        QVERIFY(!GroupMoves::Present(GroupMoves::StateFile));
        GroupMoves::Refusal refusal;
        QVERIFY(GroupMoves::PendingRefusal(&refusal));
        QVERIFY(refusal.unreadable);
        auto after = GroupTree::Working();
        after.remove(refusal.aside);
        after.remove(GroupMoves::RefusalNote);
        QCOMPARE(after, before);
        QVERIFY(QFileInfo(refusal.aside).isSymLink());  // the link itself kept aside, for the service staff
        QVERIFY2(refusal.reason.startsWith(QString(GroupMoves::StateFile) + " is a symbolic link"),
                 qPrintable(refusal.reason));
    }

    void linkedRefusalNoteIsNeitherReadNorWrittenThrough_data() { WayRows(); }
    void linkedRefusalNoteIsNeitherReadNorWrittenThrough()
    {
        QFETCH(int, way);
        OutsideSentinel outside;
        QVERIFY(outside.Link(GroupMoves::RefusalNote, OutsideSentinel::Way(way)));
        GroupMoves::Refusal refusal;
        // A link in place of the note must not count as a pending refusal, whatever it leads to.
        QVERIFY(!GroupMoves::PendingRefusal(&refusal));

        // A move of the root folder is well formed but leads out, so the start must write a note,
        // and `unreadable` is false below.
        QVERIFY(dir_->writeFile(GroupMoves::StateFile, SwitchRecord("[[\"/\", \"x\"]]").toUtf8()));
        QCOMPARE(Restart(), GroupMoves::Result::Refused);
        QVERIFY2(outside.Intact(), qPrintable(outside.Describe()));
        QVERIFY(!QFileInfo(GroupMoves::RefusalNote).isSymLink());
        QVERIFY(GroupMoves::PendingRefusal(&refusal));
        QVERIFY(!refusal.unreadable);
        GroupMoves::RefusalTold();
        QVERIFY(!GroupMoves::Present(GroupMoves::RefusalNote));
        // Checked again because RefusalTold() removes the note, and the removal must not reach
        // what the link led to either.
        QVERIFY2(outside.Intact(), qPrintable(outside.Describe()));
    }

    // While the index cannot be stored, every start finishes the switch again; the operator log is told
    // once that the group in place is not the one the index names, and not when it is stored at last.
    void indexThatCannotBeStoredIsToldOnce()
    {
        // A folder under this name cannot be replaced by a file, so storing the index fails while
        // the renames go through.
        QVERIFY(QFile::remove("sysadd.txt"));
        QVERIFY(QDir().mkdir("sysadd.txt"));
        ParameterGroupSwitch groups(params_.get());
        // Restored although the index was not stored: the group is in place by then, so the
        // outcome speaks of the group and the index is left to the next start.
        QCOMPARE(groups.Restore(GroupTree::Alpha, params_->LiveParam(), 2, 2), ParameterGroupSwitch::Outcome::Restored);
        const int index = ParameterGroupSwitch::GroupNames("./paraGroup").indexOf("alpha");
        // alpha stands second in the list, so the line names "alpha" and index 1.
        const QString line = TextRow(656).arg("alpha").arg(index);
        QString pending;
        QVERIFY(GroupMoves::PendingIndexLine(&pending));
        QCOMPARE(pending, line);
        // The start after the switch finishes it again and cannot store the index either: still one line.
        QCOMPARE(Restart(), GroupMoves::Result::Stuck);
        QVERIFY(GroupMoves::PendingIndexLine(&pending));
        QCOMPARE(pending, line);
        GroupMoves::IndexLineTold();
        // Stuck once more, yet no new line appears: that the line was told has to be remembered
        // across starts, or the operator log would get it at each one.
        QCOMPARE(Restart(), GroupMoves::Result::Stuck);
        QVERIFY(!GroupMoves::PendingIndexLine(&pending));
        // Stored at last: nothing more to tell.
        QVERIFY(QDir().rmdir("sysadd.txt"));
        QCOMPARE(Restart(), GroupMoves::Result::Done);
        QVERIFY(!GroupMoves::PendingIndexLine(&pending));
        QCOMPARE(GroupTree::Working(), restored_.value(GroupTree::Alpha));
    }

    void indexThatCannotBeStoredIsStoredAtTheNextStart()
    {
        // "sysadd.txt" cannot be replaced while a folder stands in its place.
        QVERIFY(QFile::remove("sysadd.txt"));
        QVERIFY(QDir().mkdir("sysadd.txt"));
        ParameterGroupSwitch groups(params_.get());
        QCOMPARE(groups.Restore(GroupTree::Alpha, params_->LiveParam(), 2, 2), ParameterGroupSwitch::Outcome::Restored);
        QCOMPARE(GroupTree::ParamOwner("PARAM.db"), QString("alpha"));
        // The record stays although all renames are made, because it is what makes the next start
        // try to store the index again.
        QVERIFY(QFile::exists(GroupMoves::StateFile));

        QVERIFY(QDir().rmdir("sysadd.txt"));
        QCOMPARE(Restart(), GroupMoves::Result::Done);
        // The compared tree includes "sysadd.txt", so this also shows that the index was stored.
        QCOMPARE(GroupTree::Working(), restored_.value(GroupTree::Alpha));
    }
};

// Runs with a core application and needs no display. The .moc file is included below because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestParameterGroupSwitch)
#include "tst_parametergroupswitch.moc"
