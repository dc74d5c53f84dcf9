// Translations of the tr() texts: the display language's file, installed once at start-up, never removed.
#include "core/text/translation.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QTranslator>

#include "core/system/languages.h"

QString TranslationFile(int languageIndex)
{
    return Languages::TranslationFile(languageIndex);
}

QLocale LanguageLocale(int languageIndex)
{
    return QLocale(QString::fromLatin1(Languages::Of(languageIndex).localeName));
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
