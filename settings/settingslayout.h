// Small building helpers shared by the settings tabs: the blue section heading, a labelled combo box and
// an icon button rule of the tabs' style sheets.
#pragma once

#include <QString>
#include <QStringList>

class ComboBox;
class QLabel;
class QWidget;

class SettingsLayout
{
public:
    // "· " + heading, 50 pixels high, in the settings blue.
    static QLabel *Heading(const QString &text, QWidget *parent);
    // A 150 x 50 combo box with the items (data = index), font "SimHei" 17 and rows of 50 pixels.
    static ComboBox *Combo(const QStringList &items, QWidget *parent);
    // The icon button rule of a tab's style sheet.
    static QString IconButtonRule(const QString &objectName, const QString &icon, int paddingLeft, int paddingRight);
    // The caption of a button styled by IconButtonRule with `paddingLeft` keeps to the right of its icon.
    static void KeepCaptionOffIcon(QWidget *button, int paddingLeft);
    // Room between a combo's choice and its left edge, and between the choice and the arrow's box, for
    // combos of a large font whose choices would otherwise fill the field to the arrow.
    static constexpr int ComboTextMargin = 6;
    static constexpr int ComboArrowGap = 8;
    // Gives `combo` (styled by SetComboBoxStyle) those margins; the style makes a choice that no longer
    // fits smaller.
    static void KeepChoiceClear(ComboBox *combo);
    // The combo's entry whose data is `value`, else the first.
    static void SelectValue(ComboBox *combo, int value);
};
