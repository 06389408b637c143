#pragma once
// The names by which the game shows itself to the machine. The engine knows none of them:
// main() hands them to it (the save's data folder, the web requests' User-Agent) and the
// window glue puts them on the window (its title, the prefix of its error lines).
namespace app {

inline constexpr const char* kProgramName = "racer";  // error lines start "racer: "
inline constexpr const char* kWindowTitle = "Racer";
inline constexpr const char* kSaveFolder = "racer";  // $XDG_DATA_HOME/racer/save.db
inline constexpr const char* kUserAgent = "racer/1.0";

}  // namespace app
