// The frame both result screens are built in: the dark title bar with icon, title and red close button,
// and the camera/detection/region filter combo boxes ("all" first, then one numbered row each).
#pragma once

#include <QString>

class ComboBox;
class QFileDialog;
class QFont;
class QPushButton;
class QSize;
class QWidget;

// A `width` x 40 title bar; `*close` receives its close button (object name "closeButton").
QWidget *MakeResultTitleBar(QWidget *parent, int width, const QString &iconPath, const QString &title,
                            QPushButton **close);

// The folder chooser of an export (existing folders only), in light fields with dark text whatever style
// the screen behind it sets; empty when the operator cancelled.
QString ChooseExportFolder(QWidget *parent);
// The chooser itself, not yet shown (tests look at it).
QFileDialog *MakeExportFolderDialog(QWidget *parent);

// A notice that needs no answer (one button, 600 x 420), shown without blocking and gone when closed; its
// object name is `name`.
void ShowResultNotice(const QString &name, const QString &text);

// `all`, then text row `textRow` with 1..count substituted.
ComboBox *MakeFilterCombo(QWidget *parent, const QSize &size, const QFont &font, const QString &all,
                          int textRow, int count);
