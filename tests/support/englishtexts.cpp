// The tr() texts of a display language for tests, from the translation files the build makes.
#include "englishtexts.h"

#include <QDir>
#include <QFile>

#include "core/text/translation.h"

bool InstallLanguageTexts(int language)
{
    const QString file = TranslationFile(language);
    if (file.isEmpty())
        return false;
    const QString built = qEnvironmentVariable("MONITOR_TEST_BINARY_DIR") + QStringLiteral("/workdir-template/") + file.mid(2);
    if (!QFile::exists(built) || !QDir().mkpath(QStringLiteral("Translator")))
        return false;
    QFile::remove(file);
    return QFile::copy(built, file) && InstallTranslation(language);
}
