// The child process and the SQLite file layer that counts its operations.
#include "powercut.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Runs work in a forked child whose SQLite file operations pass through a counting layer, and ends
// that child at a chosen operation. RunCutAt() forks, installs the layer and arms the counter. The
// work then calls Begin(), after which each counted operation goes through Step(), which leaves
// with CutExit when the number is reached. The parent polls for the end of the child and turns its
// exit status into a Run value.
constexpr int CutExit = 77;
constexpr int HungAfterSeconds = 60;

// The counters are plain globals: fork() gives the child its own copy, so arming the child leaves
// the parent's cutAt at 0 and Step() idle there.
int cutAt = 0;  // 0: not armed
bool counting = false;
int operations = 0;

sqlite3_vfs *realVfs = nullptr;
sqlite3_vfs cutVfs;
sqlite3_io_methods cutMethods;

// An open file of the counting layer; the file of the real layer follows it in the same allocation.
struct CutFile
{
    // Must stay the first member: SQLite passes sqlite3_file pointers, and Real() casts them back
    // to CutFile.
    sqlite3_file base;
    sqlite3_file *real;
};

sqlite3_file *Real(sqlite3_file *file) { return reinterpret_cast<CutFile *>(file)->real; }

int Close(sqlite3_file *f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file *f, void *data, int amount, sqlite3_int64 offset)
{
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset)
{
    // Step() comes before the real call, so a cut at this write leaves the file without it.
    // Truncate, Sync and Delete keep the same order.
    PowerCut::Step();
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file *f, sqlite3_int64 size)
{
    PowerCut::Step();
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file *f, int flags)
{
    PowerCut::Step();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file *f, sqlite3_int64 *size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file *f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file *f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file *f, int *out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file *f, int op, void *arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file *f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file *f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file *f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file *f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file *f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out)
{
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file *f, sqlite3_int64 offset, void *page) { return Real(f)->pMethods->xUnfetch(Real(f), offset, page); }

int Open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *cut = reinterpret_cast<CutFile *>(file);
    // The real file's space begins right behind this struct; InstallLayer() asks for both sizes
    // together in szOsFile.
    cut->real = reinterpret_cast<sqlite3_file *>(cut + 1);
    // SQLite calls xClose only when pMethods is set, so it stays null unless the real layer has
    // set its own, even where the open fails.
    cut->base.pMethods = nullptr;
    const int rc = realVfs->xOpen(realVfs, name, cut->real, flags, outFlags);
    if (cut->real->pMethods) {
        // The version tells SQLite which methods it may call: 2 adds the shared memory calls, 3
        // adds Fetch and Unfetch. It must not promise more than the real file offers, nor more
        // than the 3 this table covers.
        cutMethods.iVersion = cut->real->pMethods->iVersion < 3 ? cut->real->pMethods->iVersion : 3;
        cut->base.pMethods = &cutMethods;
    }
    return rc;
}

int Delete(sqlite3_vfs *, const char *name, int syncDir)
{
    PowerCut::Step();
    return realVfs->xDelete(realVfs, name, syncDir);
}

// Every file SQLite opens from here on goes through the counting layer.
void InstallLayer()
{
    realVfs = sqlite3_vfs_find(nullptr);
    // Starts as a copy, so whatever is not replaced below (paths, time, randomness) still runs the
    // real layer's functions.
    cutVfs = *realVfs;
    cutVfs.pNext = nullptr;
    cutVfs.zName = "powercut";
    cutVfs.szOsFile = int(sizeof(CutFile)) + realVfs->szOsFile;
    cutVfs.xOpen = Open;
    cutVfs.xDelete = Delete;
    cutMethods = sqlite3_io_methods{3,        Close,     Read,       Write,        Truncate,    Sync,
                                    FileSize, Lock,      Unlock,     CheckReservedLock, FileControl, SectorSize,
                                    DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};
    // The 1 makes this the default layer, so connections opened without naming one use it too.
    sqlite3_vfs_register(&cutVfs, 1);
}
}  // namespace

void PowerCut::Begin()
{
    // Restarts the count, so with n = 1 the first operation after this call is the one cut.
    counting = true;
    operations = 0;
}

void PowerCut::Step()
{
    // With cutAt = 3 the first two operations go ahead and the third call ends the process before
    // its operation. _exit() runs no destructors or exit handlers, so nothing gets tidied up on
    // the way out.
    if (cutAt > 0 && counting && ++operations >= cutAt)
        _exit(CutExit);
}

PowerCut::Run PowerCut::RunCutAt(int n, const std::function<bool()> &work)
{
    // Text still buffered here would be copied into the child and printed a second time when the
    // child flushes.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0)
        return Run::Failed;
    if (child == 0) {
        // Done after the fork, so the parent's SQLite keeps its normal file layer.
        InstallLayer();
        operations = 0;
        cutAt = n;
        const bool done = work();
        // _exit() does not flush the stdio buffers, so the child's messages would be lost without
        // this.
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(done ? 0 : 1);
    }
    int status = 0;
    const std::time_t until = std::time(nullptr) + HungAfterSeconds;
    for (;;) {
        // WNOHANG returns at once, which lets the loop watch the clock and stop a child that
        // hangs.
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            break;
        if (ended < 0 || std::time(nullptr) > until) {
            kill(child, SIGKILL);
            // Collects the killed child, so that no zombie is left behind.
            waitpid(child, &status, 0);
            return Run::Failed;
        }
        usleep(2000);
    }
    // A child ended by a signal, such as a crash, has no exit code to read and counts as Failed.
    if (!WIFEXITED(status))
        return Run::Failed;
    if (WEXITSTATUS(status) == CutExit)
        return Run::Cut;
    return WEXITSTATUS(status) == 0 ? Run::Finished : Run::Failed;
}
