// The screen text walker: grabs each screen offscreen with the program's style watching its draws.
#include "screentexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>
#include <QWidget>

#include "core/system/globals.h"
#include "widgets/captionfit.h"
#include "widgets/captionlabel.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/custombutton.h"

namespace {
// Below this a text of a larger font no longer reads on the panel: its control must grow instead.
constexpr int ReadablePixelSize = 12;

QString Bare(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    return text.remove(blanks).remove(QLatin1Char('&'));
}

QString Where(const QString &screen, const QWidget *widget)
{
    if (!widget)
        return screen;
    // A popup's rows are painted on its view's viewport: name the combo box they belong to.
    const QWidget *named = widget;
    while (named && named->objectName().isEmpty() && named->parentWidget())
        named = named->parentWidget();
    return QStringLiteral("%1: %2 %3").arg(screen, QString::fromLatin1(widget->metaObject()->className()),
                                           named ? named->objectName() : QString());
}
// The caption `drawn` was fitted from: the control's own text (a fitted button's caption) when the text
// drawn is that with line breaks, else the text drawn.
QString GivenCaption(const KitStyle::Drawn &drawn)
{
    QString own;
    if (const auto *push = qobject_cast<const QPushButton *>(drawn.widget))
        own = CaptionFit::Caption(push);
    else if (const auto *button = qobject_cast<const QAbstractButton *>(drawn.widget))
        own = button->text();
    else if (const auto *label = qobject_cast<const QLabel *>(drawn.widget))
        own = label->text();
    if (!own.isEmpty() && own.count(QLatin1Char('\n')) < drawn.text.count(QLatin1Char('\n'))
        && Bare(own) == Bare(drawn.text))
        return own;
    return drawn.text;
}

// The kit's controls that fit their text before they hand it to the style.
bool FitsBeforePainting(const QWidget *widget)
{
    return qobject_cast<const ColorButton *>(widget) || qobject_cast<const customButton *>(widget)
           || qobject_cast<const CheckBox *>(widget) || qobject_cast<const CaptionLabel *>(widget);
}

// True for a combo box and the rows of its open list.
bool InCombo(const QWidget *widget)
{
    for (const QWidget *up = widget; up; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox *>(up) || up->inherits("QComboBoxPrivateContainer"))
            return true;
    }
    return false;
}

// Controls that paint over what lies under them.
bool Opaque(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractButton *>(widget)
           || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QAbstractScrollArea *>(widget);
}

// True when `over` is painted after `under`: a later child of their nearest common ancestor holds it.
bool PaintedOver(const QWidget *over, const QWidget *under)
{
    for (const QWidget *a = under; a; a = a->parentWidget()) {
        const QWidget *overChild = over;
        while (overChild && overChild->parentWidget() != a)
            overChild = overChild->parentWidget();
        if (!overChild)
            continue;
        const QWidget *underChild = under;
        while (underChild != a && underChild->parentWidget() != a)
            underChild = underChild->parentWidget();
        if (underChild == a)
            return false;  // `over` is a child of `under`: it is the text's own control's part
        const QObjectList &children = a->children();
        return children.indexOf(const_cast<QWidget *>(overChild)) > children.indexOf(const_cast<QWidget *>(underChild));
    }
    return false;
}

// Why the text at `text` (in `widget`'s coordinates) is not seen: cut off by a parent's edge, or covered
// by a control painted over it; an empty string when it is seen whole.
QString Hidden(const QWidget *widget, const QRect &text)
{
    const QWidget *window = widget->window();
    const QRect inWindow(widget->mapTo(window, text.topLeft()), text.size());
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        const QRect inParent(widget->mapTo(up, text.topLeft()), text.size());
        // A row of a list or table scrolled past its top or bottom edge is out of sight, not cut.
        const auto *scrolled = qobject_cast<const QAbstractScrollArea *>(up);
        if (scrolled && scrolled->viewport() == widget
            && (inParent.top() < 0 || inParent.bottom() >= up->height()) && inParent.left() >= 0
            && inParent.right() < up->width())
            return QString();
        // Vertically a line may lose its blank top and bottom, as in its own control.
        if (inParent.left() < 0 || inParent.right() >= up->width() || !up->rect().intersects(inParent))
            return QStringLiteral("cut off by the edge of %1 %2")
                .arg(QString::fromLatin1(up->metaObject()->className()), up->objectName());
        if (up == window)
            break;
    }
    QString covered;
    for (const QWidget *other : window->findChildren<QWidget *>()) {
        if (other == widget || !other->isVisible() || other->window() != window || other->isAncestorOf(widget)
            || widget->isAncestorOf(other) || !PaintedOver(other, widget))
            continue;
        const QRect place(other->mapTo(window, QPoint(0, 0)), other->size());
        // A control hidden whole under another (a screen laid over a screen) shows no cut text.
        if (place.contains(inWindow))
            return QString();
        if (covered.isEmpty() && Opaque(other) && place.intersects(inWindow))
            covered = QStringLiteral("covered by %1 %2")
                          .arg(QString::fromLatin1(other->metaObject()->className()), other->objectName());
    }
    return covered;
    return QString();
}
}  // namespace

bool ScreenTexts::KeptAsWritten(const QWidget *widget, const QString &text)
{
    constexpr int LanguageNamesRow = 317;
    for (int language = 0; language < TextLanguages; ++language) {
        if (text == TextTable[LanguageNamesRow * TextLanguages + language])
            return true;
    }
    // The log's lines are drawn on its table's viewport (its column titles on the header, which is read).
    const auto *table = widget ? qobject_cast<const QTableView *>(widget->parentWidget()) : nullptr;
    if (!table || table->viewport() != widget)
        return false;
    for (const QWidget *up = table; up; up = up->parentWidget()) {
        if (up->inherits("RecordWidget"))
            return true;
    }
    return false;
}

ScreenTexts::ScreenTexts()
{
    KitStyle::Install();
    KitStyle::SetWatcher([this](const KitStyle::Drawn &drawn) { Take(drawn); });
}

void ScreenTexts::SetLanguage(int language)
{
    language_ = language;
    if (!script_)
        script_ = std::make_unique<SimplifiedScript>();
}

ScreenTexts::~ScreenTexts()
{
    KitStyle::SetWatcher({});
}

QSize ScreenTexts::LinesSize(const KitStyle::Drawn &drawn)
{
    const QFontMetrics metrics(drawn.font);
    const QStringList lines = drawn.shown.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return QSize(widest, lines.size() == 1 ? QFontInfo(drawn.font).pixelSize() : lines.size() * metrics.height());
}

QString ScreenTexts::Fault(const KitStyle::Drawn &drawn)
{
    if (Bare(drawn.shown) != Bare(drawn.text))
        return QStringLiteral("shows \"%1\"").arg(drawn.shown);
    if (!CaptionFit::FitsDrawnWith(drawn.shown, drawn.font, drawn.box, drawn.flags)) {
        return QStringLiteral("cut: %1 px wide, %2 lines of %3 px in %4 x %5")
            .arg(LinesSize(drawn).width())
            .arg(drawn.shown.count(QLatin1Char('\n')) + 1)
            .arg(QFontInfo(drawn.font).pixelSize())
            .arg(drawn.box.width())
            .arg(drawn.box.height());
    }
    // A kit control hands the style its caption already fitted: the caption it was given is its own text.
    const QString given = GivenCaption(drawn);
    if (drawn.shown.count(QLatin1Char('\n')) > given.count(QLatin1Char('\n'))) {
        const QString broken = CaptionFit::BreakInsideWord(
            given, drawn.shown,
            (drawn.flags & Qt::TextWordWrap) ? CaptionFit::Setting::Paragraph : CaptionFit::Setting::Caption);
        if (!broken.isEmpty())
            return QStringLiteral("broken inside a word: \"%1\"").arg(broken);
        // A combo box shows its choice on one line, closed and in its list, wherever one line fits at
        // the readable size.
        QFont readable(drawn.font);
        readable.setPixelSize(ReadablePixelSize);
        if (InCombo(drawn.widget)
            && QFontMetrics(readable).horizontalAdvance(given.simplified()) <= drawn.box.width())
            return QStringLiteral("a choice on two lines: \"%1\"").arg(drawn.shown);
    }
    if (!drawn.widget)
        return QString();
    // Where the lines stand: their room aligned in the box as drawn.
    const QFontMetrics metrics(drawn.font);
    const QSize size = LinesSize(drawn);
    const QRect text = (drawn.flags & Qt::TextWordWrap)
                           ? metrics.boundingRect(drawn.box, drawn.flags, drawn.shown)
                           : QStyle::alignedRect(drawn.widget->layoutDirection(),
                                                 Qt::Alignment(drawn.flags & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)), size, drawn.box);
    const QRect picture = KitStyle::PictureArea(drawn.widget);
    if (!picture.isEmpty() && picture.intersects(text))
        return QStringLiteral("covered by its picture");
    const QRect control = drawn.widget->rect();
    if (text.left() < control.left() || text.right() > control.right() || !drawn.box.intersects(control))
        return QStringLiteral("drawn past the control's edge (%1..%2 in %3 px)")
            .arg(text.left())
            .arg(text.right())
            .arg(control.width());
    // A caption made smaller is drawn no smaller than a reader reads at a glance, nor far smaller than
    // its neighbours that show theirs at the size they are given: the painter's, but for the kit's
    // controls, which fit their text before they paint it and are given their own font, and a button
    // fitted before it paints, which was given its size with its caption. A combo box's choice too.
    const int drawnSize = QFontInfo(drawn.font).pixelSize();
    QFont own(drawn.widget->font());
    const auto *push = qobject_cast<const QPushButton *>(drawn.widget);
    const bool fittedBefore = push && CaptionFit::Applied(push);
    if (fittedBefore && CaptionFit::AppliedPixelSize(push) > 0)
        own.setPixelSize(CaptionFit::AppliedPixelSize(push));
    else if (drawn.givenPixelSize > 0 && !FitsBeforePainting(drawn.widget))
        own.setPixelSize(drawn.givenPixelSize);
    const int ownSize = QFontInfo(own).pixelSize();
    if (drawnSize < ReadablePixelSize && (ownSize >= ReadablePixelSize || fittedBefore))
        return QStringLiteral("only readable at %1 px").arg(drawnSize);
    if (drawnSize < ownSize && !(drawn.flags & Qt::TextWordWrap)) {
        const int least = CaptionFit::LeastPixelSize(own, drawn.box.height());
        if (drawnSize < least)
            return QStringLiteral("drawn at %1 px beside the %2 px of its control (%3 px at least)")
                .arg(drawnSize)
                .arg(ownSize)
                .arg(least);
    }
    return Hidden(drawn.widget, text);
}

void ScreenTexts::Take(const KitStyle::Drawn &drawn)
{
    if (drawn.text.trimmed().isEmpty())
        return;
    // Only what a walk shows counts (not a screen half built); other windows repainting meanwhile are
    // seen when they are walked themselves.
    if (!walked_)
        return;
    if (drawn.widget && drawn.widget->window() != walked_->window()
        && !walked_->isAncestorOf(drawn.widget) && !(drawn.widget->windowFlags() & Qt::Popup)
        && !drawn.widget->window()->inherits("QComboBoxPrivateContainer"))
        return;
    Seen seen{Where(screen_, drawn.widget), drawn.text, drawn.shown, QFontInfo(drawn.font).pixelSize(),
              Fault(drawn), drawn.widget};
    if (seen.fault.isEmpty() && script_ && !KeptAsWritten(drawn.widget, drawn.text))
        seen.fault = script_->Fault(drawn.text, language_);
    // A control painted again replaces what it showed before (two tables alike are two controls).
    for (Seen &before : seen_) {
        if (before.where == seen.where && before.widget == seen.widget && before.text == seen.text) {
            before = seen;
            return;
        }
    }
    seen_.append(seen);
}

void ScreenTexts::Walk(QWidget *screen, const QString &name)
{
    screen_ = name;
    walked_ = screen;
    if (!screen->isVisible())
        screen->show();
    QCoreApplication::processEvents();
    screen->grab();
    for (QComboBox *combo : screen->findChildren<QComboBox *>()) {
        if (!combo->isVisible() || combo->count() == 0)
            continue;
        combo->showPopup();
        QCoreApplication::processEvents();
        combo->view()->viewport()->grab();
        combo->hidePopup();
    }
    QCoreApplication::processEvents();
}

QStringList ScreenTexts::Faults() const
{
    QStringList faults;
    for (const Seen &seen : seen_) {
        if (!seen.fault.isEmpty())
            faults << QStringLiteral("%1 \"%2\": %3").arg(seen.where, seen.text, seen.fault);
    }
    return faults;
}

QList<ScreenTexts::Seen> ScreenTexts::Of(const QString &text) const
{
    QList<Seen> of;
    for (const Seen &seen : seen_) {
        if (Bare(seen.text) == Bare(text))
            of.append(seen);
    }
    return of;
}
