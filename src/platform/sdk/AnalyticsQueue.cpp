/*
 * Stores analytics events in a SQLite table until they are reported as sent, keeping them in order
 * of arrival. open() tries the file first, replaces it once if it is judged damaged, and otherwise
 * falls back to a database in memory, so the caller gets a queue either way. Events enter through
 * push(), are read without removal by peek(), and move to the sent table through markSent(). Both
 * tables are held to maxQueued_ rows, and the count of events pushed out is kept in the meta
 * table. size_ mirrors the number of queued rows, so it changes only once the database has
 * accepted a change.
 */
#include "platform/sdk/AnalyticsQueue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/store/SaveFile.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// How long a statement waits for another connection's lock before it fails as busy.
constexpr int kBusyTimeoutMs = 2000;

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Gives an empty Statement when the SQL does not compile, for instance because a table or column
// is absent. Callers must test it before binding or stepping; schemaFits() uses this result as its
// whole test.
Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return Statement();
    return Statement(s);
}

void bindText(sqlite3_stmt* s, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once; push() binds the temporary string from
    // encodeParameters(), which is gone before the statement is stepped. The explicit length keeps
    // embedded zero bytes.
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* s, int column) {
    // The text must be fetched before its byte count, since fetching may convert the value and so
    // change its length. NULL becomes an empty string.
    const unsigned char* t = sqlite3_column_text(s, column);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           static_cast<size_t>(sqlite3_column_bytes(s, column)))
             : std::string();
}

// Parameters are kept as a JSON array of {"name", one of "int" / "double" / "string"}.
std::string encodeParameters(const std::vector<AnalyticsParameter>& parameters) {
    Json out = Json::array();
    for (const AnalyticsParameter& p : parameters) {
        Json j = {{"name", p.name}};
        // The key records which type the variant held, so an integer 3 and a double 3.0 come back
        // as the types they were.
        if (const auto* i = std::get_if<std::int64_t>(&p.value)) j["int"] = *i;
        if (const auto* d = std::get_if<double>(&p.value)) j["double"] = *d;
        if (const auto* t = std::get_if<std::string>(&p.value)) j["string"] = *t;
        out.push_back(std::move(j));
    }
    // Invalid UTF-8 in a name or string value is replaced; with the default handler dump() would
    // throw.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::vector<AnalyticsParameter> decodeParameters(const std::string& text) {
    std::vector<AnalyticsParameter> out;
    // With exceptions off, unparsable text gives a discarded value, which is not an array, so the
    // event is still read but without parameters.
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_array()) return out;
    for (const Json& p : j) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) continue;
        // The zero is a placeholder: one of the branches below overwrites it, or the entry is
        // skipped.
        AnalyticsParameter param{p["name"].get<std::string>(), std::int64_t{0}};
        if (p.contains("int") && p["int"].is_number_integer())
            param.value = p["int"].get<std::int64_t>();
        else if (p.contains("double") && p["double"].is_number())
            param.value = p["double"].get<double>();
        else if (p.contains("string") && p["string"].is_string())
            param.value = p["string"].get<std::string>();
        else
            continue;
        out.push_back(std::move(param));
    }
    return out;
}

// Any SELECT passed here must begin with these four columns in this order; sent() adds its own
// column after them, at index 4.
AnalyticsEvent readEvent(sqlite3_stmt* s) {
    // Columns: id, name, params, time_ns.
    AnalyticsEvent e;
    e.id = columnText(s, 0);
    e.name = columnText(s, 1);
    e.parameters = decodeParameters(columnText(s, 2));
    e.timeUnixNano = sqlite3_column_int64(s, 3);
    return e;
}

// Creates the file readable and writable by its owner only, or takes an existing one down to
// that; SQLite gives its journal files the main file's permissions.
bool makePrivate(const std::string& path, std::string& error) {
    // The mode given here applies only when the file is created, and O_NOFOLLOW makes a symbolic
    // link at the path fail to open.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    // Needed for a file that already existed, whose permissions open() leaves alone.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    if (!ok) error = "cannot restrict " + path + " to its owner: " + std::strerror(errno);
    ::close(fd);
    return ok;
}

}  // namespace

std::unique_ptr<AnalyticsQueue> AnalyticsQueue::open(const std::string& path, std::size_t maxQueued) {
    assert(maxQueued > 0);
    std::unique_ptr<AnalyticsQueue> q(new AnalyticsQueue());
    q->maxQueued_ = maxQueued;
    if (path.empty()) {
        q->openMemory();
        return q;
    }
    std::string error;
    if (q->openFile(path, error)) return q;
    // Only an error openFile() marked as damage lets the file be moved. Others, such as a lock or
    // a denied permission, leave it in place with its events and use memory for this run.
    if (error.rfind("damaged:", 0) == 0) {
        std::string why;
        std::optional<std::string> aside = SaveFile::moveAside(path, Clock::now(), why);
        if (aside) {
            std::string again;
            if (q->openFile(path, again)) {
                Log::error("analytics queue " + path + " was damaged (" + error.substr(8) +
                           "): moved it to " + *aside + " and started a fresh queue");
                return q;
            }
            error = again;
        } else {
            error += "; cannot move it aside: " + why;
        }
    }
    Log::error("analytics queue " + path + " cannot be used (" + error +
               "): events are kept in memory for this run");
    q->openMemory();
    return q;
}

AnalyticsQueue::~AnalyticsQueue() {
    if (db_) sqlite3_close_v2(db_);
}

// Also serves as the fallback after a failed openFile(), so it clears the path and starts counting
// from zero.
bool AnalyticsQueue::openMemory() {
    path_.clear();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string error;
    bool ok = rc == SQLITE_OK && migrate(error);
    assert(ok && "an in-memory queue always opens");
    size_ = 0;
    return ok;
}

bool AnalyticsQueue::openFile(const std::string& path, std::string& error) {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    if (!SaveFile::ensureParentDirectory(path, error)) return false;
    if (!makePrivate(path, error)) return false;
    // There is no create flag because makePrivate() has already made the file; an empty file is a
    // valid new database with user_version 0, which migrate() then fills.
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        // SQLite usually hands back a handle even when opening fails. The message is read from it
        // first, then it has to be closed.
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    std::string why;
    // In WAL mode, NORMAL skips the sync on each commit: a power cut may lose the latest commits
    // but does not corrupt the file.
    bool ok = exec("PRAGMA journal_mode=WAL", &why) && exec("PRAGMA synchronous=NORMAL", &why);
    if (ok) {
        // The full check, not the quick one: only it compares the unique index of event ids
        // with the rows, and a file whose index misses rows would take an event id twice.
        Statement check = prepare(db_, "PRAGMA integrity_check(1)");
        ok = check && sqlite3_step(check.get()) == SQLITE_ROW && columnText(check.get(), 0) == "ok";
        if (!ok && why.empty()) why = check ? "integrity check failed" : lastError();
    }
    if (ok) ok = migrate(why);
    if (!ok) {
        // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and
        // 779 & 0xff is 11, SQLITE_CORRUPT. The texts are compared too, because a failed check or
        // an unfit schema is found by statements that themselves ran without such a code.
        int code = sqlite3_extended_errcode(db_) & 0xff;
        bool damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT || why == "integrity check failed" ||
                       why.rfind("unknown schema", 0) == 0;
        error = (damaged ? "damaged:" : "") + why;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }
    path_ = path;
    size_ = countQueued();
    return true;
}

bool AnalyticsQueue::exec(const char* sql, std::string* error) const {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    // The message belongs to SQLite and is freed below, so it is copied here. On success the
    // caller's string is left untouched.
    if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

std::string AnalyticsQueue::lastError() const {
    return db_ ? sqlite3_errmsg(db_) : "no database";
}

bool AnalyticsQueue::migrate(std::string& error) {
    Statement v = prepare(db_, "PRAGMA user_version");
    if (!v || sqlite3_step(v.get()) != SQLITE_ROW) {
        error = lastError();
        return false;
    }
    int version = sqlite3_column_int(v.get(), 0);
    v.reset();
    // The wording matters: openFile() treats a message starting with "unknown schema" as damage,
    // so a file with a higher version is moved aside too.
    if (version > kSchemaVersion) {
        error = "unknown schema version " + std::to_string(version);
        return false;
    }
    if (version == kSchemaVersion) return schemaFits(error);
    // The version is set in the same transaction as the tables, so a file never carries it without
    // them. ROLLBACK is run without an error string, which keeps the message of the statement that
    // failed.
    return exec(
               "BEGIN;"
               "CREATE TABLE IF NOT EXISTS queued(seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL "
               "UNIQUE,"
               " name TEXT NOT NULL, params TEXT NOT NULL, time_ns INTEGER NOT NULL);"
               "CREATE TABLE IF NOT EXISTS sent(seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL "
               "UNIQUE,"
               " name TEXT NOT NULL, params TEXT NOT NULL, time_ns INTEGER NOT NULL, sent_ns INTEGER NOT "
               "NULL);"
               "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
               "PRAGMA user_version=1;"
               "COMMIT;",
               &error) ||
           (exec("ROLLBACK"), false);
}

bool AnalyticsQueue::schemaFits(std::string& error) {
    // A file of the right version whose tables lack a column the queue reads or writes (edited
    // by hand, another program's, or flipped bits that still pass the integrity check) would
    // refuse every event for ever: it counts as damaged, and is moved aside.
    static const char* const kUses[] = {
        "SELECT seq, id, name, params, time_ns FROM queued LIMIT 0",
        "SELECT seq, id, name, params, time_ns, sent_ns FROM sent LIMIT 0",
        "SELECT key, value FROM meta LIMIT 0",
    };
    for (const char* sql : kUses) {
        // Compiling is enough to resolve each table and column name, so the statements are never
        // stepped.
        if (!prepare(db_, sql)) {
            error = "unknown schema (" + lastError() + ")";
            return false;
        }
    }
    return true;
}

// Returns how many old events were dropped to make room. Zero also comes back when the event was
// not stored, as with an id already queued, which the UNIQUE column refuses.
std::size_t AnalyticsQueue::push(const AnalyticsEvent& event) {
    // The event, and the oldest it pushes out of a full queue, in one commit.
    const bool full = size_ >= maxQueued_;
    // Below the limit the single INSERT commits by itself, so a transaction is opened only when a
    // deletion must go with it.
    if (full && !exec("BEGIN IMMEDIATE")) {
        Log::error("analytics queue: cannot store the event " + event.name + ": " + lastError());
        return 0;
    }
    Statement insert = prepare(db_, "INSERT INTO queued(id, name, params, time_ns) VALUES(?, ?, ?, ?)");
    bool ok = insert != nullptr;
    if (ok) {
        bindText(insert.get(), 1, event.id);
        bindText(insert.get(), 2, event.name);
        bindText(insert.get(), 3, encodeParameters(event.parameters));
        sqlite3_bind_int64(insert.get(), 4, event.timeUnixNano);
        ok = sqlite3_step(insert.get()) == SQLITE_DONE;
    }
    insert.reset();
    std::size_t dropped = 0;
    if (ok && full) {
        // More than one row can go if the file was filled under a higher limit: with 10 queued and
        // a limit of 4, the insert makes 11, 7 are deleted and 4 remain.
        std::size_t drop = size_ + 1 - maxQueued_;
        Statement del =
            prepare(db_, "DELETE FROM queued WHERE seq IN (SELECT seq FROM queued ORDER BY seq LIMIT ?)");
        ok = del != nullptr;
        if (ok) {
            sqlite3_bind_int64(del.get(), 1, static_cast<sqlite3_int64>(drop));
            ok = sqlite3_step(del.get()) == SQLITE_DONE;
            // Read before addDropped() runs, since its own statement would replace the change
            // count.
            dropped = ok ? static_cast<std::size_t>(sqlite3_changes(db_)) : 0;
        }
        del.reset();
        ok = ok && addDropped(static_cast<std::int64_t>(dropped)) && exec("COMMIT");
    }
    if (!ok) {
        // The message is taken before ROLLBACK, which would overwrite it.
        Log::error("analytics queue: cannot store the event " + event.name + ": " + lastError());
        if (full) exec("ROLLBACK");
        return 0;
    }
    size_ = size_ + 1 - dropped;
    return dropped;
}

std::vector<AnalyticsEvent> AnalyticsQueue::peek(std::size_t limit) const {
    std::vector<AnalyticsEvent> out;
    Statement s = prepare(db_, "SELECT id, name, params, time_ns FROM queued ORDER BY seq LIMIT ?");
    if (!s) return out;
    // A larger limit would turn negative in the cast.
    sqlite3_bind_int64(s.get(), 1, limit > INT64_MAX ? INT64_MAX : static_cast<sqlite3_int64>(limit));
    while (sqlite3_step(s.get()) == SQLITE_ROW) out.push_back(readEvent(s.get()));
    return out;
}

std::size_t AnalyticsQueue::countQueued() const {
    Statement s = prepare(db_, "SELECT count(*) FROM queued");
    if (!s || sqlite3_step(s.get()) != SQLITE_ROW) return 0;
    return static_cast<std::size_t>(sqlite3_column_int64(s.get(), 0));
}

// Moves the given events from queued to sent in one transaction and returns how many left the
// queue. Unknown or repeated ids count nothing: with a and b queued, the ids a, x, a give 1.
std::size_t AnalyticsQueue::markSent(const std::vector<std::string>& ids, std::int64_t sentUnixNano) {
    if (ids.empty()) return 0;
    if (!exec("BEGIN IMMEDIATE")) {
        Log::error("analytics queue: cannot record sent events: " + lastError());
        return 0;
    }
    // An id already in sent keeps its first record, while its queued row is still deleted below.
    Statement copy = prepare(db_,
                             "INSERT OR IGNORE INTO sent(id, name, params, time_ns, sent_ns)"
                             " SELECT id, name, params, time_ns, ? FROM queued WHERE id = ?");
    Statement del = prepare(db_, "DELETE FROM queued WHERE id = ?");
    bool ok = copy && del;
    std::size_t moved = 0;
    for (size_t i = 0; ok && i < ids.size(); ++i) {
        // A stepped statement must be reset before it can take new bindings, so the two are
        // compiled once and reused for each id.
        sqlite3_reset(copy.get());
        sqlite3_bind_int64(copy.get(), 1, sentUnixNano);
        bindText(copy.get(), 2, ids[i]);
        ok = sqlite3_step(copy.get()) == SQLITE_DONE;
        sqlite3_reset(del.get());
        bindText(del.get(), 1, ids[i]);
        ok = ok && sqlite3_step(del.get()) == SQLITE_DONE;
        moved += ok ? static_cast<size_t>(sqlite3_changes(db_)) : 0;
    }
    copy.reset();
    del.reset();
    // The record of sent events keeps the newest maxQueued.
    Statement prune =
        ok ? prepare(db_,
                     "DELETE FROM sent WHERE seq NOT IN (SELECT seq FROM sent ORDER BY seq DESC LIMIT ?)")
           : Statement();
    if (prune) {
        sqlite3_bind_int64(prune.get(), 1, static_cast<sqlite3_int64>(maxQueued_));
        ok = sqlite3_step(prune.get()) == SQLITE_DONE;
        prune.reset();
    }
    if (!ok || !exec("COMMIT")) {
        Log::error("analytics queue: cannot record sent events: " + lastError());
        exec("ROLLBACK");
        return 0;
    }
    // The cap keeps the unsigned count from wrapping below zero.
    size_ -= std::min(moved, size_);
    return moved;
}

std::vector<AnalyticsQueue::SentEvent> AnalyticsQueue::sent() const {
    std::vector<SentEvent> out;
    Statement s = prepare(db_, "SELECT id, name, params, time_ns, sent_ns FROM sent ORDER BY seq");
    if (!s) return out;
    while (sqlite3_step(s.get()) == SQLITE_ROW)
        out.push_back({readEvent(s.get()), sqlite3_column_int64(s.get(), 4)});
    return out;
}

std::int64_t AnalyticsQueue::droppedTotal() const {
    Statement s = prepare(db_, "SELECT value FROM meta WHERE key = 'dropped'");
    // No row exists until the first event has been dropped, which reads as 0.
    if (!s || sqlite3_step(s.get()) != SQLITE_ROW) return 0;
    return sqlite3_column_int64(s.get(), 0);
}

// Adds to the running total, creating it on first use: 7 and then 1 leave 8. push() calls it
// inside its transaction, so the total and the deletions are committed or undone together.
bool AnalyticsQueue::addDropped(std::int64_t n) {
    Statement s = prepare(db_,
                          "INSERT INTO meta(key, value) VALUES('dropped', ?)"
                          " ON CONFLICT(key) DO UPDATE SET value = value + excluded.value");
    if (!s) return false;
    sqlite3_bind_int64(s.get(), 1, n);
    return sqlite3_step(s.get()) == SQLITE_DONE;
}

}  // namespace platform
