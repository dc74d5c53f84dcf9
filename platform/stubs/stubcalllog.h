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
    // Appends one call as it is written.
    void Add(const std::string &line) { calls_.push_back(line); }
    // The calls since the last clear, one a line; valid until the next Text.
    const char *Text();
    // The same text copied into `out` (cut to `size` - 1 bytes and ended); the whole text's length.
    int Copy(char *out, int size);
    void Clear() { calls_.clear(); }

private:
    std::vector<std::string> calls_;
    std::string text_;
};
