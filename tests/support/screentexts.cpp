// The screen text walker: grabs each screen offscreen with the program's style watching its draws.
#include "screentexts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyle>
#include <QWidget>

namespace {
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
}  // namespace

ScreenTexts::ScreenTexts()
{
    KitStyle::Install();
    KitStyle::SetWatcher([this](const KitStyle::Drawn &drawn) { Take(drawn); });
}

ScreenTexts::~ScreenTexts()
{
    KitStyle::SetWatcher({});
}

QString ScreenTexts::Fault(const KitStyle::Drawn &drawn)
{
    if (Bare(drawn.shown) != Bare(drawn.text))
        return QStringLiteral("shows \"%1\"").arg(drawn.shown);
    if (!KitStyle::Fits(drawn.shown, drawn.font, drawn.box, drawn.flags)) {
        const QFontMetrics metrics(drawn.font);
        int widest = 0;
        for (const QString &line : drawn.shown.split(QLatin1Char('\n')))
            widest = qMax(widest, metrics.horizontalAdvance(line));
        return QStringLiteral("cut: %1 px wide, %2 lines of %3 px in %4 x %5")
            .arg(widest)
            .arg(drawn.shown.count(QLatin1Char('\n')) + 1)
            .arg(QFontInfo(drawn.font).pixelSize())
            .arg(drawn.box.width())
            .arg(drawn.box.height());
    }
    if (!drawn.widget)
        return QString();
    // Where the lines stand: their widest advance and their line heights, aligned in the box as drawn.
    const QFontMetrics metrics(drawn.font);
    const QStringList lines = drawn.shown.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    const QSize size(widest, lines.size() == 1 ? QFontInfo(drawn.font).pixelSize() : lines.size() * metrics.height());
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
    return QString();
}

void ScreenTexts::Take(const KitStyle::Drawn &drawn)
{
    if (drawn.text.trimmed().isEmpty())
        return;
    Seen seen{Where(screen_, drawn.widget), drawn.text, drawn.shown, QFontInfo(drawn.font).pixelSize(),
              Fault(drawn)};
    // A control painted again replaces what it showed before.
    for (Seen &before : seen_) {
        if (before.where == seen.where && before.text == seen.text) {
            before = seen;
            return;
        }
    }
    seen_.append(seen);
}

void ScreenTexts::Walk(QWidget *screen, const QString &name)
{
    screen_ = name;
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
