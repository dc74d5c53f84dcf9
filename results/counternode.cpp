// Hourly counters and their text form in table resstatistics.
#include "results/counternode.h"

#include <cstdio>

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>

CounterNode::CounterNode(int positions)
    : ok(Hours, 0), ng(Hours, 0), okText(CountsText(ok)), ngText(okText)
{
    for (int i = 0; i < positions; ++i)
        children.append(CounterNode(0));
}

void CounterNode::Add(int hour, bool isOk)
{
    if (hour < 0 || hour >= Hours)
        return;
    if (isOk) {
        ++ok[hour];
        okText = CountsText(ok);
    } else {
        ++ng[hour];
        ngText = CountsText(ng);
    }
}

void CounterNode::Set(const QVector<int> &okCounts, const QVector<int> &ngCounts)
{
    ok = okCounts;
    ng = ngCounts;
    ok.resize(Hours);
    ng.resize(Hours);
    okText = CountsText(ok);
    ngText = CountsText(ng);
}

void CounterNode::Clear()
{
    Set(QVector<int>(Hours, 0), QVector<int>(Hours, 0));
    for (CounterNode &child : children)
        child.Clear();
}

QString CounterNode::CountsText(const QVector<int> &counts)
{
    QByteArray text;
    text.reserve(counts.size() * 6);
    char digits[16];
    for (int v : counts) {
        const int n = std::snprintf(digits, sizeof digits, "%d ", v);
        text.append(digits, n);
    }
    return QString::fromLatin1(text);
}

QVector<int> CounterNode::ParseCounts(const QString &text)
{
    QVector<int> counts(Hours, 0);
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (int i = 0; i < words.size() && i < Hours; ++i) {
        bool ok = false;
        const int v = words[i].toInt(&ok);
        if (!ok)
            break;
        counts[i] = v;
    }
    return counts;
}
