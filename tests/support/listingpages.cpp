// Listing pages of many attributes or many declarations.
#include "listingpages.h"

QString ManyAttributesPage(int count)
{
    QString attributes;
    attributes.reserve(count * 10);
    for (int i = 0; i < count; ++i)
        attributes += QString(" a%1=\"\"").arg(i);
    return "<html><body><pre" + attributes + ">Zq5_1.tar.gz  01-Jan-2024 12\n</pre></body></html>";
}

QString ManyDeclarationsPage(int count)
{
    QString declarations;
    for (int i = 0; i < count; ++i)
        declarations += QString("<!ENTITY e%1 \"x\">").arg(i);
    return "<!DOCTYPE html [" + declarations + "]><html><body><pre>Zq5_1.tar.gz  01-Jan-2024 12\n</pre></body></html>";
}
