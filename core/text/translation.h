// Installs the translation of the texts that go through tr() for the display language, and the locale
// whose date and time names the screens show.
#pragma once

#include <QLocale>
#include <QString>

// The translation file of language `languageIndex` in the working folder ("./Translator/tr_en.qm" for
// English, "tr_zh_TW.qm" for Traditional Chinese, "tr_ja.qm" for Japanese); empty for Simplified
// Chinese, the language of the source texts.
QString TranslationFile(int languageIndex);

// For English, Traditional Chinese and Japanese, loads the language's file when present into a
// translator that lives for the rest of the process. Returns true when a translator was installed.
bool InstallTranslation(int languageIndex);

// The locale of language `languageIndex` (0 Simplified Chinese, 1 English, 2 Traditional Chinese,
// 3 Japanese): the calendars' weekday and month names follow the operator's language, not the machine's.
QLocale LanguageLocale(int languageIndex);
