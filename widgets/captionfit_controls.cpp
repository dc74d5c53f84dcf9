// What a control shows of its text and the room it takes to show it whole: measured with the control's
// own polished font in the rectangle its style gives the text, so what fits here shows whole on the
// screen.
#include "widgets/captionfit.h"

#include <climits>

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QVariant>

#include "widgets/kitstyle.h"

namespace {
bool fitting = true;

const char CaptionProperty[] = "caption";
const char CaptionPixelSizeProperty[] = "captionPixelSize";

// What the control's paint would get from its own initStyleOption, for measuring from outside it.
QStyleOptionButton ButtonOption(const QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (const auto *push = qobject_cast<const QPushButton *>(button)) {
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
    }
    if (button->isDown())
        option.state |= QStyle::State_Sunken;
    if (const auto *check = qobject_cast<const QCheckBox *>(button)) {
        const Qt::CheckState state = check->checkState();
        option.state |= state == Qt::Checked     ? QStyle::State_On
                        : state == Qt::Unchecked ? QStyle::State_Off
                                                 : QStyle::State_NoChange;
    } else if (button->isChecked()) {
        option.state |= QStyle::State_On;
    }
    return option;
}
}  // namespace

CaptionFit::Shown CaptionFit::ShownIn(const QString &text, const QFont &font, const QRect &box)
{
    Shown shown{text, font, box, false};
    if (!fitting || text.isEmpty() || box.isEmpty() || FitsAsGiven(text, font, box))
        return shown;
    const Result fitted = Fit(text, font, QFontInfo(font).pixelSize(), box.size());
    shown.text = fitted.text;
    shown.font.setPixelSize(fitted.pixelSize);
    shown.fitted = true;
    return shown;
}

CaptionFit::Shown CaptionFit::ShownWrappedCjk(const QString &text, const QFont &font, const QRect &box, int flags)
{
    const int given = QFontInfo(font).pixelSize();
    const int readable = qMax(int(SmallestPixelSize), qMin(given, int(ReadablePixelSize)));
    QFont sized(font);
    const struct
    {
        Places places;
        int largest, smallest;
    } steps[] = {{Places::Reader, given, readable},
                 {Places::AlsoBetweenHan, given, readable},
                 {Places::AlsoInsideKana, given, readable},
                 {Places::AlsoInsideKana, readable - 1, SmallestPixelSize}};
    for (const auto &step : steps) {
        for (int size = step.largest; size >= step.smallest; --size) {
            sized.setPixelSize(size);
            const QString lines = Wrap(text, QFontMetrics(sized), box.width(), step.places);
            if (!lines.isNull() && FitsDrawnWith(lines, sized, box, flags))
                return {lines, sized, box, true};
        }
    }
    return {QString(), font, box, false};
}

CaptionFit::Shown CaptionFit::ShownWrapped(const QString &text, const QFont &font, const QRect &box, int flags)
{
    // Qt wraps Latin texts at blanks; a text of Han or kana would be wrapped between any two characters,
    // so it is broken where a reader breaks it.
    if (HasCjk(text)) {
        const Shown cjk = ShownWrappedCjk(text, font, box, flags);
        if (cjk.fitted)
            return cjk;
    }
    QFont sized(font);
    for (int size = QFontInfo(font).pixelSize(); size >= SmallestPixelSize; --size) {
        sized.setPixelSize(size);
        if (FitsDrawnWith(text, sized, box, flags))
            return {text, sized, box, true};
    }
    return {text, sized, box, true};
}

CaptionFit::Shown CaptionFit::ShownBy(const QPushButton *button, const QStyleOptionButton &option)
{
    // A button with an icon shares its box with the icon: left as it is.
    if (!option.icon.isNull())
        return {option.text, button->font(), option.rect, false};
    // A picture drawn by the button's style sheet keeps its part of the contents to itself.
    return ShownIn(option.text, button->font(),
                   KitStyle::CaptionBox(button,
                                        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button)));
}

CaptionFit::Shown CaptionFit::ShownBy(const QCheckBox *box, const QStyleOptionButton &option)
{
    return ShownIn(option.text, box->font(), box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box));
}

CaptionFit::Shown CaptionFit::ShownBy(const QPushButton *button)
{
    // A parent's style sheet sets the font and the box model only once the button is polished.
    button->ensurePolished();
    return ShownBy(button, ButtonOption(button));
}

CaptionFit::Shown CaptionFit::ShownBy(const QCheckBox *box)
{
    box->ensurePolished();
    return ShownBy(box, ButtonOption(box));
}

CaptionFit::Shown CaptionFit::ShownBy(const QLabel *label)
{
    label->ensurePolished();
    const int margin = label->margin();
    return ShownIn(label->text(), label->font(), label->contentsRect().adjusted(margin, margin, -margin, -margin));
}

bool CaptionFit::ShownWhole(const QString &caption, const QFont &font, const Shown &shown)
{
    if (!shown.fitted)
        return true;
    const int least = LeastPixelSize(font, shown.box.height());
    return QFontInfo(shown.font).pixelSize() >= least && BreakInsideWord(caption, shown.text).isEmpty();
}

int CaptionFit::DrawnWholeSize(const QPushButton *button)
{
    const Shown shown = ShownBy(button);
    if (!BreakInsideWord(Caption(button), shown.text).isEmpty())
        return 0;
    return QFontInfo(shown.font).pixelSize();
}

void CaptionFit::SetFitting(bool on)
{
    fitting = on;
}

bool CaptionFit::Fitting()
{
    return fitting;
}

CaptionFit::Result CaptionFit::Apply(QPushButton *button, const QString &caption, int pixelSize, const QSize &box)
{
    // The style sheet's font family is the button's font only once it is polished.
    button->ensurePolished();
    const Result fitted = Fit(caption, button->font(), pixelSize, box);
    button->setProperty(CaptionProperty, caption);
    button->setProperty(CaptionPixelSizeProperty, pixelSize);
    button->setText(fitted.text);
    button->setStyleSheet(QStringLiteral("font-size: %1px;").arg(fitted.pixelSize));
    return fitted;
}

QString CaptionFit::Caption(const QPushButton *button)
{
    const QVariant caption = button->property(CaptionProperty);
    return caption.isValid() ? caption.toString() : button->text();
}

bool CaptionFit::Applied(const QPushButton *button)
{
    return button->property(CaptionProperty).isValid();
}

int CaptionFit::AppliedPixelSize(const QPushButton *button)
{
    return button->property(CaptionPixelSizeProperty).toInt();
}

int CaptionFit::WidenUntilWordsWhole(QPushButton *button, int widest)
{
    const QString caption = Caption(button);
    for (;;) {
        if (ShownWhole(caption, button->font(), ShownBy(button)) || button->width() >= widest)
            return button->width();
        button->setFixedWidth(qMin(widest, button->width() + 10));
    }
}

namespace {
// The least width of `control`, from `from` up to `widest` in steps of `step`, at which what it shows is
// drawn at the largest size where `whole` takes it; the control is given that width.
template <class Control, class Whole>
int WidenForLargest(Control *control, int from, int widest, int step, Whole whole)
{
    int best = from;
    int bestSize = 0;
    for (int width = from;; width = qMin(widest, width + step)) {
        control->setFixedWidth(width);
        const CaptionFit::Shown shown = CaptionFit::ShownBy(control);
        const int size = QFontInfo(shown.font).pixelSize();
        if (size > bestSize && whole(shown)) {
            best = width;
            bestSize = size;
        }
        if (!shown.fitted || width >= widest)
            break;
    }
    control->setFixedWidth(best);
    return best;
}
}  // namespace

int CaptionFit::WidenToLargestSize(QLabel *label, int narrowest, int widest)
{
    return WidenForLargest(label, narrowest, widest, 5, [](const Shown &) { return true; });
}

int CaptionFit::WidenToLargestSize(QPushButton *button, int widest)
{
    const QString caption = Caption(button);
    return WidenForLargest(button, button->width(), widest, 10,
                           [&caption](const Shown &shown) { return BreakInsideWord(caption, shown.text).isEmpty(); });
}

int CaptionFit::WidthToShowChoices(const QComboBox *combo, const QStringList &texts, int spare)
{
    combo->ensurePolished();
    // The part of the width the combo's style keeps for its frame, padding and arrow.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = combo->rect();
    option.subControls = QStyle::SC_All;
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics metrics(combo->font());
    int widest = 0;
    for (const QString &text : texts)
        widest = qMax(widest, metrics.horizontalAdvance(text));
    return qMax(combo->width(), widest + (combo->width() - field.width()) + spare);
}

int CaptionFit::WidenGroupAlike(const QList<QPushButton *> &group, int widest)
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
            smallest = qMin(smallest, DrawnWholeSize(button));
            asGiven = asGiven && !ShownBy(button).fitted;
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
