// The key and value lines of "conf.txt" as the hardware configuration page shows them: a plain class, so
// the parsing of odd lines is tested without a screen.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

class HardwareConf
{
public:
    using Entry = QPair<QString, QString>;
    static constexpr const char *FileName = "conf.txt";
    // The key whose value is replaced by the number of cameras in use.
    static constexpr const char *CountKey = "Count";
    // What the page reads at most: a hardware list is a few dozen lines; a larger file is cut at the
    // last whole line within the limits, so it cannot eat memory and time.
    static constexpr qint64 MaxBytes = 64 * 1024;
    static constexpr int MaxEntries = 100;

    struct Contents {
        QList<Entry> entries;
        bool cut = false;  // the file held more than was read
    };

    // One entry per non-empty line: the first tab field as key, the second (or empty) as value, further
    // fields ignored; "_" shown as a blank. A line without tab keeps all its text as the key, and bytes
    // that are not UTF-8 are shown as replacement characters rather than dropped.
    static QList<Entry> Parse(const QByteArray &text);
    // Parse of at most MaxBytes and MaxEntries of the file; a missing or unreadable file gives no entries.
    static Contents Read(const QString &path = QString::fromLatin1(FileName));
    // The text of the count field: "0" when the first camera is the simulated one, else `cameraCount`.
    static QString CountText(bool firstCameraSimulated, int cameraCount);
};
