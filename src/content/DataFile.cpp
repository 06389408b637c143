#include "content/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/core/Printable.h"

namespace content {

namespace {

constexpr size_t kPathChars = 512;

// Closes the descriptor when it goes out of scope.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

bool isKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

std::optional<std::string> readDataFile(const std::string& path, std::string& fault) {
    const std::string name = platform::printable(path, kPathChars);
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        fault = name + ": " + why;
        return std::nullopt;
    };
    // Non-blocking, so that opening a FIFO returns at once; the kind is checked on the open
    // file itself, so it cannot be swapped between the check and the read.
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd < 0) return refuse("cannot be read");
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
    if (!S_ISREG(st.st_mode)) return refuse("is not a regular file");
    if (static_cast<unsigned long long>(st.st_size) > kMaxDataFileBytes)
        return refuse("is larger than " + std::to_string(kMaxDataFileBytes >> 20) + " MB");

    // Read at most one byte more than the limit: a file that grows meanwhile is refused too.
    std::string text;
    text.resize(kMaxDataFileBytes + 1);
    size_t used = 0;
    while (used < text.size()) {
        ssize_t n = ::read(f.fd, text.data() + used, text.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    if (used > kMaxDataFileBytes)
        return refuse("is larger than " + std::to_string(kMaxDataFileBytes >> 20) + " MB");
    text.resize(used);
    return text;
}

std::string nestingFault(std::string_view text, int maxDepth) {
    int line = 1;
    int depth = 0;
    int dots = 0;  // dots in the current run of key parts (a.b."c".d)
    auto at = [&](const char* what) {
        return "line " + std::to_string(line) + ": " + what + " nest deeper than " +
               std::to_string(maxDepth) + " levels";
    };
    size_t i = 0;
    const size_t n = text.size();
    // Skips a string starting at i (on its opening quote); a string is one key part.
    auto skipString = [&] {
        const char q = text[i];
        const bool basic = q == '"';
        const bool multi = text.substr(i, 3) == std::string(3, q);
        i += multi ? 3 : 1;
        while (i < n) {
            char c = text[i];
            if (basic && c == '\\') {
                if (i + 1 < n && text[i + 1] == '\n') ++line;
                i += 2;
                continue;
            }
            if (c == '\n') {
                ++line;
                if (!multi) return;  // unterminated: the parser says so
            }
            if (c == q && (!multi || text.substr(i, 3) == std::string(3, q))) {
                i += multi ? 3 : 1;
                return;
            }
            ++i;
        }
    };
    while (i < n) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            skipString();
            continue;
        }
        if (c == '#') {
            while (i < n && text[i] != '\n') ++i;
            continue;
        }
        if (c == '.') {
            if (++dots >= maxDepth) return at("dotted keys");
        } else if (!isKeyChar(c) && c != ' ' && c != '\t') {
            dots = 0;
        }
        if (c == '\n') ++line;
        if (c == '[' || c == '{') {
            if (++depth > maxDepth) return at("brackets");
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
        ++i;
    }
    return {};
}

std::optional<toml::table> parseToml(const std::string& text, const std::string& origin, std::string& fault) {
    const std::string name = platform::printable(origin, kPathChars);
    if (std::string deep = nestingFault(text); !deep.empty()) {
        fault = name + ": " + deep;
        return std::nullopt;
    }
    try {
        return toml::parse(text, origin);
    } catch (const toml::parse_error& e) {
        std::ostringstream s;
        s << name << ": line " << e.source().begin.line << ": " << platform::printable(e.description(), 200);
        fault = s.str();
        return std::nullopt;
    }
}

}  // namespace content
