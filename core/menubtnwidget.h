// The side menu: the 100-pixel column at the right edge of the main window, a page stack of the main menu
// (page 0) and the ROI and template editor column (page 1), switched by the view mode.
#pragma once

#include <QWidget>

class QStackedWidget;
class Main_MenuBtnWidget;

class MenuBtnWidget : public QWidget
{
    Q_OBJECT
public:
    // `editorColumn` becomes page 1 (made without parent by the caller, taken over here); without one an
    // empty page stands in for it.
    explicit MenuBtnWidget(QWidget *parent, QWidget *editorColumn = nullptr);

    // View mode 0: main menu; 2 and 3: editor column; others keep the page. Repaints in every case.
    void SetPage(int viewMode);

    QStackedWidget *stack() const { return stack_; }
    Main_MenuBtnWidget *mainMenu() const { return mainMenu_; }
    QWidget *editorColumn() const { return editor_; }

private:
    QStackedWidget *stack_;
    Main_MenuBtnWidget *mainMenu_;
    QWidget *editor_;
};
