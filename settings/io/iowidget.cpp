// Multiple-detection IO screen: rows drawn from IoStepRules after every change.
#include "settings/io/iowidget.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QSignalBlocker>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/system/skinpictures.h"
#include "settings/io/iocheckcombo.h"
#include "settings/io/ionametable.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/stylehelpers.h"
#include "widgets/warnbox.h"

IOWidget::IOWidget(QWidget *parent) : QWidget(parent), steps_(new ComboBox(this))
{
    const int parentWidth = parent ? parent->width() : 1800;
    const int parentHeight = parent ? parent->height() : 950;
    setGeometry(parentWidth / 2 - 900, parentHeight / 2 - 475, 1800, 950);
    steps_->setGeometry(40, 30, 150, 40);
    SetComboBoxStyle(steps_, 40);
    SetComboBoxFont(steps_, IOCheckComBO::ListFont());
    QStringList counts;
    for (int row = 501; row <= 507; ++row) {
        steps_->addItem(TextRow(row), steps_->count());
        counts << TextRow(row);
    }
    steps_->setFixedWidth(IOCheckComBO::ListWidthFor(steps_, counts));
    for (int j = 0; j < IoStepRules::Rows; ++j) {
        auto *row = new IOCheckComBO(this, j, QString(), 10);
        row->move(30, 100 + 70 * j);
        connect(row, &IOCheckComBO::clickeCheckBox, this, &IOWidget::SlotClickCheckBox);
        connect(row, &IOCheckComBO::changeTrigin, this, &IOWidget::SlotChangeTrigin);
        connect(row, &IOCheckComBO::changeCutMode, this, [this](int step, int mode) { rules_.SetCutMode(step, mode); });
        rows_.append(row);
    }
    auto *resetButton = new ColorButton(TextRow(497), this, 0);
    resetButton->setObjectName(QStringLiteral("ioReset"));
    resetButton->setGeometry(1320, 855, 200, 75);
    auto *confirm = new ColorButton(TextRow(121), this, 0);
    confirm->setObjectName(QStringLiteral("ioConfirm"));
    confirm->setGeometry(1550, 855, 200, 75);
    connect(resetButton, &QPushButton::clicked, this, &IOWidget::reset);
    connect(confirm, &QPushButton::clicked, this, &IOWidget::accept);
    connect(steps_, qOverload<int>(&QComboBox::currentIndexChanged), this, &IOWidget::SlotChangeDetectNum);

    if (SysParamLive) {
        rules_.Load(*SysParamLive);
        for (int k = 0; k < 10; ++k) {
            inputNames_[k] = SysParamLive->slot[Slot::InputNameIndex0 + k];
            outputNames_[k] = SysParamLive->slot[Slot::OutputNameIndex0 + k];
        }
    }
    {
        const QSignalBlocker blocker(steps_);
        steps_->setCurrentIndex(rules_.StepCount() - 2);
    }
    Relabel();
    hide();
}

void IOWidget::SetNames(const int inputs[10], const int outputs[10])
{
    for (int k = 0; k < 10; ++k) {
        inputNames_[k] = inputs[k];
        outputNames_[k] = outputs[k];
    }
}

void IOWidget::Relabel()
{
    const int n = rules_.StepCount();
    for (int r = 0; r < rows_.size(); ++r) {
        IOCheckComBO *row = rows_[r];
        row->setVisible(r < n);
        if (r < n) {
            QStringList names;
            for (int input = rules_.Offset(r); input < n; ++input)
                names << IoNameTable::InputName(inputNames_[input], LanguageIndex);
            row->SetTriggers(rules_.Offset(r), names, rules_.Trigger(r));
        }
        row->SetCutMode(rules_.CutMode(r));
        for (int c = 0; c < 10; ++c) {
            const QString text = IoNameTable::OutputName(outputNames_[rules_.BoardOutput(c)], LanguageIndex);
            row->SetBox(c, c < n, rules_.Checked(r, c), rules_.Available(r, c), text);
        }
        row->update();
    }
}

void IOWidget::reset()
{
    rules_.Reset();
    Relabel();
}

void IOWidget::SlotChangeDetectNum(int index)
{
    if (index < 0)
        return;
    rules_.SetStepCount(index + 2);
    Relabel();
}

void IOWidget::SlotClickCheckBox(int detect, int column, int state)
{
    rules_.Click(detect, column, state != 0);
    Relabel();
}

void IOWidget::SlotChangeTrigin(int detect, int input)
{
    rules_.ChangeTrigger(detect, input);
    Relabel();
}

void IOWidget::accept()
{
    if (!SysParamEdit)
        return;
    if (!rules_.Store(*SysParamEdit)) {
        Warnbox box;
        box.setText(TextRow(512));
        box.exec();
        return;
    }
    hide();
    emit confirmed();
}

void IOWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (SkinBackground)
        painter.drawPixmap(rect(), *SkinBackground);
    // The title's size in whole pixels, so the room measured here is the room the style measures.
    QFont font(QStringLiteral("SimHei"));
    font.setPointSize(35);
    font.setPixelSize(QFontInfo(font).pixelSize());
    painter.setFont(font);
    painter.setPen(QColor(0, 255, 255));
    // 500 pixels in the middle, wider where the language's title needs it (English), never reaching the
    // step-count list at the left; drawn through the style, which makes a longer one smaller.
    const int room = qBound(500, QFontMetrics(font).horizontalAdvance(TextRow(499)) + 4, width() - 2 * 200);
    style()->drawItemText(&painter, QRect((width() - room) / 2, 20, room, 50), Qt::AlignVCenter, palette(), true,
                          TextRow(499));
}
