// Reads an SQLite file the way a test checks it: on a connection of its own, closed after each call.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace SqliteProbe {

// Names of the tables of the file, sorted.
QStringList Tables(const QString &path);

// The rows of `sql` (positional values bound in order); empty when the statement fails.
QList<QVariantList> Rows(const QString &path, const QString &sql, const QVariantList &values = {});

// Runs a statement that returns nothing; false on failure.
bool Exec(const QString &path, const QString &sql);

// Leaves `path` as a crash in the middle of a write would: `sql` and a large insert begun in one
// transaction, partly written into the file, and the rollback journal beside it ("hot"). False when the
// state could not be made.
bool LeaveHotJournal(const QString &path, const QString &sql);

}  // namespace SqliteProbe
