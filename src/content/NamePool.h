#pragma once
// The rival names of the finish leaderboard as data: data/names.toml holds one array,
// `names`, of at least four distinct non-empty names. This file reads and checks it; the scene
// assembly gives the names to UiManager's pool.
#include <string>
#include <vector>

namespace content {

struct NamePoolLoad {
    std::vector<std::string> names;
    std::vector<std::string> faults;  // one line per fault; empty when the file is good
    bool ok() const { return faults.empty(); }
};

// The leaderboard draws four names for its four rows.
inline constexpr size_t kMinNames = 4;
// Far more than a leaderboard needs: bounds the work and memory a hostile file causes.
inline constexpr size_t kMaxNames = 1000;

// Parses TOML text; `origin` names the source in fault lines.
NamePoolLoad parseNamePool(const std::string& text, const std::string& origin);
NamePoolLoad loadNamePool(const std::string& path);
// The name file shipped with the game.
std::string defaultNameFile();
// The shipped pool, read once; a faulty file gives its fault lines once and no names.
const NamePoolLoad& gameNamePool();

}  // namespace content
