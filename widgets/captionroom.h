// Room for the kit's captions where fitting alone would draw them far below the size their neighbours
// show: the size a caption is drawn at no less than, and the width that gives a group of buttons it.
#pragma once

#include <QList>

class QPushButton;

class CaptionRoom
{
public:
    // Five sixths of `reference`, rounded up, never below the readable size nor above `reference`: a
    // caption drawn smaller than this beside captions at `reference` reads as broken.
    static int NearSize(int reference);

    // The size `button` draws its caption at, or 0 where it breaks a word to show it.
    static int DrawnWhole(const QPushButton *button);

    // Gives the buttons of `group` one width, from the widest of them up to `widest`: the least at which
    // the smallest of their captions is drawn largest with its words whole. Returns that width.
    static int WidenGroup(const QList<QPushButton *> &group, int widest);
};
