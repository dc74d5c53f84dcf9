// Main page of the side menu.
#include "mainwindow/main_menubtnwidget.h"

#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "mainwindow/wizardhost.h"
#include "widgets/captionfit.h"
#include "widgets/stylehelpers.h"

namespace {
// Builds the side menu from one table: each entry supplies a button's object name, caption, icon
// and click action, and both the constructor and StyleSheetExtra walk it, so a new entry gets its
// button and its style together. Captions are fitted on resize and on show, since their room
// depends on the size the layout gives. The logo button stands outside the table and gets its
// picture on show.
constexpr int IconTop = 40;      // padding above the icon
constexpr int IconHeight = 40;   // the icons' height
// Kept free at each side of the caption: little, so the longest words of the narrow menu ("Temperature")
// stand at near the captions' size.
constexpr int CaptionSide = 2;

// The text is the untranslated source, marked for the Main_MenuBtnWidget context and translated by
// tr when the button is made. The action is a plain function pointer, so its lambda cannot capture
// anything and reaches the main window through WizardHost.
struct MenuButton
{
    const char *name;
    const char *text;
    const char *icon;
    void (*action)();
};

// In layout order below the logo.
const MenuButton Buttons[] = {
    {"pBtnSetSystem", QT_TRANSLATE_NOOP("Main_MenuBtnWidget", "系统参数"), ":/SetSystem.png",
     [] { WizardHost::Instance()->SlotSystemPara(); }},
    {"pBtnSetROI", QT_TRANSLATE_NOOP("Main_MenuBtnWidget", "区域设置"), ":/SetROI.png",
     [] { WizardHost::Instance()->SlotAdjustArea(); }},
    {"pBtnStatistics", QT_TRANSLATE_NOOP("Main_MenuBtnWidget", "生产统计"), ":/Statistics.png",
     [] { WizardHost::Instance()->SlotShowStatisticsWidget(); }},
    {"pBtnTemperatureChart", QT_TRANSLATE_NOOP("Main_MenuBtnWidget", "温度波形图"), ":/TemperatureChart.png",
     [] { WizardHost::Instance()->SlotTemperatureChart(); }},
    {"pBtnCavityManual", QT_TRANSLATE_NOOP("Main_MenuBtnWidget", "模腔手动抓拍"), ":/CavityManual.png",
     [] { WizardHost::Instance()->SlotManualTrig(1); }},
    {"pBtnProductManual", QT_TRANSLATE_NOOP("Main_MenuBtnWidget", "成品手动抓拍"), ":/ProductManual.png",
     [] { WizardHost::Instance()->SlotManualTrig(0); }},
};

// Icon above, caption at the bottom edge. The bottom padding is 0: a negative one put the caption's
// lower half outside the button, where it was cut off.
QString IconButtonRule(const QString &name, const QString &icon)
{
    // The markers begin at %2 because arg with two strings fills the lowest numbers present: the
    // icon goes to %2 and the colour to %3. The 40px top padding must equal IconTop.
    const QString body = QStringLiteral(
        "{padding-top: 40px;padding-bottom: 0px;background-image: url(%2);background-repeat: no-repeat;"
        "background-origin: content;background-position: top;background-color: %3;"
        "text-align: bottom;color: #FFFFFF;font-weight: 400;}");
    const QString grey = body.arg(icon, QStringLiteral("#4F5963"));
    const QString blue = body.arg(icon, QStringLiteral("#2687F2"));
    // The :pressed rule comes last on purpose. It weighs as much as :!hover, and both match a
    // press without hover, as a touch can give; the later rule wins, so the button turns blue.
    const QString selector = QStringLiteral("QPushButton#") + name;
    return selector + grey + selector + QStringLiteral(":!hover") + grey + selector + QStringLiteral(":pressed")
           + blue;
}
}  // namespace

Main_MenuBtnWidget::Main_MenuBtnWidget(QWidget *parent) : QWidget(parent), logo_(new QPushButton(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 1);
    layout->setSpacing(1);

    logo_->setObjectName(QStringLiteral("pBtnLogo"));
    logo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(logo_);
    for (const MenuButton &entry : Buttons) {
        auto *button = new QPushButton(tr(entry.text), this);
        button->setObjectName(QString::fromLatin1(entry.name));
        // At this least height, 150 - 80 = 70 pixels remain below the icon for the caption.
        button->setMinimumHeight(150);
        buttons_.append(button);
        connect(button, &QPushButton::clicked, this, entry.action);
        layout->addWidget(button);
    }

    ApplyBaseStyleSheet(this, StyleSheetExtra());
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

QString Main_MenuBtnWidget::StyleSheetExtra()
{
    QString sheet = QStringLiteral("QWidget{background-color:#353D45;outline:0px;border:none;}")
                    + QStringLiteral("QPushButton#%1{background-color: #262E34;font-size:22px;text-align: right;"
                                     "color: #FFFFFF;}")
                          .arg(QStringLiteral("pBtnLogo"));
    for (const MenuButton &entry : Buttons)
        sheet += IconButtonRule(QString::fromLatin1(entry.name), QString::fromLatin1(entry.icon));
    return sheet;
}

QRect Main_MenuBtnWidget::CaptionBox(const QPushButton *button)
{
    // The caption gets what lies below the icon, from 40 + 40 = 80 down. A button 100 wide and 150
    // high gives a box at (2, 80) of 96 by 70; smaller buttons end at 0, never below.
    const int top = IconTop + IconHeight;
    return QRect(CaptionSide, top, qMax(0, button->width() - 2 * CaptionSide), qMax(0, button->height() - top));
}

void Main_MenuBtnWidget::FitCaptions()
{
    for (QPushButton *button : buttons_)
        CaptionFit::Apply(button, CaptionFit::Caption(button), CaptionPixelSize, CaptionBox(button).size());
}

void Main_MenuBtnWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FitCaptions();
}

void Main_MenuBtnWidget::showEvent(QShowEvent *event)
{
    FitCaptions();
    // The logo's size comes from the layout, which is why the icon is scaled here and not in the
    // constructor. The picture is stretched to that size without keeping its proportions; one that
    // cannot be loaded leaves the button without an icon.
    const QSize size = logo_->size();
    logo_->setIconSize(size);
    const QPixmap picture(QString::fromLatin1(LogoFile));
    logo_->setIcon(picture.isNull() ? QIcon()
                                    : QIcon(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    update();
    QWidget::showEvent(event);
}
