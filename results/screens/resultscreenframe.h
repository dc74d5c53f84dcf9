// The frame both result screens are built in: the dark title bar with icon, title and red close button,
// and the camera/detection/region filter combo boxes ("all" first, then one numbered row each).
#pragma once

#include <QString>
#include <functional>

class ComboBox;
class FromTimeToTime;
class QFileDialog;
class QFont;
class QPushButton;
class QSize;
class QWidget;
struct ResultFilter;

// A `width` x 40 title bar; `*close` receives its close button (object name "closeButton").
QWidget *MakeResultTitleBar(QWidget *parent, int width, const QString &iconPath, const QString &title,
                            QPushButton **close);

// The folder chooser of an export: the USB disk's chooser of the settings' update, choosing an existing
// folder on the disk. Asks for the disk while none is found; empty when the operator gave up or cancelled.
QString ChooseExportFolder(QWidget *parent);
// The folder of an export the operator confirmed: `choose`'s folder, with the notice `noFolder` when none
// was chosen, then the question `confirm`; empty unless a folder was chosen and the export confirmed.
QString ConfirmedExportFolder(const std::function<QString()> &choose, const QString &noFolder,
                              const QString &confirm);
// The chooser itself over the disk mounted at `disk`, not yet shown (tests look at it).
QFileDialog *MakeExportFolderDialog(QWidget *parent, const QString &disk);

// A notice that needs no answer (one button, 600 x 420), shown without blocking and gone when closed; its
// object name is `name`.
void ShowResultNotice(const QString &name, const QString &text);

// The filter the camera, detection and region combos (made by MakeFilterCombo: "all" is -1) and the
// time range give.
ResultFilter FilterOf(const ComboBox *camera, const ComboBox *detect, const ComboBox *region,
                      const FromTimeToTime *range);

// `all`, then text row `textRow` with 1..count substituted.
ComboBox *MakeFilterCombo(QWidget *parent, const QSize &size, const QFont &font, const QString &all,
                          int textRow, int count);
