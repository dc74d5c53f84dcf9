// The call log of a stand-in library.
#include "stubcalllog.h"

#include <cstdarg>
#include <cstdio>

void StubCallLog::Record(const char *format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    calls_.emplace_back(line);
}

const char *StubCallLog::Text()
{
    text_.clear();
    for (const std::string &call : calls_)
        text_ += call + "\n";
    return text_.c_str();
}
