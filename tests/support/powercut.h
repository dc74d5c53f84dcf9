// A process killed in the middle of a change of files: the change runs in a child process that ends at
// once (as kill -9 would) before its n-th file operation, counting every write, truncation, sync and
// deletion SQLite makes and every step the program under test announces through Step(); the parent then
// looks at what the next start finds.
#pragma once

#include <functional>

namespace PowerCut {

enum class Run {
    Cut,       // ended before the operation
    Finished,  // the work returned true before it came to the operation
    Failed,    // the work returned false, crashed or hung
};

// From here on the child's file operations count (what comes before sets the scene).
void Begin();

// Counts one file operation of the program under test; in a process armed to end at this one, ends it.
// Does nothing in a process that is not armed.
void Step();

// Runs `work` in a child process that ends before its `n`-th file operation (counted from 1) after the work
// called Begin(). The parent must hold no open SQLite connection to the files the work changes.
Run RunCutAt(int n, const std::function<bool()> &work);

}  // namespace PowerCut
