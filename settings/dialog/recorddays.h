// The days the operator log viewer offers: today first, then the stored day files of "./RECORD" newest
// first, and the read-only opening of one day file.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class RecordDays
{
public:
    // Today as "yyyy-MM-dd", then the names of the "*.db" files of `folder` without ".db", newest first.
    static QStringList List(const QString &folder, const QDate &today);
    // The same with today's file dated `today` ("yyyy-MM-dd").
    static QStringList List(const QString &folder, const QString &today);
    // The file of stored day `day` in `folder`; empty when the name is not a plain file name there or
    // the file does not exist.
    static QString DayFile(const QString &folder, const QString &day);
    // Opens `file` read-only on connection `connection` (closed first); false, with the reason in
    // *error, when it does not open or holds no readable table RECORD.
    static bool OpenReadOnly(const QString &connection, const QString &file, QString *error);
};
