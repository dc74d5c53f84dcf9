// Translations of the tr() texts: the display language's file, installed once at start-up, never removed.
#include "core/text/translation.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QTranslator>

QString TranslationFile(int languageIndex)
{
    switch (languageIndex) {
    case 1:
        return QStringLiteral("./Translator/tr_en.qm");
    case 2:
        return QStringLiteral("./Translator/tr_zh_TW.qm");
    case 3:
        return QStringLiteral("./Translator/tr_ja.qm");
    default:
        return QString();
    }
}

QLocale LanguageLocale(int languageIndex)
{
    switch (languageIndex) {
    case 1:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case 2:
        return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    case 3:
        return QLocale(QLocale::Japanese, QLocale::Japan);
    default:
        return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    }
}

bool InstallTranslation(int languageIndex)
{
    // Widgets made from now on take their date and time names from the operator's language.
    QLocale::setDefault(LanguageLocale(languageIndex));
    const QString path = TranslationFile(languageIndex);
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    // Lives for the rest of the process: the texts it translates may be asked for at any time.
    auto *translator = new QTranslator;
    // A file that does not load leaves the Chinese source texts showing, as if it were missing.
    if (!translator->load(path))
        qWarning().noquote() << "translation file" << path << "did not load; texts stay in Chinese";
    QCoreApplication::installTranslator(translator);
    return true;
}
