// The shared frame and button row of the kit's boxes.
#include "widgets/boxpainting.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QStringList>
#include <QStyle>
#include <QWidget>

void PaintBoxFrame(QPainter &painter, const QWidget *box, const QRect &titleRect, const QString &title)
{
    painter.setFont(QFont(QStringLiteral("SimHei"), 15));
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRect(0, 0, box->width(), 60), QColor(0x35, 0x3D, 0x45));
    painter.fillRect(QRect(0, 60, box->width(), box->height() - 60), QColor(0x26, 0x2E, 0x34));
    painter.setPen(Qt::white);
    // The title's place, wider to the right where the language's title needs it ("Password"), never
    // past the header's middle; drawn through the style, which makes a still longer title smaller.
    const int needed = QFontMetrics(painter.font()).horizontalAdvance(title) + 4;
    QRect place(titleRect);
    place.setWidth(qBound(titleRect.width(), needed, qMax(titleRect.width(), box->width() / 2 - titleRect.left())));
    box->style()->drawItemText(&painter, place, Qt::AlignCenter, box->palette(), true, title);
}

int BoxButtonTop(int height)
{
    return (height + 240) / 2;
}

void PlaceBoxButtonPair(QWidget *cancel, QWidget *confirm, int width, int height)
{
    cancel->move((width - 30) / 2 - 135, BoxButtonTop(height));
    confirm->move((width + 30) / 2, BoxButtonTop(height));
}

void PaintBoxMessage(QPainter &painter, const QWidget *box, const QRect &area, const QString &message,
                     bool keepBreaks)
{
    // No text role: the style draws with the pen the caller chose.
    box->style()->drawItemText(&painter, area, Qt::AlignCenter | Qt::TextWordWrap, box->palette(), true,
                               keepBreaks ? message : FlowBoxMessage(message), QPalette::NoRole);
}

namespace {
constexpr int MessageMargin = 40;

bool EndsSentence(QChar c)
{
    return QStringLiteral("。！？!?.…").contains(c);
}

// Han, kana and the full-width forms and punctuation written with them.
bool IsCjk(QChar c)
{
    return c.unicode() >= 0x2E80;
}

// A sentence may end at a line break without its stop: the next line asks (请 / 請, Please, or a word in
// capitals), or the line ends as a Japanese sentence ends. A break after a comma, or before a line that
// goes on with the sentence, is the narrow box's the text was written for.
bool BreaksBetweenSentences(const QString &left, const QString &right)
{
    if (left.back().isPunct() && left.back() != QLatin1Char('%'))
        return false;
    static const QStringList japaneseEnds = {QStringLiteral("ません"), QStringLiteral("ます"), QStringLiteral("です"),
                                             QStringLiteral("ました"), QStringLiteral("ください")};
    for (const QString &end : japaneseEnds) {
        if (left.endsWith(end))
            return true;
    }
    return right.front() == QChar(0x8BF7) || right.front() == QChar(0x8ACB) || right.front().isUpper()
           || right.startsWith(QLatin1String("please "), Qt::CaseInsensitive);
}

// What goes between two lines of a message that run on; `left` loses a hyphen the break split a word at.
QString Joint(QString &left, const QString &right)
{
    if (left.isEmpty() || right.isEmpty() || EndsSentence(left.back()) || BreaksBetweenSentences(left, right))
        return QStringLiteral("\n");
    if (IsCjk(left.back()) || IsCjk(right.front()))
        return QString();
    if (left.size() > 1 && left.back() == QLatin1Char('-') && left.at(left.size() - 2).isLetter()
        && right.front().isLower()) {
        left.chop(1);
        return QString();
    }
    return QStringLiteral(" ");
}
}  // namespace

QString FlowBoxMessage(const QString &message)
{
    QString text(message);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString flowed = lines.first().trimmed();
    QString left = flowed;
    for (int i = 1; i < lines.size(); ++i) {
        const QString right = lines.at(i).trimmed();
        const int before = left.size();
        const QString joint = Joint(left, right);
        flowed.chop(before - left.size());
        flowed += joint + right;
        left = right;
    }
    return flowed;
}

QRect BoxMessageArea(int boxWidth, int top, int height)
{
    return QRect(MessageMargin, top, boxWidth - 2 * MessageMargin, height);
}
