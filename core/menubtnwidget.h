// The side menu: a 100-pixel column at the right edge of the main window with two pages, the main
// menu (settings, ROI editor, statistics, temperature chart, manual captures) and the ROI editor column.
#pragma once

#include <QWidget>

class DrawROIWidget;
class QStackedWidget;

class MenuBtnWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MenuBtnWidget(QWidget *parent);

    DrawROIWidget *drawROI() const { return drawROI_; }
    QWidget *mainMenu() const { return mainMenu_; }
    int Page() const;

    // View mode 0: the main menu; 2 and 3: the editor column; any other mode leaves the page.
    void SetPage(int viewMode);

private:
    QStackedWidget *pages_;
    QWidget *mainMenu_;
    DrawROIWidget *drawROI_;
};
