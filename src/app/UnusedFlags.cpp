#include "app/UnusedFlags.h"

namespace app {

namespace {

struct UnusedFlag {
    const char* flag;
    bool (*given)(const Options&);
    const char* waitsFor;  // what is not built yet
};

constexpr UnusedFlag kUnusedFlags[] = {
    {.flag = "--analytics-url",
     .given = [](const Options& o) { return o.analyticsUrl.has_value(); },
     .waitsFor = "the analytics upload is not built"},
};

}  // namespace

std::vector<std::string> unusedFlagNotes(const Options& options) {
    std::vector<std::string> notes;
    for (const UnusedFlag& f : kUnusedFlags)
        if (f.given(options)) notes.push_back(std::string(f.flag) + " is not used yet: " + f.waitsFor);
    return notes;
}

}  // namespace app
