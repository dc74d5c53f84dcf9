// Settings dialog: a titled box with a close button until the tabs exist.
#include "settings/systemparamdialog.h"

#include "widgets/placeholderbox.h"

SystemParamDialog::SystemParamDialog(QWidget *parent) : QDialog(parent)
{
    BuildPlaceholderBox(this, tr("系统参数"), tr("确定"));
}
