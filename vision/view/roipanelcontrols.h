// The touch controls of the ROI move/size panel, children of a camera view and created hidden with it:
// three parameter sliders, the function, parameter-switch, next-ROI and part buttons, the output choice,
// four step buttons, four move buttons and the move-mode button.
#pragma once

#include <QList>
#include <QStringList>

class ColorButton;
class ComboBox;
class QLabel;
class QWidget;
class Slider;

class RoiPanelControls
{
public:
    // Builds every control hidden on `view`; move buttons at their fixed places above the screen's foot.
    explicit RoiPanelControls(QWidget *view);

    // Every control hidden.
    void HideAll();
    // The controls the move mode hides (all but the move buttons and the move-mode button).
    QList<QWidget *> SettingControls() const;
    // The width at which the part button shows each of `captions` on one line at its own size, as its
    // neighbours show theirs, up to `widest`; never below `narrowest`.
    int PartButtonWidth(const QStringList &captions, int narrowest, int widest) const;

    Slider *minWHSlider;
    Slider *sensitivitySlider;
    Slider *areaSlider;
    QLabel *funcLabel;
    ColorButton *funcButton;
    ColorButton *paraShowButton;
    ComboBox *outputCombo;
    ColorButton *nextRoiButton;
    ColorButton *objectButton;
    ColorButton *stepButtons[4];
    ColorButton *moveButtons[4];
    ColorButton *moveAllButton;
};
