// The kit's combo box.
#include "widgets/combobox.h"

#include <QEvent>
#include <QFontInfo>
#include <QPainter>
#include <QListView>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "widgets/fitteditems.h"

namespace {
// The kit's arrow picture (":/down-arrow.png", drawn at half its size) and its distance from the box's
// edges; the choice keeps a small margin from the box's sides.
constexpr int ArrowWidth = 15;
constexpr int ArrowHeight = 12;
constexpr int ArrowMargin = 3;
constexpr int ChoiceMargin = 2;

// Below the choice the arrow takes a band of the box's height; the same band above keeps the choice
// centred. Where the choice does not stand between the two bands, the arrow goes beside it.
bool ArrowBelow(const QRect &box, int textHeight)
{
    return box.height() - 2 * (ArrowHeight + ArrowMargin) >= textHeight;
}

}  // namespace

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent), listView_(new QListView(this))
{
    // An own view lets style-sheet item heights take effect and gives the font helper a handle; a
    // choice too wide for its row shows smaller or on two lines instead of cut short.
    setView(listView_);
    listView_->setItemDelegate(new FittedItems(listView_));
    setFocusPolicy(Qt::NoFocus);
    installEventFilter(this);
}

void ComboBox::SetChoiceCentred(bool on)
{
    choiceCentred_ = on;
    update();
}

QRect ComboBox::ChoiceBox(const QRect &box, int textHeight)
{
    if (ArrowBelow(box, textHeight)) {
        const int band = ArrowHeight + ArrowMargin;
        return box.adjusted(ChoiceMargin, band, -ChoiceMargin, -band);
    }
    return box.adjusted(ChoiceMargin, 0, -(ArrowWidth + 2 * ArrowMargin), 0);
}

QRect ComboBox::ArrowBox(const QRect &box, int textHeight)
{
    const int left = box.right() + 1 - ArrowMargin - ArrowWidth;
    const int top = ArrowBelow(box, textHeight) ? box.bottom() + 1 - ArrowMargin - ArrowHeight
                                                : box.top() + (box.height() - ArrowHeight) / 2;
    return QRect(left, top, ArrowWidth, ArrowHeight);
}

QString ComboBox::Lines(const QString &text, const QFont &font, const QRect &box)
{
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) <= ChoiceBox(box, QFontInfo(font).pixelSize()).width())
        return text;
    const QRect two = ChoiceBox(box, 2 * metrics.height());
    if (two.height() < 2 * metrics.height())
        return QString();
    QString lines;
    int narrowest = two.width() + 1;
    for (int at = text.indexOf(QLatin1Char(' ')); at > 0; at = text.indexOf(QLatin1Char(' '), at + 1)) {
        const QString first = text.left(at).trimmed();
        const QString second = text.mid(at + 1).trimmed();
        const int wider = qMax(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
        if (!first.isEmpty() && !second.isEmpty() && wider < narrowest) {
            narrowest = wider;
            lines = first + QLatin1Char('\n') + second;
        }
    }
    return lines;
}

QString ComboBox::ShownChoice() const
{
    const QString lines = Lines(currentText(), font(), rect());
    // Neither way: the style fits the choice as it can.
    return lines.isEmpty() ? currentText() : lines;
}

int ComboBox::TextHeight(const QString &shown) const
{
    return shown.contains(QLatin1Char('\n')) ? 2 * fontMetrics().height() : QFontInfo(font()).pixelSize();
}

QRect ComboBox::ChoiceBox() const
{
    return ChoiceBox(rect(), TextHeight(ShownChoice()));
}

QRect ComboBox::ArrowBox() const
{
    return ArrowBox(rect(), TextHeight(ShownChoice()));
}

void ComboBox::paintEvent(QPaintEvent *event)
{
    if (!choiceCentred_) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The frame and background as the style sheet gives them; the arrow and the choice where this
    // combo puts them.
    option.subControls = QStyle::SC_ComboBoxFrame;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QString picture = QStringLiteral(":/down-arrow.png");
    QPixmap arrow;
    if (!QPixmapCache::find(picture, &arrow)) {
        arrow.load(picture);
        QPixmapCache::insert(picture, arrow);
    }
    const QString shown = ShownChoice();
    const int textHeight = TextHeight(shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(ArrowBox(rect(), textHeight), arrow);
    if (shown.isEmpty())
        return;
    painter.setFont(font());
    style()->drawItemText(&painter, ChoiceBox(rect(), textHeight), Qt::AlignCenter, option.palette, isEnabled(),
                          shown, QPalette::Text);
}

bool ComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::MouseButtonPress)
            emit clicked();
        else if (event->type() == QEvent::Wheel)
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}
