#pragma once
// A fresh save kept in memory, installed as the game's saved state, with the debug log kept off
// the terminal, for as long as the object lives: the set-up most game tests share. Declare it
// before the world a test plays, so the world is gone before the save is taken away. At the end
// the save installed before it is put back (another FreshSave's, say), so one can live inside
// another.
#include <memory>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"

namespace testing_support {

class FreshSave {
  public:
    // Quiet keeps the log's errors off the terminal meanwhile; AsItIs leaves the log alone (a rig
    // that keeps the errors in sight, or a save made where the caller has set the log already).
    enum class Log { Quiet, AsItIs };

    explicit FreshSave(Log log = Log::Quiet) : quiet_(log == Log::Quiet) {
        if (quiet_) platform::Log::setStderr(false);
        platform::PlayerPrefs::install(store_.get());
    }
    ~FreshSave() {
        platform::PlayerPrefs::install(before_);
        if (quiet_) platform::Log::setStderr(true);
    }
    FreshSave(const FreshSave&) = delete;
    FreshSave& operator=(const FreshSave&) = delete;

    // The save the game plays on.
    platform::Store& store() { return *store_; }
    // Plays on `other` from now on (a save file, a damaged one), kept and taken away as the
    // fresh one would have been.
    void use(std::unique_ptr<platform::Store> other) {
        platform::PlayerPrefs::install(other.get());
        store_ = std::move(other);
    }

  private:
    bool quiet_;
    platform::Store* before_ = &platform::PlayerPrefs::store();
    std::unique_ptr<platform::Store> store_ = platform::Store::inMemory();
};

}  // namespace testing_support
