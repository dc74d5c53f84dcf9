// Camera report form: cells, colours and headers of the rows, an empty table, the column widths after a
// resize (a sixth each where that holds every column's texts, else what each needs and a share of the
// rest), the narrowest width a text shows whole in, a narrow form asking for the width its columns need
// with a title on two lines, no selection or editing, and rows handed over from another thread reaching
// the table only in the form's own thread.
#include <QtTest>

#include <QHeaderView>
#include <QTableView>
#include <QThread>

#include "core/text/texttable.h"
#include "results/camerareportform.h"
#include "results/camerareportform_model.h"
#include "results/reportcolumns.h"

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

using Widths = QVector<int>;
Q_DECLARE_METATYPE(Widths)

class TestCameraReportForm : public QObject
{
    Q_OBJECT
private slots:
    // The Han words a title may be parted between come from the text table.
    void initTestCase() { FillTextTable(); }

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

    // The sixths hold where every column's need stands in its share; else each column gets its need and
    // an even share of the rest; a table too narrow for the needs gets the needs.
    void columnsShareTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<Widths>("needs");
        QTest::addColumn<Widths>("widths");
        QTest::newRow("needs within the sixths") << 600 << Widths{30, 100, 40, 40, 40, 100} << Widths{100, 100, 100, 100, 100, 100};
        QTest::newRow("the last takes what the sixths leave") << 605 << Widths{30, 60, 40, 40, 40, 105}
                                                            << Widths{100, 100, 100, 100, 100, 105};
        QTest::newRow("a tool name wider than its sixth") << 300 << Widths{38, 77, 38, 38, 38, 38}
                                                          << Widths{43, 82, 43, 43, 43, 46};
        QTest::newRow("the last column wider than the rest") << 600 << Widths{30, 60, 40, 40, 40, 101}
                                                             << Widths{78, 108, 88, 88, 88, 150};
        QTest::newRow("needs wider than the table") << 200 << Widths{38, 77, 38, 38, 38, 38} << Widths{38, 77, 38, 38, 38, 38};
    }
    void columnsShareTheWidth()
    {
        QFETCH(int, width);
        QFETCH(Widths, needs);
        QFETCH(Widths, widths);
        QCOMPARE(ReportColumns::Share(width, needs), widths);
    }

    // A text takes the narrower of one line and two broken where a reader breaks it (or between two Han
    // words), where its box holds two lines; a number or a single word is never broken.
    void narrowestWidthOfAText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("lines");
        QTest::newRow("two words, two lines") << "Lower limit" << 40 << "Lower\nlimit";
        QTest::newRow("two words in a box of one line") << "Lower limit" << 20 << "Lower limit";
        QTest::newRow("katakana and kanji") << QString::fromUtf8("ターゲット位置決め") << 40
                                            << QString::fromUtf8("ターゲット\n位置決め");
        QTest::newRow("a number") << "0.953125" << 40 << "0.953125";
        QTest::newRow("one word") << "Similarity" << 40 << "Similarity";
    }
    void narrowestWidthOfAText()
    {
        QFETCH(QString, text);
        QFETCH(int, height);
        QFETCH(QString, lines);
        QFont font;
        font.setPixelSize(14);
        const QFontMetrics metrics(font);
        int wider = 0;
        for (const QString &line : lines.split('\n'))
            wider = qMax(wider, metrics.horizontalAdvance(line));
        QCOMPARE(ReportColumns::TextWidth(text, font, height), wider);
        QCOMPARE(ReportColumns::Shown(text, font, wider), QString(lines).contains('\n') ? lines : text);
    }

    // Narrower than its columns need, the form asks for their width, gives each column its need and
    // shows a title too wide for one line on two, broken between its words, in a header two lines high.
    void narrowFormAsksForTheWidthItsColumnsNeed()
    {
        QWidget panel;
        auto *form = new CameraReportForm(&panel);
        form->SetReportItems({Row(1, QStringLiteral("Spot"), 0, 300, 0.953125, true)});
        panel.resize(120, 300);
        form->resize(120, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QVector<int> needs = form->ColumnNeeds();
        QVERIFY(form->minimumWidth() >= ReportColumns::Total(needs));
        form->resize(form->minimumWidth(), 300);
        QTRY_VERIFY(form->TableView()->viewport()->width() >= ReportColumns::Total(needs));
        for (int c = 0; c < 6; ++c)
            QVERIFY2(form->TableView()->columnWidth(c) >= needs.at(c), qPrintable(QString::number(c)));
        const QString tool = form->Model()->headerData(1, Qt::Horizontal).toString();
        QCOMPARE(tool, QString::fromUtf8("检测\n工具"));
        QCOMPARE(CameraReportForm_Model::HeaderText(1), QString::fromUtf8("检测工具"));
        QFont header = form->TableView()->horizontalHeader()->font();
        header.setPixelSize(16);
        QVERIFY(form->TableView()->horizontalHeader()->height() >= 2 * QFontMetrics(header).height());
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
