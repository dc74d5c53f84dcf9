// Reading, clearing and atomically rewriting "count.txt".
#include "plant/cycle/productioncounters.h"

#include <QDebug>
#include <QFile>
#include <QList>
#include <QStringList>

#include "core/system/statefile.h"

void ProductionCounters::Clear()
{
    *this = ProductionCounters();
}

bool ProductionCounters::Read(const QString &path)
{
    Clear();
    QFile file(path);
    if (!OpenStateFile(&file, QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Word by word: a damaged word zeroes only its own value, never the ones after it, and says so.
    const QByteArray content = file.readAll().simplified();
    const QList<QByteArray> words = content.isEmpty() ? QList<QByteArray>() : content.split(' ');
    QStringList missing;
    int index = 0;
    auto next = [&](const QString &field) -> quint32 {
        if (index >= words.size()) {
            missing << field;
            return 0;
        }
        const QByteArray word = words.at(index++);
        bool ok = false;
        const qint64 value = word.toLongLong(&ok);
        if (!ok || value < 0 || value > MaxPlausible) {
            qWarning().noquote() << QStringLiteral("%1: %2 reads \"%3\", %4; counted from 0")
                                        .arg(path, field, QString::fromLatin1(word.left(40)),
                                                 ok ? QStringLiteral("out of range") : QStringLiteral("not a number"));
            return 0;
        }
        return static_cast<quint32>(value);
    };
    for (int c = 0; c < MaxCameras; ++c) {
        cameraTotal[c] = next(QStringLiteral("camera %1 total").arg(c + 1));
        cameraNg[c] = next(QStringLiteral("camera %1 NG").arg(c + 1));
    }
    mouldsTotal = next(QStringLiteral("moulds total"));
    mouldsNg = next(QStringLiteral("moulds NG"));
    // More NG than moulds is damage (a word lost or changed): the NG count read is kept and the total
    // raised to it, so the OK count derived from the two is never below zero.
    auto atLeastNg = [&path](const QString &what, quint32 *total, quint32 ng) {
        if (ng <= *total)
            return;
        qWarning().noquote() << QStringLiteral("%1: %2 NG %3 above its total %4; total taken as %3")
                                    .arg(path, what).arg(ng).arg(*total);
        *total = ng;
    };
    for (int c = 0; c < MaxCameras; ++c)
        atLeastNg(QStringLiteral("camera %1").arg(c + 1), &cameraTotal[c], cameraNg[c]);
    atLeastNg(QStringLiteral("moulds"), &mouldsTotal, mouldsNg);
    if (!missing.isEmpty())
        qWarning().noquote() << QStringLiteral("%1 ends early: %2 counted from 0").arg(path, missing.join(QStringLiteral(", ")));
    if (index < words.size())
        qWarning().noquote() << QStringLiteral("%1 holds %2 words after the counters; ignored").arg(path).arg(words.size() - index);
    return true;
}

QByteArray ProductionCounters::ToText() const
{
    QByteArray text;
    for (int c = 0; c < MaxCameras; ++c)
        text += QByteArray::number(cameraTotal[c]) + ' ' + QByteArray::number(cameraNg[c]) + ' ';
    text += QByteArray::number(mouldsTotal) + ' ' + QByteArray::number(mouldsNg) + ' ';
    return text;
}

bool ProductionCounters::Write(const QString &path, QString *error) const
{
    return WriteStateFile(path, ToText(), error);
}
