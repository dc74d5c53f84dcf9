// Detection-step row: fixed-size horizontal row of trigger list, output boxes and cut-mode list.
#include "settings/io/iocheckcombo.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

#include "core/system/globals.h"
#include "settings/io/ionametable.h"
#include "widgets/captionfit.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/stylehelpers.h"

namespace {
// A few pixels between the longest choice and the arrow, so it is not drawn against it.
constexpr int ChoiceSpare = 10;

ComboBox *MakeList(QWidget *parent, int width)
{
    auto *list = new ComboBox(parent);
    list->setFixedSize(width, 40);
    SetComboBoxFont(list, IOCheckComBO::ListFont());
    SetComboBoxStyle(list, 40);
    return list;
}
}  // namespace

QFont IOCheckComBO::ListFont()
{
    QFont font(QStringLiteral("SimHei"));
    font.setPixelSize(32);
    return font;
}

int IOCheckComBO::ListWidthFor(const ComboBox *list, const QStringList &texts)
{
    return CaptionFit::WidthToShowChoices(list, texts, ChoiceSpare);
}

IOCheckComBO::IOCheckComBO(QWidget *parent, int row, const QString &label, int boxes)
    : QWidget(parent), row_(row), trigger_(MakeList(this, 150)), cut_(nullptr)
{
    // The trigger list offers the inputs by their names, any of the table's names in the language shown.
    QStringList inputNames;
    for (int i = 0; i < IoNameTable::InputNameCount; ++i)
        inputNames << IoNameTable::InputName(i, LanguageIndex);
    trigger_->setFixedWidth(ListWidthFor(trigger_, inputNames));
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
    QStringList cutModes;
    for (int i = 0; i < cut_->count(); ++i)
        cutModes << cut_->itemText(i);
    cut_->setFixedWidth(ListWidthFor(cut_, cutModes));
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
