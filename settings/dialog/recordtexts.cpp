// Stored operator-log rows mapped to their text-table rows for display.
#include "settings/dialog/recordtexts.h"

#include <QRegularExpression>

#include "core/system/globals.h"

namespace {
// "自动条目,生成新的数据库" and "保存相机%1序列号：%2" ("Save SN %1: %2").
constexpr int TextNewDayFile = 647;
constexpr int TextSaveSerial = 648;
}  // namespace

QString RecordTexts::Shown(const QString &stored)
{
    // The automatic row is stored as the row's Simplified Chinese.
    if (stored == TextTable[TextNewDayFile * TextLanguages])
        return TextRow(TextNewDayFile);
    static const QRegularExpression serial(QStringLiteral("^Save SN ([1-8]): (.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = serial.match(stored);
    if (match.hasMatch())
        return TextRow(TextSaveSerial).arg(match.captured(1), match.captured(2));
    return stored;
}
