// The racer command line, on any list of arguments (the input split at NUL bytes): parsing
// never crashes, an error is one printable line however hostile the arguments, and what a
// good command line yields stays in the ranges the game indexes with.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string arg;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    if (size > 0) args.push_back(arg);
    const app::ParseResult r = app::parseCommandLine(args);
    fuzz::expectPrintable(r.error, "command-line error");
    // A quoted value shows at most 80 characters, each at most three bytes escaped (\xNN).
    fuzz::expect(r.error.size() <= 200 + 80 * 12, "command-line error too long", r.error);
    if (r.error.empty()) {
        const app::Options& o = r.options;
        if (o.level) fuzz::expect(*o.level >= 0 && *o.level <= 19, "level out of range");
        if (o.levels)
            fuzz::expect(
                o.levels->first >= 0 && o.levels->first <= o.levels->second && o.levels->second <= 19,
                "level range out of range");
        if (o.adsFill) fuzz::expect(*o.adsFill >= 0 && *o.adsFill <= 1, "fill out of range");
        for (const auto* file : {&o.save, &o.report, &o.levelsFile, &o.hubFile, &o.adsFile, &o.log})
            if (*file) fuzz::expect(!(*file)->empty(), "an empty file name taken");
    }
    return 0;
}
