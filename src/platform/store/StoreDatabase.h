#pragma once
// The SQLite side of the saved game state: one connection to the save file, its schema and
// migrations, and the few prepared statements the store uses.
//
// The file runs with a write-ahead journal and synchronous=NORMAL: a commit is one append to
// the journal, handed to the operating system before the call returns, so it survives the
// process being killed at any moment (a power cut may lose the last commits, never the file).
// The connection holds the file exclusively while it is open (see open()); busy_timeout lets
// a second copy of the game wait briefly for it instead of failing at once.
//
// Ints live in table "ints" and floats in table "floats", so an int key "X" and a float key
// "X" are two values. The schema version is PRAGMA user_version; opening an older file runs the
// migrations after its version. A file is ours only when its tables are exactly the schema of
// its version (or it has none yet); anything else is another program's and is never written.
//
// Nothing is written before the file has been judged: open() checks the pages, the version and
// the schema first, and closes a file it refuses without the checkpoint SQLite would otherwise
// make on close, so a refused file (and its journal) keeps its bytes.
//
// Values are checked as they are read: an int must be a whole number that fits an int, a float
// a finite number within a float's range (SQLite can hold 1e300, infinity or NULL there). Any
// other stored value is damage to that key alone: load() leaves it out and describes it.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class StoreDatabase {
  public:
    static constexpr int kSchemaVersion = 1;
    static constexpr int kBusyTimeoutMs = 2000;

    enum class Status {
        Ok,           // open, readable and writable
        Damaged,      // not a database, a damaged one, or not ours: must not be written to
        Unavailable,  // cannot be opened or written now (folder, permission, disk, lock)
        Newer,        // written by a newer game: readable, must not be written to
    };
    struct Result {
        Status status = Status::Ok;
        std::string error;  // why, when not Ok (one line)
        bool ok() const { return status == Status::Ok; }
    };

    // A stored value that cannot be used: its key and what it holds, or (badKey) a row whose
    // key is not text at all, with what the key is.
    struct BadValue {
        bool isFloat = false;
        bool badKey = false;
        std::string key;
        std::string held;  // "4294967299", "Inf", "NULL", "the text 'x'", "a blob of 3 bytes"
    };
    struct Rows {
        std::vector<std::pair<std::string, int>> ints;
        std::vector<std::pair<std::string, float>> floats;
        std::vector<BadValue> bad;
    };

    StoreDatabase() = default;
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // Opens (creating when absent), judges and migrates the file. On any status but Ok and
    // Newer the connection is closed again, without writing to the file.
    Result open(const std::string& path);
    // Opens a file that cannot be written (read-only file or folder) for load() only. The file
    // is read as it stands, without its journal, so it must not have one with commits in it.
    Result openToRead(const std::string& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // Every saved value that can be used; the others in rows.bad.
    Result load(Rows& rows);

    // One value in its own commit.
    Result writeInt(std::string_view key, int value);
    Result writeFloat(std::string_view key, float value);
    // Several values in one commit: all of them are saved or none.
    Result writeBatch(const std::vector<std::pair<std::string_view, int>>& ints,
                      const std::vector<std::pair<std::string_view, float>>& floats);

    // Judges a file that an open connection `db` reads, without writing: its pages, then its
    // version and schema. Ok (ours, or an empty database), Newer, Damaged or Unavailable.
    static Result judgeContents(sqlite3* db);
    // Whether `path` starts like an SQLite database (empty files count: they become one).
    static Result judgeHeader(const std::string& path);

  private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    Result fail(int rc) const;
    Result exec(const char* sql);
    Result prepare(Statement& out, const char* sql);
    Result migrate();
    Result prepareAll();
    int stepOnce(sqlite3_stmt* s);
    int bindInt(std::string_view key, int value);
    int bindFloat(std::string_view key, float value);

    sqlite3* db_ = nullptr;
    Statement upsertInt_, upsertFloat_, begin_, commit_, rollback_;
};

}  // namespace platform
