// The parameter-group controls of the settings screens: the group list, the group-name field and the
// backup, restore and delete buttons; the decisions are ParameterGroups', the restart the host's.
#pragma once

#include <QWidget>
#include <functional>

#include "settings/maintenance/parametergroups.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class ParameterGroupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ParameterGroupWidget(QWidget *parent = nullptr);

    // Run before a backup to apply the screen's pending edits (the dialog's store and apply).
    void SetApplyPending(std::function<void()> apply) { applyPending_ = std::move(apply); }

    QComboBox *list() const { return list_; }
    QLineEdit *nameField() const { return name_; }

    // A question naming `group` on a line of its own below text row `row`.
    static QString Naming(int row, const QString &group);

    // The operator-log line of a deleted group.
    static QString DeletedLine(const QString &group);

public slots:
    // Refills the list from the groups folder and shows the group in use. The screens run it when they
    // fill their pages; a page only hidden and shown again keeps the operator's choice.
    void ParaGroupUpdateList();
    void SlotParaGroupBackup();
    void SlotParaGroupRestore();
    void SlotParaGroupDelete();

private:
    int GroupInUse() const;
    bool Ask(const QString &text);
    void Warn(const QString &text);
    void FollowGroupIndex();

    ParameterGroups groups_;
    QComboBox *list_;
    QLineEdit *name_;
    std::function<void()> applyPending_;
};
