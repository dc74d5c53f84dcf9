// The skin pictures shared by the screens.
#include "widgets/skinpictures.h"

#include <QPixmap>
#include <QString>

namespace {
enum Picture { BackgroundPicture, TitlePicture, LinePicture, EditPicture, FillPicture, TrackPicture, HandlePicture,
               PictureCount };

const char *const PictureFiles[PictureCount] = {"./images/background.png", "./images/title.png", "./images/line.png",
                                                 "./images/edit.png",       ":/slideru.png",      ":/sliderd.png",
                                                 ":/slidert.png"};

struct Pictures
{
    bool loaded = false;
    QPixmap pixmaps[PictureCount];
};

Pictures &Store()
{
    // Kept until the process ends; pixmaps must not outlive the application object's destructor.
    static Pictures *pictures = new Pictures;
    return *pictures;
}

const QPixmap &Get(Picture picture)
{
    Pictures &store = Store();
    if (!store.loaded)
        SkinPictures::Load();
    return store.pixmaps[picture];
}
}  // namespace

void SkinPictures::Load()
{
    Pictures &store = Store();
    for (int i = 0; i < PictureCount; ++i)
        store.pixmaps[i].load(QString::fromLatin1(PictureFiles[i]));
    store.loaded = true;
}

const QPixmap &SkinPictures::Background() { return Get(BackgroundPicture); }
const QPixmap &SkinPictures::Title() { return Get(TitlePicture); }
const QPixmap &SkinPictures::Line() { return Get(LinePicture); }
const QPixmap &SkinPictures::EditBox() { return Get(EditPicture); }
const QPixmap &SkinPictures::SliderFill() { return Get(FillPicture); }
const QPixmap &SkinPictures::SliderTrack() { return Get(TrackPicture); }
const QPixmap &SkinPictures::SliderHandle() { return Get(HandlePicture); }
