/*
 * Copies SQLite's default VFS and replaces xOpen, so path-level calls such as delete still reach
 * the original functions. Open puts a small header in front of the real file object and installs
 * I/O methods that find the real file through it and forward to it. `fault` is read at each open,
 * write, truncate and shared-memory extension, so a test can switch it while a database is open.
 * Open files point back to this object, so it must outlive the connections made through it.
 */
#pragma once
// A SQLite VFS in front of the real one that can fail the way a full or
// broken disk does: opening any file, or writing to one. Registered as the
// default while it lives, so code under test needs no change to use it.
#include <sqlite3.h>

#include <cstring>

namespace TestSupport {

class FaultyVfs {
public:
    enum class Fault { None, OpenFails, WritesFail };

    FaultyVfs() {
        // Must come before the registration: afterwards the same lookup would return vfs_ itself.
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "lumora-faulty";
        // SQLite allocates this many bytes per file. The header comes first and the real VFS's
        // file follows: with 8-byte pointers the header takes 24 bytes, and the real file starts
        // at offset 24.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    // Takes the wrapper off SQLite's list, which leaves the VFS that was the default before it in
    // front again.
    ~FaultyVfs() { sqlite3_vfs_unregister(&vfs_); }
    // SQLite holds the address of vfs_, and pAppData holds that of this object, so a copy would
    // point back to the wrong one.
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    Fault fault = Fault::None;

private:
    struct File {
        sqlite3_file base;
        FaultyVfs* owner;
        sqlite3_file* real;
    };
    // SQLite hands back the pointer that Open received, and base is the first member of File, so
    // the cast reaches the header.
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static bool Failing(sqlite3_file* f) { return reinterpret_cast<File*>(f)->owner->fault == Fault::WritesFail; }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FaultyVfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        // After a failed open SQLite still calls xClose unless pMethods is null, so the header is
        // zeroed before the first early return.
        std::memset(f, 0, sizeof(File));
        if (self->fault == Fault::OpenFails) return SQLITE_IOERR;
        f->owner = self;
        f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
        // The real VFS gets its own struct, not the copy, because the copy's pAppData now refers
        // to this object.
        int rc = self->real_->xOpen(self->real_, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK || !f->real->pMethods) return rc;
        self->methods_ = *f->real->pMethods;
        self->methods_.xClose = [](sqlite3_file* x) { return Real(x)->pMethods->xClose(Real(x)); };
        self->methods_.xRead = [](sqlite3_file* x, void* b, int n, sqlite3_int64 o) {
            return Real(x)->pMethods->xRead(Real(x), b, n, o);
        };
        // The test runs at each write, so files opened before the fault was set fail too. Nothing
        // reaches the real file, and SQLite sees a full disk. Reads and syncs go on working.
        self->methods_.xWrite = [](sqlite3_file* x, const void* b, int n, sqlite3_int64 o) {
            return Failing(x) ? SQLITE_FULL : Real(x)->pMethods->xWrite(Real(x), b, n, o);
        };
        self->methods_.xTruncate = [](sqlite3_file* x, sqlite3_int64 n) {
            return Failing(x) ? SQLITE_FULL : Real(x)->pMethods->xTruncate(Real(x), n);
        };
        self->methods_.xSync = [](sqlite3_file* x, int fl) { return Real(x)->pMethods->xSync(Real(x), fl); };
        self->methods_.xFileSize = [](sqlite3_file* x, sqlite3_int64* n) { return Real(x)->pMethods->xFileSize(Real(x), n); };
        self->methods_.xLock = [](sqlite3_file* x, int l) { return Real(x)->pMethods->xLock(Real(x), l); };
        self->methods_.xUnlock = [](sqlite3_file* x, int l) { return Real(x)->pMethods->xUnlock(Real(x), l); };
        self->methods_.xCheckReservedLock = [](sqlite3_file* x, int* r) {
            return Real(x)->pMethods->xCheckReservedLock(Real(x), r);
        };
        self->methods_.xFileControl = [](sqlite3_file* x, int op, void* a) {
            return Real(x)->pMethods->xFileControl(Real(x), op, a);
        };
        self->methods_.xSectorSize = [](sqlite3_file* x) { return Real(x)->pMethods->xSectorSize(Real(x)); };
        self->methods_.xDeviceCharacteristics = [](sqlite3_file* x) {
            return Real(x)->pMethods->xDeviceCharacteristics(Real(x));
        };
        // On a full disk the log's index file cannot grow either.
        self->methods_.xShmMap = [](sqlite3_file* x, int pg, int sz, int ext, void volatile** p) {
            // A call with ext at 0 does not ask for growth, so regions that exist can still be
            // mapped during the fault.
            if (Failing(x) && ext) return SQLITE_IOERR_SHMSIZE;
            return Real(x)->pMethods->xShmMap(Real(x), pg, sz, ext, p);
        };
        self->methods_.xShmLock = [](sqlite3_file* x, int o, int n, int fl) {
            return Real(x)->pMethods->xShmLock(Real(x), o, n, fl);
        };
        self->methods_.xShmBarrier = [](sqlite3_file* x) { Real(x)->pMethods->xShmBarrier(Real(x)); };
        self->methods_.xShmUnmap = [](sqlite3_file* x, int d) { return Real(x)->pMethods->xShmUnmap(Real(x), d); };
        self->methods_.xFetch = [](sqlite3_file* x, sqlite3_int64 o, int n, void** p) {
            return Real(x)->pMethods->xFetch(Real(x), o, n, p);
        };
        self->methods_.xUnfetch = [](sqlite3_file* x, sqlite3_int64 o, void* p) {
            return Real(x)->pMethods->xUnfetch(Real(x), o, p);
        };
        // SQLite checks this before using the shared-memory methods (version 2) and the fetch
        // methods (version 3). A real file of version 1 stays at 1, so forwarders to methods it
        // lacks are not called; 3 is the highest version this table covers.
        self->methods_.iVersion = 3 < f->real->pMethods->iVersion ? 3 : f->real->pMethods->iVersion;
        f->base.pMethods = &self->methods_;
        return SQLITE_OK;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
};

}  // namespace TestSupport
