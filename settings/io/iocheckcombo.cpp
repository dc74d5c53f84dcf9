// Detection-step row: fixed-size horizontal row of trigger list, output boxes and cut-mode list.
#include "settings/io/iocheckcombo.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

#include "core/system/globals.h"
#include "settings/settingslayout.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/stylehelpers.h"

namespace {
ComboBox *MakeList(QWidget *parent, int width)
{
    auto *list = new ComboBox(parent);
    list->setFixedSize(width, 40);
    QFont font(QStringLiteral("SimHei"));
    font.setPointSize(28);
    SetComboBoxFont(list, font);
    SetComboBoxStyle(list, 40);
    return list;
}
}  // namespace

IOCheckComBO::IOCheckComBO(QWidget *parent, int row, const QString &label, int boxes)
    : QWidget(parent), row_(row), trigger_(MakeList(this, 150)), cut_(nullptr)
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(10);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(trigger_);
    for (int c = 0; c < boxes; ++c) {
        auto *box = new CheckBox(this, label);
        box->setFixedSize(155, 40);
        box->setObjectName(QStringLiteral("step%1box%2").arg(row).arg(c));
        // Only the first eight columns report; the screen never shows more.
        if (c < 8)
            connect(box, &QCheckBox::stateChanged, this, [this, c](int state) { emit clickeCheckBox(row_, c, state); });
        layout->addWidget(box);
        boxes_.append(box);
    }
    cut_ = MakeList(this, 185);
    for (int row : {474, 475, 523})
        cut_->addItem(TextRow(row), cut_->count());
    SettingsLayout::FitComboFont(cut_, 28);
    layout->addWidget(cut_);
    connect(trigger_, qOverload<int>(&QComboBox::currentIndexChanged), this, &IOCheckComBO::SlotChangeTrigin);
    connect(cut_, qOverload<int>(&QComboBox::currentIndexChanged), this, &IOCheckComBO::SlotChangeCutMode);
}

void IOCheckComBO::SetTriggers(int offset, const QStringList &names, int trigger)
{
    const QSignalBlocker blocker(trigger_);
    offset_ = offset;
    trigger_->clear();
    for (int i = 0; i < names.size(); ++i)
        trigger_->addItem(names[i], offset + i);
    SettingsLayout::FitComboFont(trigger_, 28);
    trigger_->setCurrentIndex(trigger - offset);
}

void IOCheckComBO::SetBox(int column, bool shown, bool checked, bool available, const QString &text)
{
    CheckBox *box = boxes_.value(column);
    if (!box)
        return;
    const QSignalBlocker blocker(box);
    box->setVisible(shown);
    box->setText(text);
    box->setChecked(checked);
    box->setCheckable(available);
    box->setEnabled(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, available ? Qt::yellow : Qt::gray);
    box->setPalette(palette);
    box->setStyleSheet(available ? QStringLiteral("color: yellow;") : QStringLiteral("color: gray;"));
}

void IOCheckComBO::SetCutMode(int mode)
{
    const QSignalBlocker blocker(cut_);
    cut_->setCurrentIndex(mode);
}

void IOCheckComBO::SlotChangeTrigin(int index)
{
    if (index >= 0)
        emit changeTrigin(row_, offset_ + index);
}

void IOCheckComBO::SlotChangeCutMode(int mode)
{
    emit changeCutMode(row_, mode);
}
