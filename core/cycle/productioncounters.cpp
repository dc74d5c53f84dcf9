// Reading, clearing and atomically rewriting "count.txt".
#include "core/cycle/productioncounters.h"

#include <QFile>
#include <QTextStream>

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
    QTextStream in(&file);
    auto next = [&in]() -> quint32 {
        qint64 value = 0;
        in >> value;
        if (in.status() != QTextStream::Ok || value < 0 || value > MaxPlausible)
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
