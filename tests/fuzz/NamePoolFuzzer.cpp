// The leaderboard's name file, on any text: a good pool has at least four distinct,
// non-empty names; a faulty one gives fault lines and no names.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "content/NamePool.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    content::NamePoolLoad load = content::parseNamePool(text, "names.toml");
    fuzz::expectPrintable(load.faults, "name pool fault");
    if (load.ok()) {
        fuzz::expect(load.names.size() >= content::kMinNames, "good pool with too few names");
        std::set<std::string> distinct(load.names.begin(), load.names.end());
        fuzz::expect(distinct.size() == load.names.size(), "good pool with a name twice");
        fuzz::expect(std::none_of(load.names.begin(), load.names.end(), [](auto& n) { return n.empty(); }),
                     "good pool with an empty name");
    } else {
        fuzz::expect(load.names.empty(), "faulty pool with names");
    }
    return 0;
}
