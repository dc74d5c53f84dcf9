// ROI and template editor column: building it, its pages and their heights, and the help button.
#include "roieditor/drawroiwidget.h"

#include <QFont>
#include <QFontMetrics>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "roieditor/editorcolumnpages.h"
#include "plant/editorhost.h"
#include "roieditor/editorscreens.h"
#include "roieditor/editorstate.h"
#include "widgets/combobox.h"
#include "widgets/kitstyle.h"
#include "widgets/stylehelpers.h"

int ImageSource = -1;
int SharedParamNotePending = 1;

namespace {

// Object name and picture of the 18 buttons, in column order.
const char *const ButtonPictures[][2] = {
    {"pCButtonReturn", ":/SetSystem.png"},          {"pCButtonChangeOp", ":/ViewTemp.png"},
    {"pCButtonEditArea", ":/EditArea.png"},         {"pCButtonNoCheckCur", ":/DoNotDetectTemp.png"},
    {"pCButtonDrawRect", ":/Rectangle.png"},        {"pCButtonTempLast", ":/LastPage.png"},
    {"pCButtonAddTemp", ":/AddTemplate.png"},       {"pCButtonDrawCircle", ":/Circle.png"},
    {"pCButtonTempNext", ":/NextPage.png"},         {"pCButtonDrawPloygn", ":/Polygon.png"},
    {"pCButtonTempDeleteCur", ":/DeleteTemp.png"},  {"pCButtonDrawHand", ":/DrawGestureArea.png"},
    {"pCButtonCopyArea", ":/CopyArea.png"},         {"pCButtonDeleteROI", ":/DeleteSelect.png"},
    {"pCButtonReCheck", ":/Retest.png"},            {"pCButtonDeleteAllROI", ":/DeleteAll.png"},
    {"pCButtonAutoChange", ":/RealTime2Temp.png"},   {"pCButtonHelp", ":/Help.png"},
};

// Where a button's picture ends: its top padding and the picture's height. The caption takes the rest,
// two lines at the buttons' 16 pixels even in the shorter buttons of the area page.
constexpr int PictureTop = 10;
constexpr int PictureBottom = PictureTop + 40;

// The combos' font before fitting, and the least size their choices are given: near the buttons'
// captions. A choice too wide for one line even at that size takes two at the size of the others.
constexpr int ChoiceLargest = 22;
constexpr int ChoiceLeast = 14;

// The largest size from ChoiceLargest down to ChoiceLeast at which every one of `texts` shows in a combo
// of `box` (ComboBox::Lines) as it does at ChoiceLeast: on one line where it does so there, else on two.
int ChoicePixelSize(const QFont &font, const QStringList &texts, const QRect &box)
{
    QFont sized(font);
    const auto shown = [&](const QString &text, int size) {
        sized.setPixelSize(size);
        return ComboBox::Lines(text, sized, box);
    };
    QStringList oneLine, twoLines;
    for (const QString &text : texts) {
        const QString least = shown(text, ChoiceLeast);
        if (!least.isEmpty())
            (least.contains(QLatin1Char('\n')) ? twoLines : oneLine) << text;
    }
    for (int size = ChoiceLargest; size > ChoiceLeast; --size) {
        const bool fits =
            std::all_of(oneLine.begin(), oneLine.end(), [&](const QString &text) { return shown(text, size) == text; })
            && std::all_of(twoLines.begin(), twoLines.end(),
                           [&](const QString &text) { return !shown(text, size).isEmpty(); });
        if (fits)
            return size;
    }
    return ChoiceLeast;
}

// Picture on top, text at the bottom; no negative bottom padding, with which Qt draws the text below
// the button's edge where it cannot be seen, and no side padding, so a caption of two lines has the
// column's whole width.
QString ButtonRules(const QString &name, const QString &picture)
{
    const QString common = QStringLiteral(
                               "padding-top: %1px;padding-bottom: 0px;padding-left: 0px;padding-right: 0px;"
                               "background-image: url(%2);background-repeat: no-repeat;"
                               "background-origin: content;background-position: top;")
                               .arg(PictureTop);
    const QString text = QStringLiteral("font-size: 16px;text-align: bottom;color: #FFFFFF;font-weight: 400;");
    const QString rules = QStringLiteral("QPushButton#%1{") + common + QStringLiteral("background-color: #4F5963;")
                          + text + QStringLiteral("}QPushButton#%1:!hover{") + common
                          + QStringLiteral("background-color: #4F5963;") + text
                          + QStringLiteral("}QPushButton#%1:pressed{") + common
                          + QStringLiteral("background-color: #2687F2;") + text + QStringLiteral("}");
    return rules.arg(name, picture);
}

ComboBox *MakeCombo(QWidget *parent, const char *name)
{
    auto *combo = new ComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumHeight(100);
    SetComboBoxStyle(combo, 81, 18);
    // The choice takes the column's width; its size is fitted with the column's (FitChoices).
    combo->SetChoiceCentred(true);
    QFont font(QStringLiteral("SimHei"));
    font.setPixelSize(ChoiceLargest);
    SetComboBoxFont(combo, font);
    return combo;
}

}  // namespace

const SysParam &DrawROIWidget::Live()
{
    static const SysParam defaults;
    return SysParamLive ? *SysParamLive : defaults;
}

bool DrawROIWidget::TwoSided()
{
    const int ioMode = Live().slot[Slot::IoMode];
    return ioMode == 1 || ioMode == 2;
}

EditorHost *DrawROIWidget::Host()
{
    return EditorHost::Instance();
}

EditorScreens *DrawROIWidget::Screens()
{
    return EditorScreens::Instance();
}

EditorState &DrawROIWidget::Editor()
{
    return *EditorState::Instance();
}

QPushButton *DrawROIWidget::MakeButton(const char *name, const QString &text, void (DrawROIWidget::*slot)())
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(100);
    // The picture stands at the top of the contents (20 pixels down, 40 high); the caption goes below it.
    KitStyle::KeepCaptionClear(button, Qt::TopEdge, PictureBottom);
    connect(button, &QPushButton::clicked, this, slot);
    return button;
}

DrawROIWidget::DrawROIWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("_DrawROI_MenuBtn"));
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::FramelessWindowHint);

    pCButtonReturn = MakeButton("pCButtonReturn", tr("完成设定"), &DrawROIWidget::SlotReturn);

    pComboChangeSource = MakeCombo(this, "pComboChangeSource");
    const QStringList sources = {tr("模板"), tr("实时画面"), tr("最近NG图"), tr("OK图片记录"), tr("NG图片记录")};
    for (int i = 0; i < sources.size(); ++i)
        pComboChangeSource->addItem(sources.at(i), i);
    // No source until the editor opens; the first choice is then a change.
    pComboChangeSource->setCurrentIndex(-1);

    pComboChangeCamera = MakeCombo(this, "pComboChangeCamera");
    for (int c = 0; c < qMax(CameraCount, 1); ++c)
        pComboChangeCamera->addItem(tr("%1 号相机").arg(c + 1), c);
    if (CameraCount > 1)
        pComboChangeCamera->addItem(tr("全部相机"), CameraCount);

    pComboChangeDetect = MakeCombo(this, "pComboChangeDetect");
    const QStringList words = TwoSided() ? QStringList{tr("左成品"), tr("左模腔"), tr("右成品"), tr("右模腔")}
                                         : QStringList{tr("成品"), tr("模腔")};
    for (int p = 0; p < words.size(); ++p)
        pComboChangeDetect->addItem(words.at(p) + tr("检测"), p);

    pCButtonChangeOp = MakeButton("pCButtonChangeOp", tr("查看模板"), &DrawROIWidget::SlotChangeOp);
    pCButtonEditArea = MakeButton("pCButtonEditArea", tr("增减区域"), &DrawROIWidget::SlotChangeOp);
    pCButtonNoCheckCur = MakeButton("pCButtonNoCheckCur", tr("不检测此模"), &DrawROIWidget::SlotNoCheckCur);
    pCButtonDrawRect = MakeButton("pCButtonDrawRect", tr("画矩形"), &DrawROIWidget::SlotDrawRect);
    pCButtonTempLast = MakeButton("pCButtonTempLast", tr("上一张图片"), &DrawROIWidget::SlotTempLast);
    pCButtonAddTemp = MakeButton("pCButtonAddTemp", tr("添加为模板"), &DrawROIWidget::SlotAddTemp);
    pCButtonDrawCircle = MakeButton("pCButtonDrawCircle", tr("画圆形"), &DrawROIWidget::SlotDrawCircle);
    pCButtonTempNext = MakeButton("pCButtonTempNext", tr("下一张图片"), &DrawROIWidget::SlotTempNext);
    pCButtonDrawPloygn = MakeButton("pCButtonDrawPloygn", tr("画多边形"), &DrawROIWidget::SlotDrawPloygn);
    pCButtonTempDeleteCur = MakeButton("pCButtonTempDeleteCur", tr("删除当前模板"), &DrawROIWidget::SlotTempDeleteCur);
    pCButtonDrawHand = MakeButton("pCButtonDrawHand", tr("画手势区域"), &DrawROIWidget::SlotDrawHand);
    pCButtonCopyArea = MakeButton("pCButtonCopyArea", tr("复制当前区域"), &DrawROIWidget::SlotCopyArea);
    pCButtonDeleteROI = MakeButton("pCButtonDeleteROI", tr("删除选中区域"), &DrawROIWidget::SlotDeleteROI);
    pCButtonReCheck = MakeButton("pCButtonReCheck", tr("重新检测"), &DrawROIWidget::SlotReCheck);
    pCButtonDeleteAllROI = MakeButton("pCButtonDeleteAllROI", tr("删除全部区域"), &DrawROIWidget::SlotDeleteAllROI);
    pCButtonAutoChange = MakeButton("pCButtonAutoChange", tr("实时↔模板"), &DrawROIWidget::SlotAutoChange);
    // The alarm page of the help, for the operator facing an NG stop.
    pCButtonHelp = MakeButton("pCButtonHelp", TextRow(111), &DrawROIWidget::SlotHelp);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 1);
    layout->setSpacing(1);
    for (const QString &name : EditorColumnPages::ControlNames())
        layout->addWidget(findChild<QWidget *>(name));
    layout->addStretch();

    QString sheet = QStringLiteral("QWidget{background-color:#353D45;outline:0px;border:none;}");
    for (const auto &button : ButtonPictures)
        sheet += ButtonRules(QLatin1String(button[0]), QLatin1String(button[1]));
    ApplyBaseStyleSheet(this, sheet);

    connect(pComboChangeSource, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DrawROIWidget::SlotChangeSource);
    connect(pComboChangeCamera, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DrawROIWidget::SlotChangeCamera);
    connect(pComboChangeDetect, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DrawROIWidget::SlotChangeDetect);
}

void DrawROIWidget::SlotChangeOp()
{
    areaPage = 1 - areaPage;
    SlotChangePage();
}

void DrawROIWidget::SlotChangePage()
{
    const QStringList shown = EditorColumnPages::Shown(ImageSource, areaPage, Host()->ViewMode(), CameraCount);
    for (const QString &name : EditorColumnPages::ControlNames()) {
        if (QWidget *control = findChild<QWidget *>(name))
            control->setVisible(shown.contains(name));
    }
    FitControls(shown);
    update();
}

void DrawROIWidget::FitControls(const QStringList &shown)
{
    int combos = 0;
    for (const QString &name : shown)
        combos += qobject_cast<ComboBox *>(findChild<QWidget *>(name)) ? 1 : 0;
    const EditorColumnPages::Heights heights =
        EditorColumnPages::ControlHeights(height(), shown.size() - combos, combos);
    for (const QString &name : shown) {
        if (QWidget *control = findChild<QWidget *>(name))
            control->setMinimumHeight(qobject_cast<ComboBox *>(control) ? heights.combo : heights.button);
    }
    FitChoices(heights.combo);
}

void DrawROIWidget::FitChoices(int comboHeight)
{
    const QList<ComboBox *> combos = {pComboChangeSource, pComboChangeCamera, pComboChangeDetect};
    QStringList texts;
    for (const ComboBox *combo : combos) {
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    }
    QFont font = pComboChangeSource->font();
    font.setPixelSize(ChoicePixelSize(font, texts, QRect(0, 0, width(), comboHeight)));
    for (ComboBox *combo : combos) {
        if (combo->font() != font)
            SetComboBoxFont(combo, font);
    }
}

void DrawROIWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FitControls(EditorColumnPages::Shown(ImageSource, areaPage, Host()->ViewMode(), CameraCount));
}

void DrawROIWidget::SlotHelp()
{
    Screens()->ShowAlarmHelp();
}

