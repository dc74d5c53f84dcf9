// Shared look of the kit: window flags of the boxes, the base style sheet of the dark screens, combo-box
// and button helpers, and the small layout helpers of the camera title row.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QFont;
class QTabWidget;
class QWidget;
class ComboBox;

// Frameless and customised window flags, plus stay-on-top when `onTop` (all earlier flags replaced).
void SetFramelessFlags(QWidget *widget, bool onTop);

// The built-in sheet of the settings screens, camera panels and editor (34 rules, no separators).
const QString &BaseStyleSheet();
// Sets BaseStyleSheet() immediately followed by `extra`.
void ApplyBaseStyleSheet(QWidget *widget, const QString &extra);
// The see-through mode of the settings dialog.
void ApplyTransparentTabStyle(QWidget *dialog, QTabWidget *tabWidget);

// Font on the combo box's own list view, then on the combo box. The combo keeps its font: the program's
// style draws an entry too wide for the closed combo box or for its row of the list smaller or on two
// lines, each entry on its own, so the entries that fit keep their size.
void SetComboBoxFont(ComboBox *combo, const QFont &font);
// The kit's white combo-box sheet with popup rows of `itemHeight` pixels and a drop-down button of
// `dropDownWidth` pixels beside the choice.
void SetComboBoxStyle(QWidget *combo, int itemHeight, int dropDownWidth = 30);
// Auto-repeat: first repeat after 300 ms, then every 50 ms.
void SetAutoRepeatButton(QAbstractButton *button);

// Marks the camera button "button<index>" among the descendants of `group`: 1.25 times larger and
// disabled. Nothing when there is no such button.
void CreateTitleButtons(QWidget *group, int index);

// The plate a caption stands on over a camera picture: dark and nearly opaque, so a green or red text
// reads over any picture, dark or light.
QColor CaptionPlateColour();
// The same plate as a style sheet's colour, "rgba(r, g, b, a)".
QString CaptionPlateSheetColour();

// "<font style='color:COLOUR;'>TEXT</font>", substituted in one pass.
QString ColoredText(const QString &colour, const QString &text);
