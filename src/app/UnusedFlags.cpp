#include "app/UnusedFlags.h"

#include <array>

namespace app {

namespace {

struct UnusedFlag {
    const char* flag;
    bool (*given)(const Options&);
    const char* waitsFor;  // what is not built yet
};

// Every flag of the contract is in use today; a flag added before its feature gets a row.
constexpr std::array<UnusedFlag, 0> kUnusedFlags{};

}  // namespace

std::vector<std::string> unusedFlagNotes(const Options& options) {
    std::vector<std::string> notes;
    for (const UnusedFlag& f : kUnusedFlags)
        if (f.given(options)) notes.push_back(std::string(f.flag) + " is not used yet: " + f.waitsFor);
    return notes;
}

}  // namespace app
