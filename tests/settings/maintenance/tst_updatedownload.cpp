// Downloading an update package from a loopback server into a temporary installation tree: a verified
// package becomes the drop file after the backup (older backups and drop files gone); a bad checksum, a
// cut transfer, an oversized package, a full disk, an archive that does not list or would unpack outside
// its folder and a failed backup change nothing, and the operator is told which; a file written while the
// backup reads it is only a warning; without a checksum the package waits for the operator's confirmation.
#include <QtTest>

#include <QCryptographicHash>
#include <QProcess>
#include <QRandomGenerator>

#include <atomic>
#include <thread>

#include "fakeosactions.h"
#include "loopbackhttpserver.h"
#include "messagecapture.h"
#include "englishtexts.h"
#include "settings/maintenance/updatedownload.h"
#include "settings/maintenance/versiondownloaddialog.h"
#include "testworkdir.h"

namespace {
// 21 bytes repeated 500 times make 10500 bytes, between the 1000 and 1048576 byte limits used
// below. The content is no archive, which works because the tar calls are answered by the fake.
const QByteArray Package = QByteArray("update package bytes ").repeated(500);
const QString Name = "Zq5_2.0.tar.gz";
const QString PackagePath = "/monitor/v1/Zq5_2.0.tar.gz";

QByteArray ReadFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Gives 64 small hexadecimal digits, the form that the tests extend with a file name or turn into
// capitals.
QByteArray Sha(const QByteArray &data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex(); }

// `digest` with its hexadecimal digit at `at` changed.
QByteArray OffAt(QByteArray digest, int at)
{
    // Whatever the digit was, the result differs and is still hexadecimal, so a refusal comes from
    // the comparison and not from the format. `at` has to lie within the digest, 0 to 63.
    digest[at] = digest.at(at) == '0' ? '1' : '0';
    return digest;
}
}  // namespace

// Each test row gets its own folder tree, fake system commands and loopback server from init(),
// with an older backup and an older drop file in place. A test changes what is served or how tar
// answers, runs UpdateDownload and then compares the file lists of both folders. Run() fetches the
// checksum itself where FetchChecksum() was not called first. The order it is held to is checksum,
// package, archive test, backup, drop file, so a refusal at one step must leave no trace of the
// earlier ones.
class TestUpdateDownload : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestWorkDir> dir_;
    std::unique_ptr<FakeOsActions> os_;
    std::unique_ptr<LoopbackHttpServer> server_;
    // Whether the fake tar leaves a file behind when asked to create an archive; init() sets it
    // back to true.
    bool makeArchive_ = true;

    QString install() const { return dir_->filePath("root/bin-AOI"); }
    QString root() const { return dir_->filePath("root"); }
    // Hidden files are listed too, so a temporary .newupdate- file that was not removed shows up
    // as a difference. Folders are left out, so bin-AOI itself does not appear.
    QStringList RootFiles() const { return QDir(root()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QStringList InstallFiles() const { return QDir(install()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // For refusals that come before the backup step, as the last check wants no archive command at
    // all. A failing QCOMPARE returns from this helper only, and the calling test goes on.
    void ExpectUnchanged()
    {
        QCOMPARE(RootFiles(), QStringList{"bin-AOI-2020-01-01-00:00:00.tar.gz"});
        QCOMPARE(InstallFiles(), (QStringList{"MouldMonitor", "newupdate.rar"}));
        QCOMPARE(os_->count("tar --force-local -zcf"), 0);
    }

private slots:
    void init()
    {
        dir_.reset(new TestWorkDir);
        os_.reset(new FakeOsActions);
        makeArchive_ = true;
        os_->onRun("tar", [this](const QStringList &arguments) {
            // Listing an archive runs tar as well but without -zcf, so indexOf() gives -1 and no
            // file is made. For a backup the archive's path is the argument right after -zcf.
            const int create = arguments.indexOf("-zcf");
            if (makeArchive_ && create >= 0) {
                QFile archive(arguments.value(create + 1));
                QVERIFY(archive.open(QIODevice::WriteOnly));
            }
        });
        QVERIFY(dir_->writeFile("root/bin-AOI/MouldMonitor", "program"));
        // The older package has another extension than the new one, so placing the new file cannot
        // just overwrite it; it has to be removed by itself.
        QVERIFY(dir_->writeFile("root/bin-AOI/newupdate.rar", "an earlier package"));
        QVERIFY(dir_->writeFile("root/bin-AOI-2020-01-01-00:00:00.tar.gz", "an earlier backup"));
        server_.reset(new LoopbackHttpServer);
        QVERIFY(server_->Listen());
        server_->Serve(PackagePath, Package);
        server_->Serve(PackagePath + ".sha256", Sha(Package) + "  " + Name.toUtf8() + "\n");
    }
    void cleanup()
    {
        server_.reset();
        os_.reset();
        dir_.reset();
    }

    void verifiedPackageIsPlaced_data()
    {
        QTest::addColumn<QByteArray>("published");
        QTest::newRow("checksum and name, as sha256sum writes them") << Sha(Package) + "  " + Name.toUtf8() + "\n";
        // The reader has to take capitals, a CR LF ending and a digest with no file name behind
        // it.
        QTest::newRow("checksum in capitals, as Get-FileHash writes it") << Sha(Package).toUpper() + "\r\n";
    }
    void verifiedPackageIsPlaced()
    {
        QFETCH(QByteArray, published);
        server_->Serve(PackagePath + ".sha256", published);
        UpdateDownload download(Name, server_->Url(PackagePath), install());
        QCOMPARE(download.FetchChecksum(), UpdateDownload::Checksum::Present);
        QCOMPARE(download.Run(false), UpdateDownload::Outcome::Placed);
        // newupdate.rar is gone although the new file has another name, so one package at most
        // waits in the folder.
        QCOMPARE(InstallFiles(), (QStringList{"MouldMonitor", "newupdate.tar.gz"}));
        QCOMPARE(ReadFile(install() + "/newupdate.tar.gz"), Package);
        const QStringList backups = RootFiles();
        QCOMPARE(backups.size(), 1);
        QCOMPARE(root() + "/" + backups.first(), download.BackupFile());
        QVERIFY(QRegularExpression("^bin-AOI-\\d{4}-\\d\\d-\\d\\d-\\d\\d:\\d\\d:\\d\\d\\.tar\\.gz$")
                    .match(backups.first()).hasMatch());
        // Exactly two commands in this order: the downloaded file is listed first, still under its
        // temporary name beside the installation, and the backup is made only after that.
        QCOMPARE(os_->calls.size(), 2);
        QVERIFY(os_->calls.at(0).startsWith("tar --force-local --warning=none -tf " + root() + "/.newupdate-"));
        // The archive's name holds colons, which tar would take for a remote host without
        // --force-local. The two anchoring options make the excludes match literally from the
        // start of the path, and -C with a relative folder makes entries begin with bin-AOI/.
        QCOMPARE(os_->calls.at(1), "tar --force-local -zcf " + download.BackupFile()
                                       + " --anchored --no-wildcards --exclude=bin-AOI/vexa_net/workspace/LOG"
                                         " --exclude=bin-AOI/vexa_net/workspace/log_stdout -C "
                                       + root() + " bin-AOI");
    }

    // tar's exit code 1 says files changed while it read them: the update goes on with a warning naming
    // each; exit code 2 (a file it could not read) refuses it.
    void backupThatTarComplainsAbout_data()
    {
        QTest::addColumn<int>("tarExit");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("named");
        // tar puts the name it was called by in front of its messages, here with a path and in the
        // next row without; neither may end up in the file's name.
        QTest::newRow("a picture changed while read")
            << 1 << QByteArray("/usr/bin/tar: bin-AOI/images/cammer11/0001.jpg: file changed as we read it\n")
            << int(UpdateDownload::Outcome::Placed)
            << QStringList{"bin-AOI/images/cammer11/0001.jpg (file changed as we read it)"};
        QTest::newRow("two files, one removed before it was read")
            << 1
            << QByteArray("tar: bin-AOI/images/a.jpg: File removed before we read it\n"
                          "tar: bin-AOI/ResStatistics.db-journal: file changed as we read it\n")
            << int(UpdateDownload::Outcome::Placed)
            << QStringList{"bin-AOI/images/a.jpg (File removed before we read it)",
                           "bin-AOI/ResStatistics.db-journal (file changed as we read it)"};
        QTest::newRow("a file that cannot be read")
            << 2
            << QByteArray("tar: bin-AOI/PARAM.db: Cannot open: Permission denied\n"
                          "tar: Exiting with failure status due to previous errors\n")
            << int(UpdateDownload::Outcome::BackupFailed) << QStringList();
    }
    void backupThatTarComplainsAbout()
    {
        QFETCH(int, tarExit);
        QFETCH(QByteArray, output);
        QFETCH(int, outcome);
        QFETCH(QStringList, named);
        // Replaces the hook from init() and sets the answer anew for each tar call. The listing
        // has to end with 0, or a row with exit code 2 would already be refused as a bad archive
        // and never reach the backup.
        os_->onRun("tar", [this, tarExit, output](const QStringList &arguments) {
            OsActions::Result result;
            result.started = result.finished = true;
            result.exitCode = 0;
            const int create = arguments.indexOf("-zcf");
            if (create >= 0) {
                // The file is written even when tar reports failure, so the refused row also shows
                // that a partial archive is deleted again.
                QFile archive(arguments.value(create + 1));
                QVERIFY(archive.open(QIODevice::WriteOnly));
                result.exitCode = tarExit;
                result.output = output;
            }
            os_->setAnswer("tar", result);
        });
        UpdateDownload download(Name, server_->Url(PackagePath), install());
        MessageCapture log;
        QCOMPARE(int(download.Run(false)), outcome);
        if (outcome != int(UpdateDownload::Outcome::Placed)) {
            QCOMPARE(RootFiles(), QStringList{"bin-AOI-2020-01-01-00:00:00.tar.gz"});
            QCOMPARE(InstallFiles(), (QStringList{"MouldMonitor", "newupdate.rar"}));
            // The log has to carry tar's own reason, since the outcome by itself says only that
            // the backup failed.
            QVERIFY(log.texts(QtWarningMsg).first().contains("Permission denied"));
            return;
        }
        QCOMPARE(InstallFiles(), (QStringList{"MouldMonitor", "newupdate.tar.gz"}));
        QStringList warnings;
        for (const QString &file : named)
            warnings << "backup archive " + download.BackupFile() + " holds " + file + " as it was while changing";
        // The whole list is compared: one warning for each named file, in tar's order, and no
        // other.
        QCOMPARE(log.texts(QtWarningMsg), warnings);
    }

    // The real tar over a folder whose picture a thread appends to while the backup reads it, and whose
    // log file it appends to as the program's logging does: the package is placed, the warning names the
    // picture, the backup holds it and leaves the log folders out.
    void fileAppendedToDuringTheBackup()
    {
        // With the fake gone the commands run for real, so the package below has to be a true
        // archive with a digest of its own.
        os_.reset();
        QVERIFY(dir_->writeFile("package/bin-AOI/MouldMonitor", "new program"));
        QProcess pack;
        pack.start("tar", {"-czf", dir_->filePath("package.tar.gz"), "-C", dir_->filePath("package"), "bin-AOI"});
        QVERIFY(pack.waitForFinished(30000));
        QCOMPARE(pack.exitCode(), 0);
        const QByteArray package = ReadFile(dir_->filePath("package.tar.gz"));
        server_->Serve(PackagePath, package);
        server_->Serve(PackagePath + ".sha256", Sha(package) + "  " + Name.toUtf8() + "\n");
        // Random bytes, so compressing them keeps tar on the file for a while.
        QByteArray picture(8 * 1024 * 1024, Qt::Uninitialized);
        // A fixed seed gives the same bytes in every run. fillRange() counts 32-bit words, so
        // 8388608 bytes are 2097152 of them.
        QRandomGenerator random(7);
        random.fillRange(reinterpret_cast<quint32 *>(picture.data()), picture.size() / 4);
        QVERIFY(dir_->writeFile("root/bin-AOI/images/cammer11/live.jpg", picture));
        QVERIFY(dir_->writeFile("root/bin-AOI/vexa_net/workspace/LOG/log.INFO", "started\n"));
        QVERIFY(dir_->writeFile("root/bin-AOI/vexa_net/workspace/log_stdout/out1", "out\n"));
        std::atomic<bool> stop{false};
        std::atomic<int> appended{0};
        // stop and appended are captured by reference and the thread must be joined before they go
        // out of scope. No QVERIFY may stand between here and join(): its early return would
        // destroy a running std::thread, which ends the process.
        std::thread writer([this, &stop, &appended] {
            QFile image(install() + "/images/cammer11/live.jpg");
            QFile logFile(install() + "/vexa_net/workspace/LOG/log.INFO");
            // If a file does not open, the thread ends with appended still 0, and the check after
            // join() reports it.
            if (!image.open(QIODevice::Append) || !logFile.open(QIODevice::Append))
                return;
            while (!stop) {
                image.write("x", 1);
                // Without the flush the byte could stay in QFile's buffer, and tar would see no
                // change in the file.
                image.flush();
                logFile.write("a line\n");
                logFile.flush();
                ++appended;
            }
        });
        UpdateDownload download(Name, server_->Url(PackagePath), install());
        MessageCapture log;
        // The outcome is kept and compared only after the writer has stopped.
        const UpdateDownload::Outcome outcome = download.Run(false);
        stop = true;
        writer.join();
        QVERIFY(appended > 0);
        QCOMPARE(outcome, UpdateDownload::Outcome::Placed);
        QCOMPARE(ReadFile(install() + "/newupdate.tar.gz"), package);
        // The log file changed just as often, but it is excluded from the backup, so the picture
        // is the only file warned about.
        QCOMPARE(log.texts(QtWarningMsg),
                 QStringList{"backup archive " + download.BackupFile()
                             + " holds bin-AOI/images/cammer11/live.jpg (file changed as we read it) as it was while changing"});
        QProcess list;
        list.start("tar", {"--force-local", "-tzf", download.BackupFile()});
        QVERIFY(list.waitForFinished(60000));
        QCOMPARE(list.exitCode(), 0);
        const QStringList entries = QString::fromLocal8Bit(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(entries.contains("bin-AOI/images/cammer11/live.jpg"));
        QVERIFY(entries.contains("bin-AOI/MouldMonitor"));
        // Only the two log folders are left out; the workspace folder around them stays in the
        // archive.
        QVERIFY(entries.contains("bin-AOI/vexa_net/workspace/"));
        for (const QString &entry : entries)
            QVERIFY2(!entry.startsWith("bin-AOI/vexa_net/workspace/LOG") && !entry.startsWith("bin-AOI/vexa_net/workspace/log_stdout"),
                     qPrintable(entry));
    }

    void refusedDownloadsChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("published");
        // The length the server announces. -1 goes with the rows that fake none; the cut transfer
        // announces 10600 bytes and sends 10500.
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<int>("tarExit");
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<int>("outcome");
        const QByteArray good = Sha(Package);
        QTest::newRow("bad checksum") << Sha("other") << qint64(-1) << qint64(1 << 20) << 0 << QByteArray()
                                      << int(UpdateDownload::Outcome::ChecksumMismatch);
        // Digits 63 and 0 are the two ends of the digest, so a comparison that leaves out either
        // end fails one of these two rows.
        QTest::newRow("checksum off in its last digit") << OffAt(good, 63) << qint64(-1) << qint64(1 << 20) << 0
                                                        << QByteArray() << int(UpdateDownload::Outcome::ChecksumMismatch);
        QTest::newRow("checksum off in its first digit") << OffAt(good, 0) << qint64(-1) << qint64(1 << 20) << 0
                                                         << QByteArray() << int(UpdateDownload::Outcome::ChecksumMismatch);
        QTest::newRow("cut transfer") << good << qint64(Package.size() + 100) << qint64(1 << 20) << 0 << QByteArray()
                                      << int(UpdateDownload::Outcome::Truncated);
        QTest::newRow("too large") << good << qint64(-1) << qint64(1000) << 0 << QByteArray()
                                   << int(UpdateDownload::Outcome::TooLarge);
        QTest::newRow("archive does not list") << good << qint64(-1) << qint64(1 << 20) << 2 << QByteArray()
                                               << int(UpdateDownload::Outcome::BadArchive);
        // The entry starts with the expected folder, so looking at the beginning is not enough:
        // the two .. steps undo bin-AOI and then leave the folder it is unpacked in.
        QTest::newRow("an entry climbs out with ..") << good << qint64(-1) << qint64(1 << 20) << 0
                                                     << QByteArray("bin-AOI/\nbin-AOI/../../etc/profile\n")
                                                     << int(UpdateDownload::Outcome::UnsafeArchive);
        QTest::newRow("an absolute entry") << good << qint64(-1) << qint64(1 << 20) << 0
                                           << QByteArray("bin-AOI/\n/root/.profile\n")
                                           << int(UpdateDownload::Outcome::UnsafeArchive);
    }
    void refusedDownloadsChangeNothing()
    {
        QFETCH(QByteArray, published);
        QFETCH(qint64, announced);
        QFETCH(qint64, maxBytes);
        QFETCH(int, tarExit);
        QFETCH(QByteArray, listing);
        QFETCH(int, outcome);
        server_->Serve(PackagePath, Package, 200, announced);
        server_->Serve(PackagePath + ".sha256", published + "\n");
        OsActions::Result listed;
        listed.started = listed.finished = true;
        listed.exitCode = tarExit;
        listed.output = listing;
        // This answer holds for each tar call of the test, but only the listing should ask for it:
        // the backup is not reached in these rows.
        os_->setAnswer("tar", listed);
        UpdateDownload download(Name, server_->Url(PackagePath), install(), maxBytes);
        MessageCapture log;
        QCOMPARE(int(download.Run(false)), outcome);
        ExpectUnchanged();
        QVERIFY(!log.texts(QtWarningMsg).isEmpty());
    }

    void failedBackupKeepsTheOldOne()
    {
        // tar gives the same answer as in a good run but leaves no file, so the exit code alone
        // must not count as a backup. The older archive may go only once the new one exists.
        makeArchive_ = false;
        UpdateDownload download(Name, server_->Url(PackagePath), install());
        QCOMPARE(download.Run(false), UpdateDownload::Outcome::BackupFailed);
        QCOMPARE(RootFiles(), QStringList{"bin-AOI-2020-01-01-00:00:00.tar.gz"});
        QCOMPARE(InstallFiles(), (QStringList{"MouldMonitor", "newupdate.rar"}));
    }

    void withoutChecksumTheOperatorConfirms()
    {
        server_->Serve(PackagePath + ".sha256", "", 404);
        UpdateDownload download(Name, server_->Url(PackagePath), install());
        QCOMPARE(download.FetchChecksum(), UpdateDownload::Checksum::Absent);
        // Without consent the package is not even requested, as the zero hits show. The same
        // object can then be run again with consent.
        QCOMPARE(download.Run(false), UpdateDownload::Outcome::Unverified);
        QCOMPARE(server_->hits(PackagePath), 0);
        ExpectUnchanged();
        QCOMPARE(download.Run(true), UpdateDownload::Outcome::Placed);
        QCOMPARE(ReadFile(install() + "/newupdate.tar.gz"), Package);
    }

    void unreadableChecksumRefuses()
    {
        // An answer of 500 does not say that no checksum was published, unlike 404. The operator's
        // consent therefore does not help here, and Run(true) is refused before the package is
        // requested.
        server_->Serve(PackagePath + ".sha256", "", 500);
        UpdateDownload download(Name, server_->Url(PackagePath), install());
        QCOMPARE(download.FetchChecksum(), UpdateDownload::Checksum::Unreadable);
        QCOMPARE(download.Run(true), UpdateDownload::Outcome::ChecksumUnreadable);
        QCOMPARE(server_->hits(PackagePath), 0);
    }

    void fullDiskIsNamed()
    {
        UpdateDownload download(Name, server_->Url(PackagePath), install());
        QString asked;
        download.SetFreeSpace([&asked](const QString &folder) {
            asked = folder;
            // 16777316 bytes are far more than the 10500 of the package, yet the answer is
            // DiskFull: a reserve is wanted on top of the package's own size.
            return qint64(16 * 1024 * 1024 + 100);
        });
        QCOMPARE(download.Run(false), UpdateDownload::Outcome::DiskFull);
        // The space is asked for the parent folder, where both the temporary download and the
        // backup are written.
        QCOMPARE(asked, root());
        ExpectUnchanged();
    }

    // Rows shared by the Chinese and the English test. An empty English text means that the row is
    // not compared there.
    void failureSaysWhy_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        using O = UpdateDownload::Outcome;
        QTest::newRow("placed") << int(O::Placed) << QString::fromUtf8("下载成功\n重启后自动更新") << "";
        QTest::newRow("checksum mismatch") << int(O::ChecksumMismatch) << QString::fromUtf8("下载失败\n校验值不符")
                                           << "The package does not match its checksum";
        QTest::newRow("network failure") << int(O::NetworkError) << QString::fromUtf8("下载失败\n网络异常")
                                         << "Network failure";
        // A cut transfer is an outcome of its own but gives the operator the same text as a
        // network failure.
        QTest::newRow("cut transfer") << int(O::Truncated) << QString::fromUtf8("下载失败\n网络异常") << "Network failure";
        QTest::newRow("full disk") << int(O::DiskFull) << QString::fromUtf8("下载失败\n磁盘空间不足")
                                   << "Not enough disk space";
        QTest::newRow("unsafe archive") << int(O::UnsafeArchive) << QString::fromUtf8("下载失败\n更新包含有不安全的路径")
                                        << "The package holds unsafe paths";
        // The operator said no, so the text has no second line with a reason.
        QTest::newRow("declined") << int(O::Unverified) << QString::fromUtf8("下载失败") << "";
    }
    void failureSaysWhy()
    {
        QFETCH(int, outcome);
        QFETCH(QString, chinese);
        QCOMPARE(VersionDownloadDialog::OutcomeText(UpdateDownload::Outcome(outcome)), chinese);
    }

    void packageGoesIntoTheWorkingFolder()
    {
        // The working folder is the installation folder; its backup lies beside it.
        QVERIFY(QDir::setCurrent(install()));
        // With no folder given, the current one is taken, so the working folder has to be set
        // before the object is made.
        UpdateDownload download(Name, server_->Url(PackagePath));
        QCOMPARE(download.DropFile(), install() + "/newupdate.tar.gz");
        QCOMPARE(download.Run(false), UpdateDownload::Outcome::Placed);
        QCOMPARE(ReadFile(install() + "/newupdate.tar.gz"), Package);
        QCOMPARE(QFileInfo(download.BackupFile()).absolutePath(), root());
        QVERIFY(QDir::setCurrent(dir_->path()));
    }

    void extensionFromTheEndOfTheName()
    {
        server_->Serve("/monitor/Zq5_tar_tool.gz", Package);
        server_->Serve("/monitor/Zq5_tar_tool.gz.sha256", Sha(Package));
        UpdateDownload download("Zq5_tar_tool.gz", server_->Url("/monitor/Zq5_tar_tool.gz"), install());
        // The name holds "tar", but not as part of its ending, so the extension is .gz and not
        // .tar.gz.
        QCOMPARE(download.DropFile(), install() + "/newupdate.gz");
        QCOMPARE(download.Run(false), UpdateDownload::Outcome::Placed);
        QVERIFY(QFile::exists(install() + "/newupdate.gz"));
        // The extension also picks the check: a plain .gz is tested with gzip -t, since it need
        // not hold a tar archive to list.
        QVERIFY(os_->calls.first().startsWith("gzip -t "));
    }

    // Last: the English texts stay installed for the rest of the process.
    void failureSaysWhyInEnglish_data() { failureSaysWhy_data(); }
    void failureSaysWhyInEnglish()
    {
        QFETCH(int, outcome);
        QFETCH(QString, english);
        // Installed in each row, also in those that compare nothing.
        QVERIFY(InstallEnglishTexts());
        if (english.isEmpty())
            return;
        QCOMPARE(VersionDownloadDialog::OutcomeText(UpdateDownload::Outcome(outcome)), "Download failed\n" + english);
    }
};

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT is included after
// it.
QTEST_MAIN(TestUpdateDownload)
#include "tst_updatedownload.moc"
