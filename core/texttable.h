// Fills the four-language operator text table at start-up.
#pragma once

// Fills rows 0 to 626 of TextTable in all four languages.
void FillTextTable();
