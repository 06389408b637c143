#include "platform/store/StoreDatabase.h"

#include <cassert>
#include <cmath>
#include <string>

namespace platform {

namespace {

// Each entry brings a file from version toVersion - 1 to toVersion. New versions append an
// entry; entries are never edited once released, since old saves replay them.
struct Migration {
    int toVersion;
    const char* sql;
};
constexpr Migration kMigrations[] = {
    {1,
     "CREATE TABLE IF NOT EXISTS ints(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
     "WITHOUT ROWID;"
     "CREATE TABLE IF NOT EXISTS floats(key TEXT PRIMARY KEY NOT NULL, value REAL) WITHOUT ROWID;"},
};
static_assert(kMigrations[std::size(kMigrations) - 1].toVersion == StoreDatabase::kSchemaVersion);

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A view's data may be null for an empty key; SQLite would bind that as NULL, not "".
const char* textOf(std::string_view s) {
    return s.data() ? s.data() : "";
}

}  // namespace

StoreDatabase::~StoreDatabase() {
    close();
}

void StoreDatabase::close() {
    upsertInt_.reset();
    upsertFloat_.reset();
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

StoreDatabase::Result StoreDatabase::fail(int rc) const {
    Result r;
    r.status = isDamage(rc) ? Status::Damaged : Status::Unavailable;
    r.error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return r;
}

StoreDatabase::Result StoreDatabase::exec(const char* sql) {
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Result{} : fail(rc);
}

StoreDatabase::Result StoreDatabase::prepare(Statement& out, const char* sql) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    out.reset(s);
    return rc == SQLITE_OK ? Result{} : fail(rc);
}

StoreDatabase::Result StoreDatabase::open(const std::string& path) {
    close();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        Result r = fail(rc);
        close();
        return r;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // The running game owns its save: an exclusive lock, held until the file is closed, spares
    // every commit the lock calls (half its cost), keeps the journal's index in memory (no
    // "-shm" file), and stops a second copy of the game from interleaving its writes with
    // ours (that copy waits busy_timeout, then plays on in memory and retries). Small pages
    // keep each commit's journal append small; page_size only applies to a new file.
    Result r = exec("PRAGMA locking_mode=EXCLUSIVE");
    if (r.ok()) r = exec("PRAGMA page_size=1024");
    if (!r.ok()) {
        close();
        return r;
    }

    r = check();
    if (r.ok()) r = migrate();
    if (r.status == Status::Newer) return r;
    if (r.ok()) r = prepareAll();
    if (!r.ok()) close();
    return r;
}

StoreDatabase::Result StoreDatabase::check() {
    // The first read of the file: this is where "not a database" shows, and quick_check
    // walks every page so a damaged file is caught before anything is written into it.
    // A save is a few pages, so this costs well under a millisecond.
    Statement s;
    Result r = prepare(s, "PRAGMA quick_check(1)");
    if (!r.ok()) return r;  // a file that is not a database fails already here
    int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return fail(rc);
    const unsigned char* text = sqlite3_column_text(s.get(), 0);
    std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
    if (verdict != "ok") return {Status::Damaged, verdict};
    return {};
}

StoreDatabase::Result StoreDatabase::migrate() {
    Statement s;
    Result r = prepare(s, "PRAGMA user_version");
    if (!r.ok()) return r;
    int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return fail(rc);
    int version = sqlite3_column_int(s.get(), 0);
    s.reset();

    if (version > kSchemaVersion)
        return {Status::Newer, "schema version " + std::to_string(version) + " is newer than " +
                                   std::to_string(kSchemaVersion)};

    // The journal mode is kept in the file; the synchronous level is per connection.
    r = exec("PRAGMA journal_mode=WAL");
    if (r.ok()) r = exec("PRAGMA synchronous=NORMAL");
    if (!r.ok() || version == kSchemaVersion) return r;

    // All steps and the new version in one commit: a crash mid-way leaves the old version.
    r = exec("BEGIN IMMEDIATE");
    if (!r.ok()) return r;
    for (const Migration& m : kMigrations) {
        if (m.toVersion <= version) continue;
        r = exec(m.sql);
        if (r.ok()) r = exec(("PRAGMA user_version = " + std::to_string(m.toVersion)).c_str());
        if (!r.ok()) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return r;
        }
    }
    r = exec("COMMIT");
    if (!r.ok()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return r;
}

StoreDatabase::Result StoreDatabase::prepareAll() {
    Result r = prepare(upsertInt_,
                       "INSERT INTO ints(key, value) VALUES(?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (r.ok())
        r = prepare(upsertFloat_,
                    "INSERT INTO floats(key, value) VALUES(?1, ?2) "
                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (r.ok()) r = prepare(begin_, "BEGIN IMMEDIATE");
    if (r.ok()) r = prepare(commit_, "COMMIT");
    if (r.ok()) r = prepare(rollback_, "ROLLBACK");
    // The file checked out as a database but its tables are not a save's (no such table or
    // column): treat it like a damaged save, moved aside and never written to.
    if (!r.ok() && (sqlite3_errcode(db_) & 0xff) == SQLITE_ERROR) r.status = Status::Damaged;
    return r;
}

StoreDatabase::Result StoreDatabase::load(Rows& rows) {
    assert(db_);
    rows = {};
    Statement s;
    Result r = prepare(s, "SELECT key, value FROM ints");
    if (!r.ok()) return r;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        auto key = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        rows.ints.emplace_back(key ? key : "", sqlite3_column_int(s.get(), 1));
    }
    if (rc != SQLITE_DONE) return fail(rc);

    r = prepare(s, "SELECT key, value FROM floats");
    if (!r.ok()) return r;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        auto key = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        float value = sqlite3_column_type(s.get(), 1) == SQLITE_NULL
                          ? std::nanf("")
                          : static_cast<float>(sqlite3_column_double(s.get(), 1));
        rows.floats.emplace_back(key ? key : "", value);
    }
    if (rc != SQLITE_DONE) return fail(rc);
    return {};
}

int StoreDatabase::stepOnce(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

int StoreDatabase::bindInt(std::string_view key, int value) {
    sqlite3_stmt* s = upsertInt_.get();
    sqlite3_bind_text(s, 1, textOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, value);
    return stepOnce(s);
}

int StoreDatabase::bindFloat(std::string_view key, float value) {
    sqlite3_stmt* s = upsertFloat_.get();
    sqlite3_bind_text(s, 1, textOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    if (std::isnan(value))
        sqlite3_bind_null(s, 2);
    else
        sqlite3_bind_double(s, 2, value);
    return stepOnce(s);
}

StoreDatabase::Result StoreDatabase::writeInt(std::string_view key, int value) {
    assert(db_ && upsertInt_);
    int rc = bindInt(key, value);
    return rc == SQLITE_OK ? Result{} : fail(rc);
}

StoreDatabase::Result StoreDatabase::writeFloat(std::string_view key, float value) {
    assert(db_ && upsertFloat_);
    int rc = bindFloat(key, value);
    return rc == SQLITE_OK ? Result{} : fail(rc);
}

StoreDatabase::Result StoreDatabase::writeBatch(
    const std::vector<std::pair<std::string_view, int>>& ints,
    const std::vector<std::pair<std::string_view, float>>& floats) {
    assert(db_ && begin_);
    int rc = stepOnce(begin_.get());
    for (auto& [key, value] : ints) {
        if (rc != SQLITE_OK) break;
        rc = bindInt(key, value);
    }
    for (auto& [key, value] : floats) {
        if (rc != SQLITE_OK) break;
        rc = bindFloat(key, value);
    }
    if (rc == SQLITE_OK) rc = stepOnce(commit_.get());
    if (rc == SQLITE_OK) return {};
    Result r = fail(rc);
    if (!sqlite3_get_autocommit(db_)) stepOnce(rollback_.get());
    return r;
}

}  // namespace platform
