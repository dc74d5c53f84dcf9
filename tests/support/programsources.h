// The program's own source files, for the tests that read the code (its texts, its translations).
#pragma once

#include <QStringList>

namespace ProgramSources {
// Paths relative to the source folder, headers first (lupdate must know every class before its tr()
// calls), each part sorted; the tests, tools, benchmarks and build folders are not the program.
QStringList Relative();
// The same files as absolute paths.
QStringList Absolute();
}  // namespace ProgramSources
