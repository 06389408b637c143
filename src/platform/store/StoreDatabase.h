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
// "X" are two values. A float NaN is kept as NULL (SQLite has no NaN); -0.0 reads back as 0.0
// (SQLite stores whole reals as integers), the only float that does not come back bit for bit. The schema
// version is PRAGMA user_version; opening an older file runs the migrations after its version.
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
        Damaged,      // not a database, or a damaged one: must not be written to
        Unavailable,  // cannot be opened or written now (folder, permission, disk, lock)
        Newer,        // written by a newer game: readable, must not be written to
    };
    struct Result {
        Status status = Status::Ok;
        std::string error;  // SQLite's reason when not Ok
        bool ok() const { return status == Status::Ok; }
    };

    struct Rows {
        std::vector<std::pair<std::string, int>> ints;
        std::vector<std::pair<std::string, float>> floats;
    };

    StoreDatabase() = default;
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // Opens (creating when absent), checks and migrates the file. On any status but Ok and
    // Newer the connection is closed again.
    Result open(const std::string& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // Every saved value.
    Result load(Rows& rows);

    // One value in its own commit.
    Result writeInt(std::string_view key, int value);
    Result writeFloat(std::string_view key, float value);
    // Several values in one commit: all of them are saved or none.
    Result writeBatch(const std::vector<std::pair<std::string_view, int>>& ints,
                      const std::vector<std::pair<std::string_view, float>>& floats);

  private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    Result fail(int rc) const;
    Result exec(const char* sql);
    Result prepare(Statement& out, const char* sql);
    Result check();
    Result migrate();
    Result prepareAll();
    int stepOnce(sqlite3_stmt* s);
    int bindInt(std::string_view key, int value);
    int bindFloat(std::string_view key, float value);

    sqlite3* db_ = nullptr;
    Statement upsertInt_, upsertFloat_, begin_, commit_, rollback_;
};

}  // namespace platform
