#include "platform/store/Store.h"

#include <algorithm>

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Printable.h"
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

// At most this many lines about damaged values of one file; then one line counts the rest.
constexpr size_t kBadValueLines = 10;

const std::string kKeeping = "; keeping values in memory and retrying";
// A run that never read its save cannot tell its values from the player's saved ones.
const std::string kUnread = "; playing without saving until this run can read the file";

// One value of a commit as the log line before it shows it: `int 'CLevel' = 3`. Floats with
// nine digits, so a reader of the log gets the very value back.
std::string shownValue(std::string_view key, int value) {
    return "int " + quoted(key) + " = " + std::to_string(value);
}
std::string shownValue(std::string_view key, float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return "float " + quoted(key) + " = " + buf;
}

}  // namespace

std::unique_ptr<Store> Store::open(const std::string& path) {
    assert(!path.empty());
    std::unique_ptr<Store> store(new Store(path, Mode::File));
    store->connect();
    return store;
}

std::unique_ptr<Store> Store::inMemory() {
    return std::unique_ptr<Store>(new Store({}, Mode::Memory));
}

std::string Store::defaultPath(const std::string& folder) {
    return SaveFile::defaultPath(folder);
}

Store::Store(std::string path, Mode mode)
    : path_(std::move(path)), shownPath_(printable(path_, 512)), mode_(mode), known_(mode == Mode::Memory) {}

Store::~Store() {
    assert(transactionDepth_ == 0 && "a Transaction outlives its store");
    if (mode_ == Mode::File && pending() && !stopped_) flush();
}

Store::Saving Store::saving() const {
    if (mode_ == Mode::Memory) return Saving::Yes;
    if (stopped_) return Saving::No;
    return db_ ? Saving::Yes : Saving::Retrying;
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

std::optional<int> Store::savedInt(std::string_view key, int defaultValue) const {
    if (mode_ == Mode::Memory) return getInt(key, defaultValue);
    if (!known_ || disk_.ints.bad.contains(key)) return std::nullopt;
    auto it = disk_.ints.values.find(key);
    return it == disk_.ints.values.end() ? defaultValue : it->second;
}

std::optional<float> Store::savedFloat(std::string_view key, float defaultValue) const {
    if (mode_ == Mode::Memory) return getFloat(key, defaultValue);
    if (!known_ || disk_.floats.bad.contains(key)) return std::nullopt;
    auto it = disk_.floats.values.find(key);
    return it == disk_.floats.values.end() ? defaultValue : it->second;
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
    if (stopped_) {
        ns.dirty.emplace(key);
        return;
    }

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
    Log::info("save: writing " + shownValue(key, value));
    StoreDatabase::Result r = db_->writeInt(key, value);
    if (r.ok())
        written(key, value);
    else
        writeFailed(r.status == StoreDatabase::Status::Damaged, r.error);
    return r.ok();
}

bool Store::writeNow(std::string_view key, float value) {
    Log::info("save: writing " + shownValue(key, value));
    StoreDatabase::Result r = db_->writeFloat(key, value);
    if (r.ok())
        written(key, value);
    else
        writeFailed(r.status == StoreDatabase::Status::Damaged, r.error);
    return r.ok();
}

void Store::written(std::string_view key, int value) {
    disk_.ints.values.insert_or_assign(std::string(key), value);
    if (auto it = disk_.ints.bad.find(key); it != disk_.ints.bad.end()) disk_.ints.bad.erase(it);
}

void Store::written(std::string_view key, float value) {
    // Read back, a value that is not finite is damage (SQLite keeps NaN as NULL): hold it so.
    if (std::isfinite(value)) {
        disk_.floats.values.insert_or_assign(std::string(key), value);
        if (auto it = disk_.floats.bad.find(key); it != disk_.floats.bad.end()) disk_.floats.bad.erase(it);
    } else {
        if (auto it = disk_.floats.values.find(key); it != disk_.floats.values.end())
            disk_.floats.values.erase(it);
        disk_.floats.bad.emplace(key);
    }
}

void Store::persist() {
    if (!pending() || stopped_) return;
    if (db_) {
        writePending();
    } else if (retryDue()) {
        connect();
    }
}

bool Store::writePending() {
    std::vector<std::pair<std::string_view, int>> ints;
    std::vector<std::pair<std::string_view, float>> floats;
    for (const std::string& k : ints_.dirty) ints.emplace_back(k, ints_.values.at(k));
    for (const std::string& k : floats_.dirty) floats.emplace_back(k, floats_.values.at(k));
    std::string line = "save: writing ";
    for (auto& [k, v] : ints) line += shownValue(k, v) + ", ";
    for (auto& [k, v] : floats) line += shownValue(k, v) + ", ";
    line.resize(line.size() - 2);
    Log::info(line);
    StoreDatabase::Result r = db_->writeBatch(ints, floats);
    if (!r.ok()) {
        writeFailed(r.status == StoreDatabase::Status::Damaged, r.error);
        return false;
    }
    for (auto& [k, v] : ints) written(k, v);
    for (auto& [k, v] : floats) written(k, v);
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
        connect();
        return;
    }
    reportFailure("cannot write the save file " + shownPath_ + " (" + error + ")" + kKeeping);
}

bool Store::flush() {
    assert(transactionDepth_ == 0);
    if (mode_ == Mode::Memory) return true;
    if (stopped_) return false;
    if (!db_)
        connect();
    else if (pending())
        writePending();
    return !stopped_ && db_ && !pending();
}

// Opening and retrying -----------------------------------------------------------------------

bool Store::retryDue() const {
    if (!lastAttempt_) return true;
    auto now = Clock::now();
    // A clock set back must not postpone the retry for hours.
    return now < *lastAttempt_ || now - *lastAttempt_ >= kRetryInterval;
}

void Store::connect() {
    connecting_ = true;
    connectOnce();
    connecting_ = false;
}

const std::string& Store::keeping() const {
    return known_ ? kKeeping : kUnread;
}

bool Store::moveDamagedAside(const std::string& why) {
    std::string error;
    std::optional<std::string> aside = SaveFile::moveAside(path_, Clock::now(), error);
    if (!aside) {
        reportFailure("save file " + shownPath_ + " is damaged (" + why + ") and cannot be moved aside (" +
                      error + ")" + keeping());
        return false;
    }
    Log::error("save file " + shownPath_ + " is damaged or not a save (" + why + "); moved it to " +
               printable(*aside, 512) + " and started a fresh save");
    return true;
}

void Store::connectOnce() {
    lastAttempt_ = Clock::now();
    std::string error;
    if (!SaveFile::ensureParentDirectory(path_, error)) {
        reportFailure("cannot open the save file " + shownPath_ + " (" + error + ")" + keeping());
        return;
    }

    // Judge the file before SQLite may write to it: opening for writing would roll a stray
    // journal into it or switch its journal mode, so what is moved aside would not be the
    // bytes the player had. The file is read as it stands (its write-ahead journal, when it
    // has one with commits, is judged by the open below, which writes nothing before that).
    bool fresh = false;  // the file at path_ is new: a damaged one was moved aside
    if (SaveFile::exists(path_)) {
        if (!SaveFile::isRegular(path_)) {
            reportFailure("cannot open the save file " + shownPath_ + " (not a regular file)" + keeping());
            return;
        }
        StoreDatabase::Result judged = StoreDatabase::judgeHeader(path_);
        if (judged.ok() && !SaveFile::hasJournal(path_)) judged = StoreDatabase().openToRead(path_);
        if (judged.status == StoreDatabase::Status::Damaged) {
            if (!moveDamagedAside(judged.error)) return;
            fresh = true;
        } else if (!SaveFile::writable(path_)) {
            readWithoutWriting();
            return;
        }
    }

    // The save is the player's alone. What stops this (a folder that cannot be written) stops
    // the open below too, which says so; permissions alone never keep the game from saving.
    std::string unshared;
    SaveFile::keepPrivate(path_, unshared);

    auto db = std::make_unique<StoreDatabase>();
    StoreDatabase::Result r = db->open(path_);
    if (r.status == StoreDatabase::Status::Damaged) {
        if (!moveDamagedAside(r.error)) return;
        fresh = true;
        r = db->open(path_);
        if (r.status == StoreDatabase::Status::Damaged) r.status = StoreDatabase::Status::Unavailable;
    }
    if (r.status == StoreDatabase::Status::Unavailable) {
        reportFailure("cannot open the save file " + shownPath_ + " (" + r.error + ")" + keeping());
        return;
    }

    StoreDatabase::Rows rows;
    StoreDatabase::Result loaded = db->load(rows);
    if (!loaded.ok()) {
        reportFailure("cannot read the save file " + shownPath_ + " (" + loaded.error + ")" + keeping());
        return;
    }
    Disk found = heldOf(rows);
    if (r.status == StoreDatabase::Status::Newer) {
        // Writing could break the newer game's save; play on it without saving.
        const bool adopted = takeOver(std::move(found));
        stopWriting("save file " + shownPath_ + " is from a newer version of the game (" + r.error + "); " +
                    (adopted ? "playing on its values without saving" : "playing on without saving"));
        return;
    }
    if (fresh) {
        // Nothing of the player's is in the new file: everything held is the best there is.
        known_ = true;
        disk_ = {};
        markAllDirty();
    } else if (!takeOver(std::move(found))) {
        return;
    }
    db_ = std::move(db);
    if (pending())
        writePending();
    else
        reportRecovered();
}

void Store::readWithoutWriting() {
    // A read-only file is read as it stands; a journal with commits would have to be written
    // into it to be read, so such a file is left alone until it can be written.
    if (SaveFile::hasJournal(path_)) {
        reportFailure("cannot open the save file " + shownPath_ + " (read-only, with a journal to apply)" +
                      keeping());
        return;
    }
    StoreDatabase db;
    StoreDatabase::Result r = db.openToRead(path_);
    StoreDatabase::Rows rows;
    if (r.ok() || r.status == StoreDatabase::Status::Newer) r = db.load(rows);
    if (!r.ok()) {
        reportFailure("cannot read the save file " + shownPath_ + " (" + r.error + ")" + keeping());
        return;
    }
    if (!takeOver(heldOf(rows))) return;
    reportFailure("cannot write the save file " + shownPath_ + " (it is read-only); playing on its values" +
                  kKeeping);
}

template <class Rows>
Store::Disk Store::heldOf(const Rows& rows) const {
    Disk held;
    for (const auto& [k, v] : rows.ints) held.ints.values.emplace(k, v);
    for (const auto& [k, v] : rows.floats) held.floats.values.emplace(k, v);
    size_t lines = 0;
    for (const StoreDatabase::BadValue& bad : rows.bad) {
        const char* type = bad.isFloat ? "float" : "int";
        if (!bad.badKey) (bad.isFloat ? held.floats.bad : held.ints.bad).insert(bad.key);
        if (++lines > kBadValueLines) continue;
        if (bad.badKey)
            Log::error("save file " + shownPath_ + ": " + (bad.isFloat ? "a float" : "an int") +
                       " row has a key that is " + bad.held + "; it is left out");
        else
            Log::error("save file " + shownPath_ + ": the " + type + " " + quoted(bad.key, 40) + " holds " +
                       bad.held + ", which is not " + (bad.isFloat ? "a finite float" : "an int") +
                       "; it reads as never saved");
    }
    if (lines > kBadValueLines)
        Log::error("save file " + shownPath_ + ": " + std::to_string(lines - kBadValueLines) +
                   " more damaged values read as never saved");
    return held;
}

// The rule of writing: a file that holds what this store knows of it (or nothing, when the
// store never read it and has nothing yet) is taken over; anything else is left alone.
bool Store::takeOver(Disk found) {
    const bool untouched = ints_.values.empty() && floats_.values.empty();
    if (!known_ && untouched) {
        for (auto& [k, v] : found.ints.values) ints_.values.emplace(k, v);
        for (auto& [k, v] : found.floats.values) floats_.values.emplace(k, v);
        disk_ = std::move(found);
        known_ = true;
        return true;
    }
    if (found == disk_) {
        known_ = true;
        return true;
    }
    stopWriting("save file " + shownPath_ +
                (known_ ? " was changed by another program or copy of the game"
                        : " holds progress this copy of the game could not read at start") +
                "; playing on without saving, so as not to overwrite it");
    return false;
}

void Store::stopWriting(const std::string& line) {
    stopped_ = true;
    failing_ = false;
    db_.reset();
    Log::error(line);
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
