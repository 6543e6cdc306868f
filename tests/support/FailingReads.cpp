// Preloaded into a program under test: SQLite's default file system becomes one whose reads of a
// database file fail, as a failing disk fails them (EIO), once MC_FAIL_READ_AFTER reads have
// succeeded. With MC_READ_COUNT_FILE set, the number of reads tried is written there at exit, so a
// test can choose its points over a whole run.
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

sqlite3_vfs *real = nullptr;
sqlite3_vfs failing;
long readsLeft = -1; // below zero: never fail
long readsTried = 0;

struct FailingFileHandle {
    sqlite3_file base;
    sqlite3_file *inner; // the real file, allocated right after this struct
    bool mainDatabase;
};

sqlite3_io_methods methods;

sqlite3_file *innerOf(sqlite3_file *file)
{
    return reinterpret_cast<FailingFileHandle *>(file)->inner;
}

int xClose(sqlite3_file *file)
{
    sqlite3_file *inner = innerOf(file);
    return inner->pMethods ? inner->pMethods->xClose(inner) : SQLITE_OK;
}

int xRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    auto *handle = reinterpret_cast<FailingFileHandle *>(file);
    if (handle->mainDatabase)
        ++readsTried;
    if (handle->mainDatabase && readsLeft >= 0 && readsLeft-- == 0) {
        errno = EIO;
        return SQLITE_IOERR_READ;
    }
    return handle->inner->pMethods->xRead(handle->inner, buffer, amount, offset);
}

// Everything else goes to the real file unchanged.
#define FORWARD(name, signature, call)                                                                       \
    int name signature                                                                                       \
    {                                                                                                        \
        sqlite3_file *inner = innerOf(file);                                                                 \
        return inner->pMethods->name call;                                                                   \
    }
FORWARD(xWrite, (sqlite3_file * file, const void *data, int amount, sqlite3_int64 offset),
    (inner, data, amount, offset))
FORWARD(xTruncate, (sqlite3_file * file, sqlite3_int64 size), (inner, size))
FORWARD(xSync, (sqlite3_file * file, int flags), (inner, flags))
FORWARD(xFileSize, (sqlite3_file * file, sqlite3_int64 *size), (inner, size))
FORWARD(xLock, (sqlite3_file * file, int lock), (inner, lock))
FORWARD(xUnlock, (sqlite3_file * file, int lock), (inner, lock))
FORWARD(xCheckReservedLock, (sqlite3_file * file, int *out), (inner, out))
FORWARD(xFileControl, (sqlite3_file * file, int op, void *arg), (inner, op, arg))
FORWARD(xSectorSize, (sqlite3_file * file), (inner))
FORWARD(xDeviceCharacteristics, (sqlite3_file * file), (inner))
#undef FORWARD

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *handle = reinterpret_cast<FailingFileHandle *>(file);
    handle->inner = reinterpret_cast<sqlite3_file *>(handle + 1);
    handle->mainDatabase = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = real->xOpen(real, name, handle->inner, flags, outFlags);
    // Only the methods of the real file's generation (no shared memory, no memory mapping) are
    // offered: WAL files are read through xRead too.
    file->pMethods = handle->inner->pMethods ? &methods : nullptr;
    return rc;
}

// SQLite's own default looks at the environment once, before the program's first use of it.
__attribute__((constructor)) void install()
{
    const char *after = std::getenv("MC_FAIL_READ_AFTER");
    if (!after)
        return;
    readsLeft = std::strtol(after, nullptr, 10);
    real = sqlite3_vfs_find(nullptr);
    if (!real)
        return;
    failing = *real;
    failing.zName = "failing-reads";
    failing.szOsFile = int(sizeof(FailingFileHandle)) + real->szOsFile;
    failing.xOpen = xOpen;
    methods = sqlite3_io_methods {};
    methods.iVersion = 1;
    methods.xClose = xClose;
    methods.xRead = xRead;
    methods.xWrite = xWrite;
    methods.xTruncate = xTruncate;
    methods.xSync = xSync;
    methods.xFileSize = xFileSize;
    methods.xLock = xLock;
    methods.xUnlock = xUnlock;
    methods.xCheckReservedLock = xCheckReservedLock;
    methods.xFileControl = xFileControl;
    methods.xSectorSize = xSectorSize;
    methods.xDeviceCharacteristics = xDeviceCharacteristics;
    sqlite3_vfs_register(&failing, 1);
}

__attribute__((destructor)) void writeCount()
{
    const char *countFile = std::getenv("MC_READ_COUNT_FILE");
    if (!countFile || !real)
        return;
    if (FILE *out = std::fopen(countFile, "w")) {
        std::fprintf(out, "%ld\n", readsTried);
        std::fclose(out);
    }
}

} // namespace
