// IO signal names: a grid of labelled name lists, one per board input and output.
#include "settings/io/customionamewidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/system/skinpictures.h"
#include "settings/io/ionametable.h"
#include "settings/io/iowidget.h"
#include "settings/settingshost.h"
#include "settings/settingslayout.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/stylehelpers.h"

CustomIONameWidget::CustomIONameWidget(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(10);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    QFont font(QStringLiteral("SimHei"));
    font.setPointSize(30);
    auto label = [&](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setFixedSize(180, 60);
        l->setFont(font);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: yellow;"));
        return l;
    };
    auto list = [&](int count, QString (*name)(int, int), const QString &objectName) {
        auto *combo = new ComboBox(this);
        combo->setObjectName(objectName);
        combo->setFixedSize(180, 60);
        // The arrow's box no wider than the arrow, so the margins that keep a name clear of the arrow
        // leave the name the room it has in a combo of the screen's width.
        SetComboBoxStyle(combo, 60, 16);
        for (int i = 0; i < count; ++i)
            combo->addItem(name(i, LanguageIndex), i);
        SetComboBoxFont(combo, QFont(QStringLiteral("SimHei"), 30));
        SettingsLayout::KeepChoiceClear(combo);
        return combo;
    };
    for (int k = 0; k < IoNameTable::BoardSignals; ++k) {
        grid->addWidget(label(IoNameTable::InputColumnLabel(k, LanguageIndex)), 0, k);
        inputs_.append(list(IoNameTable::InputNameCount, &IoNameTable::InputName, QStringLiteral("input%1").arg(k)));
        grid->addWidget(inputs_.last(), 1, k);
        grid->addWidget(label(IoNameTable::OutputColumnLabel(k, LanguageIndex)), 2, k);
        outputs_.append(list(IoNameTable::OutputNameCount, &IoNameTable::OutputName, QStringLiteral("output%1").arg(k)));
        grid->addWidget(outputs_.last(), 3, k);
    }
    auto *confirm = new ColorButton(TextRow(121), this, 0);
    confirm->setObjectName(QStringLiteral("ioNamesConfirm"));
    confirm->setFixedSize(180, 70);
    grid->addWidget(confirm, 4, 9);
    connect(confirm, &QPushButton::clicked, this, &CustomIONameWidget::accept);
    hide();
}

void CustomIONameWidget::LoadNames()
{
    for (int k = 0; k < IoNameTable::BoardSignals; ++k) {
        int input = 0;
        int output = 0;
        if (steps_) {
            input = steps_->InputName(k);
            output = steps_->OutputName(k);
        } else if (SysParamLive) {
            input = SysParamLive->slot[Slot::InputNameIndex0 + k];
            output = SysParamLive->slot[Slot::OutputNameIndex0 + k];
        }
        // A damaged index shows the first name instead of an empty list that would store -1.
        inputs_[k]->setCurrentIndex(IoNameTable::Valid(input, IoNameTable::InputNameCount));
        outputs_[k]->setCurrentIndex(IoNameTable::Valid(output, IoNameTable::OutputNameCount));
    }
}

void CustomIONameWidget::accept()
{
    int inputs[IoNameTable::BoardSignals];
    int outputs[IoNameTable::BoardSignals];
    for (int k = 0; k < IoNameTable::BoardSignals; ++k) {
        inputs[k] = inputs_[k]->currentIndex();
        outputs[k] = outputs_[k]->currentIndex();
        if (SysParamEdit) {
            SysParamEdit->slot[Slot::InputNameIndex0 + k] = inputs[k];
            SysParamEdit->slot[Slot::OutputNameIndex0 + k] = outputs[k];
        }
    }
    hide();
    if (steps_) {
        steps_->SetNames(inputs, outputs);
        steps_->Relabel();
    }
    SettingsHost::Instance()->ShowWizard();
}

void CustomIONameWidget::showEvent(QShowEvent *event)
{
    if (QWidget *owner = parentWidget())
        move(owner->width() / 2 - width() / 2, owner->height() / 2 - height() / 2);
    QWidget::showEvent(event);
}

void CustomIONameWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (SkinBackground)
        painter.drawPixmap(rect(), *SkinBackground);
}
