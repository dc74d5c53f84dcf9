// What the result screens' tests feed them: a detection with its temperatures taken into today's chart
// data as the recorder takes it, and an export program of their own in place of the exporter.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One detection of `camera`, position `detect`, with one temperature ROI per entry of `temperatures`.
void RecordTemperatures(const QDateTime &at, int camera, int detect, const QList<int> &temperatures);

// Writes `folder`/exporter.sh, which after `sleepSeconds` writes its arguments one a line into
// `folder`/args.txt, prints the exporter's completion line and ends with `code`; its path.
QString WriteExporter(const QString &folder, int code, int sleepSeconds = 0);
