// "conf.txt" lines split into key and value.
#include "settings/pages/hardwareconf.h"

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

HardwareConf::Contents HardwareConf::Read(const QString &path)
{
    Contents contents;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return contents;
    QByteArray text = file.read(MaxBytes + 1);
    if (text.size() > MaxBytes) {
        contents.cut = true;
        text.truncate(int(MaxBytes));
        // A line cut in two is not shown half.
        text.truncate(text.lastIndexOf('\n') + 1);
    }
    contents.entries = Parse(text);
    if (contents.entries.size() > MaxEntries) {
        contents.cut = true;
        contents.entries.erase(contents.entries.begin() + MaxEntries, contents.entries.end());
    }
    return contents;
}

QString HardwareConf::CountText(bool firstCameraSimulated, int cameraCount)
{
    return firstCameraSimulated ? QStringLiteral("0") : QString::number(cameraCount);
}
