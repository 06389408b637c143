#pragma once
// The racer command line: parsing into Options, the help text, and clear errors.
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class AdsUser { Watch, CloseEarly, Click };
enum class Skill { Perfect, Casual };

struct Options {
    bool help = false;
    bool headless = false;
    bool autoplay = false;
    std::optional<int> frames;
    std::optional<int> level;
    std::optional<std::pair<int, int>> levels;
    std::optional<unsigned long long> seed;
    std::optional<std::string> save;
    std::optional<std::string> report;
    bool validateLevels = false;
    std::optional<std::string> validateFile;
    std::optional<std::string> levelsFile;
    bool validateHub = false;
    std::optional<std::string> validateHubFile;
    std::optional<std::string> hubFile;
    bool events = false;
    std::optional<std::string> screenshot;
    std::optional<double> after;
    // The screenshot waits this many seconds of game time past the player's finish of the
    // first race of the run.
    std::optional<double> afterFinish;
    bool afterAd = false;    // the screenshot waits for a full-screen ad or the consent form
    bool afterHint = false;  // the screenshot waits for the stall hint
    bool paused = false;     // the screenshot shows the game paused
    // The screenshot waits for the player's racer on the first segment of this terrain kind.
    std::optional<std::string> afterTerrain;
    std::optional<double> quitAfter;
    std::optional<std::string> log;
    bool offline = false;
    std::optional<int> memoryMb;
    std::optional<std::string> analyticsUrl;
    std::optional<std::string> probeUrl;
    std::optional<double> adsFill;
    std::optional<double> adsLatency;
    std::optional<AdsUser> adsUser;
    std::optional<Skill> skill;
    std::optional<std::string> adsFile;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string helpText();

}  // namespace app
