// Side menu of the main window.
#include "mainwindow/menubtnwidget.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include "mainwindow/main_menubtnwidget.h"
#include "mainwindow/menupage.h"
#include "roieditor/drawroiwidget.h"

// Stacks the main menu and the ROI editor in one column 100 pixels wide and shows one of them at a
// time, chosen by the window's view mode.
MenuBtnWidget::MenuBtnWidget(QWidget *parent)
    : QWidget(parent), stack_(new QStackedWidget(this)), mainMenu_(new Main_MenuBtnWidget(nullptr)),
      drawROI_(new DrawROIWidget(nullptr))
{
    setFixedWidth(100);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);

    mainMenu_->setObjectName(QStringLiteral("_Main_MenuBtn"));
    drawROI_->setObjectName(QStringLiteral("_DrawROI_MenuBtn"));
    // The order of adding sets the page index, main menu 0 and editor 1, and the MenuPage numbers
    // have to match it.
    stack_->addWidget(mainMenu_);
    stack_->addWidget(drawROI_);
    stack_->setCurrentIndex(MenuPage::MainMenu);
}

int MenuBtnWidget::Page() const
{
    return stack_->currentIndex();
}

void MenuBtnWidget::SetPage(int viewMode)
{
    // The current page is passed along too, so the choice can depend on what is showing now.
    stack_->setCurrentIndex(MenuPage::ForViewMode(viewMode, stack_->currentIndex()));
    update();
}
