// Side-menu page by view mode.
#include "mainwindow/menupage.h"

int MenuPage::ForViewMode(int viewMode, int currentPage)
{
    if (viewMode == 0)
        return MainMenu;
    if (viewMode == 2 || viewMode == 3)
        return EditorColumn;
    return currentPage;
}
