// Installs the translation of the texts that go through tr() for the display language, and the locale
// whose date and time names the screens show.
#pragma once

#include <QLocale>
#include <QString>

// The translation file of language `languageIndex` in the working folder ("./Translator/tr_en.qm" for
// English); empty for Simplified Chinese, the language of the source texts.
QString TranslationFile(int languageIndex);

// For every language but Simplified Chinese, loads the language's file when present into a
// translator that lives for the rest of the process. Returns true when a translator was installed.
bool InstallTranslation(int languageIndex);

// The locale of language `languageIndex`: the calendars' weekday and month names follow the operator's language, not the machine's.
QLocale LanguageLocale(int languageIndex);
