// Switches a test process to the tr() texts of a display language, as a start with that language does:
// the built translation file copied into the working folder and installed. Stays for the rest of the
// process; a language installed later answers first.
#pragma once

// False when the built translation file is not there (MONITOR_TEST_BINARY_DIR unset) or `language` is
// Simplified Chinese, which has none.
bool InstallLanguageTexts(int language);
inline bool InstallEnglishTexts() { return InstallLanguageTexts(1); }
