// Camera report form: the table view, its settings and style.
#include "results/camerareportform.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMetaObject>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include "results/camerareportform_model.h"
#include "results/reportcolumns.h"
#include "widgets/fitteditems.h"
#include "widgets/stylehelpers.h"

namespace {
// The size the header's titles are drawn at (its style sheet's).
constexpr int HeaderPixelSize = 16;
}  // namespace

CameraReportForm::CameraReportForm(QWidget *parent)
    : QWidget(parent), model_(new CameraReportForm_Model(this)), view_(new QTableView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_->setObjectName(QStringLiteral("_tableView"));
    view_->setModel(model_);
    view_->setMinimumHeight(200);
    view_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    const int widths[] = {50, 60, 50, 50, 50};
    for (int c = 0; c < 5; ++c)
        view_->setColumnWidth(c, widths[c]);
    view_->setAlternatingRowColors(true);
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(40);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setSectionsMovable(false);
    view_->horizontalHeader()->setStretchLastSection(true);
    // A column is as narrow as its texts allow: the table shares its width out by what each shows.
    view_->horizontalHeader()->setMinimumSectionSize(1);
    // The last column takes the rest of the table however little that is: the header would keep a
    // stretched section at its default width.
    view_->horizontalHeader()->setDefaultSectionSize(1);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setShowGrid(false);
    view_->resizeRowsToContents();
    // A cell too narrow for its text on one line shows it on two broken between words, or smaller,
    // never cut short.
    view_->setItemDelegate(new FittedItems(view_, FittedItems::Room::WholeCell));
    view_->viewport()->installEventFilter(this);
    layout->addWidget(view_);
    // Setting window flags re-parents the widget and hides it, so they come before the show.
    setAttribute(Qt::WA_StyledBackground);
    SetFramelessFlags(this, false);
    show();
    ApplyBaseStyleSheet(this, QStringLiteral(
        "QWidget{background-color:#262E34;outline:0px;border:none;}"
        "QHeaderView::section{border-style:none;outline:0px;color:white;font-size:16px;background-color:#2687F2;}"
        "QTableView{background-color: #262E34;alternate-background-color: #3D4449;font-size:14px;color: white;"
        "border-style:none;outline:0px;gridline-color: rgba(255, 255, 255, 0);}"
        "QTreeView::item { border: 0.5px ; border-style: solid ; border-color: lightgray ;}"));
}

void CameraReportForm::SetReportItems(const CameraReportItems &items)
{
    if (QThread::currentThread() != thread()) {
        CameraReportItems copy = items;
        copy.detach();
        QMetaObject::invokeMethod(this, [this, copy] { SetReportItems(copy); }, Qt::QueuedConnection);
        return;
    }
    model_->SetRows(items);
    FitColumns();
    view_->update();
    update();
}

ReportColumns::Boxes CameraReportForm::Boxes(int *headerExtra) const
{
    view_->ensurePolished();
    QHeaderView *header = view_->horizontalHeader();
    header->ensurePolished();
    // The room a header section and a cell keep around their text, as the style gives it for a box of
    // any size.
    const QRect probe(0, 0, 200, 100);
    QStyleOptionHeader section;
    section.initFrom(header);
    section.rect = probe;
    const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &section, header);
    QStyleOptionViewItem cell;
    cell.initFrom(view_);
    cell.rect = QRect(0, 0, probe.width(), view_->verticalHeader()->defaultSectionSize());
    const QRect text = FittedItems::TextBox(cell, view_, FittedItems::Room::WholeCell);
    ReportColumns::Boxes boxes;
    boxes.cellFont = view_->font();
    // A pixel more than the text's advance in whole pixels holds the fraction its letters may take beyond.
    boxes.cellMargin = probe.width() - text.width() + 1;
    boxes.cellHeight = text.height();
    // A title keeps clear of its neighbours as a cell's text does, where its section draws it to its
    // edges; the header's size is its style sheet's.
    boxes.headerFont = header->font();
    boxes.headerFont.setPixelSize(HeaderPixelSize);
    boxes.headerMargin = qMax(probe.width() - label.width(), boxes.cellMargin);
    boxes.headerHeight = 2 * QFontMetrics(boxes.headerFont).height();
    if (headerExtra)
        *headerExtra = probe.height() - label.height();
    return boxes;
}

QVector<int> CameraReportForm::ColumnNeeds() const
{
    QStringList headers;
    QVector<QStringList> cells(ReportColumns::Count);
    const auto *delegate = qobject_cast<const QStyledItemDelegate *>(view_->itemDelegate());
    for (int c = 0; c < ReportColumns::Count; ++c) {
        headers << CameraReportForm_Model::HeaderText(c);
        for (int r = 0; r < model_->rowCount(); ++r) {
            const QVariant value = model_->data(model_->index(r, c));
            cells[c] << (delegate ? delegate->displayText(value, view_->locale()) : value.toString());
        }
    }
    return ReportColumns::Needs(headers, cells, Boxes());
}

void CameraReportForm::FitColumns()
{
    const QVector<int> needs = ColumnNeeds();
    const QVector<int> widths = ReportColumns::Share(view_->viewport()->width(), needs);
    // The last column is given the rest too: the header stretches it again only when it is resized.
    for (int c = 0; c < ReportColumns::Count; ++c)
        view_->setColumnWidth(c, widths.at(c));
    // A title too wide for its column stands on two lines broken between words, at the header's size
    // (the style would rather draw it smaller on one), and the header is then two lines high.
    int headerExtra = 0;
    const ReportColumns::Boxes boxes = Boxes(&headerExtra);
    QStringList shown;
    bool twoLines = false;
    for (int c = 0; c < ReportColumns::Count; ++c) {
        shown << ReportColumns::Shown(CameraReportForm_Model::HeaderText(c), boxes.headerFont,
                                      widths.at(c) - boxes.headerMargin);
        twoLines = twoLines || shown.last().contains(QLatin1Char('\n'));
    }
    model_->SetShownHeaders(shown);
    view_->horizontalHeader()->setMinimumHeight(twoLines ? boxes.headerHeight + headerExtra : 0);
    // The form is at least as wide as its columns need, beside the table's frame and scroll bar.
    const QScrollBar *scroll = view_->verticalScrollBar();
    const int chrome = 2 * view_->frameWidth() + (scroll->isVisibleTo(view_) ? scroll->sizeHint().width() : 0)
                       + contentsMargins().left() + contentsMargins().right();
    setMinimumWidth(ReportColumns::Total(needs) + chrome);
}

void CameraReportForm::resizeEvent(QResizeEvent *event)
{
    FitColumns();
    QWidget::resizeEvent(event);
}

bool CameraReportForm::eventFilter(QObject *watched, QEvent *event)
{
    // The table's own width is known once its viewport has it (a scroll bar shown takes from it).
    if (watched == view_->viewport() && event->type() == QEvent::Resize)
        FitColumns();
    return QWidget::eventFilter(watched, event);
}

void CameraReportForm::SetPreferredHeight(int height)
{
    if (height == preferredHeight_)
        return;
    preferredHeight_ = height;
    updateGeometry();
}

QSize CameraReportForm::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (preferredHeight_ > 0)
        hint.setHeight(preferredHeight_);
    return hint;
}
