// Title bar and filter combo boxes shared by the statistics and temperature-chart screens.
#include "results/screens/resultscreenframe.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "core/system/globals.h"
#include "widgets/combobox.h"
#include "widgets/stylehelpers.h"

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
