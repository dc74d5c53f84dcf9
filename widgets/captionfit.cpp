// A text in a box: measured with the control's own font metrics, so what fits here fits on the screen.
#include "widgets/captionfit.h"

#include <algorithm>
#include <climits>

#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

bool CaptionFit::Fits(const QString &text, const QFont &font, int pixelSize, const QSize &box)
{
    QFont sized(font);
    sized.setPixelSize(pixelSize);
    const QFontMetrics metrics(sized);
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() * metrics.height() > box.height())
        return false;
    for (const QString &line : lines) {
        if (metrics.horizontalAdvance(line) > box.width())
            return false;
    }
    return true;
}

bool CaptionFit::FitsAsGiven(const QString &text, const QFont &font, const QRect &box)
{
    const QFontMetrics metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // One line may stand in a box that a layout squeezed down to its letters' height (the line box's
    // blank top and bottom are clipped, no letter is); two lines need their full line height.
    const int height = lines.size() == 1 ? QFontInfo(font).pixelSize() : lines.size() * metrics.height();
    if (height > box.height())
        return false;
    for (const QString &line : lines) {
        if (metrics.horizontalAdvance(line) > box.width())
            return false;
    }
    return true;
}

bool CaptionFit::FitsDrawnWith(const QString &text, const QFont &font, const QRect &box, int flags)
{
    if (!(flags & Qt::TextWordWrap))
        return FitsAsGiven(text, font, box);
    const QRect needed = QFontMetrics(font).boundingRect(box, flags, text);
    return needed.width() <= box.width() && needed.height() <= box.height();
}

QString CaptionFit::Wrap(const QString &text, const QFontMetrics &metrics, int width, Places places)
{
    // Each line the text itself begins stays a line of its own.
    QStringList wrapped;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        const QString lines = WrapParagraph(paragraph.simplified(), metrics, width, places);
        if (lines.isNull())
            return QString();
        wrapped << lines;
    }
    return wrapped.join(QLatin1Char('\n'));
}

QString CaptionFit::WrapParagraph(const QString &plain, const QFontMetrics &metrics, int width, Places allowed)
{
    QList<int> places = ReaderPlaces(plain);
    if (allowed != Places::Reader)
        places += HanPlaces(plain);
    if (allowed == Places::AlsoInsideKana)
        places += KanaPlaces(plain);
    std::sort(places.begin(), places.end());
    places << plain.size();
    QStringList lines;
    int from = 0;
    while (from < plain.size()) {
        // The furthest place whose line still fits; a piece wider than the box has no wrap.
        int end = -1;
        for (const int place : places) {
            if (place <= from)
                continue;
            if (metrics.horizontalAdvance(plain.mid(from, place - from).trimmed()) > width)
                break;
            end = place;
        }
        if (end < 0)
            return QString();
        lines << plain.mid(from, end - from).trimmed();
        from = end;
        while (from < plain.size() && plain.at(from).isSpace())
            ++from;
    }
    // An empty paragraph is an empty line, not a failure.
    return lines.isEmpty() ? QStringLiteral("") : lines.join(QLatin1Char('\n'));
}

CaptionFit::Result CaptionFit::Fit(const QString &text, const QFont &font, int pixelSize, const QSize &box)
{
    const QString one = text.simplified();
    // The forms of each kind of break, worked out when first tried: most captions fit on one line.
    enum { OneLine, Reader, HanWords, AnyHan, Kana, Kinds };
    QStringList forms[Kinds] = {QStringList{one}, {}, {}, {}, {}};
    bool known[Kinds] = {true, false, false, false, false};
    const auto formsOf = [&](int kind) -> const QStringList & {
        if (!known[kind]) {
            forms[kind] = kind == Reader     ? ReaderBreaks(one)
                          : kind == HanWords ? HanWordBreaks(one)
                          : kind == AnyHan   ? HanBreaks(one)
                                             : KanaBreaks(one);
            known[kind] = true;
        }
        return forms[kind];
    };
    const auto fitting = [&](int from, int to, int size) -> QString {
        for (int kind = from; kind <= to; ++kind) {
            for (const QString &form : formsOf(kind)) {
                if (Fits(form, font, size, box))
                    return form;
            }
        }
        return QString();
    };
    // At sizes read at a glance: one line or a reader's break, made smaller first; then a break between
    // Han words of the table; then between any two Han characters; then, rather than a cut, one inside
    // a word of kana. Below them, the same.
    const int readable = qMax(int(SmallestPixelSize), qMin(pixelSize, int(ReadablePixelSize)));
    const struct
    {
        int from, to, largest, smallest;
    } steps[] = {{OneLine, Reader, pixelSize, readable},
                 {HanWords, HanWords, pixelSize, readable},
                 {AnyHan, AnyHan, pixelSize, readable},
                 {Kana, Kana, pixelSize, readable},
                 {OneLine, Kana, readable - 1, SmallestPixelSize}};
    for (const auto &step : steps) {
        for (int size = step.largest; size >= step.smallest; --size) {
            const QString form = fitting(step.from, step.to, size);
            if (!form.isNull())
                return {form, size, true};
        }
    }
    const QStringList &reader = formsOf(Reader);
    const QStringList &han = formsOf(AnyHan);
    return {!reader.isEmpty() ? reader.first() : !han.isEmpty() ? han.first() : one, SmallestPixelSize, false};
}

int CaptionFit::WidestLine(const QString &text, const QFontMetrics &metrics)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

int CaptionFit::NarrowestWidth(const QString &text, const QStringList &forms, const QFontMetrics &metrics)
{
    int narrowest = metrics.horizontalAdvance(text);
    for (const QString &form : forms)
        narrowest = qMin(narrowest, WidestLine(form, metrics));
    return narrowest;
}

int CaptionFit::LargestOneLineSize(const QFont &font, const QStringList &texts, const QSize &room, int largest,
                                   int least)
{
    QFont sized(font);
    int size = largest;
    for (; size > least; --size) {
        sized.setPixelSize(size);
        const QFontMetrics metrics(sized);
        int widest = 0;
        for (const QString &text : texts)
            widest = std::max(widest, metrics.horizontalAdvance(text));
        if (widest <= room.width() && metrics.height() <= room.height())
            break;
    }
    return qMax(size, least);
}

int CaptionFit::LargestOneLineSize(const QFont &font, const QStringList &texts, int width)
{
    const int own = QFontInfo(font).pixelSize();
    return LargestOneLineSize(font, texts, QSize(width, INT_MAX), own, qMin(own, int(SmallestPixelSize)));
}

int CaptionFit::NearSize(int reference)
{
    return qMin(reference, qMax(int(ReadablePixelSize), (5 * reference + 5) / 6));
}

int CaptionFit::LeastPixelSize(const QFont &font, int boxHeight)
{
    // A line of the neighbours shown as given may stand in a box squeezed down to its letters' height;
    // where the box is lower than the font, every caption in it is fitted to its full line height.
    int neighbours = QFontInfo(font).pixelSize();
    if (neighbours > boxHeight) {
        QFont sized(font);
        for (; neighbours > 1; --neighbours) {
            sized.setPixelSize(neighbours);
            if (QFontMetrics(sized).height() <= boxHeight)
                break;
        }
    }
    return NearSize(neighbours);
}
