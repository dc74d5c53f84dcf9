// Restoring a parameter group on a temporary tree: the list order, a good restore (templates in use
// replaced, others kept, PARAM.db replaced, index stored), an unknown index and a failing copy that leave
// everything as it was, with PARAM.db open again.
#include <QtTest>

#include <QSqlDatabase>

#include "core/params/parametermanager.h"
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
}  // namespace

class TestParameterGroupSwitch : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestWorkDir> dir_;
    std::unique_ptr<FakeOsActions> os_;
    std::unique_ptr<ParameterManager> params_;

private slots:
    void init()
    {
        dir_.reset(new TestWorkDir);
        os_.reset(new FakeOsActions);
        QVERIFY(GroupTree::Lay());
        params_.reset(new ParameterManager);
        QVERIFY(params_->Open());
        params_->LiveParam()->slot[Slot::GroupIndex] = 2;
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
};

QTEST_GUILESS_MAIN(TestParameterGroupSwitch)
#include "tst_parametergroupswitch.moc"
