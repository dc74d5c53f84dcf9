// USB file chooser: the dialog's parts found by the names Qt gives them, hidden or relabelled.
#include "widgets/usbfilechooser.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QToolButton>
#include <QUrl>

#include "widgets/stylehelpers.h"
#include "widgets/boxstacking.h"

namespace {
// The dialog's own rows above the list: the path combo box (it lists "Computer" and every folder above
// the disk) and the buttons that lead off the disk or change it.
const char *const HiddenParts[] = {"lookInLabel", "lookInCombo", "backButton", "forwardButton",
                                   "newFolderButton", "listModeButton", "detailModeButton", "sidebar"};

QString Sheet(int pointSize)
{
    const QString size = QString::number(pointSize);
    return QStringLiteral("QListView,QTreeView{color:white;background-color:#616161;border:1px solid #BDBDBD;"
                          "font-size:%1pt;}"
                          "QListView::item:selected,QTreeView::item:selected{color:black;background-color:#FFC107;}"
                          "QLabel{font-size:%1pt;}"
                          "QLineEdit{font-size:%1pt;height:48px;}"
                          "QComboBox{color:black;background-color:white;font-size:%1pt;min-height:48px;}"
                          "QComboBox QAbstractItemView{color:black;background-color:white;}"
                          "QPushButton{font-size:%1pt;min-height:60px;min-width:160px;}"
                          "QToolButton{color:white;background-color:#3498DB;font-size:%1pt;min-height:48px;"
                          "padding:0px 10px 0px 10px;}"
                          "QToolButton:disabled{color:#999999;background-color:rgb(110,110,110);}")
        .arg(size);
}
}  // namespace

UsbFileChooser::UsbFileChooser(QWidget *parent, const QString &title, const QString &disk, int pointSize,
                               Choice choice)
    : QFileDialog(parent, title, disk), disk_(disk), root_(QFileInfo(disk).canonicalFilePath())
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::ReadOnly, true);
    BoxStacking::KeepAboveOpener(this);
    setViewMode(QFileDialog::List);
    if (choice == Choice::Folder) {
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly, true);
    } else {
        setFileMode(QFileDialog::ExistingFile);
        setNameFilter(QStringLiteral("*.tar.gz *.tar.xz *.rar"));
    }
    setSidebarUrls({QUrl::fromLocalFile(disk)});
    setLabelText(QFileDialog::LookIn, tr("位置："));
    setLabelText(QFileDialog::FileName, tr("文件名："));
    setLabelText(QFileDialog::FileType, tr("文件类型："));
    setLabelText(QFileDialog::Accept, tr("选择"));
    setLabelText(QFileDialog::Reject, tr("取消"));
    setFont(QFont(QStringLiteral("SimHei"), pointSize));
    ApplyBaseStyleSheet(this, Sheet(pointSize));
    for (const char *name : HiddenParts) {
        if (QWidget *part = findChild<QWidget *>(QLatin1String(name)))
            part->hide();
    }
    // A folder has no type to choose (the dialog would offer its English "Directories").
    if (choice == Choice::Folder) {
        for (const char *name : {"fileTypeLabel", "fileTypeCombo"}) {
            if (QWidget *part = findChild<QWidget *>(QLatin1String(name)))
                part->hide();
        }
    }
    // The folder list offers renaming, deleting and new folders in English: a touch panel needs none.
    for (QAbstractItemView *view : findChildren<QAbstractItemView *>())
        view->setContextMenuPolicy(Qt::NoContextMenu);
    if (auto *up = findChild<QToolButton *>(QStringLiteral("toParentButton"))) {
        up->setText(tr("上一级"));
        up->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The dialog sizes its tool buttons for an icon alone.
        up->setMinimumSize(8 * pointSize, 48);
        up->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        up->setEnabled(false);
    }
    connect(this, &QFileDialog::directoryEntered, this, &UsbFileChooser::KeepOnDisk);
}

void UsbFileChooser::KeepOnDisk(const QString &folder)
{
    const QString entered = QFileInfo(folder).canonicalFilePath();
    if (entered != root_ && !entered.startsWith(root_ + QLatin1Char('/')))
        setDirectory(disk_);
    // Above the disk there is nothing to choose.
    if (auto *up = findChild<QToolButton *>(QStringLiteral("toParentButton")))
        up->setEnabled(QFileInfo(directory().absolutePath()).canonicalFilePath() != root_);
}
