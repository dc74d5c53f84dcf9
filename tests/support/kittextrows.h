// The text-table rows the widget kit shows, in Simplified Chinese and English, for tests that run
// without the full table.
#pragma once

// Sets rows 121, 125, 157, 158, 159, 357, 441 and 442 in all four columns (Japanese row 357 empty).
void FillKitTextRows();
