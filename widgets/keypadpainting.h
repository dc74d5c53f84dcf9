// The common background of the on-screen keypads.
#pragma once

class QWidget;

// Fills the whole widget with opaque cream and draws a one-pixel dark frame along its edges.
void PaintKeypadBackground(QWidget *keypad);
