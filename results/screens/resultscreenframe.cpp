// Title bar, filter combo boxes and the export's folder questions shared by the statistics and
// temperature-chart screens.
#include "results/screens/resultscreenframe.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "core/system/boardhelpers.h"
#include "core/system/globals.h"
#include "results/resultfilter.h"
#include "widgets/usbfilechooser.h"
#include "widgets/kitglobals.h"
#include "widgets/combobox.h"
#include "widgets/fromtimetotime.h"
#include "widgets/stylehelpers.h"
#include "widgets/tipbox.h"

// Supplies the parts both result screens share: title bar, filter combos, notices and the folder
// dialogue of an export. The filter combos and FilterOf belong together, since FilterOf relies on
// the "all" entry being row 0. For an export, ConfirmedExportFolder calls a chooser such as
// ChooseExportFolder, then asks for confirmation; an empty string means stop at every stage, so
// callers have a single case to check.
QWidget *MakeResultTitleBar(QWidget *parent, int width, const QString &iconPath, const QString &title,
                            QPushButton **close)
{
    auto *bar = new QWidget(parent);
    bar->setFixedSize(width, 40);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("QWidget{background-color: #353D45;}"));
    auto *icon = new QLabel(bar);
    icon->setPixmap(QIcon(iconPath).pixmap(20, 20));
    auto *button = new QPushButton(bar);
    button->setObjectName(QStringLiteral("closeButton"));
    button->setStyleSheet(QStringLiteral(
        "QPushButton{width: 40px;height: 40px;background-color: red;border-image: url(:/Close.png);}"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 0, 0, 0);
    row->addWidget(icon);
    row->addWidget(new QLabel(title, bar));
    row->addStretch(1);
    row->addWidget(button);
    *close = button;
    return bar;
}

ComboBox *MakeFilterCombo(QWidget *parent, const QSize &size, const QFont &font, const QString &all,
                          int textRow, int count)
{
    auto *combo = new ComboBox(parent);
    combo->setFixedSize(size);
    SetComboBoxStyle(combo, 40);
    SetComboBoxFont(combo, font);
    combo->addItem(all);
    // Numbering starts at 1 because row 0 is "all": a count of 3 gives rows 1 to 3 with the same
    // numbers in their text.
    for (int i = 1; i <= count; ++i)
        combo->addItem(TextRow(textRow).arg(i));
    return combo;
}

void ShowResultNotice(const QString &name, const QString &text)
{
    // Allocated on the heap without a parent because show returns at once; delete-on-close is what
    // frees it.
    auto *notice = new tipbox(1, nullptr, 600, 420);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setObjectName(name);
    notice->setText(text);
    notice->show();
}

QString ConfirmedExportFolder(const std::function<QString()> &choose, const QString &noFolder,
                              const QString &confirm)
{
    // An empty function counts as no folder chosen and leads to the same notice.
    const QString folder = choose ? choose() : QString();
    if (folder.isEmpty()) {
        tipbox notice(1);
        notice.setText(noFolder);
        notice.exec();
        return QString();
    }
    tipbox question(2);
    question.setText(confirm);
    return question.exec() == 1 ? folder : QString();
}

QFileDialog *MakeExportFolderDialog(QWidget *parent, const QString &disk)
{
    // The settings dialog's text size: both screens fill the panel.
    constexpr int PointSize = 20;
    auto *dialog = new UsbFileChooser(parent, QCoreApplication::translate("ResultScreenFrame", "选择导出文件夹"), disk,
                                      PointSize, UsbFileChooser::Choice::Folder);
    dialog->setObjectName(QStringLiteral("exportFolderDialog"));
    dialog->setFixedSize(ScreenWidth - 50, ScreenHeight - 100);
    return dialog;
}

QString ChooseExportFolder(QWidget *parent)
{
    QString disk;
    // Each confirmation looks for the disk again, so the operator can plug it in and retry; any
    // other answer ends the loop with an empty folder.
    while ((disk = FindUsbDisk()).isEmpty()) {
        tipbox ask(2);
        ask.setText(TextRow(320));
        if (ask.exec() != 1)
            return QString();
    }
    QFileDialog *dialog = MakeExportFolderDialog(parent, disk);
    QString folder;
    // An accepted dialog without a selection is treated like a cancelled one.
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        folder = dialog->selectedFiles().constFirst();
    // Deleted here because its parent would otherwise keep one dialog per export until it is
    // destroyed itself.
    delete dialog;
    return folder;
}

ResultFilter FilterOf(const ComboBox *camera, const ComboBox *detect, const ComboBox *region,
                      const FromTimeToTime *range)
{
    ResultFilter filter;
    // Shifts rows to zero-based numbers: "all" in row 0 becomes -1 and the row labelled 3 becomes
    // 2. The times are copied unchecked, so a caller that needs a range has to test their
    // validity.
    filter.camera = camera->currentIndex() - 1;
    filter.detect = detect->currentIndex() - 1;
    filter.position = region->currentIndex() - 1;
    filter.start = range->fromTime;
    filter.end = range->toTime;
    return filter;
}
