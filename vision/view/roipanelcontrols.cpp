// ROI panel controls.
#include "vision/view/roipanelcontrols.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>

#include "core/system/globals.h"
#include "widgets/colorbutton.h"
#include "widgets/captionfit.h"
#include "widgets/combobox.h"
#include "widgets/kitglobals.h"
#include "widgets/slider.h"
#include "widgets/stylehelpers.h"

RoiPanelControls::RoiPanelControls(QWidget *view)
{
    minWHSlider = new Slider(0, 10, 1, 25, view, QString());
    sensitivitySlider = new Slider(0, 255, 1, 25, view, QString());
    areaSlider = new Slider(0, 1000, 1, 50, view, QString());
    funcLabel = new QLabel(TextRow(2), view);
    QFont font(QStringLiteral("SimHei"));
    font.setPointSize(30);
    funcLabel->setFont(font);
    // Green on a dark plate of the buttons' height and corners, so it reads over any picture.
    funcLabel->setStyleSheet(QStringLiteral("QLabel{color:#00FF00;background-color:%1;border-radius:4px;padding:0px 4px;}")
                                 .arg(CaptionPlateSheetColour()));
    funcLabel->setAlignment(Qt::AlignCenter);
    funcButton = new ColorButton(QString(), view, 0);
    paraShowButton = new ColorButton(TextRow(3), view, 0);
    outputCombo = new ComboBox(view);
    QFont comboFont(QStringLiteral("SimHei"));
    comboFont.setPointSize(20);
    SetComboBoxFont(outputCombo, comboFont);
    SetComboBoxStyle(outputCombo, 50);
    const char *outputs[] = {"N1", "N2", "N4", "N5", "N6", "N7", "N8", "N9", "N10"};
    for (int i = 0; i < 9; ++i)
        outputCombo->addItem(QString::fromLatin1(outputs[i]), i);
    nextRoiButton = new ColorButton(TextRow(4), view, 0);
    objectButton = new ColorButton(QString(), view, 0);
    for (ColorButton *&button : stepButtons) {
        button = new ColorButton(QString(), view, 0);
        SetAutoRepeatButton(button);
    }
    const int footY = ScreenHeight - 95;
    for (int j = 0; j < 4; ++j) {
        moveButtons[j] = new ColorButton(TextRow(5 + j), view, 0);
        SetAutoRepeatButton(moveButtons[j]);
        moveButtons[j]->setGeometry(300 + 210 * j, footY, 200, 75);
    }
    moveAllButton = new ColorButton(QString(), view, 0);
    moveAllButton->setGeometry(1140, footY, 220, 75);
    HideAll();
}

void RoiPanelControls::HideAll()
{
    for (QWidget *w : SettingControls())
        w->hide();
    for (ColorButton *button : moveButtons)
        button->hide();
    moveAllButton->hide();
}

namespace {
constexpr int CaptionRoom = 8;
}  // namespace

int RoiPanelControls::PartButtonWidth(const QStringList &captions, int narrowest, int widest) const
{
    // The button's frame and padding beside the box its style leaves the text, at any width, and room
    // at both ends of the caption as its neighbours leave.
    const CaptionFit::Shown shown = CaptionFit::ShownBy(objectButton);
    const int frame = objectButton->width() - shown.box.width() + 2 * CaptionRoom;
    const QFontMetrics metrics(objectButton->font());
    int width = narrowest;
    for (const QString &caption : captions)
        width = qMax(width, metrics.horizontalAdvance(caption) + frame);
    return qMin(width, widest);
}

QList<QWidget *> RoiPanelControls::SettingControls() const
{
    QList<QWidget *> controls = {minWHSlider, sensitivitySlider, areaSlider, funcLabel, funcButton,
                                 paraShowButton, outputCombo, nextRoiButton, objectButton};
    for (ColorButton *button : stepButtons)
        controls.append(button);
    return controls;
}
