// Reading, clearing and atomically rewriting "count.txt".
#include "core/cycle/productioncounters.h"

#include <QFile>
#include <QList>

#include "core/system/statefile.h"

void ProductionCounters::Clear()
{
    *this = ProductionCounters();
}

bool ProductionCounters::Read(const QString &path)
{
    Clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Word by word: a damaged word zeroes only its own value, never the ones after it.
    const QList<QByteArray> words = file.readAll().simplified().split(' ');
    int index = 0;
    auto next = [&words, &index]() -> quint32 {
        if (index >= words.size())
            return 0;
        bool ok = false;
        const qint64 value = words.at(index++).toLongLong(&ok);
        if (!ok || value < 0 || value > MaxPlausible)
            return 0;
        return static_cast<quint32>(value);
    };
    for (int c = 0; c < MaxCameras; ++c) {
        cameraTotal[c] = next();
        cameraNg[c] = next();
    }
    mouldsTotal = next();
    mouldsNg = next();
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
