// Parameter-group controls: each operation asks first and acts only on confirmation.
#include "settings/maintenance/parametergroupwidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "settings/settingshost.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/edit.h"
#include "widgets/stylehelpers.h"
#include "widgets/tipbox.h"
#include "widgets/warnbox.h"

namespace {
// "参数组%1已删除": the operator-log line of a deleted group.
constexpr int TextGroupDeleted = 645;
}  // namespace

ParameterGroupWidget::ParameterGroupWidget(QWidget *parent)
    : QWidget(parent), groups_(ParameterManager::instance()), list_(new ComboBox(this)),
      // The row is too low for the letter keypad: it opens on the page around it.
      name_(new Edit(Edit::LetterField | Edit::KeypadInGrandparent, this))
{
    // Dark names on the screens' dark ground cannot be read: the kit's white list with 50-pixel items.
    SetComboBoxStyle(list_, 50);
    auto *backup = new ColorButton(tr("备份"), this, 0);
    auto *restore = new ColorButton(tr("还原"), this, 0);
    auto *remove = new ColorButton(tr("删除"), this, 1);
    backup->setObjectName(QStringLiteral("pCButtonBackup"));
    restore->setObjectName(QStringLiteral("pCButtonRestore"));
    remove->setObjectName(QStringLiteral("pCButtonDelete"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(name_);
    layout->addWidget(backup);
    layout->addWidget(restore);
    layout->addWidget(remove);
    connect(backup, &QPushButton::clicked, this, &ParameterGroupWidget::SlotParaGroupBackup);
    connect(restore, &QPushButton::clicked, this, &ParameterGroupWidget::SlotParaGroupRestore);
    connect(remove, &QPushButton::clicked, this, &ParameterGroupWidget::SlotParaGroupDelete);
    connect(list_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { name_->setText(list_->currentText()); });
    ParaGroupUpdateList();
}

bool ParameterGroupWidget::Ask(const QString &text)
{
    tipbox box(2);
    box.setText(text);
    return box.exec() == 1;
}

void ParameterGroupWidget::Warn(const QString &text)
{
    Warnbox box;
    box.setText(text);
    box.exec();
}

void ParameterGroupWidget::ParaGroupUpdateList()
{
    groups_.MakeFolder();
    const QSignalBlocker block(list_);
    list_->clear();
    const QStringList names = groups_.Names();
    for (int i = 0; i < names.size(); ++i)
        list_->addItem(names.at(i), i);
    // A restore or delete takes the group the list shows: never another than the one in use unless
    // the operator chose it. None is shown when the index names no group.
    list_->setCurrentIndex(GroupInUse());
}

int ParameterGroupWidget::GroupInUse() const
{
    const int index = SysParamLive ? SysParamLive->slot[Slot::GroupIndex] : -1;
    return index >= 0 && index < list_->count() ? index : -1;
}

QString ParameterGroupWidget::Naming(int row, const QString &group)
{
    return TextRow(row) + QLatin1Char('\n') + group;
}

void ParameterGroupWidget::SlotParaGroupBackup()
{
    const QString name = name_->text();
    if (name.trimmed().isEmpty()) {
        Warn(TextRow(282));
        return;
    }
    if (!ParameterGroups::ValidName(name)) {
        Warn(tr("参数组名称无效，请重新输入！"));
        return;
    }
    if (!Ask(TextRow(283)))
        return;
    if (applyPending_)
        applyPending_();
    if (groups_.Exists(name) && !Ask(TextRow(284)))
        return;
    if (groups_.Backup(name, SysParamLive, CameraCount, DetectCount) != ParameterGroups::Outcome::Done) {
        Warn(tr("参数组备份失败！"));
        ParaGroupUpdateList();
        return;
    }
    FollowGroupIndex();
    ParaGroupUpdateList();
    const QSignalBlocker block(list_);
    list_->setCurrentIndex(list_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void ParameterGroupWidget::FollowGroupIndex()
{
    // The group index is no setting of the screens: the working record the dialog compares with the live
    // one keeps the live index, so a group operation never reads as a change to save.
    if (SysParamEdit && SysParamLive)
        SysParamEdit->slot[Slot::GroupIndex] = SysParamLive->slot[Slot::GroupIndex];
}

QString ParameterGroupWidget::DeletedLine(const QString &group)
{
    return TextRow(TextGroupDeleted).arg(group);
}

void ParameterGroupWidget::SlotParaGroupDelete()
{
    if (list_->currentIndex() < 0)
        return;
    const QString name = list_->currentText();
    // Refused before the question: the factory set is what a factory restore and a first start copy
    // from, and the group in use is what slot 355 and the supervisor name.
    switch (groups_.CanDelete(name, SysParamLive)) {
    case ParameterGroups::Outcome::FactoryGroup:
        Warn(tr("出厂参数组%1不能删除！\n恢复出厂设置和首次启动需要它。").arg(name));
        return;
    case ParameterGroups::Outcome::InUse:
        Warn(tr("参数组%1正在使用，不能删除！\n请先还原其他参数组。").arg(name));
        return;
    default:
        break;
    }
    if (!Ask(Naming(287, name)))
        return;
    if (groups_.Delete(name, SysParamLive) == ParameterGroups::Outcome::Done)
        SettingsHost::Instance()->InsertRecord(DeletedLine(name));
    else
        Warn(tr("参数组删除失败！"));
    FollowGroupIndex();
    ParaGroupUpdateList();
}

void ParameterGroupWidget::SlotParaGroupRestore()
{
    if (list_->currentIndex() < 0)
        return;
    const QString name = list_->currentText();
    if (!Ask(Naming(285, name)))
        return;
    SettingsHost *host = SettingsHost::Instance();
    // The road ends in the restart: the close is held before a file is copied.
    host->HoldBeforeRestart();
    if (groups_.Restore(name, SysParamLive, CameraCount, DetectCount) != ParameterGroupSwitch::Outcome::Restored) {
        host->EndHoldBeforeRestart();
        Warn(tr("参数组还原失败，未重启"));
        return;
    }
    host->InsertRecord(TextRow(286).arg(name));
    host->RestartProgram();
}
