// Operator log viewer over RECORD.db (today) and the day files of "./RECORD".
#include "settings/dialog/recordwidget.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QTableView>

#include "plant/operatorlog.h"
#include "core/system/globals.h"
#include "settings/dialog/recorddays.h"
#include "settings/dialog/recordtexts.h"
#include "settings/settingshost.h"

namespace {
// The remarks column as the operator reads it; the file keeps what was written.
class ShownTexts : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the display text of column 2 is replaced. Other roles and columns pass through, so the
    // model below still hands out the text as stored.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const QVariant value = QIdentityProxyModel::data(index, role);
        if (index.column() != 2 || role != Qt::DisplayRole)
            return value;
        return RecordTexts::Shown(value.toString());
    }
};

QString DayFolderPath() { return QDir(QLatin1String(OperatorLog::DayFolder)).absolutePath(); }
}  // namespace

// Builds the list, the table and the folder watcher but loads no day; the first showEvent does
// that. The watcher gets its folder in Rebuild.
RecordWidget::RecordWidget(QWidget *parent) : TabParamWidget(parent)
{
    const QFont font(QStringLiteral("SimHei"), 25);
    days_ = new QListWidget(this);
    days_->setFixedWidth(200);
    days_->setFont(font);
    days_->setStyleSheet(QStringLiteral("QListView{background: #353D45;border: 1px solid #707070;}"
                                        "QListView::item{height: 40px;padding-left: 20px;}"));
    connect(days_, &QListWidget::itemClicked, this, &RecordWidget::UpdateRecord);
    table_ = new QTableView(this);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setFont(font);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The connection name is shared, and adding it a second time would replace the connection
    // already in use, so it is added only when absent.
    if (!QSqlDatabase::contains(QLatin1String(ListConnection)))
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(ListConnection));
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(days_);
    layout->addWidget(table_);
    dayFolder_ = new QFileSystemWatcher(this);
    connect(dayFolder_, &QFileSystemWatcher::directoryChanged, this, [this] {
        // The day check filed a day: the list and the table follow, the marked day kept. Anything else
        // that changes in the folder leaves the screen as it is.
        if (!isVisible())
            return;
        // The texts on screen are compared with a freshly built list, so a change in the folder
        // that alters no day name causes no reload and the table keeps its place.
        QStringList listed;
        for (int i = 0; i < days_->count(); ++i)
            listed << days_->item(i)->text();
        if (RecordDays::List(QLatin1String(OperatorLog::DayFolder), SettingsHost::Instance()->CheckLogDay()) != listed)
            Rebuild(days_->currentItem() ? days_->currentItem()->text() : QString());
    });
}

// The models have no parent, so they are deleted here: first the view lets go, then the proxy,
// then the source model the proxy reads from.
RecordWidget::~RecordWidget()
{
    table_->setModel(nullptr);
    delete shown_;
    delete model_;
}

// Each showing rebuilds the list and goes back to today, whichever day was marked before.
void RecordWidget::showEvent(QShowEvent *event)
{
    RefreshDays();
    TabParamWidget::showEvent(event);
}

void RecordWidget::RefreshDays()
{
    Rebuild(QString());
}

// Refills the list, looks for the marked day by its text and loads it. When the day on row 0 has
// just been filed, its name is found again on row 1, so the operator stays on the lines being read
// while the new today takes row 0.
void RecordWidget::Rebuild(const QString &marked)
{
    // The day check first: a day it has not filed yet would show under today's date.
    const QString today = SettingsHost::Instance()->CheckLogDay();
    const QString folder = DayFolderPath();
    // The watcher accepts only a path that exists, and the folder may not be there yet, so each
    // rebuild tries again until one is watched.
    if (dayFolder_->directories().isEmpty() && QDir(folder).exists())
        dayFolder_->addPath(folder);
    days_->clear();
    days_->addItems(RecordDays::List(QLatin1String(OperatorLog::DayFolder), today));
    // Row 0 is today and always exists, since the list starts with it; it stands when nothing is
    // marked or the marked day is gone.
    int row = 0;
    for (int i = 0; !marked.isEmpty() && i < days_->count(); ++i) {
        if (days_->item(i)->text() == marked) {
            row = i;
            break;
        }
    }
    days_->setCurrentRow(row);
    // Setting the current row does not emit itemClicked, so the day is loaded by a direct call.
    UpdateRecord(days_->item(row));
}

// The widths are kept for later models too. The three-column check leaves the one-column error
// model alone, whose single cell has a width of its own.
void RecordWidget::SetColumnWidths(int time, int level, int text)
{
    widths_[0] = time;
    widths_[1] = level;
    widths_[2] = text;
    if (model_ && model_->columnCount() >= 3)
        StyleTable();
}

// Puts the message in a single cell as wide as the three columns together, 267 + 250 + 1030 = 1547
// with the default widths. It overwrites model_ without deleting it, so the caller must have
// cleared the old model first, as UpdateRecord does.
void RecordWidget::ShowError(const QString &text)
{
    auto *model = new QStandardItemModel(1, 1);
    model->setItem(0, 0, new QStandardItem(text));
    model_ = model;
    table_->setModel(model_);
    table_->horizontalHeader()->setVisible(false);
    table_->setColumnWidth(0, widths_[0] + widths_[1] + widths_[2]);
}

void RecordWidget::ShowEmpty()
{
    auto *model = new QStandardItemModel(0, 3);
    for (int column = 0; column < 3; ++column)
        model->setHeaderData(column, Qt::Horizontal, TextRow(288 + column), Qt::EditRole);
    model_ = model;
    table_->setModel(model_);
    table_->horizontalHeader()->setVisible(true);
    StyleTable();
}

// Replaces the table's content with the day of `item`: row 0 reads the log's own connection, other
// rows a day file through the list connection. A null item leaves the table empty.
void RecordWidget::UpdateRecord(QListWidgetItem *item)
{
    // The old models go before any database is touched, because OpenReadOnly closes and reopens
    // the connection the old model may still be reading. The pointers are nulled so that an early
    // return leaves nothing dangling for the next call or the destructor.
    table_->setModel(nullptr);
    delete shown_;
    shown_ = nullptr;
    delete model_;
    model_ = nullptr;
    if (!item)
        return;
    QSqlDatabase db;
    // Today is told by its row, not its name, since a day file in the folder could carry the same
    // date.
    if (days_->row(item) == 0) {
        // The day check leaves today's new file closed until its next line: it is opened here.
        if (!OperatorLog::OpenForReading()) {
            // A file that is there but does not open is reported; no file at all just means no
            // lines yet.
            if (QFile::exists(QLatin1String(OperatorLog::FileName)))
                ShowError(tr("今天的操作记录无法打开"));
            else
                ShowEmpty();
            return;
        }
        // OpenForReading has done the opening, so false asks for the connection without opening it
        // again.
        db = QSqlDatabase::database(QLatin1String(OperatorLog::Connection), false);
    } else {
        QString error;
        const QString file = RecordDays::DayFile(QLatin1String(OperatorLog::DayFolder), item->text());
        if (!RecordDays::OpenReadOnly(QLatin1String(ListConnection), file, &error)) {
            qWarning() << "operator log of" << item->text() << "not readable:" << error;
            ShowError(tr("%1 的操作记录无法读取").arg(item->text()));
            return;
        }
        db = QSqlDatabase::database(QLatin1String(ListConnection), false);
    }
    auto *model = new QSqlTableModel(nullptr, db);
    // Changes would stay in the model until submitted, and nothing here submits them; the view has
    // its edit triggers off as well.
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    model->setTable(QStringLiteral("RECORD"));
    // The sort is only noted here and takes effect in select(), so it has to come first.
    model->setSort(0, Qt::DescendingOrder);
    // The model is not yet in model_ at this point, so it is deleted here before ShowError puts
    // its own there.
    if (!model->select()) {
        delete model;
        ShowError(tr("%1 的操作记录无法读取").arg(item->text()));
        return;
    }
    model->setHeaderData(0, Qt::Horizontal, TextRow(288), Qt::EditRole);
    model->setHeaderData(1, Qt::Horizontal, TextRow(289), Qt::EditRole);
    model->setHeaderData(2, Qt::Horizontal, TextRow(290), Qt::EditRole);
    model_ = model;
    // The view reads through the proxy while model_ stays the source, which is why both are kept
    // and deleted in turn.
    auto *shown = new ShownTexts;
    shown->setSourceModel(model_);
    shown_ = shown;
    table_->setModel(shown_);
    table_->horizontalHeader()->setVisible(true);
    StyleTable();
}

// Needs a model with three columns in the view. It can run repeatedly: the widths start again from
// widths_ each time, so what the last column gave up before is not taken off twice.
void RecordWidget::StyleTable()
{
    table_->verticalHeader()->hide();
    for (int column = 0; column < 3; ++column)
        table_->setColumnWidth(column, widths_[column]);
    table_->setAlternatingRowColors(true);
    table_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table_->horizontalHeader()->setSectionsClickable(false);
    table_->verticalHeader()->setDefaultSectionSize(50);
    table_->setStyleSheet(QStringLiteral(
        "QTableView{color: white;background-color: #262E34;alternate-background-color: #3D4449;font-size: 20px;}"
        "QTableView::item{padding-left: 10px;border: 1px solid #707070;}"
        // The column heads read as the rows do: near their size, white on the kit's blue, in the middle of
        // their row.
        "QHeaderView::section{font-size: 18px;color: white;background-color: #2687F2;padding-left: 10px;"
        "border: 1px solid #707070;}"));
    table_->horizontalHeader()->setFixedHeight(50);
    // A column is at least as wide as its head shows at the head's size (ユーザーレベル takes more than the
    // wizard's 125 pixels); the operation's column, the last, gives up what that takes.
    QHeaderView *heads = table_->horizontalHeader();
    // The heads take on the style sheet's font and padding only when polished; measured earlier,
    // the size hints could be those of another font.
    heads->ensurePolished();
    int taken = 0;
    for (int column = 0; column < 2; ++column) {
        // With a level width of 125 and a head that needs 160, column 1 becomes 160 and taken 35,
        // so a text column of 1030 shrinks to 995 and the total stays the same.
        const int need = heads->sectionSizeHint(column);
        if (need > widths_[column]) {
            table_->setColumnWidth(column, need);
            taken += need - widths_[column];
        }
    }
    if (taken > 0)
        table_->setColumnWidth(2, widths_[2] - taken);
}
