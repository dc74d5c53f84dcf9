// Switches a test process to the English tr() texts, as a start with language 1 does: the built
// translation file copied into the working folder and installed. Stays for the rest of the process.
#pragma once

// False when the built translation file is not there (MONITOR_TEST_BINARY_DIR unset).
bool InstallEnglishTexts();
