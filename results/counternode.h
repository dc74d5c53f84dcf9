// One hourly OK/NG counter of the statistics store (24 hours each), with the position counters of a
// camera node or of the total node. The row texts are kept rendered, since every verdict rewrites all rows.
#pragma once

#include <QString>
#include <QVector>

class CounterNode
{
public:
    static constexpr int Hours = 24;

    // Zero counts; with `positions` > 0 also that many zeroed position counters.
    explicit CounterNode(int positions = 0);

    const QVector<int> &Ok() const { return ok; }
    const QVector<int> &Ng() const { return ng; }
    // value1 and value2 of the counter's row.
    const QString &OkText() const { return okText; }
    const QString &NgText() const { return ngText; }

    // Adds one verdict of `hour` (0..23).
    void Add(int hour, bool isOk);
    // Replaces the counts (as read from a row).
    void Set(const QVector<int> &okCounts, const QVector<int> &ngCounts);
    // Every count of this node and its children back to 0.
    void Clear();

    QVector<CounterNode> children;

    // "%1 " per count, hour 0 first: 24 zeros give "0 0 ... 0 ".
    static QString CountsText(const QVector<int> &counts);

    // Decimal integers separated by white space into hours 0, 1, ...; reading stops at the 24th value, at
    // the end of the text or at the first value that is not a number, and the hours not read stay 0.
    static QVector<int> ParseCounts(const QString &text);

private:
    QVector<int> ok;
    QVector<int> ng;
    QString okText;
    QString ngText;
};
