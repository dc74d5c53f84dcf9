// The common background of the on-screen keypads.
#pragma once

class QWidget;

// Fills the widget with translucent cream and draws a one-pixel dark frame along its edges.
void PaintKeypadBackground(QWidget *keypad);
