// English tr() texts for tests, from the translation file the build makes.
#include "englishtexts.h"

#include <QDir>
#include <QFile>

#include "core/text/translation.h"

bool InstallEnglishTexts()
{
    const QString built =
        qEnvironmentVariable("MONITOR_TEST_BINARY_DIR") + QStringLiteral("/workdir-template/Translator/tr_en.qm");
    if (!QFile::exists(built) || !QDir().mkpath(QStringLiteral("Translator")))
        return false;
    QFile::remove(QStringLiteral("Translator/tr_en.qm"));
    return QFile::copy(built, QStringLiteral("Translator/tr_en.qm")) && InstallTranslation(1);
}
