// Title bar and filter combo boxes shared by the statistics and temperature-chart screens.
#include "results/screens/resultscreenframe.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "core/system/globals.h"
#include "widgets/boxstacking.h"
#include "widgets/combobox.h"
#include "widgets/stylehelpers.h"
#include "widgets/tipbox.h"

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
    for (int i = 1; i <= count; ++i)
        combo->addItem(TextRow(textRow).arg(i));
    return combo;
}

void ShowResultNotice(const QString &name, const QString &text)
{
    auto *notice = new tipbox(1, nullptr, 600, 420);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setObjectName(name);
    notice->setText(text);
    notice->show();
}

QFileDialog *MakeExportFolderDialog(QWidget *parent)
{
    auto *dialog = new QFileDialog(parent, QStringLiteral("choose directory"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks | QFileDialog::DontUseNativeDialog);
    dialog->setObjectName(QStringLiteral("exportFolderDialog"));
    BoxStacking::KeepAboveOpener(dialog);
    // The screens' sheets paint every widget dark and every label white; the chooser sets its own colours
    // for all of its parts so the folder names read clearly on the panel.
    dialog->setStyleSheet(QStringLiteral(
        "QWidget{background-color: #262E34; color: white; font-size: 18px;}"
        "QLabel{color: white; font-size: 18px;}"
        "QLineEdit, QListView, QTreeView, QComboBox, QComboBox QAbstractItemView{background-color: white; color: "
        "black; selection-background-color: #2687F2; selection-color: white;}"
        "QHeaderView::section{background-color: #353D45; color: white; padding: 4px;}"
        "QPushButton{background-color: #2687F2; color: white; min-width: 110px; min-height: 36px; border: none;}"
        "QToolButton{background-color: #CCCCCC; color: black;}"));
    dialog->resize(1000, 640);
    return dialog;
}

QString ChooseExportFolder(QWidget *parent)
{
    QFileDialog *dialog = MakeExportFolderDialog(parent);
    QString folder;
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        folder = dialog->selectedFiles().constFirst();
    delete dialog;
    return folder;
}
