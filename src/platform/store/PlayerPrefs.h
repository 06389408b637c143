#pragma once
// The saved game state as the game code calls it: PlayerPrefs::GetInt("Score") and so on,
// over the Store the app installs at start-up (the save file, or --save FILE). With no store
// installed, the values live in a process-wide store in memory, so tests and tools can run
// the game code without a save file.
//
// Writes are committed at once (see Store). To make one operation's writes commit together:
//     Store::Transaction tx(PlayerPrefs::store());
#include <string_view>

#include "platform/store/Store.h"

namespace platform {

class PlayerPrefs {
  public:
    // Reads the int (or float) saved under `key`; `defaultValue` when it was never written.
    // Int and float keys are separate: GetFloat("X") does not see SetInt("X", ...).
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    // Whether an int or a float was saved under `key`.
    static bool HasKey(std::string_view key);

    // Routes every call to `store`, which the caller keeps alive until it installs another
    // one or nullptr (back to the process-wide memory store).
    static void install(Store* store);
    // The store calls go to now.
    static Store& store();
};

}  // namespace platform
