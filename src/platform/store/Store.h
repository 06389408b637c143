#pragma once
// The saved game state: named ints and floats that outlive a scene reload, an exit and a
// crash of the process.
//
// Every value lives in a cache in memory, so reads never touch the disk. A write updates the
// cache and is committed to the save file at once, unless a Transaction is open: then the
// writes of the outermost scope are committed together when it closes.
//
// The store always works. Opening never fails: a damaged file (or one that is not a save of
// ours) is moved aside with its journals, never deleted, and a fresh save starts at its path;
// a save that cannot be written (no folder, read-only, disk full, locked by another copy of
// the game) writes one error line and the game goes on with the values in memory. Values not
// yet on disk are written on a later write, at most once every kRetryInterval, and on flush()
// and destruction; the log gets one more line only once writing works again ("is written
// again") and fails anew.
//
// The one rule of writing: the store never replaces a value in the file with values it did not
// read from that file. It keeps what it knows the file holds (what it read, and what it wrote
// since), and each time it (re)opens the file it reads it before writing anything:
// - The file holds what the store knows: it writes the values that wait in memory.
// - The file is new (absent, empty, or fresh after a damaged one was moved aside): likewise.
// - The file holds anything else (another copy of the game played on it meanwhile, or this copy
//   could never read it: it was locked at start): the store does not write it for the rest of
//   the run (saving() says No) and one error line says so; the game plays on in memory. The
//   game shows it on screen.
// A read-only save is read and played on; its changes wait in memory until it can be written.
// Waiting for a locked file instead would freeze the game behind another copy that may run for
// hours; playing without writing keeps both copies' players safe and says so.
//
// Each commit is preceded by one log line naming every value in it ("save: writing int
// 'CLevel' = 3, float 'Cost' = 0"), so the log of a run killed at any moment tells what its
// file may hold: every commit the log names, or all but the last.
//
// Stored values that are not an int or a finite float (a hand-edited or foreign file: 2^32 + 3,
// 9e999, NULL, text) are damage to that key alone: it reads as never saved, with a log line.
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

    enum class Saving {
        Yes,       // every write reaches the save file (or this store keeps values in memory only)
        Retrying,  // the file cannot be written now; values wait in memory and writing is retried
        No,        // this run does not write the file (see above); values live in memory only
    };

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

    // What the save file holds for `key`, as far as this store knows: what it read from the
    // file and wrote to it since (`defaultValue` for a key the file does not hold). Nothing when
    // the file was never read or holds a damaged value there. A memory store answers getInt.
    std::optional<int> savedInt(std::string_view key, int defaultValue = 0) const;
    std::optional<float> savedFloat(std::string_view key, float defaultValue = 0.0f) const;

    // Tries now (whatever the retry interval) to write every value not yet on disk. True when
    // nothing is left pending. Outside a Transaction only.
    bool flush();
    // Values that are in memory but not yet in the save file.
    bool pending() const { return !ints_.dirty.empty() || !floats_.dirty.empty(); }
    Saving saving() const;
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

    // What the save file holds as far as this store knows; `bad` are keys whose stored value
    // cannot be used (they read as never saved).
    template <class T>
    struct Held {
        Map<T> values;
        KeySet bad;
        bool operator==(const Held&) const = default;
    };
    struct Disk {
        Held<int> ints;
        Held<float> floats;  // never NaN: a value that is not finite is held as bad
        bool operator==(const Disk&) const = default;
    };

    enum class Mode { Memory, File };

    explicit Store(std::string path, Mode mode);
    template <class T>
    void set(Values<T>& ns, std::string_view key, T value);
    template <class T>
    static void rollBack(Values<T>& ns);
    bool writeNow(std::string_view key, int value);
    bool writeNow(std::string_view key, float value);
    void written(std::string_view key, int value);
    void written(std::string_view key, float value);
    void writeFailed(bool damaged, const std::string& error);
    void persist();
    bool writePending();
    void connect();
    void connectOnce();
    bool moveDamagedAside(const std::string& why);
    const std::string& keeping() const;  // how a failure line ends
    void readWithoutWriting();
    // What a file holds, from the rows read from it; writes a line per damaged value.
    template <class Rows>
    Disk heldOf(const Rows& rows) const;
    bool takeOver(Disk found);
    void stopWriting(const std::string& line);
    bool retryDue() const;
    void markAllDirty();
    void reportFailure(const std::string& line);
    void reportRecovered();
    void endTransaction(bool unwinding);

    std::string path_;
    std::string shownPath_;  // path_ as log lines show it
    Mode mode_;
    std::unique_ptr<StoreDatabase> db_;
    Values<int> ints_;
    Values<float> floats_;
    Disk disk_;
    bool known_ = false;    // the file was read, so disk_ is what it held then (plus our writes)
    bool stopped_ = false;  // this run writes the file no more (Saving::No)
    int transactionDepth_ = 0;
    bool transactionAborted_ = false;
    bool connecting_ = false;
    bool failing_ = false;  // an error line was written and writing has not worked since
    std::optional<std::chrono::system_clock::time_point> lastAttempt_;
};

}  // namespace platform
