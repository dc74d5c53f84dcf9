// The seven shared skin pictures that dialogs and widgets paint, loaded once at start and never freed.
#pragma once

class QPixmap;

extern QPixmap *SkinBackground;    // "./images/background.png"
extern QPixmap *SkinTitle;         // "./images/title.png"
extern QPixmap *SkinLine;          // "./images/line.png"
extern QPixmap *SkinEditBox;       // "./images/edit.png"
extern QPixmap *SkinSliderFill;    // ":/slideru.png"
extern QPixmap *SkinSliderGroove;  // ":/sliderd.png"
extern QPixmap *SkinSliderHandle;  // ":/slidert.png"

// Loads the pictures (a missing file gives an empty picture); needs the GUI application.
void LoadSkinPictures();
