#pragma once
// The saved game state: named ints and floats that outlive a scene reload, an exit and a
// crash of the process.
//
// Every value lives in a cache in memory, so reads never touch the disk. A write updates the
// cache and is committed to the save file at once, unless a Transaction is open: then the
// writes of the outermost scope are committed together when it closes.
//
// The store always works. Opening never fails: a damaged file (or one that is not a database)
// is moved aside, never deleted, and a fresh save starts at its path; a location that cannot
// be written (no folder, read-only, disk full, locked) writes one error line and the game goes
// on with the values in memory. Values not yet on disk are written on a later write, at most
// once every kRetryInterval, and on flush() and destruction; the log gets one more line only
// once writing works again ("is written again") and fails anew.
//
// Single-threaded: the frame thread owns it.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {

class StoreDatabase;

class Store {
  public:
    static constexpr std::chrono::seconds kRetryInterval{5};

    // The save file at `path` (its folder is created). Always returns a usable store.
    static std::unique_ptr<Store> open(const std::string& path);
    // A store that keeps its values in memory only.
    static std::unique_ptr<Store> inMemory();
    // Where a program keeps its save by default, in its data folder `folder` (see
    // SaveFile::defaultPath).
    static std::string defaultPath(const std::string& folder);

    ~Store();  // writes what is still pending, once
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    int getInt(std::string_view key, int defaultValue = 0) const;
    void setInt(std::string_view key, int value);
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    void setFloat(std::string_view key, float value);
    bool hasInt(std::string_view key) const;
    bool hasFloat(std::string_view key) const;
    // Every int (or float) key that holds a value, sorted.
    std::vector<std::string> intKeys() const;
    std::vector<std::string> floatKeys() const;

    // Tries now (whatever the retry interval) to write every value not yet on disk. True when
    // nothing is left pending. Outside a Transaction only.
    bool flush();
    // Values that are in memory but not yet in the save file.
    bool pending() const { return !ints_.dirty.empty() || !floats_.dirty.empty(); }
    // Whether a save file backs this store (false for inMemory()).
    bool persistent() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

    // Groups one operation's writes into one commit. Scopes nest; inner scopes fold into the
    // outermost, which commits when it closes. abort() (or an exception leaving a scope)
    // discards every write of the outermost scope, made before or after the call: values
    // read as they did before it opened and nothing reaches the disk.
    class Transaction {
      public:
        explicit Transaction(Store& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void abort();

      private:
        Store& store_;
        int uncaught_;
    };

  private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class T>
    using Map = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    // One namespace of values (ints or floats) with its keys not yet on disk and the undo
    // record of the open transaction.
    template <class T>
    struct Values {
        struct Undo {
            std::string key;
            std::optional<T> old;
            bool wasDirty;
        };
        Map<T> values;
        KeySet dirty;
        std::vector<Undo> undo;
    };

    enum class Mode { Memory, File, ReadOnly };

    explicit Store(std::string path, Mode mode);
    template <class T>
    void set(Values<T>& ns, std::string_view key, T value);
    template <class T>
    static void rollBack(Values<T>& ns);
    bool writeNow(std::string_view key, int value);
    bool writeNow(std::string_view key, float value);
    void writeFailed(bool damaged, const std::string& error);
    void persist();
    bool writePending();
    void connect(bool initial);
    void connectOnce(bool initial);
    bool retryDue() const;
    void markAllDirty();
    void reportFailure(const std::string& line);
    void reportRecovered();
    void endTransaction(bool unwinding);

    std::string path_;
    Mode mode_;
    std::unique_ptr<StoreDatabase> db_;
    Values<int> ints_;
    Values<float> floats_;
    int transactionDepth_ = 0;
    bool transactionAborted_ = false;
    bool connecting_ = false;
    bool failing_ = false;  // an error line was written and writing has not worked since
    std::optional<std::chrono::system_clock::time_point> lastAttempt_;
};

}  // namespace platform
