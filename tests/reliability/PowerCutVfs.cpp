// The power cut of the crash soak: linked into a copy of the game (racer_powercut), this file
// puts a VFS of its own in front of SQLite's default one, before main() runs. It passes every
// call through and counts the writes (xWrite and xTruncate) to every file the game opens,
// the save and the analytics queue alike. Set by the environment:
//
//   RACER_POWER_CUT=N:keep   at write N the power goes: the process ends at once (exit 75),
//                            write N and everything after never reach the disk
//   RACER_POWER_CUT=N:lose   the same, and what was written since each file's last sync is
//                            lost too, as a disk cache that loses power loses it (the old
//                            bytes are put back and the file cut to its synced length)
//   RACER_POWER_CUT_COUNT=F  at exit, writes the number of writes made to file F
//
// With neither set it changes nothing. SQLite's memory-mapped reads are refused (xFetch gives
// no pointer), so every change goes through xWrite and is counted.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kCutExitCode = 75;

struct Undo {
    sqlite3_int64 offset;
    std::vector<char> old;  // the bytes that stood there (shorter at the end of the file)
};

struct ShimFile {
    sqlite3_file base;   // our methods
    sqlite3_file* real;  // the default VFS's file, just after this struct
    sqlite3_int64 syncedSize;
    std::vector<Undo>* undo;  // writes since the last sync, oldest first
    ShimFile* next;
};

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;
long long g_writes = 0;
long long g_cutAt = 0;  // 0: never
bool g_lose = false;
std::string g_countFile;
ShimFile* g_open = nullptr;  // every open file, for the cut

ShimFile* shim(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f);
}

// Puts back what each open file held at its last sync, then ends the process.
[[noreturn]] void cut() {
    if (g_lose) {
        for (ShimFile* f = g_open; f; f = f->next) {
            for (auto it = f->undo->rbegin(); it != f->undo->rend(); ++it)
                if (!it->old.empty())
                    f->real->pMethods->xWrite(f->real, it->old.data(), static_cast<int>(it->old.size()),
                                              it->offset);
            f->real->pMethods->xTruncate(f->real, f->syncedSize);
        }
    }
    _exit(kCutExitCode);
}

// Counts one write; the cut comes before the write it falls on.
void countWrite() {
    ++g_writes;
    if (g_cutAt > 0 && g_writes >= g_cutAt) cut();
}

sqlite3_int64 sizeOf(sqlite3_file* real) {
    sqlite3_int64 size = 0;
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK) size = 0;
    return size;
}

int xClose(sqlite3_file* f) {
    ShimFile* s = shim(f);
    for (ShimFile** p = &g_open; *p; p = &(*p)->next)
        if (*p == s) {
            *p = s->next;
            break;
        }
    delete s->undo;
    s->undo = nullptr;
    return s->real->pMethods->xClose(s->real);
}

int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return shim(f)->real->pMethods->xRead(shim(f)->real, buf, n, off);
}

int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    countWrite();
    ShimFile* s = shim(f);
    if (g_lose) {
        Undo u{.offset = off, .old = {}};
        const sqlite3_int64 size = sizeOf(s->real);
        if (off < size) {
            const auto have = static_cast<size_t>(std::min<sqlite3_int64>(n, size - off));
            u.old.resize(have);
            if (s->real->pMethods->xRead(s->real, u.old.data(), static_cast<int>(have), off) != SQLITE_OK)
                u.old.clear();
        }
        s->undo->push_back(std::move(u));
    }
    return s->real->pMethods->xWrite(s->real, buf, n, off);
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    countWrite();
    return shim(f)->real->pMethods->xTruncate(shim(f)->real, size);
}

int xSync(sqlite3_file* f, int flags) {
    ShimFile* s = shim(f);
    int rc = s->real->pMethods->xSync(s->real, flags);
    if (rc == SQLITE_OK) {
        s->undo->clear();
        s->syncedSize = sizeOf(s->real);
    }
    return rc;
}

int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return shim(f)->real->pMethods->xFileSize(shim(f)->real, size);
}
int xLock(sqlite3_file* f, int lock) {
    return shim(f)->real->pMethods->xLock(shim(f)->real, lock);
}
int xUnlock(sqlite3_file* f, int lock) {
    return shim(f)->real->pMethods->xUnlock(shim(f)->real, lock);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return shim(f)->real->pMethods->xCheckReservedLock(shim(f)->real, out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return shim(f)->real->pMethods->xFileControl(shim(f)->real, op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return shim(f)->real->pMethods->xSectorSize(shim(f)->real);
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return shim(f)->real->pMethods->xDeviceCharacteristics(shim(f)->real);
}
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return shim(f)->real->pMethods->xShmMap(shim(f)->real, page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return shim(f)->real->pMethods->xShmLock(shim(f)->real, offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    shim(f)->real->pMethods->xShmBarrier(shim(f)->real);
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return shim(f)->real->pMethods->xShmUnmap(shim(f)->real, deleteFlag);
}
int xFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;  // no mapped pages: SQLite reads and writes through the calls above
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* s = shim(f);
    s->base.pMethods = nullptr;
    s->real = reinterpret_cast<sqlite3_file*>(s + 1);
    int rc = g_real->xOpen(g_real, name, s->real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;  // SQLite calls no method of a file whose open failed
    if (!s->real->pMethods) return rc;
    s->base.pMethods = &g_methods;
    s->syncedSize = sizeOf(s->real);
    s->undo = new std::vector<Undo>();
    s->next = g_open;
    g_open = s;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    countWrite();
    return g_real->xDelete(g_real, name, syncDir);
}

void writeCount() {
    if (FILE* out = std::fopen(g_countFile.c_str(), "w")) {
        std::fprintf(out, "%lld\n", g_writes);
        std::fclose(out);
    }
}

// Registers the shim as SQLite's default VFS when the environment asks for it.
struct Install {
    Install() {
        const char* cutAt = std::getenv("RACER_POWER_CUT");
        const char* count = std::getenv("RACER_POWER_CUT_COUNT");
        if (!cutAt && !count) return;
        if (cutAt) {
            char* end = nullptr;
            g_cutAt = std::strtoll(cutAt, &end, 10);
            g_lose = end && std::strcmp(end, ":lose") == 0;
            if (g_cutAt <= 0 || !end || (std::strcmp(end, ":keep") != 0 && !g_lose)) {
                std::fprintf(stderr, "RACER_POWER_CUT: N:keep or N:lose, not %s\n", cutAt);
                std::exit(2);
            }
        }
        if (count) {
            g_countFile = count;
            std::atexit(writeCount);
        }
        g_real = sqlite3_vfs_find(nullptr);
        g_vfs = *g_real;
        g_vfs.zName = "powercut";
        g_vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_real->szOsFile;
        g_vfs.xOpen = xOpen;
        g_vfs.xDelete = xDelete;
        g_methods = sqlite3_io_methods{
            .iVersion = 3,
            .xClose = xClose,
            .xRead = xRead,
            .xWrite = xWrite,
            .xTruncate = xTruncate,
            .xSync = xSync,
            .xFileSize = xFileSize,
            .xLock = xLock,
            .xUnlock = xUnlock,
            .xCheckReservedLock = xCheckReservedLock,
            .xFileControl = xFileControl,
            .xSectorSize = xSectorSize,
            .xDeviceCharacteristics = xDeviceCharacteristics,
            .xShmMap = xShmMap,
            .xShmLock = xShmLock,
            .xShmBarrier = xShmBarrier,
            .xShmUnmap = xShmUnmap,
            .xFetch = xFetch,
            .xUnfetch = xUnfetch,
        };
        sqlite3_vfs_register(&g_vfs, 1);
    }
} g_install;

}  // namespace
