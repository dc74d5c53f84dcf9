// The shared skin pictures, loaded once at start-up: files of "./images/" in the working folder and
// the slider pictures of the built-in resources. A missing file gives an empty picture.
#pragma once

class QPixmap;

class SkinPictures
{
public:
    // Loads (again) every picture; start-up calls it once after the working folder is set.
    static void Load();

    static const QPixmap &Background();  // "./images/background.png"
    static const QPixmap &Title();       // "./images/title.png"
    static const QPixmap &Line();        // "./images/line.png"
    static const QPixmap &EditBox();     // "./images/edit.png", the slider's value box
    static const QPixmap &SliderFill();  // ":/slideru.png"
    static const QPixmap &SliderTrack(); // ":/sliderd.png"
    static const QPixmap &SliderHandle();// ":/slidert.png"
};
