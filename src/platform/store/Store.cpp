#include "platform/store/Store.h"

#include <algorithm>

#include <bit>
#include <cassert>
#include <cstdint>
#include <exception>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/store/SaveFile.h"
#include "platform/store/StoreDatabase.h"

namespace platform {

namespace {

bool sameValue(int a, int b) {
    return a == b;
}
// Bitwise, so that 0.0 and -0.0 differ and a NaN equals itself.
bool sameValue(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

std::unique_ptr<Store> Store::open(const std::string& path) {
    assert(!path.empty());
    std::unique_ptr<Store> store(new Store(path, Mode::File));
    store->connect(true);
    return store;
}

std::unique_ptr<Store> Store::inMemory() {
    return std::unique_ptr<Store>(new Store({}, Mode::Memory));
}

std::string Store::defaultPath(const std::string& folder) {
    return SaveFile::defaultPath(folder);
}

Store::Store(std::string path, Mode mode) : path_(std::move(path)), mode_(mode) {}

Store::~Store() {
    assert(transactionDepth_ == 0 && "a Transaction outlives its store");
    if (mode_ == Mode::File && pending()) flush();
}

// Reads --------------------------------------------------------------------------------------

int Store::getInt(std::string_view key, int defaultValue) const {
    auto it = ints_.values.find(key);
    return it == ints_.values.end() ? defaultValue : it->second;
}

float Store::getFloat(std::string_view key, float defaultValue) const {
    auto it = floats_.values.find(key);
    return it == floats_.values.end() ? defaultValue : it->second;
}

bool Store::hasInt(std::string_view key) const {
    return ints_.values.contains(key);
}
bool Store::hasFloat(std::string_view key) const {
    return floats_.values.contains(key);
}

namespace {

template <class Map>
std::vector<std::string> sortedKeys(const Map& values) {
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& [key, value] : values) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace

std::vector<std::string> Store::intKeys() const {
    return sortedKeys(ints_.values);
}
std::vector<std::string> Store::floatKeys() const {
    return sortedKeys(floats_.values);
}

// Writes -------------------------------------------------------------------------------------

void Store::setInt(std::string_view key, int value) {
    set(ints_, key, value);
}
void Store::setFloat(std::string_view key, float value) {
    set(floats_, key, value);
}

template <class T>
void Store::set(Values<T>& ns, std::string_view key, T value) {
    auto it = ns.values.find(key);
    const bool dirty = ns.dirty.contains(key);
    if (it != ns.values.end() && sameValue(it->second, value)) {
        // Already saved, or waiting for a retry that this write is a chance for. The game
        // sets some keys every frame; unchanged values cost no disk write.
        if (dirty && transactionDepth_ == 0) persist();
        return;
    }
    if (transactionDepth_ > 0) {
        std::optional<T> old;
        if (it != ns.values.end()) old = it->second;
        ns.undo.push_back({std::string(key), old, dirty});
    }
    if (it != ns.values.end())
        it->second = value;
    else
        ns.values.emplace(std::string(key), value);
    if (mode_ != Mode::File) return;

    // The common case: one value, its own commit, straight from the caller's key.
    if (transactionDepth_ == 0 && db_ && !pending()) {
        // On failure the value waits for the retry, unless the failure already led to a
        // fresh file that got everything (a damaged file found while writing).
        if (!writeNow(key, value) && !db_) ns.dirty.emplace(key);
        return;
    }
    ns.dirty.emplace(key);
    if (transactionDepth_ == 0) persist();
}

bool Store::writeNow(std::string_view key, int value) {
    StoreDatabase::Result r = db_->writeInt(key, value);
    if (!r.ok()) writeFailed(r.status == StoreDatabase::Status::Damaged, r.error);
    return r.ok();
}

bool Store::writeNow(std::string_view key, float value) {
    StoreDatabase::Result r = db_->writeFloat(key, value);
    if (!r.ok()) writeFailed(r.status == StoreDatabase::Status::Damaged, r.error);
    return r.ok();
}

void Store::persist() {
    if (!pending()) return;
    if (db_) {
        writePending();
    } else if (retryDue()) {
        connect(false);
    }
}

bool Store::writePending() {
    std::vector<std::pair<std::string_view, int>> ints;
    std::vector<std::pair<std::string_view, float>> floats;
    for (const std::string& k : ints_.dirty) ints.emplace_back(k, ints_.values.at(k));
    for (const std::string& k : floats_.dirty) floats.emplace_back(k, floats_.values.at(k));
    StoreDatabase::Result r = db_->writeBatch(ints, floats);
    if (!r.ok()) {
        writeFailed(r.status == StoreDatabase::Status::Damaged, r.error);
        return false;
    }
    ints_.dirty.clear();
    floats_.dirty.clear();
    reportRecovered();
    return true;
}

void Store::writeFailed(bool damaged, const std::string& error) {
    // The connection may be unusable after an I/O error; a retry opens the file afresh.
    db_.reset();
    lastAttempt_ = Clock::now();
    if (damaged && !connecting_) {
        // Damage found while writing: move the file aside and save everything afresh now.
        connect(false);
        return;
    }
    reportFailure("cannot write the save file " + path_ + " (" + error +
                  "); keeping values in memory and retrying");
}

bool Store::flush() {
    assert(transactionDepth_ == 0);
    if (mode_ == Mode::Memory) return true;
    if (mode_ == Mode::ReadOnly) return false;
    if (!db_)
        connect(false);
    else if (pending())
        writePending();
    return mode_ == Mode::File && db_ && !pending();
}

// Opening and retrying -----------------------------------------------------------------------

bool Store::retryDue() const {
    if (!lastAttempt_) return true;
    auto now = Clock::now();
    // A clock set back must not postpone the retry for hours.
    return now < *lastAttempt_ || now - *lastAttempt_ >= kRetryInterval;
}

void Store::connect(bool initial) {
    connecting_ = true;
    connectOnce(initial);
    connecting_ = false;
}

void Store::connectOnce(bool initial) {
    lastAttempt_ = Clock::now();
    const std::string keeping = "; keeping values in memory and retrying";
    std::string error;
    if (!SaveFile::ensureParentDirectory(path_, error)) {
        reportFailure("cannot open the save file " + path_ + " (" + error + ")" + keeping);
        return;
    }
    auto db = std::make_unique<StoreDatabase>();
    StoreDatabase::Result r = db->open(path_);

    if (r.status == StoreDatabase::Status::Damaged) {
        std::optional<std::string> aside = SaveFile::moveAside(path_, Clock::now(), error);
        if (!aside) {
            reportFailure("save file " + path_ + " is damaged (" + r.error + ") and cannot be moved aside (" +
                          error + ")" + keeping);
            return;
        }
        Log::error("save file " + path_ + " is damaged or not a database (" + r.error + "); moved it to " +
                   *aside + " and started a fresh save");
        r = db->open(path_);
        if (r.status == StoreDatabase::Status::Damaged) r.status = StoreDatabase::Status::Unavailable;
    }

    if (r.status == StoreDatabase::Status::Unavailable) {
        reportFailure("cannot open the save file " + path_ + " (" + r.error + ")" + keeping);
        return;
    }

    StoreDatabase::Rows rows;
    StoreDatabase::Result loaded = db->load(rows);
    if (!loaded.ok()) {
        reportFailure("cannot read the save file " + path_ + " (" + loaded.error + ")" + keeping);
        return;
    }
    // Values this run already holds win over the file's; the file fills in the rest.
    for (auto& [k, v] : rows.ints) ints_.values.try_emplace(std::move(k), v);
    for (auto& [k, v] : rows.floats) floats_.values.try_emplace(std::move(k), v);

    if (r.status == StoreDatabase::Status::Newer) {
        // Writing could break the newer game's save; play on it without saving.
        Log::error("save file " + path_ + " is from a newer version of the game (" + r.error +
                   "); playing on its values without saving");
        mode_ = Mode::ReadOnly;
        ints_.dirty.clear();
        floats_.dirty.clear();
        return;
    }

    db_ = std::move(db);
    // After a failure the file may be fresh, or older than this run: write everything held.
    if (!initial) markAllDirty();
    if (pending())
        writePending();
    else
        reportRecovered();
}

void Store::markAllDirty() {
    for (auto& [k, v] : ints_.values) ints_.dirty.insert(k);
    for (auto& [k, v] : floats_.values) floats_.dirty.insert(k);
}

void Store::reportFailure(const std::string& line) {
    if (failing_) return;  // one line per outage, however many writes fail meanwhile
    failing_ = true;
    Log::error(line);
}

void Store::reportRecovered() {
    if (!failing_) return;
    failing_ = false;
    Log::info("save file " + path_ + " is written again");
}

// Transactions -------------------------------------------------------------------------------

Store::Transaction::Transaction(Store& store) : store_(store), uncaught_(std::uncaught_exceptions()) {
    ++store_.transactionDepth_;
}

Store::Transaction::~Transaction() {
    store_.endTransaction(std::uncaught_exceptions() > uncaught_);
}

void Store::Transaction::abort() {
    store_.transactionAborted_ = true;
}

void Store::endTransaction(bool unwinding) {
    assert(transactionDepth_ > 0);
    if (unwinding) transactionAborted_ = true;
    if (--transactionDepth_ > 0) return;
    if (transactionAborted_) {
        transactionAborted_ = false;
        rollBack(ints_);
        rollBack(floats_);
        return;
    }
    ints_.undo.clear();
    floats_.undo.clear();
    if (mode_ == Mode::File) persist();
}

template <class T>
void Store::rollBack(Values<T>& ns) {
    for (auto it = ns.undo.rbegin(); it != ns.undo.rend(); ++it) {
        if (it->old)
            ns.values.insert_or_assign(it->key, *it->old);
        else
            ns.values.erase(it->key);
        if (!it->wasDirty) ns.dirty.erase(it->key);
    }
    ns.undo.clear();
}

}  // namespace platform
