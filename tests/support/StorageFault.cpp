/*
 * Registers a SQLite VFS that wraps the default one and, while armed, answers chosen calls with
 * error codes. The constructor finds the real VFS and puts the layer in its place, so connections
 * opened later without naming a VFS go through xOpen, which pairs each real file with a LayerFile.
 * From then on SQLite calls the methods in LAYER_METHODS, which forward to the real file unless
 * refuse stops them. arm, disarm and these methods share one global state, so arming also affects
 * connections that are already open.
 */
#include "support/StorageFault.h"

#include <sqlite3.h>

#include <atomic>
#include <stdexcept>

namespace enginetest {
namespace {

// One fault layer at a time; SQLite's VFS list is process-wide anyway.
struct FaultState {
    // The default VFS from before the layer. Its functions are handed this pointer, not the layer
    // they were called through.
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs layer{};
    bool installed = false;
    std::atomic<bool> armed{false};
    StorageFault::Kind kind = StorageFault::Kind::DiskFull;
    std::atomic<std::size_t> refusals{0};
};
FaultState state;

// Our file: the methods table first, as SQLite expects, then the real file's own storage.
struct LayerFile {
    sqlite3_file base;
    // The real file's bytes start right behind this struct. The room is there because the
    // constructor adds the real szOsFile to the layer's own.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
LayerFile* layerOf(sqlite3_file* file) {
    return reinterpret_cast<LayerFile*>(file);
}

// Decides whether an armed fault stops a call, and counts it if so. Writes and truncates pass true
// and are refused under DiskFull and IoError; syncs pass false and are refused under IoError
// alone. JournalForbidden acts in xOpen, so it refuses nothing here.
bool refuse(bool forWrite) {
    if (!state.armed || state.kind == StorageFault::Kind::JournalForbidden) {
        return false;
    }
    if (!forWrite && state.kind != StorageFault::Kind::IoError) {
        return false;
    }
    ++state.refusals;
    return true;
}

// Used by xWrite alone; a refused truncate or sync has an I/O error code of its own, even under
// DiskFull.
int writeRefusal() {
    return state.kind == StorageFault::Kind::DiskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
}

int xClose(sqlite3_file* f) {
    sqlite3_file* real = layerOf(f)->real();
    const int rc = real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
    // SQLite takes a null pMethods to mean that the file is not open.
    f->pMethods = nullptr;
    return rc;
}
// Reads have no refusal check, so the layer passes them on under each kind of fault.
int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = layerOf(f)->real();
    return real->pMethods->xRead(real, buffer, amount, offset);
}
int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (refuse(true)) {
        return writeRefusal();
    }
    sqlite3_file* real = layerOf(f)->real();
    return real->pMethods->xWrite(real, buffer, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (refuse(true)) {
        return SQLITE_IOERR_TRUNCATE;
    }
    sqlite3_file* real = layerOf(f)->real();
    return real->pMethods->xTruncate(real, size);
}
int xSync(sqlite3_file* f, int flags) {
    if (refuse(false)) {
        return SQLITE_IOERR_FSYNC;
    }
    sqlite3_file* real = layerOf(f)->real();
    return real->pMethods->xSync(real, flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    sqlite3_file* real = layerOf(f)->real();
    return real->pMethods->xFileSize(real, size);
}
int xLock(sqlite3_file* f, int level) {
    sqlite3_file* real = layerOf(f)->real();
    return real->pMethods->xLock(real, level);
}
int xUnlock(sqlite3_file* f, int level) {
    sqlite3_file* real = layerOf(f)->real();
    return real->pMethods->xUnlock(real, level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    sqlite3_file* real = layerOf(f)->real();
    return real->pMethods->xCheckReservedLock(real, out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    sqlite3_file* real = layerOf(f)->real();
    return real->pMethods->xFileControl(real, op, arg);
}
int xSectorSize(sqlite3_file* f) {
    sqlite3_file* real = layerOf(f)->real();
    return real->pMethods->xSectorSize(real);
}
int xDeviceCharacteristics(sqlite3_file* f) {
    sqlite3_file* real = layerOf(f)->real();
    return real->pMethods->xDeviceCharacteristics(real);
}

// Version 1: no shared memory, so no WAL; the store uses the rollback journal.
sqlite3_io_methods layerMethods() {
    sqlite3_io_methods methods{};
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
    return methods;
}
// One table serves all files the layer opens, since each method finds its real file through the f
// it is given.
const sqlite3_io_methods LAYER_METHODS = layerMethods();

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    // Null from the start, so that the refusal below leaves SQLite nothing to close.
    f->pMethods = nullptr;
    // Covers the rollback journal, the super-journal and the WAL file. The main database,
    // temporary files and statement journals can still be opened.
    const bool journal =
        (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL)) != 0;
    if (state.armed && state.kind == StorageFault::Kind::JournalForbidden && journal) {
        ++state.refusals;
        return SQLITE_CANTOPEN;
    }
    sqlite3_file* real = layerOf(f)->real();
    const int rc = state.real->xOpen(state.real, name, real, flags, outFlags);
    // SQLite calls xClose even on a failed open once pMethods is set; only set it when the
    // real file is there to close.
    if (real->pMethods != nullptr) {
        f->pMethods = &LAYER_METHODS;
    }
    return rc;
}

// Everything but opening goes straight to the real file system.
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return state.real->xDelete(state.real, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return state.real->xAccess(state.real, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return state.real->xFullPathname(state.real, name, size, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) {
    return state.real->xDlOpen(state.real, name);
}
void xDlError(sqlite3_vfs*, int size, char* out) {
    state.real->xDlError(state.real, size, out);
}
void (*xDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return state.real->xDlSym(state.real, handle, symbol);
}
void xDlClose(sqlite3_vfs*, void* handle) {
    state.real->xDlClose(state.real, handle);
}
int xRandomness(sqlite3_vfs*, int size, char* out) {
    return state.real->xRandomness(state.real, size, out);
}
int xSleep(sqlite3_vfs*, int micros) {
    return state.real->xSleep(state.real, micros);
}
int xCurrentTime(sqlite3_vfs*, double* out) {
    return state.real->xCurrentTime(state.real, out);
}
int xGetLastError(sqlite3_vfs*, int size, char* out) {
    return state.real->xGetLastError != nullptr ? state.real->xGetLastError(state.real, size, out)
                                                : 0;
}

} // namespace

StorageFault::StorageFault() {
    // A second layer would find the first one as the default and, as both share state, end up
    // forwarding to itself.
    if (state.installed) {
        throw std::logic_error("one StorageFault at a time");
    }
    sqlite3_initialize();
    state.real = sqlite3_vfs_find(nullptr);
    if (state.real == nullptr) {
        throw std::runtime_error("SQLite has no default file system");
    }
    sqlite3_vfs& layer = state.layer;
    layer = sqlite3_vfs{};
    // With version 1 SQLite looks at no field after xGetLastError, so the later ones can stay
    // null.
    layer.iVersion = 1;
    // SQLite allocates szOsFile bytes for each file: our struct first, then the real VFS's part.
    // With 8-byte pointers and a real size of 120, that is 8 + 120 = 128.
    layer.szOsFile = static_cast<int>(sizeof(LayerFile)) + state.real->szOsFile;
    layer.mxPathname = state.real->mxPathname;
    layer.zName = "scratch-storage-fault";
    layer.xOpen = xOpen;
    layer.xDelete = xDelete;
    layer.xAccess = xAccess;
    layer.xFullPathname = xFullPathname;
    layer.xDlOpen = xDlOpen;
    layer.xDlError = xDlError;
    layer.xDlSym = xDlSym;
    layer.xDlClose = xDlClose;
    layer.xRandomness = xRandomness;
    layer.xSleep = xSleep;
    layer.xCurrentTime = xCurrentTime;
    layer.xGetLastError = xGetLastError;
    // The 1 makes the layer the default, which is how code that names no VFS comes to use it.
    if (sqlite3_vfs_register(&layer, 1) != SQLITE_OK) {
        throw std::runtime_error("cannot register the storage fault layer");
    }
    state.installed = true;
    state.armed = false;
    state.refusals = 0;
}

StorageFault::~StorageFault() {
    state.armed = false;
    // Removes the layer, then makes the real VFS the default again; it was registered all along,
    // so this second call just moves it back to the front.
    sqlite3_vfs_unregister(&state.layer);
    sqlite3_vfs_register(state.real, 1);
    state.installed = false;
}

void StorageFault::arm(Kind kind) {
    // armed is set last, so when no fault was armed before, a thread that sees it set also sees
    // the new kind and the zeroed count.
    state.kind = kind;
    state.refusals = 0;
    state.armed = true;
}

void StorageFault::disarm() {
    state.armed = false;
}

// disarm leaves the count alone; arm and a new StorageFault reset it. A test can therefore disarm
// first and read it afterwards.
std::size_t StorageFault::refusals() const {
    return state.refusals;
}

const char* kindName(StorageFault::Kind kind) {
    switch (kind) {
    case StorageFault::Kind::DiskFull:
        return "DiskFull";
    case StorageFault::Kind::IoError:
        return "IoError";
    case StorageFault::Kind::JournalForbidden:
        return "JournalForbidden";
    }
    // Reached just for a number cast to Kind that matches no case. With no default in the switch,
    // compilers can warn when a new kind is left out.
    return "?";
}

} // namespace enginetest
