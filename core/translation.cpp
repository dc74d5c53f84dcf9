// English translation of the tr() texts.
#include "core/translation.h"

bool InstallTranslation(int languageIndex)
{
    (void)languageIndex;
    return false;
}
