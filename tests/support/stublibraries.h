// Where the build puts the stand-in libraries of platform/stubs, for the tests that load them.
#pragma once

#include <QString>

// The stand-in library `name` in the build folder (CTest names it; run by hand, a test finds it beside
// its own folder).
QString StubPath(const QString &name);
