// The operator log tab of the settings dialog: a list of today and every stored day, and the chosen day's
// lines newest first, read-only.
#pragma once

#include "settings/dialog/tabparamwidget.h"

class QAbstractItemModel;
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
    // Rebuilds the day list and shows today.
    void RefreshDays();
    // The widths of the time, level and text columns (the settings dialog's: 267, 250 and 1030).
    void SetColumnWidths(int time, int level, int text);

public slots:
    void UpdateRecord(QListWidgetItem *item);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowError(const QString &text);
    // Today's file is not there yet: the columns without lines.
    void ShowEmpty();
    void StyleTable();

    QListWidget *days_;
    QTableView *table_;
    QAbstractItemModel *model_ = nullptr;
    int widths_[3] = {267, 250, 1030};
};
