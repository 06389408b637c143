#include "platform/store/StoreDatabase.h"

#include <cassert>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/core/Printable.h"

namespace platform {

namespace {

// Each entry brings a file from version toVersion - 1 to toVersion. New versions append an
// entry; entries are never edited once released, since old saves replay them. `tables` lists,
// in name order, everything a file of that version holds: a file with other tables, views,
// indexes or triggers is not a save of ours.
struct Migration {
    int toVersion;
    const char* sql;
    const char* tables;
};
constexpr Migration kMigrations[] = {
    {.toVersion = 1,
     .sql = "CREATE TABLE IF NOT EXISTS ints(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
            "WITHOUT ROWID;"
            "CREATE TABLE IF NOT EXISTS floats(key TEXT PRIMARY KEY NOT NULL, value REAL) WITHOUT ROWID;",
     .tables = "table floats, table ints"},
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

constexpr char kHeader[] = "SQLite format 3";  // with its NUL: the first 16 bytes of a database
constexpr size_t kHeaderSize = 100;

// SQLite's verdicts can run over several lines; a log line is one.
std::string oneLine(std::string text) {
    for (size_t at; (at = text.find('\n')) != std::string::npos;) text.replace(at, 1, "; ");
    return text;
}

// Settings for a file that may come from anywhere: its schema cannot run code of its own
// (triggers, views) on our statements, it cannot be edited behind SQLite's back, and closing
// checkpoints nothing into the file until open() has accepted it.
void harden(sqlite3* db) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

// A "file:" URI for `path` (the immutable flag exists only in URIs): every byte but the
// unreserved ones and '/' percent-encoded, so '?', '#' and '%' in a path stay part of it.
std::string fileUri(const std::string& path) {
    std::string out = "file:";
    for (unsigned char c : bytesOf(path)) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// What column `col` holds, as a log line shows it.
std::string describe(sqlite3_stmt* s, int col) {
    switch (sqlite3_column_type(s, col)) {
        case SQLITE_NULL:
            return "NULL";
        case SQLITE_BLOB:
            return "a blob of " + std::to_string(sqlite3_column_bytes(s, col)) + " bytes";
        case SQLITE_TEXT:
            return "the text " + quoted(reinterpret_cast<const char*>(sqlite3_column_text(s, col)), 40);
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_column_int64(s, col));
        default: {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.9g", sqlite3_column_double(s, col));
            return buf;
        }
    }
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
    r.error = oneLine(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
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
    harden(db_);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        close();
        return {Status::Unavailable, "the file is read-only"};
    }
    // The running game owns its save: an exclusive lock, held until the file is closed, spares
    // every commit the lock calls (half its cost), keeps the journal's index in memory (no
    // "-shm" file), and stops a second copy of the game from interleaving its writes with
    // ours (that copy waits busy_timeout, then plays on without writing). Small pages keep
    // each commit's journal append small; page_size only applies to a new file.
    Result r = exec("PRAGMA locking_mode=EXCLUSIVE");
    if (r.ok()) r = exec("PRAGMA page_size=1024");
    if (r.ok()) r = judgeContents(db_);
    if (r.status == Status::Newer) return r;  // read, never written, never checkpointed
    if (!r.ok()) {
        close();
        return r;
    }
    // Accepted: from here on closing may checkpoint the journal into the file as usual.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    r = migrate();
    if (r.ok()) r = prepareAll();
    if (!r.ok()) close();
    return r;
}

StoreDatabase::Result StoreDatabase::openToRead(const std::string& path) {
    close();
    // immutable: no lock, no journal, nothing created beside the file; its bytes as they are.
    int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2((fileUri(path) + "?mode=ro&immutable=1").c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        Result r = fail(rc);
        close();
        return r;
    }
    harden(db_);
    Result r = judgeContents(db_);
    if (!r.ok() && r.status != Status::Newer) close();
    return r;
}

StoreDatabase::Result StoreDatabase::judgeHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {Status::Unavailable, "cannot read the file"};
    char head[kHeaderSize];
    in.read(head, sizeof head);
    const auto got = static_cast<size_t>(in.gcount());
    if (got == 0) return {};  // an empty file becomes a database on the first write
    if (got < kHeaderSize)
        return {Status::Damaged, "only " + std::to_string(got) + " bytes, too short for a database"};
    if (std::string_view(head, sizeof kHeader) != std::string_view(kHeader, sizeof kHeader))
        return {Status::Damaged, "not a database (no SQLite header)"};
    return {};
}

StoreDatabase::Result StoreDatabase::judgeContents(sqlite3* db) {
    auto failOn = [db](int rc) {
        Result r;
        r.status = isDamage(rc) ? Status::Damaged : Status::Unavailable;
        r.error = oneLine(sqlite3_errmsg(db));
        return r;
    };
    Statement s;
    auto query = [&](const char* sql) -> Result {
        s.reset();  // before preparing: finalizing clears the connection's error message
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        s.reset(raw);
        return rc == SQLITE_OK ? Result{} : failOn(rc);
    };

    // The first read of the file: this is where "not a database" shows, and quick_check walks
    // every page so damage is caught before anything is written. A save is a few pages, so
    // this costs well under a millisecond.
    Result r = query("PRAGMA quick_check(1)");
    if (!r.ok()) return r;
    int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return failOn(rc);
    const unsigned char* text = sqlite3_column_text(s.get(), 0);
    std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
    if (verdict != "ok") return {Status::Damaged, oneLine(verdict)};

    if (!(r = query("PRAGMA user_version")).ok()) return r;
    if ((rc = sqlite3_step(s.get())) != SQLITE_ROW) return failOn(rc);
    const int version = sqlite3_column_int(s.get(), 0);
    if (version > kSchemaVersion)
        return {Status::Newer, "schema version " + std::to_string(version) + " is newer than " +
                                   std::to_string(kSchemaVersion)};

    std::string objects;  // "table floats, table ints"
    if (!(r = query("SELECT type, name FROM sqlite_schema ORDER BY name, type")).ok()) return r;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        auto type = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        auto name = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
        if (!objects.empty()) objects += ", ";
        objects += std::string(type ? type : "?") + " " + (name ? name : "");
    }
    if (rc != SQLITE_DONE) return failOn(rc);
    auto notOurs = [](const std::string& why) {
        return Result{Status::Damaged, "not a save of this game (" + why + ")"};
    };
    if (version < 0) return notOurs("schema version " + std::to_string(version));
    if (version == 0) {
        if (objects.empty()) return {};  // a new database: the migrations make it a save
        return notOurs("no schema version, and it holds " + printable(objects, 120));
    }
    const char* expected = nullptr;
    for (const Migration& m : kMigrations)
        if (m.toVersion == version) expected = m.tables;
    assert(expected);
    if (objects != expected) return notOurs("it holds " + printable(objects, 120));
    // The right names with other columns are another program's tables too.
    for (const char* sql : {"SELECT key, value FROM ints LIMIT 0", "SELECT key, value FROM floats LIMIT 0"})
        if (!(r = query(sql)).ok()) return notOurs(r.error);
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
    assert(version <= kSchemaVersion && "judgeContents lets no newer file through");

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
    // A key that is not text (a hostile file may hold any type there) is damage too.
    auto keyOf = [&](bool isFloat, std::string& key) {
        if (sqlite3_column_type(s.get(), 0) == SQLITE_TEXT) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
            key.assign(text, static_cast<size_t>(sqlite3_column_bytes(s.get(), 0)));
            return true;
        }
        rows.bad.push_back({.isFloat = isFloat, .badKey = true, .key = "", .held = describe(s.get(), 0)});
        return false;
    };
    Result r = prepare(s, "SELECT key, value FROM ints");
    if (!r.ok()) return r;
    int rc;
    std::string key;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        if (!keyOf(false, key)) continue;
        // Read as 64 bits: read as an int, 2^32 + 3 would quietly become 3.
        const sqlite3_int64 v = sqlite3_column_int64(s.get(), 1);
        if (sqlite3_column_type(s.get(), 1) == SQLITE_INTEGER && v >= INT_MIN && v <= INT_MAX)
            rows.ints.emplace_back(key, static_cast<int>(v));
        else
            rows.bad.push_back({.isFloat = false, .key = key, .held = describe(s.get(), 1)});
    }
    if (rc != SQLITE_DONE) return fail(rc);

    r = prepare(s, "SELECT key, value FROM floats");
    if (!r.ok()) return r;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        if (!keyOf(true, key)) continue;
        const int type = sqlite3_column_type(s.get(), 1);
        const double v = sqlite3_column_double(s.get(), 1);
        // Beyond FLT_MAX a double has no float (the conversion is undefined); NULL, infinity
        // and NaN are no amount of anything.
        if ((type == SQLITE_FLOAT || type == SQLITE_INTEGER) && std::isfinite(v) && std::fabs(v) <= FLT_MAX)
            rows.floats.emplace_back(key, static_cast<float>(v));
        else
            rows.bad.push_back({.isFloat = true, .key = key, .held = describe(s.get(), 1)});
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
