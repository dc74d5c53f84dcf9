// The kit's check box.
#include "widgets/checkbox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStyleOptionButton>

#include "widgets/captionfit.h"

CheckBox::CheckBox(QWidget *parent, const QString &text) : QCheckBox(text, parent)
{
    setStyleSheet(QStringLiteral("color: yellow;"));
    setFont(QFont(QStringLiteral("SimHei"), 28));
}

void CheckBox::SetTwoLines(bool on)
{
    twoLines_ = on;
    setSizePolicy(sizePolicy().horizontalPolicy(), on ? QSizePolicy::Fixed : sizePolicy().verticalPolicy());
    updateGeometry();
}

QSize CheckBox::sizeHint() const
{
    const QSize one = QCheckBox::sizeHint();
    if (!twoLines_ || text().isEmpty())
        return one;
    ensurePolished();
    const QFontMetrics metrics(font());
    const int line = metrics.horizontalAdvance(text());
    const int narrowest = CaptionFit::NarrowestWidth(text(), CaptionFit::ReaderBreaks(text()), metrics);
    if (narrowest == line)
        return one;
    // The indicator and its spacing stay as the style measures them.
    return QSize(one.width() - line + narrowest, qMax(one.height(), 2 * metrics.height()));
}

void CheckBox::paintEvent(QPaintEvent *event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    if (!KitCaption::Paint(this, option, caption_))
        QCheckBox::paintEvent(event);
}

void CheckBox::changeEvent(QEvent *event)
{
    // A new style sheet may move the text's box without changing the font.
    if (event->type() == QEvent::StyleChange)
        caption_.Forget();
    QCheckBox::changeEvent(event);
}
