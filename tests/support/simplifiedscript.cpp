// The Simplified-only characters and the translated sources, from the text table and the .ts files.
#include "simplifiedscript.h"

#include <QFile>
#include <QXmlStreamReader>

#include "core/system/globals.h"

namespace {

// Common characters that only Simplified Chinese writes (Traditional Chinese and Japanese write other
// forms), beside those the text table shows.
const char CommonSimplified[] =
    u8"们这说时过还对发问动开关门车东实现种样经长间务资电为检测设选择启认证输导图报录标记误库备复杂显"
    u8"线项类组统计询连错闭张页"
    u8"机帧级别获删调节处码确试读载态终"
    ;

// The source and translation of each message of a .ts file.
QList<QPair<QString, QString>> ReadMessages(const QString &path)
{
    QList<QPair<QString, QString>> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            messages.append({source, xml.readElementText()});
    }
    return messages;
}

}  // namespace

bool SimplifiedScript::Han(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF);
}

QSet<QChar> SimplifiedScript::HanOfTheTable(int language)
{
    QSet<QChar> found;
    for (int row = 0; row * TextLanguages < TextTableSize; ++row) {
        for (const QChar c : TextTable[row * TextLanguages + language]) {
            if (Han(c))
                found.insert(c);
        }
    }
    return found;
}

QSet<QChar> SimplifiedScript::SimplifiedOnlyOfTheTable()
{
    QSet<QChar> candidates;
    for (const QChar c : QString::fromUtf8(CommonSimplified))
        candidates.insert(c);
    for (int row = 0; row * TextLanguages < TextTableSize; ++row) {
        const QString &simplified = TextTable[row * TextLanguages];
        const QString &traditional = TextTable[row * TextLanguages + 2];
        if (simplified.size() == traditional.size()) {
            for (int i = 0; i < simplified.size(); ++i) {
                if (simplified.at(i) != traditional.at(i) && Han(simplified.at(i)) && Han(traditional.at(i)))
                    candidates.insert(simplified.at(i));
            }
        }
    }
    return candidates.subtract(HanOfTheTable(2)).subtract(HanOfTheTable(3));
}

SimplifiedScript::SimplifiedScript() : simplifiedOnly_(SimplifiedOnlyOfTheTable())
{
    for (int row = 0; row * TextLanguages < TextTableSize; ++row) {
        const QString &simplified = TextTable[row * TextLanguages];
        for (int language = 1; language < TextLanguages; ++language) {
            const QString &translated = TextTable[row * TextLanguages + language];
            if (!simplified.isEmpty() && !translated.isEmpty())
                translations_[language][simplified].insert(translated);
        }
    }
    // A character a translation file writes in Traditional Chinese or Japanese is not taken for
    // Simplified-only on a screen (the file check holds the files to the table's set).
    for (int language = 1; language < TextLanguages; ++language) {
        const auto messages = ReadMessages(QStringLiteral(MONITOR_SOURCE_DIR "/translations/tr_%1.ts")
                                               .arg(QLatin1String(Languages::Of(language).translationCode)));
        for (const auto &message : messages) {
            if (message.second.isEmpty())
                continue;
            translations_[language][message.first].insert(message.second);
            if (language == Languages::English)
                continue;
            for (const QChar c : message.second)
                simplifiedOnly_.remove(c);
        }
    }
}

QString SimplifiedScript::Fault(const QString &text, int language) const
{
    if (language <= 0 || language >= TextLanguages)
        return QString();
    for (const QChar c : text) {
        if (simplifiedOnly_.contains(c))
            return QStringLiteral("Simplified Chinese (%1)").arg(c);
    }
    const auto found = translations_[language].constFind(text);
    if (found != translations_[language].constEnd() && !found->contains(text))
        return QStringLiteral("its Simplified source, translated as \"%1\"").arg(*found->cbegin());
    return QString();
}
