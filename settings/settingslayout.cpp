// Settings tab helpers.
#include "settings/settingslayout.h"

#include <QFont>
#include <QLabel>

#include "widgets/combobox.h"
#include "widgets/kitstyle.h"
#include "widgets/stylehelpers.h"

QLabel *SettingsLayout::Heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("· ") + text, parent);
    label->setFixedHeight(50);
    label->setStyleSheet(QStringLiteral("QLabel{color: #2687F2;}"));
    return label;
}

ComboBox *SettingsLayout::Combo(const QStringList &items, QWidget *parent)
{
    auto *combo = new ComboBox(parent);
    combo->setFixedSize(150, 50);
    for (int i = 0; i < items.size(); ++i)
        combo->addItem(items.at(i), i);
    SetComboBoxFont(combo, QFont(QStringLiteral("SimHei"), 17));
    SetComboBoxStyle(combo, 50);
    return combo;
}

QString SettingsLayout::IconButtonRule(const QString &objectName, const QString &icon, int paddingLeft, int paddingRight)
{
    return QStringLiteral("QPushButton#%1{background-image: url(%2);background-repeat: no-repeat;"
                          "background-origin: content;background-position: left;background-color: #2687F2;"
                          "font-size: 24px;text-align: bottom;color: #FFFFFF;font-weight: 400;"
                          "padding-left: %3px;padding-right: %4px}")
        .arg(objectName, icon)
        .arg(paddingLeft)
        .arg(paddingRight);
}

void SettingsLayout::KeepCaptionOffIcon(QWidget *button, int paddingLeft)
{
    // The icons are 40 pixels wide, drawn at the left of the contents; a few pixels keep the text off it.
    KitStyle::KeepCaptionClear(button, Qt::LeftEdge, paddingLeft + 40 + 4);
}

void SettingsLayout::KeepChoiceClear(ComboBox *combo)
{
    combo->setStyleSheet(combo->styleSheet() + QStringLiteral("QComboBox{padding-left:%1px;padding-right:%2px;}")
                                                   .arg(ComboTextMargin)
                                                   .arg(ComboArrowGap));
}

void SettingsLayout::SelectValue(ComboBox *combo, int value)
{
    const int index = combo->findData(value);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}
