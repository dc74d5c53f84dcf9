// The frame both result screens are built in: the dark title bar with icon, title and red close button,
// and the camera/detection/region filter combo boxes ("all" first, then one numbered row each).
#pragma once

#include <QString>

class ComboBox;
class QFont;
class QPushButton;
class QSize;
class QWidget;

// A `width` x 40 title bar; `*close` receives its close button (object name "closeButton").
QWidget *MakeResultTitleBar(QWidget *parent, int width, const QString &iconPath, const QString &title,
                            QPushButton **close);

// `all`, then text row `textRow` with 1..count substituted.
ComboBox *MakeFilterCombo(QWidget *parent, const QSize &size, const QFont &font, const QString &all,
                          int textRow, int count);
