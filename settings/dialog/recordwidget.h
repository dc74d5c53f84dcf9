// The operator log tab of the settings dialog: a list of today and every stored day, and the chosen day's
// lines newest first, read-only.
#pragma once

#include "settings/dialog/tabparamwidget.h"

class QAbstractItemModel;
class QFileSystemWatcher;
class QListWidget;
class QListWidgetItem;
class QTableView;

class RecordWidget : public TabParamWidget
{
    Q_OBJECT
public:
    // The connection of the stored days, shared with the wizard's record page.
    static constexpr const char *ListConnection = "dbList";

    explicit RecordWidget(QWidget *parent);
    ~RecordWidget() override;

    void LoadFromRecord() override {}
    void StoreToRecord() override {}

    QListWidget *dayList() const { return days_; }
    QTableView *table() const { return table_; }
    // Runs the log's day check, rebuilds the day list from the folder and shows today.
    void RefreshDays();
    // The widths of the time, level and text columns (the settings dialog's: 267, 250 and 1030).
    void SetColumnWidths(int time, int level, int text);

public slots:
    void UpdateRecord(QListWidgetItem *item);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The day list rebuilt with the day `marked` marked and shown (today when it is not listed).
    void Rebuild(const QString &marked);
    void ShowError(const QString &text);
    // Today's file is not there yet: the columns without lines.
    void ShowEmpty();
    void StyleTable();

    QListWidget *days_;
    QTableView *table_;
    QAbstractItemModel *model_ = nullptr;
    QAbstractItemModel *shown_ = nullptr;  // model_ with the program's own rows in the operator's language
    // The day folder, so that a day filed while the viewer is open reaches its list and table.
    QFileSystemWatcher *dayFolder_;
    int widths_[3] = {267, 250, 1030};
};
