#pragma once
// A fresh save kept in memory, installed as the game's saved state, with the debug log kept off
// the terminal, for as long as the object lives: the set-up most game tests share. Declare it
// before the world a test plays, so the world is gone before the save is taken away.
#include <memory>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"

namespace testing_support {

class FreshSave {
  public:
    FreshSave() {
        platform::Log::setStderr(false);
        platform::PlayerPrefs::install(store_.get());
    }
    ~FreshSave() {
        platform::PlayerPrefs::install(nullptr);
        platform::Log::setStderr(true);
    }
    FreshSave(const FreshSave&) = delete;
    FreshSave& operator=(const FreshSave&) = delete;

    platform::Store& store() { return *store_; }

  private:
    std::unique_ptr<platform::Store> store_ = platform::Store::inMemory();
};

}  // namespace testing_support
