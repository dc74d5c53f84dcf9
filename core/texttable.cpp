// Operator text table (filled from the compiled-in text data).
#include "core/texttable.h"

#include "core/globals.h"

void FillTextTable()
{
}
