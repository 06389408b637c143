#include "platform/store/PlayerPrefs.h"

#include <memory>

namespace platform {

namespace {

Store* gInstalled = nullptr;

// Made on first use and kept to the end of the process; never touched before main().
Store& processStore() {
    static std::unique_ptr<Store> store = Store::inMemory();
    return *store;
}

}  // namespace

void PlayerPrefs::install(Store* store) {
    gInstalled = store;
}

Store& PlayerPrefs::store() {
    return gInstalled ? *gInstalled : processStore();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return store().getInt(key, defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    store().setInt(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return store().getFloat(key, defaultValue);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    store().setFloat(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Store& s = store();
    return s.hasInt(key) || s.hasFloat(key);
}

}  // namespace platform
