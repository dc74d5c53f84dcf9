// The frame and button row every box of the kit shares, so the password, tip and warning boxes look alike.
#pragma once

class QPainter;
class QRect;
class QString;
class QWidget;

// Fills the 60-pixel title bar and the darker body of `box` and draws `title` in white inside
// `titleRect`; leaves the painter with the boxes' font and a white pen for the message.
void PaintBoxFrame(QPainter &painter, const QWidget *box, const QRect &titleRect, const QString &title);

// Draws a box's message, flowed (FlowBoxMessage) unless `keepBreaks` keeps the lines it is written in,
// centred and wrapped in `area` with the painter's font and pen, through the program's style, so it
// shows whole and a text of Han or kana is broken where a reader breaks it.
void PaintBoxMessage(QPainter &painter, const QWidget *box, const QRect &area, const QString &message,
                     bool keepBreaks = false);

// The message of a box as it is set: its line breaks were made for a narrow box, so a line runs on
// into the next (with a blank between Latin words, none beside Han or kana, a word hyphenated at
// the break made whole) and the message takes the box's width; a break after the end of a sentence,
// between two sentences the text writes without a stop, or before or after an empty line stays.
QString FlowBoxMessage(const QString &message);

// The part of a box `boxWidth` wide its message takes: the width less a margin each side, from `top`
// and `height` high.
QRect BoxMessageArea(int boxWidth, int top, int height);

// Places cancel left and confirm right of the centre of a box `width` x `height`, on its button row.
void PlaceBoxButtonPair(QWidget *cancel, QWidget *confirm, int width, int height);

// The top edge of the button row of a box `height` pixels high.
int BoxButtonTop(int height);
