// "conf.txt" lines split into key and value.
#include "settings/hardwareconf.h"

#include <QFile>

QList<HardwareConf::Entry> HardwareConf::Parse(const QByteArray &text)
{
    QList<Entry> entries;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        QString key = fields.value(0);
        QString value = fields.value(1);
        key.replace(QLatin1Char('_'), QLatin1Char(' '));
        value.replace(QLatin1Char('_'), QLatin1Char(' '));
        entries.append({key, value});
    }
    return entries;
}

QList<HardwareConf::Entry> HardwareConf::Read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Parse(file.readAll());
}

QString HardwareConf::CountText(bool firstCameraSimulated, int cameraCount)
{
    return firstCameraSimulated ? QStringLiteral("0") : QString::number(cameraCount);
}
