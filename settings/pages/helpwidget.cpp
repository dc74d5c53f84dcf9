// Help viewer: pages found once in the language's folder and decoded when shown, paging by HelpPages.
#include "settings/pages/helpwidget.h"

#include <QPainter>

#include "core/system/globals.h"
#include "widgets/kitglobals.h"
#include "settings/pages/helppages.h"
#include "widgets/colorbutton.h"

HelpWidget::HelpWidget(QWidget *parent) : QWidget(parent)
{
    setGeometry(0, 0, ScreenWidth, ScreenHeight);
    const QString folder = HelpPages::FolderFor(LanguageIndex);
    for (const QString &file : HelpPages::PageFiles(folder))
        pages_.append(folder + file);

    struct ButtonDef
    {
        int row;
        int x;
        void (HelpWidget::*slot)();
        const char *name;
    };
    const ButtonDef buttons[] = {{339, 10, &HelpWidget::SlotLast, "helpLast"},
                                 {340, 165, &HelpWidget::SlotNext, "helpNext"},
                                 {146, 320, &HelpWidget::SlotAlarm, "helpAlarm"},
                                 {58, 475, &HelpWidget::SlotReturn, "helpReturn"}};
    for (const ButtonDef &def : buttons) {
        auto *button = new ColorButton(TextRow(def.row), this, 0);
        button->setObjectName(QString::fromLatin1(def.name));
        button->setGeometry(def.x, 5, 150, 60);
        connect(button, &QPushButton::clicked, this, def.slot);
    }
    hide();
}

void HelpWidget::SlotLast()
{
    HelpPages::SetCurrent(HelpPages::Last(HelpPages::Current(), pages_.size()));
    update();
}

void HelpWidget::SlotNext()
{
    HelpPages::SetCurrent(HelpPages::Next(HelpPages::Current(), pages_.size()));
    update();
}

void HelpWidget::SlotAlarm()
{
    HelpPages::SetCurrent(HelpPages::Alarm(pages_.size()));
    update();
}

void HelpWidget::SlotReturn()
{
    hide();
}

QPixmap HelpWidget::Page(int index) const
{
    if (index < 0 || index >= pages_.size())
        return QPixmap();
    return QPixmap(pages_.at(index));
}

void HelpWidget::hideEvent(QHideEvent *event)
{
    decodedIndex_ = -1;
    decoded_ = QPixmap();
    QWidget::hideEvent(event);
}

void HelpWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int shown = HelpPages::Shown(HelpPages::Current(), pages_.size());
    if (shown >= 0) {
        if (shown != decodedIndex_) {
            decoded_ = Page(shown);
            decodedIndex_ = shown;
        }
        painter.drawPixmap(0, 0, decoded_);
    }
    else
        painter.fillRect(rect(), Qt::black);  // no pictures: a plain page behind the buttons
    painter.fillRect(0, 0, 630, 70, Qt::gray);
}
