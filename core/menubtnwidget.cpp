// Side menu: page stack with the main menu buttons and the editor column.
#include "core/menubtnwidget.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/mojuwizard.h"
#include "roieditor/drawroiwidget.h"
#include "widgets/stylehelpers.h"

namespace {
struct MenuButton {
    const char *name;
    const char *text;
    const char *icon;
};
const MenuButton Buttons[] = {
    {"pBtnSetSystem", QT_TRANSLATE_NOOP("Main_MenuBtnWidget", "系统参数"), ":/SetSystem.png"},
    {"pBtnSetROI", QT_TRANSLATE_NOOP("Main_MenuBtnWidget", "区域设置"), ":/SetROI.png"},
    {"pBtnStatistics", QT_TRANSLATE_NOOP("Main_MenuBtnWidget", "生产统计"), ":/Statistics.png"},
    {"pBtnTemperatureChart", QT_TRANSLATE_NOOP("Main_MenuBtnWidget", "温度波形图"), ":/TemperatureChart.png"},
    {"pBtnCavityManual", QT_TRANSLATE_NOOP("Main_MenuBtnWidget", "模腔手动抓拍"), ":/CavityManual.png"},
    {"pBtnProductManual", QT_TRANSLATE_NOOP("Main_MenuBtnWidget", "成品手动抓拍"), ":/ProductManual.png"},
};
}  // namespace

MenuBtnWidget::MenuBtnWidget(QWidget *parent) : QWidget(parent)
{
    setFixedWidth(100);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    layout->addWidget(pages_);

    mainMenu_ = new QWidget(pages_);
    mainMenu_->setObjectName(QStringLiteral("_Main_MenuBtn"));
    auto *menu = new QVBoxLayout(mainMenu_);
    menu->setContentsMargins(0, 0, 0, 1);
    menu->setSpacing(1);
    auto *logo = new QPushButton(mainMenu_);
    logo->setObjectName(QStringLiteral("pBtnLogo"));
    logo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    menu->addWidget(logo);
    QString sheet = QStringLiteral("QWidget{background-color:#353D45;outline:0px;border:none;}"
                                   "QPushButton#pBtnLogo{background-color: #262E34;}");
    QList<QPushButton *> buttons;
    for (const MenuButton &b : Buttons) {
        auto *button = new QPushButton(QCoreApplication::translate("Main_MenuBtnWidget", b.text), mainMenu_);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setMinimumHeight(150);
        menu->addWidget(button);
        buttons << button;
        sheet += QStringLiteral("QPushButton#%1{padding-top: 30px;padding-bottom: 10px;background-image: url(%2);"
                                "background-repeat: no-repeat;background-origin: content;background-position: top;"
                                "background-color: #4F5963;font-size: 16px;text-align: bottom;color: #FFFFFF;}"
                                "QPushButton#%1:pressed{background-color: #2687F2;}")
                     .arg(QString::fromLatin1(b.name), QString::fromLatin1(b.icon));
    }
    ApplyBaseStyleSheet(mainMenu_, sheet);
    pages_->addWidget(mainMenu_);

    drawROI_ = new DrawROIWidget(nullptr);
    pages_->addWidget(drawROI_);
    pages_->setCurrentIndex(0);

    if (auto *window = qobject_cast<MoJuWizard *>(parent)) {
        connect(buttons[0], &QPushButton::clicked, window, &MoJuWizard::SlotSystemPara);
        connect(buttons[1], &QPushButton::clicked, window, &MoJuWizard::SlotAdjustArea);
        connect(buttons[2], &QPushButton::clicked, window, &MoJuWizard::SlotShowStatisticsWidget);
        connect(buttons[3], &QPushButton::clicked, window, &MoJuWizard::SlotTemperatureChart);
        connect(buttons[4], &QPushButton::clicked, window, [window] { window->SlotManualTrig(1); });
        connect(buttons[5], &QPushButton::clicked, window, [window] { window->SlotManualTrig(0); });
    }
    setAttribute(Qt::WA_StyledBackground);
}

int MenuBtnWidget::Page() const
{
    return pages_->currentIndex();
}

void MenuBtnWidget::SetPage(int viewMode)
{
    if (viewMode == 0)
        pages_->setCurrentIndex(0);
    else if (viewMode == 2 || viewMode == 3)
        pages_->setCurrentIndex(1);
    update();
}
