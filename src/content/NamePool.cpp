/*
 * Turns TOML text into either a full list of distinct names or a list of fault lines, not both.
 * loadNamePool passes a file's text to parseNamePool through loadDataFile, and gameNamePool does
 * this for the shipped file and logs what went wrong. Callers should expect an empty list after a
 * fault.
 */
#include "content/NamePool.h"

#include <set>

#include "content/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Printable.h"

namespace content {

NamePoolLoad parseNamePool(const std::string& text, const std::string& rawOrigin) {
    NamePoolLoad out;
    const std::string origin = platform::printable(rawOrigin, 512);
    auto fault = [&](const std::string& what) { out.faults.push_back(origin + ": " + what); };
    std::string parseFault;
    std::optional<toml::table> parsed = parseToml(text, rawOrigin, parseFault);
    if (!parsed) {
        out.faults.push_back(parseFault);
        return out;
    }
    const toml::table& root = *parsed;
    // An unknown field does not end the parse, so name faults are still gathered, but it rejects
    // the pool.
    for (const auto& [key, value] : root)
        if (key.str() != "names") fault("unknown field " + platform::quoted(key.str()));
    const toml::array* names = root["names"].as_array();
    if (!names) {
        fault("no 'names' array");
        return out;
    }
    // Checked before the loop, so an oversized array costs one fault line, not one per bad entry;
    // exactly 1000 passes.
    if (names->size() > kMaxNames) {
        fault("more than " + std::to_string(kMaxNames) + " names");
        return out;
    }
    // Matching is exact, case included; a name listed three times gives two faults.
    std::set<std::string> seen;
    for (size_t i = 0; i < names->size(); ++i) {
        const std::optional<std::string> name = names->get(i)->value<std::string>();
        if (!name) {
            fault("name " + std::to_string(i + 1) + " is not a text");
        } else if (name->empty()) {
            fault("name " + std::to_string(i + 1) + " is empty");
        } else if (!seen.insert(*name).second) {
            fault("the name " + platform::quoted(*name) + " is listed twice");
        } else {
            out.names.push_back(*name);
        }
    }
    // Skipped after other faults: four entries with one empty report only the empty one, not also
    // "3 names".
    if (out.faults.empty() && out.names.size() < kMinNames)
        fault(std::to_string(out.names.size()) + " names; the leaderboard needs at least " +
              std::to_string(kMinNames));
    if (!out.faults.empty()) out.names.clear();
    return out;
}

NamePoolLoad loadNamePool(const std::string& path) {
    return loadDataFile<NamePoolLoad>(
        path, [](const std::string& text, const std::string& origin) { return parseNamePool(text, origin); });
}

std::string defaultNameFile() {
    return shippedDataFile("names.toml");
}

const NamePoolLoad& gameNamePool() {
    // Initialised on the first call; the returned reference stays valid until static destruction
    // at exit.
    static const NamePoolLoad pool = [] {
        NamePoolLoad load = loadNamePool(defaultNameFile());
        for (const std::string& f : load.faults) platform::Log::error(f);
        return load;
    }();
    return pool;
}

}  // namespace content
