// Caption fitting: measured with the button's own font metrics, so what fits here fits on the screen.
#include "widgets/captionfit.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QStringList>
#include <QVariant>

namespace {
const char CaptionProperty[] = "caption";
}  // namespace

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

QString CaptionFit::TwoLines(const QString &text)
{
    const QString plain = text.simplified();
    if (plain.size() < 2)
        return plain;
    const int middle = plain.size() / 2;
    if (plain.contains(QLatin1Char(' '))) {
        int best = -1;
        for (int i = 0; i < plain.size(); ++i) {
            if (plain.at(i) == QLatin1Char(' ') && (best < 0 || qAbs(i - middle) < qAbs(best - middle)))
                best = i;
        }
        return plain.left(best) + QLatin1Char('\n') + plain.mid(best + 1);
    }
    // A word of a language written with blanks is never broken inside; it only gets smaller.
    bool characters = false;
    for (const QChar c : plain) {
        const QChar::Script script = c.script();
        characters = characters || script == QChar::Script_Han || script == QChar::Script_Hiragana
                     || script == QChar::Script_Katakana;
    }
    if (!characters)
        return plain;
    // Characters of their own width each: the first line takes the larger half.
    const int cut = (plain.size() + 1) / 2;
    return plain.left(cut) + QLatin1Char('\n') + plain.mid(cut);
}

CaptionFit::Result CaptionFit::Fit(const QString &text, const QFont &font, int pixelSize, const QSize &box)
{
    const QString one = text.simplified();
    const QString two = TwoLines(one);
    for (int size = pixelSize; size >= SmallestPixelSize; --size) {
        if (Fits(one, font, size, box))
            return {one, size, true};
        if (two != one && Fits(two, font, size, box))
            return {two, size, true};
    }
    return {two, SmallestPixelSize, false};
}

CaptionFit::Result CaptionFit::Apply(QPushButton *button, const QString &caption, int pixelSize, const QSize &box)
{
    // The style sheet's font family is the button's font only once it is polished.
    button->ensurePolished();
    const Result fitted = Fit(caption, button->font(), pixelSize, box);
    button->setProperty(CaptionProperty, caption);
    button->setText(fitted.text);
    button->setStyleSheet(QStringLiteral("font-size: %1px;").arg(fitted.pixelSize));
    return fitted;
}

QString CaptionFit::Caption(const QPushButton *button)
{
    const QVariant caption = button->property(CaptionProperty);
    return caption.isValid() ? caption.toString() : button->text();
}
