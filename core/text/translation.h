// Installs the English translation of the texts that go through tr(), and the locale whose date and
// time names the screens show.
#pragma once

#include <QLocale>

// For language 1 (English), loads "./Translator/tr_en.qm" when present into a translator that lives
// for the rest of the process. Returns true when a translator was installed.
bool InstallTranslation(int languageIndex);

// The locale of language `languageIndex` (0 Simplified Chinese, 1 English, 2 Traditional Chinese,
// 3 Japanese): the calendars' weekday and month names follow the operator's language, not the machine's.
QLocale LanguageLocale(int languageIndex);
