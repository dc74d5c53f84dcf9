// The room a caption needs to stand near its neighbours' size.
#include "widgets/captionroom.h"

#include <QFontInfo>
#include <QPushButton>

#include "widgets/captionfit.h"
#include "widgets/kitcaption.h"

int CaptionRoom::NearSize(int reference)
{
    return qMin(reference, qMax(int(CaptionFit::ReadablePixelSize), (5 * reference + 5) / 6));
}

int CaptionRoom::DrawnWhole(const QPushButton *button)
{
    const KitCaption::Shown shown = KitCaption::Of(button);
    if (!CaptionFit::BreakInsideWord(CaptionFit::Caption(button), shown.text).isEmpty())
        return 0;
    return QFontInfo(shown.font).pixelSize();
}

int CaptionRoom::WidenGroup(const QList<QPushButton *> &group, int widest)
{
    int width = 0;
    for (const QPushButton *button : group)
        width = qMax(width, button->width());
    int best = width;
    int bestSize = -1;
    for (;; width = qMin(widest, width + 2)) {
        int smallest = INT_MAX;
        bool asGiven = true;
        for (QPushButton *button : group) {
            button->setFixedWidth(width);
            smallest = qMin(smallest, DrawnWhole(button));
            asGiven = asGiven && !KitCaption::Of(button).fitted;
        }
        if (smallest > bestSize) {
            best = width;
            bestSize = smallest;
        }
        if (asGiven || width >= widest)
            break;
    }
    for (QPushButton *button : group)
        button->setFixedWidth(best);
    return best;
}
