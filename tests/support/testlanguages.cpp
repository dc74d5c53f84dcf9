// The built translation files loaded once and switched between as the display language changes.
#include "testlanguages.h"

#include <QCoreApplication>

#include "core/text/translation.h"

// Loads one translator per language from index 1 up, then keeps at most one of them installed.
// Load must succeed before Use can show translated texts; index 0 has no file and runs with none
// installed.
QString TestLanguages::Load()
{
    for (int language = 1; language < TextLanguages; ++language) {
        const QString built = qEnvironmentVariable("MONITOR_TEST_BINARY_DIR") + QStringLiteral("/workdir-template/")
                              + TranslationFile(language).mid(2);
        if (!translators_[language].load(built))
            return built;
    }
    return QString();
}

void TestLanguages::Use(int language)
{
    LanguageIndex = language;
    for (QTranslator &translator : translators_)
        QCoreApplication::removeTranslator(&translator);
    if (language != 0)
        QCoreApplication::installTranslator(&translators_[language]);
}
