// Camera report form: cells, colours and headers of the rows, an empty table, the column widths after a
// resize, no selection or editing, and rows handed over from another thread reaching the table only in
// the form's own thread.
#include <QtTest>

#include <QHeaderView>
#include <QTableView>
#include <QThread>

#include "results/camerareportform.h"
#include "results/camerareportform_model.h"

namespace {
CameraReportItem Row(int number, const QString &tool, double lower, double upper, double value, bool ok)
{
    CameraReportItem item;
    item.number = number;
    item.tool = tool;
    item.lower = lower;
    item.upper = upper;
    item.value = value;
    item.ok = ok;
    return item;
}

QColor TextColour(const QAbstractItemModel &model, int row, int column)
{
    return model.data(model.index(row, column), Qt::ForegroundRole).value<QBrush>().color();
}
}  // namespace

class TestCameraReportForm : public QObject
{
    Q_OBJECT
private slots:
    void cellsOfAnOkAndAnNgRow()
    {
        CameraReportForm form;
        form.SetReportItems({Row(1, QStringLiteral("Defect"), 0, 300, 12, true),
                             Row(2, QStringLiteral("Spot"), 5, 40, 55, false)});
        const CameraReportForm_Model &m = *form.Model();
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.columnCount(), 6);
        const QVariantList second = {2, QStringLiteral("Spot"), 5.0, 40.0, 55.0, QStringLiteral("NG")};
        for (int c = 0; c < 6; ++c)
            QCOMPARE(m.data(m.index(1, c)), second.at(c));
        QCOMPARE(m.data(m.index(0, 5)).toString(), QStringLiteral("OK"));
        QCOMPARE(TextColour(m, 0, 5), QColor(Qt::green));
        QCOMPARE(TextColour(m, 1, 5), QColor(Qt::red));
        for (int c = 0; c < 5; ++c)
            QCOMPARE(TextColour(m, 1, c), QColor(Qt::white));
        QCOMPARE(m.data(m.index(1, 3), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QVERIFY(!m.data(m.index(1, 3), Qt::ToolTipRole).isValid());
        QVERIFY(!m.data(m.index(1, 7)).isValid());
        QVERIFY(!(m.flags(m.index(1, 1)) & Qt::ItemIsEditable));
    }

    void headers()
    {
        CameraReportForm_Model m;
        const QStringList texts = {"序号", "检测工具", "下限", "上限", "检测值", "结果"};
        for (int c = 0; c < 6; ++c)
            QCOMPARE(m.headerData(c, Qt::Horizontal).toString(), texts.at(c));
        QCOMPARE(m.headerData(3, Qt::Vertical).toInt(), 3);
        QVERIFY(!m.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    }

    // An empty list leaves only the header; earlier rows are gone.
    void emptyListEmptiesTheTable()
    {
        CameraReportForm form;
        form.SetReportItems({Row(1, QStringLiteral("Defect"), 0, 1, 1, true)});
        form.SetReportItems({});
        QCOMPARE(form.Model()->rowCount(), 0);
        QVERIFY(form.TableView()->horizontalHeader()->isVisibleTo(&form));
    }

    void resizeSetsFiveColumnsToASixth()
    {
        CameraReportForm form;
        form.resize(600, 300);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (int c = 0; c < 5; ++c)
            QCOMPARE(form.TableView()->columnWidth(c), 100);
        QVERIFY(form.TableView()->horizontalHeader()->stretchLastSection());
    }

    void clickSelectsNothing()
    {
        CameraReportForm form;
        form.SetReportItems({Row(1, QStringLiteral("Defect"), 0, 1, 1, true)});
        form.resize(600, 300);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTableView *view = form.TableView();
        const QRect cell = view->visualRect(form.Model()->index(0, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QVERIFY(!view->selectionModel()->hasSelection());
        QVERIFY(!view->isPersistentEditorOpen(form.Model()->index(0, 1)));
        QCOMPARE(view->focusPolicy(), Qt::NoFocus);
    }

    // The cycle's list is copied: changing it afterwards does not reach the table.
    void rowsAreCopied()
    {
        CameraReportForm form;
        CameraReportItems rows = {Row(1, QStringLiteral("Defect"), 0, 1, 1, true)};
        form.SetReportItems(rows);
        rows[0].value = 99;
        rows.append(Row(2, QStringLiteral("Spot"), 0, 1, 1, false));
        QCOMPARE(form.Model()->rowCount(), 1);
        QCOMPARE(form.Model()->Rows().at(0).value, 1.0);
    }

    // Rows given from another thread reach the table in the form's thread, complete.
    void rowsFromAnotherThreadArriveInTheGuiThread()
    {
        CameraReportForm form;
        QThread *changer = nullptr;
        connect(form.Model(), &QAbstractItemModel::modelReset, this, [&changer] { changer = QThread::currentThread(); });
        QThread *worker = QThread::create([&form] {
            CameraReportItems rows;
            for (int i = 0; i < 50; ++i)
                rows.append(Row(i + 1, QStringLiteral("Defect"), 0, 300, i, i % 2 == 0));
            form.SetReportItems(rows);
        });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QCOMPARE(form.Model()->rowCount(), 0);
        QTRY_COMPARE(form.Model()->rowCount(), 50);
        QCOMPARE(changer, QThread::currentThread());
        QCOMPARE(form.Model()->Rows().at(49).value, 49.0);
    }
};

QTEST_MAIN(TestCameraReportForm)
#include "tst_camerareportform.moc"
