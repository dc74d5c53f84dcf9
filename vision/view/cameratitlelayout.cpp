// Camera title layout: sizes, rows and boxes of the title's texts.
#include "vision/view/cameratitlelayout.h"

#include <QFontMetrics>
#include <limits>

namespace {

// Works on a copy, so the caller's font keeps its size. The size is set in pixels because it is
// compared with room measured in pixels.
QFont Sized(const QFont &font, int pixelSize)
{
    QFont sized(font);
    sized.setPixelSize(pixelSize);
    return sized;
}

// The width the fields [first, last) take on one row: their widths and the spacing between the ones shown.
int RowWidth(const QVector<CameraTitleLayout::Field> &fields, const QVector<int> &widths, int first, int last,
             int spacing)
{
    int total = 0;
    int shown = 0;
    for (int i = first; i < last; ++i) {
        if (fields[i].text.isEmpty())
            continue;
        total += widths[i];
        ++shown;
    }
    // Empty fields cost neither width nor spacing: widths 50, empty and 30 at spacing 10 give 80 +
    // 10 = 90. The qMax keeps a row with no text at 0 instead of minus one spacing.
    return total + spacing * qMax(0, shown - 1);
}

// One entry per field, so an index means the same in both vectors. An empty text counts 0 rather
// than the bare Slack.
QVector<int> Widths(const QVector<CameraTitleLayout::Field> &fields, const QFont &font, int pixelSize)
{
    QVector<int> widths;
    for (const CameraTitleLayout::Field &field : fields)
        widths << (field.text.isEmpty() ? 0 : CameraTitleLayout::Width(field.text, font, pixelSize));
    return widths;
}

QRect TopHalf(const QRect &room)
{
    return QRect(room.left(), room.top(), room.width(), room.height() / 2);
}

QRect BottomHalf(const QRect &room)
{
    // Halving rounds down and this half takes the odd pixel: a room 41 high splits into 20 and 21,
    // with no gap or overlap.
    const int top = room.height() / 2;
    return QRect(room.left(), room.top() + top, room.width(), room.height() - top);
}

}  // namespace

int CameraTitleLayout::Width(const QString &text, const QFont &font, int pixelSize)
{
    return QFontMetrics(Sized(font, pixelSize)).horizontalAdvance(text) + Slack;
}

int CameraTitleLayout::LineHeight(const QFont &font, int pixelSize)
{
    return QFontMetrics(Sized(font, pixelSize)).height();
}

// Writes only the boxes of [first, last), which lets Arrange call it once per row on the same
// vector; that vector must already hold one box per field. When the row is too narrow it returns
// before touching any box.
bool CameraTitleLayout::PlaceRow(const QVector<Field> &fields, const QVector<int> &widths, int first, int last,
                                 const QRect &line, int spacing, QVector<QRect> *boxes)
{
    const int needed = RowWidth(fields, widths, first, last, spacing);
    if (needed > line.width())
        return false;
    int extra = line.width() - needed;
    int x = line.left();
    for (int i = first; i < last; ++i) {
        // An empty field gets a zero-width box and does not advance x, matching RowWidth, which
        // counts no spacing for it.
        if (fields[i].text.isEmpty()) {
            (*boxes)[i] = QRect(x, line.top(), 0, line.height());
            continue;
        }
        int width = widths[i];
        // The first expanding field with text takes all the spare room. Zeroing `extra` then stops
        // a second one from pushing the row past its end.
        if (fields[i].expanding) {
            width += extra;
            extra = 0;
        }
        (*boxes)[i] = QRect(x, line.top(), width, line.height());
        x += width + spacing;
    }
    return true;
}

// Size outranks the number of rows: each size is tried on one row at both spacings, then on two,
// before the next smaller one. Two rows at 20 pixels therefore win over one row at 19.
CameraTitleLayout::Arranged CameraTitleLayout::Arrange(const QVector<Field> &fields, const QFont &font,
                                                       int largestPixelSize, const QRect &room)
{
    const int n = fields.size();
    Arranged arranged;
    arranged.boxes.resize(n);
    // Raised to the smallest size, so the loop runs at least once even when the bar asks for less.
    const int largest = qMax(largestPixelSize, int(SmallestPixelSize));
    for (int size = largest; size >= SmallestPixelSize; --size) {
        const QVector<int> widths = Widths(fields, font, size);
        arranged.pixelSize = size;
        for (int spacing : {int(Spacing), int(CloseSpacing)}) {
            arranged.rows = 1;
            if (PlaceRow(fields, widths, 0, n, room, spacing, &arranged.boxes)) {
                arranged.whole = true;
                return arranged;
            }
        }
        // Both halves must hold a full line: a line height of 20 needs a room 40 high, and at 39
        // only one row is possible at this size.
        if (2 * LineHeight(font, size) > room.height())
            continue;
        for (int spacing : {int(Spacing), int(CloseSpacing)}) {
            // The split whose longer row is shortest, so the two rows look alike.
            int best = -1;
            int bestWidth = std::numeric_limits<int>::max();
            // Each row gets at least one field. With widths 100, 60, 50, spacing 10 and a room of
            // 180, one row needs 230; k = 1 gives rows of 100 and 120, k = 2 gives 170 and 50, so
            // k = 1 is chosen. The strict comparison keeps the earlier split on a tie.
            for (int k = 1; k < n; ++k) {
                const int top = RowWidth(fields, widths, 0, k, spacing);
                const int bottom = RowWidth(fields, widths, k, n, spacing);
                if (top <= room.width() && bottom <= room.width() && qMax(top, bottom) < bestWidth) {
                    best = k;
                    bestWidth = qMax(top, bottom);
                }
            }
            if (best < 0)
                continue;
            PlaceRow(fields, widths, 0, best, TopHalf(room), spacing, &arranged.boxes);
            PlaceRow(fields, widths, best, n, BottomHalf(room), spacing, &arranged.boxes);
            arranged.rows = 2;
            arranged.whole = true;
            return arranged;
        }
    }

    // Nothing fits at the smallest size: every other text stays whole and the shortenable one has the
    // room left on the row (of one or two) where it is widest.
    const int size = SmallestPixelSize;
    QVector<int> widths = Widths(fields, font, size);
    arranged.pixelSize = size;
    arranged.whole = false;
    // Index of the first shortenable field that has text, or -1; any later shortenable field keeps
    // its full width.
    const int cut = [&] {
        for (int i = 0; i < n; ++i)
            if (fields[i].shortenable && !fields[i].text.isEmpty())
                return i;
        return -1;
    }();
    // Room left for the cut field among [first, last). Its width is zeroed but its text still
    // counts as shown, so its spacing stays reserved. The result can be negative, and `cut` must
    // not be -1 here.
    const auto room1 = [&](int first, int last) {
        QVector<int> without(widths);
        without[cut] = 0;
        return room.width() - RowWidth(fields, without, first, last, CloseSpacing);
    };
    int left = cut < 0 ? -1 : room1(0, n);
    int split = 0;
    if (cut >= 0 && 2 * LineHeight(font, size) <= room.height()) {
        for (int k = 1; k < n; ++k) {
            const int first = cut < k ? 0 : k;
            const int last = cut < k ? k : n;
            const int otherRow = cut < k ? RowWidth(fields, widths, k, n, CloseSpacing)
                                         : RowWidth(fields, widths, 0, k, CloseSpacing);
            // The row without the cut field must fit whole, and one row is kept unless a split
            // gives more. For widths 120, 200 (cut), 100 in a room of 300, one row leaves 72, k =
            // 1 leaves 196 and k = 2 leaves 176, so the split is 1.
            if (otherRow <= room.width() && room1(first, last) > left) {
                left = room1(first, last);
                split = k;
            }
        }
    }
    if (cut >= 0)
        widths[cut] = qMax(0, left);
    if (split == 0) {
        arranged.rows = 1;
        if (!PlaceRow(fields, widths, 0, n, room, CloseSpacing, &arranged.boxes)) {
            // Even without the shortenable text the others are wider than the bar: side by side, the
            // row's end cut off at the bar's edge, never drawn over what lies beyond it.
            int x = room.left();
            for (int i = 0; i < n; ++i) {
                // QRect::right() is the last pixel inside, hence the + 1. In a room 100 wide from
                // 0, widths 70 and 60 become 70 and, from x = 74, 26. Capping x below keeps the
                // upper bound from going negative.
                const int width = fields[i].text.isEmpty() ? 0 : qBound(0, widths[i], room.right() + 1 - x);
                arranged.boxes[i] = QRect(x, room.top(), width, room.height());
                x = qMin(room.right() + 1, x + width + (width > 0 ? CloseSpacing : 0));
            }
        }
        return arranged;
    }
    arranged.rows = 2;
    PlaceRow(fields, widths, 0, split, TopHalf(room), CloseSpacing, &arranged.boxes);
    PlaceRow(fields, widths, split, n, BottomHalf(room), CloseSpacing, &arranged.boxes);
    return arranged;
}
