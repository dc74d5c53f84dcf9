// Which page of the side menu a view mode shows: the main menu for mode 0, the editor column for the
// NG view (2) and ROI editing (3); the result view (1) keeps whatever is shown.
#pragma once

class MenuPage
{
public:
    enum { MainMenu = 0, EditorColumn = 1 };
    static int ForViewMode(int viewMode, int currentPage);
};
