// Which help picture is current and how paging moves through them: a plain class, so paging over empty,
// short and long folders is tested without a screen.
#pragma once

#include <QStringList>

class HelpPages
{
public:
    static constexpr int MaxPages = 50;
    static constexpr int AlarmPage = 6;

    // The language's help folder ("./help/" for Simplified Chinese, "./help-en/" for the others).
    static QString FolderFor(int languageIndex);
    // The readable "*.png" files of `folder`, sorted by name, at most MaxPages.
    static QStringList PageFiles(const QString &folder);

    // The page shown by every viewer of the program; kept between openings.
    static int Current();
    static void SetCurrent(int page);

    // With `count` pages: back one (below 0 the last page), on one (after the last page 0), the alarm
    // page (the last page when there are fewer). Without pages nothing moves.
    static int Last(int current, int count);
    static int Next(int current, int count);
    static int Alarm(int count);
    // The page to draw, or -1 when there is none.
    static int Shown(int current, int count);

private:
    static int current_;
};
