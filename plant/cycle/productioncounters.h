// The production counters (per camera total and NG, moulds total and NG) and their file "count.txt",
// kept apart from the main window so the clear, the read and the Modbus publication are testable alone.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "core/system/globals.h"

class ProductionCounters
{
public:
    static constexpr const char *FileName = "count.txt";
    // A stored value above this is taken as damage and read as 0.
    static constexpr qint64 MaxPlausible = 100000000;

    quint32 cameraTotal[MaxCameras] = {};
    quint32 cameraNg[MaxCameras] = {};
    quint32 mouldsTotal = 0;
    quint32 mouldsNg = 0;

    void Clear();

    // Reads the file; a missing or unreadable file gives zero counters, a negative, implausible or
    // unreadable value 0, with a WARNING naming each such field (and those missing at the end). A total
    // below its NG count is raised to it, with a WARNING.
    bool Read(const QString &path = QString::fromLatin1(FileName));
    // Rewrites the file whole through a temporary file; false when it cannot be written (with a warning,
    // or the reason in *error when given).
    bool Write(const QString &path = QString::fromLatin1(FileName), QString *error = nullptr) const;

    // The file's content: for each of the 8 cameras its total and NG, then the moulds total and NG, each
    // number followed by one blank, no line end.
    QByteArray ToText() const;

    // Total minus NG, 0 when NG is the larger (never wrapped round to a huge count).
    static quint32 Ok(quint32 total, quint32 ng) { return total > ng ? total - ng : 0; }
};
