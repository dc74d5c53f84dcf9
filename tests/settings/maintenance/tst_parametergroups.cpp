// Parameter groups on a temporary tree: names that would leave the groups folder, backups (new, over an
// existing group, with a failing copy), deleting by name with the current index following its group, and
// restoring by name.
#include <QtTest>

#include "core/params/parametermanager.h"
#include "core/params/sysparamslots.h"
#include "plant/groupmoves.h"
#include "fakeosactions.h"
#include "grouptree.h"
#include "settings/maintenance/parametergroups.h"
#include "testworkdir.h"

// Runs ParameterGroups on a fresh work folder for each test row and compares three records that
// have to agree: the folders under paraGroup, the GroupIndex slot of the live parameters and the
// number in sysadd.txt. The index is a position in the sorted Names() list, so adding or removing
// a group can shift the number of the current one. In the tree laid here Zeta is 0, alpha 1, beta
// 2 and default 3. init() makes beta current, and failing copies and cut renames are put in
// through SetFileCopier() and SetRenamer().
Q_DECLARE_METATYPE(ParameterGroups::Outcome)

namespace {
// A file that cannot be opened gives a marker instead of an empty array, so a comparison tells an
// absent file from an empty one.
QByteArray ReadFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The filter lets through names that begin with a dot, which ValidName() refuses for groups, so an
// entry listed here is no group but a remainder of a move. QDir::Hidden is needed because QDir
// leaves dot names out on Unix otherwise.
QStringList Leftovers() { return QDir("paraGroup").entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

// The process dying right after rename `cutAfter` of a backup was made (before the first one for 0).
struct Cut {
};
// Throws instead of returning false: false would be a failed rename that the caller can handle,
// while the exception leaves Backup() with the disk as it stands.
GroupMoves::Renamer CutAfter(int cutAfter)
{
    // The count is shared so that copies of the lambda go on with the same number instead of each
    // counting for itself.
    auto calls = std::make_shared<int>(0);
    return [calls, cutAfter](const QString &from, const QString &to) {
        if (cutAfter == 0)
            throw Cut();
        // The rename comes before the comparison, so with cutAfter 1 the first move is already on
        // disk when Cut is thrown.
        const bool made = QDir().rename(from, to);
        if (++*calls == cutAfter)
            throw Cut();
        return made;
    };
}
}  // namespace

class TestParameterGroups : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestWorkDir> dir_;
    std::unique_ptr<FakeOsActions> os_;
    std::unique_ptr<ParameterManager> params_;

    // Asks params_ at each call because init() makes a new manager for each row; it must not be
    // called once params_ has been reset.
    SysParam *live() { return params_->LiveParam(); }

private slots:
    void init()
    {
        dir_.reset(new TestWorkDir);
        os_.reset(new FakeOsActions);
        // The tests reach the tree by relative paths, so the work folder has to exist before the
        // tree is laid, and the tree before the manager opens.
        QVERIFY(GroupTree::Lay());
        params_.reset(new ParameterManager);
        QVERIFY(params_->Open());
        // Sets the live slot only. A test that wants another current group also calls
        // SaveGroupIndex(), so that sysadd.txt agrees with the slot before the call under test.
        live()->slot[Slot::GroupIndex] = GroupTree::Beta;
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(), the folder last. The cut test has reset
        // params_ already, and a second reset of an empty pointer does nothing.
        params_.reset();
        os_.reset();
        dir_.reset();
    }

    // The rows fix the rule for a name: no separator, no leading dot or dash, no control
    // character, at least one character that is not blank, and text that can be written as UTF-8.
    // Blanks around a name are accepted.
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "mould 7" << true;
        QTest::newRow("chinese") << "模具A" << true;
        QTest::newRow("dot inside") << "v1.2" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent") << "../x" << false;
        QTest::newRow("parent alone") << ".." << false;
        QTest::newRow("absolute") << "/etc" << false;
        QTest::newRow("sub-folder") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("the folder itself") << "." << false;
        QTest::newRow("option-like") << "-rf" << false;
        QTest::newRow("hidden") << ".backup-x" << false;
        QTest::newRow("blanks inside and around") << " mould 7 " << true;
        QTest::newRow("only blanks") << "   " << false;
        QTest::newRow("only an ideographic space") << QString(QChar(0x3000)) << false;
        QTest::newRow("line end") << "mould\n7" << false;
        QTest::newRow("tab") << "mould\t7" << false;
        QTest::newRow("carriage return at the end") << "mould 7\r" << false;
        QTest::newRow("delete character") << "mould\x7f" << false;
        // fromUtf8() puts U+FFFD in place of bytes it cannot decode, so this row has the
        // replacement character refused.
        QTest::newRow("bytes that are not UTF-8") << QString::fromUtf8("mould\xff\xfe") << false;
        QTest::newRow("lone surrogate half") << QString("mould") + QChar(0xD800) << false;
        // Held in the QString as the surrogate pair D83D DD27, so a check of single UTF-16 units
        // would refuse it; only an unpaired half is invalid.
        QTest::newRow("character beyond the basic plane") << QString::fromUtf8("mould \xF0\x9F\x94\xA7") << true;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(ParameterGroups::ValidName(name), valid);
    }

    void badNameBacksNothingUp_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../x";
        QTest::newRow("absolute") << "/etc";
        QTest::newRow("empty") << "";
    }
    void badNameBacksNothingUp()
    {
        QFETCH(QString, name);
        const auto before = GroupTree::Working();
        ParameterGroups groups(params_.get());
        QCOMPARE(groups.Backup(name, live(), 2, 2), ParameterGroups::Outcome::BadName);
        // BadName, not NoSuchGroup: the form of the name is judged before a folder is looked for.
        QCOMPARE(groups.Delete(name, live()), ParameterGroups::Outcome::BadName);
        QVERIFY(!QFileInfo::exists("x"));  // where "paraGroup/../x" would be
        QCOMPARE(GroupTree::Working(), before);
        // The parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(groups.Names(), (QStringList{"Zeta", "alpha", "beta", "default"}));
    }

    void backupUnderANewName()
    {
        ParameterGroups groups(params_.get());
        QVERIFY(!groups.Exists("Aone"));
        QCOMPARE(groups.Backup("Aone", live(), 2, 2), ParameterGroups::Outcome::Done);
        // Capitals sort before small letters, so Aone goes in front of Zeta and moves every other
        // group up by one.
        QCOMPARE(groups.Names(), (QStringList{"Aone", "Zeta", "alpha", "beta", "default"}));
        QCOMPARE(GroupTree::ParamOwner("paraGroup/Aone/PARAM.db"), QString("working"));
        QCOMPARE(ReadFile("paraGroup/Aone/cammer11/template1.bmp"), QByteArray("old second template"));
        QCOMPARE(ReadFile("paraGroup/Aone/cammer22/template0.bmp"), QByteArray("old cammer22"));
        QVERIFY(!QFileInfo::exists("paraGroup/Aone/cammer13"));  // position not in use
        QVERIFY(!QFileInfo::exists("paraGroup/Aone/SN.db"));
        // A backup makes its group the current one: beta was 2 before, and the new group stands at
        // 0.
        QCOMPARE(live()->slot[Slot::GroupIndex], 0);
        QCOMPARE(ReadFile("sysadd.txt"), QByteArray("0\n"));
        QCOMPARE(Leftovers(), QStringList());
    }

    void backupOverAGroupReplacesItWhole()
    {
        ParameterGroups groups(params_.get());
        QVERIFY(groups.Exists("alpha"));
        QCOMPARE(groups.Backup("alpha", live(), 2, 2), ParameterGroups::Outcome::Done);
        QCOMPARE(GroupTree::ParamOwner("paraGroup/alpha/PARAM.db"), QString("working"));
        QCOMPARE(ReadFile("paraGroup/alpha/cammer11/template0.bmp"), QByteArray("old cammer11"));
        QVERIFY(!QFileInfo::exists("paraGroup/alpha/cammer31"));  // only the old group held it
        // Replacing a group adds no name, so alpha keeps position 1 and becomes current in place
        // of beta.
        QCOMPARE(live()->slot[Slot::GroupIndex], int(GroupTree::Alpha));
        QCOMPARE(Leftovers(), QStringList());
    }

    void failingCopyLeavesTheOldGroup()
    {
        const auto alpha = GroupTree::Group("alpha");
        ParameterGroups groups(params_.get());
        groups.SetFileCopier([](const QString &from, const QString &to) {
            // For ignorepoint.bmp the && stops before QFile::copy(), so that one file is reported
            // as failed while others are really copied.
            return QFileInfo(from).fileName() != "ignorepoint.bmp" && QFile::copy(from, to);
        });
        QCOMPARE(groups.Backup("alpha", live(), 2, 2), ParameterGroups::Outcome::CopyFailed);
        QCOMPARE(groups.Backup("fresh", live(), 2, 2), ParameterGroups::Outcome::CopyFailed);
        QCOMPARE(GroupTree::Group("alpha"), alpha);
        QVERIFY(!groups.Exists("fresh"));
        QCOMPARE(live()->slot[Slot::GroupIndex], int(GroupTree::Beta));
        QCOMPARE(ReadFile("sysadd.txt"), QByteArray("2\n"));
        QCOMPARE(Leftovers(), QStringList());
    }

    void deleteKeepsTheIndexOnTheCurrentGroup_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("sysadd");
        QTest::addColumn<QString>("named");  // the group the index names afterwards
        // The index moves with the group in place: left at 2 it would name "default", which the
        // supervisor would then read as current and could not switch to.
        QTest::newRow("a group before the current one") << int(GroupTree::Beta) << "Zeta" << 1 << QByteArray("1\n") << "beta";
        // Worked positions: without Zeta, beta goes from 2 to 1; without beta, which stands behind
        // alpha, alpha stays at 1.
        QTest::newRow("a group after the current one") << int(GroupTree::Alpha) << "beta" << 1 << QByteArray("1\n") << "alpha";
        // Index 7 lies past the four names, so no group is current and there is nothing to follow:
        // the number stays as it was.
        QTest::newRow("with no group in use") << 7 << "alpha" << 7 << QByteArray("7\n") << "";
    }
    void deleteKeepsTheIndexOnTheCurrentGroup()
    {
        QFETCH(int, current);
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QByteArray, sysadd);
        live()->slot[Slot::GroupIndex] = current;
        SysParam::SaveGroupIndex(live());
        ParameterGroups groups(params_.get());
        QCOMPARE(groups.Delete(name, live()), ParameterGroups::Outcome::Done);
        QVERIFY(!QFileInfo::exists("paraGroup/" + name));
        QCOMPARE(groups.Names().size(), 3);
        QCOMPARE(live()->slot[Slot::GroupIndex], index);
        QCOMPARE(ReadFile("sysadd.txt"), sysadd);
        // value() gives an empty string for an index outside the list, which is what the row with
        // index 7 expects.
        QTEST(groups.Names().value(index), "named");
        QCOMPARE(groups.Delete(name, live()), ParameterGroups::Outcome::NoSuchGroup);
    }

    // The factory set and the group in use are never deleted: a factory restore and a first start copy
    // from the one, slot 355 and the supervisor name the other.
    void deleteRefusesTheFactoryAndTheCurrentGroup_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("name");
        QTest::addColumn<ParameterGroups::Outcome>("refusal");
        QTest::newRow("the factory group") << int(GroupTree::Beta) << "default" << ParameterGroups::Outcome::FactoryGroup;
        // Both refusals apply to this row; the factory one is reported first.
        QTest::newRow("the factory group in use") << int(GroupTree::Default) << "default"
                                                  << ParameterGroups::Outcome::FactoryGroup;
        QTest::newRow("the group in use") << int(GroupTree::Beta) << "beta" << ParameterGroups::Outcome::InUse;
        // Index 0 has to count as a group in use and not as "none".
        QTest::newRow("the first group in use") << int(GroupTree::Zeta) << "Zeta" << ParameterGroups::Outcome::InUse;
    }
    void deleteRefusesTheFactoryAndTheCurrentGroup()
    {
        QFETCH(int, current);
        QFETCH(QString, name);
        QFETCH(ParameterGroups::Outcome, refusal);
        // The extra folder and archive are laid before the snapshots below, so they belong to the
        // state that the refused delete must leave alone.
        QVERIFY(QDir().mkpath("paraGroup/default/sub"));
        QFile archive("paraGroup/default/20clearsh.tar.gz");
        QVERIFY(archive.open(QIODevice::WriteOnly));
        archive.write("factory archive");
        archive.close();
        live()->slot[Slot::GroupIndex] = current;
        SysParam::SaveGroupIndex(live());
        const auto group = GroupTree::Group(name);
        const auto working = GroupTree::Working();
        ParameterGroups groups(params_.get());
        QCOMPARE(groups.CanDelete(name, live()), refusal);
        QCOMPARE(groups.Delete(name, live()), refusal);
        QCOMPARE(GroupTree::Group(name), group);
        QCOMPARE(GroupTree::Working(), working);
        QCOMPARE(groups.Names(), (QStringList{"Zeta", "alpha", "beta", "default"}));
        QCOMPARE(live()->slot[Slot::GroupIndex], current);
        QCOMPARE(ReadFile("sysadd.txt"), QByteArray::number(current) + "\n");
    }

    void restoreByName()
    {
        ParameterGroups groups(params_.get());
        // Seen from paraGroup this path leads to the real alpha, yet it is refused: Restore()
        // takes a name from the list, not a path that happens to resolve.
        QCOMPARE(groups.Restore("../paraGroup/alpha", live(), 2, 2), ParameterGroupSwitch::Outcome::UnknownGroup);
        QCOMPARE(groups.Restore("gone", live(), 2, 2), ParameterGroupSwitch::Outcome::UnknownGroup);
        QCOMPARE(GroupTree::ParamOwner("PARAM.db"), QString("working"));
        QCOMPARE(groups.Restore("alpha", live(), 2, 2), ParameterGroupSwitch::Outcome::Restored);
        QCOMPARE(GroupTree::ParamOwner("PARAM.db"), QString("alpha"));
        QCOMPARE(ReadFile("cammer11/template0.bmp"), QByteArray("alpha 11"));
        QCOMPARE(live()->slot[Slot::GroupIndex], int(GroupTree::Alpha));
    }
    void backupCutAtAnyRenameIsFinishedAtStart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("cutAfter");
        QTest::addColumn<int>("index");
        // Replacing a group takes two renames, the old one aside and the new one in; a new name
        // takes one. With the cut before the first, that makes three rows and two.
        QTest::newRow("over alpha, cut before the old group goes aside") << "alpha" << 0 << int(GroupTree::Alpha);
        QTest::newRow("over alpha, cut with the old group aside") << "alpha" << 1 << int(GroupTree::Alpha);
        QTest::newRow("over alpha, cut with the new group in place") << "alpha" << 2 << int(GroupTree::Alpha);
        QTest::newRow("new name, cut before it is moved in") << "Aone" << 0 << 0;
        QTest::newRow("new name, cut once it is in place") << "Aone" << 1 << 0;
    }
    void backupCutAtAnyRenameIsFinishedAtStart()
    {
        QFETCH(QString, name);
        QFETCH(int, cutAfter);
        QFETCH(int, index);
        ParameterGroups groups(params_.get());
        groups.SetRenamer(CutAfter(cutAfter));
        QVERIFY_EXCEPTION_THROWN(groups.Backup(name, live(), 2, 2), Cut);
        // The manager goes before recovery runs, as a program that starts again has none left from
        // the process that died.
        params_.reset();

        // A new GroupMoves knows nothing of the cut backup but what is on disk. Recovery completes
        // the backup in every row, even with no rename made, and does not roll it back.
        QCOMPARE(GroupMoves().RecoverAtStart("./paraGroup"), GroupMoves::Result::Done);
        QCOMPARE(GroupTree::ParamOwner("paraGroup/" + name + "/PARAM.db"), QString("working"));
        QCOMPARE(ReadFile("paraGroup/" + name + "/cammer11/template0.bmp"), QByteArray("old cammer11"));
        QVERIFY(!QFileInfo::exists("paraGroup/" + name + "/cammer31"));
        QCOMPARE(ReadFile("sysadd.txt"), QByteArray::number(index) + "\n");
        QCOMPARE(Leftovers(), QStringList());
        // The state file has to be gone once its move is finished, or the next start would find it
        // again.
        QVERIFY(!QFile::exists(GroupMoves::StateFile));
    }
};

QTEST_MAIN(TestParameterGroups)
#include "tst_parametergroups.moc"
