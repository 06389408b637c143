#include "platform/store/SaveFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Every file SQLite keeps beside a database: the write-ahead journal and its index, and the
// rollback journal of a file that was not in WAL mode (another program's, or a damaged one).
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string envPath(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string homeDirectory() {
    std::string home = envPath("HOME");
    if (!home.empty()) return home;
    // Services and some launchers run without HOME; the account still has one.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

bool pathTaken(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

}  // namespace

std::string SaveFile::defaultPath(const std::string& folder) {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    fs::path base;
    std::string xdg = envPath("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') {
        base = xdg;
    } else if (std::string home = homeDirectory(); !home.empty()) {
        base = fs::path(home) / ".local" / "share";
    }
    return (base / folder / "save.db").string();
}

bool SaveFile::ensureParentDirectory(const std::string& path, std::string& error) {
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) return true;
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    // The folders made here hold the player's own files: only the player may look inside.
    std::vector<fs::path> missing;
    for (fs::path p = dir; !p.empty() && !pathTaken(p); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            error = "cannot create folder " + dir.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    if (!fs::is_directory(dir, ec)) {
        error = "cannot create folder " + dir.string() + ": a file is in the way";
        return false;
    }
    return true;
}

bool SaveFile::keepPrivate(const std::string& path, std::string& error) {
    // Non-blocking, so a FIFO in the save's place cannot hang the game here.
    int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) error = "cannot read the permissions of " + path + ": " + std::strerror(errno);
    // Only the group's and the others' permissions go: a save its owner made read-only stays so.
    if (ok && S_ISREG(st.st_mode) && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ok = ::fchmod(fd, st.st_mode & S_IRWXU) == 0;
        if (!ok) error = "cannot restrict " + path + " to its owner: " + std::strerror(errno);
    }
    ::close(fd);
    return ok;
}

std::string SaveFile::asideName(const std::string& path, Clock::TimePoint when) {
    std::time_t t = Clock::TimePoint::clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return path + ".corrupt-" + stamp;
}

std::optional<std::string> SaveFile::moveAside(const std::string& path, Clock::TimePoint when,
                                               std::string& error) {
    // rename() replaces an existing target silently, so pick a name nobody uses yet: an
    // earlier damaged save moved aside in the same second must survive too.
    const std::string base = asideName(path, when);
    std::string target = base;
    auto companionsFree = [](const std::string& t) {
        for (const char* c : kCompanions)
            if (pathTaken(t + c)) return false;
        return true;
    };
    for (int n = 2; pathTaken(target) || !companionsFree(target); ++n) {
        if (n > 1000) {
            error = "no free name next to " + path;
            return std::nullopt;
        }
        target = base + "-" + std::to_string(n);
    }

    // The journal files belong to the damaged file and move with it: left behind they could
    // be replayed into the fresh save. If any part cannot be moved, what was moved goes back,
    // so the caller never starts a fresh save next to a stray journal.
    std::vector<std::pair<std::string, std::string>> moved;
    auto undo = [&moved] {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            std::rename(it->second.c_str(), it->first.c_str());
    };
    std::vector<std::pair<std::string, std::string>> plan{{path, target}};
    for (const char* c : kCompanions)
        if (pathTaken(path + c)) plan.emplace_back(path + c, target + c);
    for (auto& [from, to] : plan) {
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            error = "cannot rename " + from + ": " + std::strerror(errno);
            undo();
            return std::nullopt;
        }
        moved.emplace_back(from, to);
    }
    return target;
}

bool SaveFile::exists(const std::string& path) {
    return pathTaken(path);
}

bool SaveFile::isRegular(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::status(path, ec));
}

bool SaveFile::writable(const std::string& path) {
    // Both: SQLite writes the file and creates its journal beside it.
    std::string dir = fs::path(path).parent_path().string();
    return ::access(path.c_str(), W_OK) == 0 && ::access(dir.empty() ? "." : dir.c_str(), W_OK) == 0;
}

bool SaveFile::hasJournal(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path + "-wal", ec);
    return !ec && size > 0;
}

}  // namespace platform
