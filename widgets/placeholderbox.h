// The stand-in content of a modal box whose own screen is not built yet, so the menu can still open it.
#pragma once

#include <QString>

class QDialog;

// `box` becomes a frameless 600 x 420 box with `title` centred and one button "okbtn" reading
// `buttonText` that accepts it.
void BuildPlaceholderBox(QDialog *box, const QString &title, const QString &buttonText);
