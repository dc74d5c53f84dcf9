// The file chooser of the update from the USB disk: opened on the disk, showing its packages, with the
// machine's folders, the path above the disk and the editing actions out of reach, labelled in the
// display language.
#include <QtTest>

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "englishtexts.h"
#include "screenshot.h"
#include "widgets/usbfilechooser.h"
#include "testworkdir.h"

namespace {
QString LabelText(const QFileDialog &chooser, const char *name)
{
    const QLabel *label = chooser.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

QString AcceptText(const QFileDialog &chooser)
{
    const QDialogButtonBox *buttons = chooser.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    const QPushButton *accept = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    return accept ? accept->text() : QStringLiteral("<missing>");
}
}  // namespace

class TestUsbFileChooser : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestWorkDir> dir_;
    QString disk_;

private slots:
    void init()
    {
        dir_.reset(new TestWorkDir);
        disk_ = dir_->filePath("mnt");
        QVERIFY(dir_->writeFile("mnt/Zq5_2.0.tar.gz", "package"));
        QVERIFY(dir_->writeFile("mnt/Zq5_2.0.tar.gz.sha256", "digest"));
        QVERIFY(dir_->writeFile("mnt/notes.txt", "text"));
        QVERIFY(dir_->writeFile("mnt/old/Zq5_1.0.rar", "package"));
        QVERIFY(dir_->writeFile("elsewhere/Zq5_9.tar.gz", "not on the disk"));
    }
    void cleanup() { dir_.reset(); }

    void opensOnTheDiskOnly()
    {
        UsbFileChooser chooser(nullptr, QString::fromUtf8("选择投影数据文件目录"), disk_, 20);
        chooser.resize(1200, 800);
        QCOMPARE(QFileInfo(chooser.directory().absolutePath()).canonicalFilePath(),
                 QFileInfo(disk_).canonicalFilePath());
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        for (const char *part : {"sidebar", "lookInCombo", "backButton", "forwardButton", "newFolderButton"}) {
            QWidget *widget = chooser.findChild<QWidget *>(QLatin1String(part));
            QVERIFY2(widget && !widget->isVisible(), part);
        }
        for (QAbstractItemView *view : chooser.findChildren<QAbstractItemView *>())
            QCOMPARE(view->contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(chooser.testOption(QFileDialog::ReadOnly));

        // The folder list fills from a thread of its own; a generous wait keeps a loaded machine green.
        QAbstractItemView *list = chooser.findChild<QAbstractItemView *>(QStringLiteral("listView"));
        QVERIFY(list);
        QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(list->rootIndex()), 2, 20000);
        QStringList shown;
        for (int row = 0; row < 2; ++row)
            shown << list->model()->index(row, 0, list->rootIndex()).data().toString();
        shown.sort();
        QCOMPARE(shown, (QStringList{"Zq5_2.0.tar.gz", "old"}));
        SaveScreenshot(&chooser, "usb_file_chooser");

        // Leaving the disk, by the parent button or a typed path, leads back onto it.
        emit chooser.directoryEntered(dir_->filePath("elsewhere"));
        QCOMPARE(QFileInfo(chooser.directory().absolutePath()).canonicalFilePath(),
                 QFileInfo(disk_).canonicalFilePath());
        QToolButton *up = chooser.findChild<QToolButton *>(QStringLiteral("toParentButton"));
        QVERIFY(up && !up->isEnabled());
        chooser.setDirectory(disk_ + "/old");
        emit chooser.directoryEntered(disk_ + "/old");
        QCOMPARE(chooser.directory().dirName(), QString("old"));
        QVERIFY(up->isEnabled());
    }

    void labelsInChinese()
    {
        UsbFileChooser chooser(nullptr, QString(), disk_, 20);
        QCOMPARE(LabelText(chooser, "fileNameLabel"), QString::fromUtf8("文件名："));
        QCOMPARE(LabelText(chooser, "fileTypeLabel"), QString::fromUtf8("文件类型："));
        QCOMPARE(AcceptText(chooser), QString::fromUtf8("选择"));
    }

    // Last: the English texts stay installed for the rest of the process.
    void labelsInEnglish()
    {
        QVERIFY(InstallEnglishTexts());
        UsbFileChooser chooser(nullptr, QString(), disk_, 20);
        QCOMPARE(LabelText(chooser, "fileNameLabel"), QString("File name:"));
        QCOMPARE(LabelText(chooser, "fileTypeLabel"), QString("Files of type:"));
        QCOMPARE(AcceptText(chooser), QString("Choose"));
    }
};

QTEST_MAIN(TestUsbFileChooser)
#include "tst_usbfilechooser.moc"
