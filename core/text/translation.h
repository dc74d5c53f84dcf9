// Installs the English translation of the texts that go through tr().
#pragma once

// For language 1 (English), loads "./Translator/tr_en.qm" when present into a translator that lives
// for the rest of the process. Returns true when a translator was installed.
bool InstallTranslation(int languageIndex);
