// Update-listing pages of the shapes that once made the parse slow, shared by its test and its benchmark.
#pragma once

#include <QString>

// A listing page with one package whose <pre> carries `count` attributes.
QString ManyAttributesPage(int count);
// A listing page whose document type declares `count` entities (never expanded by the reader).
QString ManyDeclarationsPage(int count);
