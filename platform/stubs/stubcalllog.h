// The calls a stand-in library took, one line each with its arguments, for the tests that read them
// back. The stand-in guards it with its own mutex.
#pragma once

#include <string>
#include <vector>

class StubCallLog
{
public:
    // Appends one call, written as printf writes `format` with its arguments (at most 255 characters).
    void Record(const char *format, ...) __attribute__((format(printf, 2, 3)));
    // The calls since the last clear, one a line; valid until the next Text.
    const char *Text();
    void Clear() { calls_.clear(); }

private:
    std::vector<std::string> calls_;
    std::string text_;
};
