// IO naming page: the name indices of the signals from the system record.
#include "settings/customionamewidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/params/sysparam.h"
#include "core/system/globals.h"

CustomIONameWidget::CustomIONameWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("IO命名"), this), 1, Qt::AlignCenter);
    hide();
}

void CustomIONameWidget::LoadNames()
{
    inputNames_.clear();
    outputNames_.clear();
    if (!SysParamLive)
        return;
    for (int i = 0; i < 10; ++i) {
        inputNames_ << SysParamLive->slot[Slot::InputNameIndex0 + i];
        outputNames_ << SysParamLive->slot[Slot::OutputNameIndex0 + i];
    }
}
