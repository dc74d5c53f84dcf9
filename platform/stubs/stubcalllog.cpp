// The call log of a stand-in library.
#include "stubcalllog.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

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

int StubCallLog::Copy(char *out, int size)
{
    const std::string text = Text();
    if (out && size > 0) {
        const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(out, text.data(), n);
        out[n] = 0;
    }
    return static_cast<int>(text.size());
}
