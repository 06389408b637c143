#include "platform/window/DownloadName.h"

#include <cctype>
#include <cstring>

namespace platform::window {

namespace {

// Bytes of the name before its extension; a longer UTF-8 name is cut at a character's start.
constexpr size_t kMaxStem = 120;

bool endsWithNoCase(std::string_view s, std::string_view end) {
    if (end.empty() || s.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - end.size() + i])) !=
            std::tolower(static_cast<unsigned char>(end[i])))
            return false;
    return true;
}

bool refused(unsigned char c) {
    return c < 0x20 || c == 0x7f || std::strchr("<>:\"|?*", c) != nullptr;
}

}  // namespace

std::string downloadName(std::string_view wanted, std::string_view extension) {
    const size_t slash = wanted.find_last_of("/\\");
    std::string_view base = slash == std::string_view::npos ? wanted : wanted.substr(slash + 1);
    // A leading dot hides a file (or names "." and ".."); trailing dots and spaces vanish on
    // some file systems.
    while (!base.empty() && (base.front() == '.' || base.front() == ' ')) base.remove_prefix(1);
    while (!base.empty() && (base.back() == '.' || base.back() == ' ')) base.remove_suffix(1);
    std::string name;
    name.reserve(base.size());
    for (char ch : base) name += refused(static_cast<unsigned char>(ch)) ? '_' : ch;

    std::string suffix(extension);
    if (endsWithNoCase(name, extension)) {
        suffix = name.substr(name.size() - extension.size());
        name.resize(name.size() - extension.size());
    }
    if (name.size() > kMaxStem) {
        size_t cut = kMaxStem;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    if (name.empty()) name = "screenshot";
    return name + suffix;
}

}  // namespace platform::window
