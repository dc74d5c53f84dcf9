// The kit's style helpers and the base style sheet.
#include "widgets/stylehelpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "widgets/combobox.h"

namespace {
// Turns each selector and body pair into one rule, so "QLabel" with "color:white;" becomes
// "QLabel{color:white;}". The pairs keep their order because, among equally specific rules, Qt
// lets the later one win.
QString JoinRules(std::initializer_list<std::pair<const char *, const char *>> rules)
{
    QString sheet;
    for (const auto &rule : rules)
        sheet += QLatin1String(rule.first) + QLatin1Char('{') + QLatin1String(rule.second) + QLatin1Char('}');
    return sheet;
}
}  // namespace

// No window type is among these flags, so a widget with a parent is treated as a child inside it,
// while one without a parent becomes a window of its own. Qt hides a widget whose window flags
// change, so a visible one must be shown again afterwards.
void SetFramelessFlags(QWidget *widget, bool onTop)
{
    Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::CustomizeWindowHint;
    if (onTop)
        flags |= Qt::WindowStaysOnTopHint;
    widget->setWindowFlags(flags);
}

// The sheet is joined on the first call and kept for the rest of the program, so callers may hold
// on to the returned reference.
const QString &BaseStyleSheet()
{
    // Order matters here: a pressed button also matches QPushButton:hover or QPushButton:!hover,
    // and its own colours show only because QPushButton:pressed comes after both. Put a new state
    // rule below the equally specific ones it must override.
    static const QString sheet = JoinRules({
        {"QWidget", "background-color: #1E1E1E;outline:0px;border:none;"},
        {"QWidget#titleBar", "color:white;background-color:rgb(80,80,80);font-size:32px;"},
        {"QDialog", "background-color:#1E1E1E;outline:0px;border:none;"},
        {"QTabWidget::pane", "border: 1px solid #BDBDBD;background-color:#616161;"},
        {"QTabWidget::tab-bar", "alignment:left;top:1px;"},
        {"QTabBar::tab", "color:white;border: 1px solid #BDBDBD;padding-left: 10px;padding-right: 10px;"},
        {"QTabBar::tab:selected",
         "height:50px;width:335px;color:white;font-size:22px;background-color:#2687F2;border: 1px solid "
         "#BDBDBD;border-bottom: 1px solid #616161;"},
        {"QTabBar::tab:!selected", "height:40px;width:335px;font-size:22px;top:10px;background-color: rgb(110, 110, 110);"},
        {"QPushButton",
         "outline:0px;border:none;font-size:15px;height:40px;width:80px;color:white;background-color:#3498DB;"
         "padding-left: 5px;"},
        {"QPushButton:hover", "background-color:#2972F4;color:white;"},
        {"QPushButton:!hover", "background-color:#3498DB;color:white;"},
        {"QPushButton:pressed", "background-color:#FFC107;color:#3498DB;"},
        {"QPushButton#okBtn", "outline:0px;border:none;font-size:32px;color:white;background-color:#2687F2;"},
        {"QLabel", "color:white;font-size:26px;background-color: transparent;"},
        {"QRadioButton,QCheckBox", "color:white;font-size:26px;"},
        {"QRadioButton::indicator", "width:32px;height:32px;"},
        {"QCheckBox::indicator", "width:32px;height:32px;"},
        {"QRadioButton::indicator::unchecked", "image: url(:/img/Resources/RadioBox1.png);"},
        {"QRadioButton::indicator::checked", "image: url(:/img/Resources/RadioBox2.png);"},
        {"QCheckBox::indicator::unchecked", "width: 24px;height: 24px;image: url(:/Unchecked.png);"},
        {"QCheckBox::indicator::checked", "width: 24px;height: 24px;image: url(:/Checked.png);"},
        {"QCheckBox::enabled::checked", "color: #ffffff;"},
        {"QCheckBox::enabled::unchecked", "color: #999999;"},
        {"QListWidget",
         "font-size:22px;color:white;background-color:#616161;alternate-background-color:#757575;border:1px "
         "solid #BDBDBD;"},
        {"QScrollArea", "background-color:white;border:0px;"},
        {"QScrollBar:vertical", "background:white;padding-top:0px;padding-bottom:0px;padding-left:0px;padding-right:0px;"},
        {"QScrollBar::handle:vertical", "background:#B7B7B7;border-radius:7px;min-height:80px"},
        {"QScrollBar::handle:vertical:hover", "background:#949494;"},
        {"QScrollBar::add-line:vertical", "height:0px;subcontrol-position:bottom;subcontrol-origin:margin;"},
        {"QScrollBar::sub-line:vertical", "height:0px;subcontrol-position:top;subcontrol-origin:margin;"},
        {"QScrollBar::sub-line:vertical:pressed", "background-color:#FFC107;"},
        {"QLineEdit", "color:white;font-size:20px;padding:0px 5px 0px 5px;border: 1px solid #959595;height:32px;"},
        {"QLineEdit:!focus", "border: 1px solid #959595;background:transparent;color:white;"},
        {"QLineEdit:focus", "background:white;color:black;"},
    });
    return sheet;
}

void ApplyBaseStyleSheet(QWidget *widget, const QString &extra)
{
    // `extra` comes last so that its rules win over equally specific base rules. Whatever sheet
    // the widget had before is replaced, so repeated calls do not pile up.
    widget->setStyleSheet(BaseStyleSheet() + extra);
}

// Replaces the sheets of both the dialog and the tab widget, so leaving this mode means setting
// the earlier sheets again.
void ApplyTransparentTabStyle(QWidget *dialog, QTabWidget *tabWidget)
{
    dialog->setAttribute(Qt::WA_TranslucentBackground);
    // The tabs keep the base sheet's 50 and 40 pixel heights, 335 pixel width and 10 pixel offset,
    // and only their colours vanish, so the tab row holds its layout. Change these numbers
    // together with those in the base sheet.
    tabWidget->setStyleSheet(QStringLiteral(
        "QTabWidget::pane{border: none;background-color: transparent;border: 1px solid transparent;}"
        "QTabWidget::tab-bar{alignment:left;top:1px;}"
        "QTabBar::tab{color: transparent;border: none;padding-left: 10px;padding-right: 10px;}"
        "QTabBar::tab:selected{height:50px;width:335px;background-color:transparent;border: 1px solid transparent;}"
        "QTabBar::tab:!selected{height:40px;width:335px;background-color: transparent;border: 1px solid "
        "transparent;top: 10px;}"));
    // Labels and the okBtn button become invisible but are neither hidden nor disabled, so they
    // keep their place and the button still takes clicks.
    dialog->setStyleSheet(QStringLiteral(
        "QWidget#titleBar{background-color: transparent;outline: 0px;}QLabel{color: transparent;}"
        "QPushButton#okBtn{background-color: transparent;color: transparent;}"));
}

void SetComboBoxFont(ComboBox *combo, const QFont &font)
{
    // A missing view is skipped, and the combo box still gets its font.
    if (QAbstractItemView *view = combo->view())
        view->setFont(font);
    combo->setFont(font);
}

void SetComboBoxStyle(QWidget *combo, int itemHeight, int dropDownWidth)
{
    const QString h = QString::number(itemHeight);
    // Each arg() fills the lowest placeholder left, so the row height goes to %1 and the drop-down
    // width to %2 although %2 stands first in the text. The item rule is a separate string with
    // its own arg(): an itemHeight of 40 gives "height:40px" there.
    combo->setStyleSheet(
        QStringLiteral("QComboBox{background-color:white;border-radius:4px;border:none;}QComboBox::drop-down{width:%2px;"
                       "height:%1;border-style:none;}QComboBox::down-arrow{width:15px;height:12px;image:url(:/"
                       "down-arrow.png);}")
            .arg(h)
            .arg(dropDownWidth) +
        QStringLiteral("QComboBox QAbstractItemView::item{height:%1px;background-color: white;}").arg(h) +
        QStringLiteral("QComboBox QAbstractItemView::item:hover{color: black;}") +
        QStringLiteral("QComboBox QAbstractItemView::item:selected{color: black;}") +
        QStringLiteral("QComboBox::tab-bar{border-width:0px;}"));
}

// A button held for one second repeats at 300, 350 and so on up to 1000 ms, about 15 times, and
// each repeat emits clicked again. Connected slots must be cheap enough to run at that pace.
void SetAutoRepeatButton(QAbstractButton *button)
{
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(300);
    button->setAutoRepeatInterval(50);
}

void CreateTitleButtons(QWidget *group, int index)
{
    if (!group)
        return;
    // The search covers all descendants and needs an exact object name: index 2 looks for
    // "button2".
    QPushButton *button = group->findChild<QPushButton *>(QStringLiteral("button%1").arg(index));
    if (!button)
        return;
    // The factor applies to the current size, so the button must already have its final size, and
    // a second call enlarges it again: 80 pixels become 100, then 125. Halves round away from
    // zero, so 50 by 30 becomes 63 by 38.
    const QSize size = button->size();
    button->setFixedSize(int(std::lround(size.width() * 1.25)), int(std::lround(size.height() * 1.25)));
    button->setEnabled(false);
}

QColor CaptionPlateColour()
{
    // The same grey as the base sheet's #1E1E1E background, with an alpha of 210 out of 255, about
    // 82 percent opaque.
    return QColor(0x1E, 0x1E, 0x1E, 210);
}

QString CaptionPlateSheetColour()
{
    // Built from the QColor so that painted and styled plates cannot drift apart; the result is
    // "rgba(30, 30, 30, 210)".
    const QColor c = CaptionPlateColour();
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString ColoredText(const QString &colour, const QString &text)
{
    // The two-argument arg() leaves a "%1" inside `text` or `colour` untouched, which chained
    // calls would not. The text goes in unescaped, so any markup in it takes effect.
    return QStringLiteral("<font style='color:%1;'>%2</font>").arg(colour, text);
}
