#include "content/NamePool.h"

#include <toml++/toml.h>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace content {

NamePoolLoad parseNamePool(const std::string& text, const std::string& origin) {
    NamePoolLoad out;
    auto fault = [&](const std::string& what) { out.faults.push_back(origin + ": " + what); };
    toml::table root;
    try {
        root = toml::parse(text, origin);
    } catch (const toml::parse_error& e) {
        std::ostringstream s;
        s << "line " << e.source().begin.line << ": " << e.description();
        fault(s.str());
        return out;
    }
    for (const auto& [key, value] : root)
        if (key.str() != "names") fault("unknown field '" + std::string(key.str()) + "'");
    const toml::array* names = root["names"].as_array();
    if (!names) {
        fault("no 'names' array");
        return out;
    }
    for (size_t i = 0; i < names->size(); ++i) {
        const std::optional<std::string> name = names->get(i)->value<std::string>();
        if (!name) {
            fault("name " + std::to_string(i + 1) + " is not a text");
        } else if (name->empty()) {
            fault("name " + std::to_string(i + 1) + " is empty");
        } else if (std::find(out.names.begin(), out.names.end(), *name) != out.names.end()) {
            fault("the name '" + *name + "' is listed twice");
        } else {
            out.names.push_back(*name);
        }
    }
    if (out.faults.empty() && out.names.size() < kMinNames)
        fault(std::to_string(out.names.size()) + " names; the leaderboard needs at least " +
              std::to_string(kMinNames));
    if (!out.faults.empty()) out.names.clear();
    return out;
}

NamePoolLoad loadNamePool(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        NamePoolLoad out;
        out.faults.push_back(path + ": cannot be read");
        return out;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return parseNamePool(s.str(), path);
}

std::string defaultNameFile() {
    return std::string(RACER_DATA_DIR) + "/names.toml";
}

const NamePoolLoad& gameNamePool() {
    static const NamePoolLoad pool = [] {
        NamePoolLoad load = loadNamePool(defaultNameFile());
        for (const std::string& f : load.faults) platform::Log::error(f);
        return load;
    }();
    return pool;
}

}  // namespace content
