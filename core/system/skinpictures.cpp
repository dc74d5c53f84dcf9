// Shared skin pictures from "./images/" and the built-in resources.
#include "core/system/skinpictures.h"

#include <QPixmap>

QPixmap *SkinBackground = nullptr;
QPixmap *SkinTitle = nullptr;
QPixmap *SkinLine = nullptr;
QPixmap *SkinEditBox = nullptr;
QPixmap *SkinSliderFill = nullptr;
QPixmap *SkinSliderGroove = nullptr;
QPixmap *SkinSliderHandle = nullptr;

void LoadSkinPictures()
{
    SkinBackground = new QPixmap(QStringLiteral("./images/background.png"));
    SkinTitle = new QPixmap(QStringLiteral("./images/title.png"));
    SkinLine = new QPixmap(QStringLiteral("./images/line.png"));
    SkinEditBox = new QPixmap(QStringLiteral("./images/edit.png"));
    SkinSliderFill = new QPixmap(QStringLiteral(":/slideru.png"));
    SkinSliderGroove = new QPixmap(QStringLiteral(":/sliderd.png"));
    SkinSliderHandle = new QPixmap(QStringLiteral(":/slidert.png"));
}
