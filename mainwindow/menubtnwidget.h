// The side menu: the 100-pixel column at the right edge of the main window, a page stack of the main menu
// (page 0) and the ROI and template editor column (page 1), switched by the view mode.
#pragma once

#include <QWidget>

class DrawROIWidget;
class QStackedWidget;
class Main_MenuBtnWidget;

class MenuBtnWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MenuBtnWidget(QWidget *parent);

    // View mode 0: main menu; 2 and 3: editor column; others keep the page. Repaints in every case.
    void SetPage(int viewMode);
    int Page() const;

    QStackedWidget *stack() const { return stack_; }
    Main_MenuBtnWidget *mainMenu() const { return mainMenu_; }
    // The editor column; the main window keeps this pointer.
    DrawROIWidget *drawROI() const { return drawROI_; }

private:
    QStackedWidget *stack_;
    Main_MenuBtnWidget *mainMenu_;
    DrawROIWidget *drawROI_;
};
