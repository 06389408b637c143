/*
 * Answers the game's device questions on a desktop: network state, memory size, vibration and
 * opening a web address. Reachability and memory are read from the system on each call and nothing
 * is cached. Opening an address starts a child process and returns without waiting for it; its pid
 * goes into a list that later opens, the destructor and waitForOpeners work through to collect
 * exit statuses. Failures are logged and come back as a plain value (not reachable, 0 MB, false).
 */
#include "platform/device/DesktopDevice.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/WebAddress.h"

// POSIX leaves this declaration to the program; it hands our environment on to the opener.
extern char** environ;

namespace platform {

namespace {
constexpr long kBytesPerMb = 1024L * 1024L;
}

DesktopDevice::DesktopDevice() : DesktopDevice(Settings{}) {}

DesktopDevice::DesktopDevice(Settings settings)
    : settings_(std::move(settings)), sleepTimeout_(Device::kSystemSetting) {}

DesktopDevice::~DesktopDevice() {
    // Does not block, so shutdown never waits for an opener that is still running.
    reapOpeners(false);
}

// Reachability ------------------------------------------------------------------------------------

NetworkReachability DesktopDevice::reachabilityOf(const ifaddrs* interfaces) {
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
        if (!i->ifa_addr) continue;
        // Loopback is up even with no network, so counting it would always report a connection.
        if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        int family = i->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

NetworkReachability DesktopDevice::reachability() {
    ifaddrs* list = nullptr;
    // On failure no list was allocated, so this return has nothing to free.
    if (getifaddrs(&list) != 0) {
        Log::error(std::string("cannot list network interfaces: ") + std::strerror(errno));
        return NetworkReachability::NotReachable;
    }
    NetworkReachability r = reachabilityOf(list);
    freeifaddrs(list);
    return r;
}

// Memory ------------------------------------------------------------------------------------------

std::optional<int> DesktopDevice::parseMemTotalMb(std::string_view meminfo) {
    // A line "MemTotal:       16318412 kB".
    static constexpr std::string_view kKey = "MemTotal:";
    size_t at = 0;
    while (at < meminfo.size()) {
        size_t end = meminfo.find('\n', at);
        std::string_view line =
            meminfo.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        // Moved on before the line is tested, so the continue below cannot loop on the same line;
        // a last line without a newline ends the search.
        at = end == std::string_view::npos ? meminfo.size() : end + 1;
        if (line.substr(0, kKey.size()) != kKey) continue;
        std::istringstream in{std::string(line.substr(kKey.size()))};
        long long amount = -1;
        std::string unit;
        // Once the key is found, a bad value ends the search instead of trying later lines.
        if (!(in >> amount) || amount <= 0) return std::nullopt;
        in >> unit;
        long long bytes;
        if (unit == "kB" || unit.empty())
            bytes = amount * 1024;
        else if (unit == "MB")
            bytes = amount * kBytesPerMb;
        else
            return std::nullopt;
        // Rounds down: 16318412 kB gives 15935 MB. The upper bound below keeps the cast to int in
        // range.
        long long mb = bytes / kBytesPerMb;
        if (mb < 1 || mb > (1LL << 30)) return std::nullopt;
        return static_cast<int>(mb);
    }
    return std::nullopt;
}

std::optional<int> DesktopDevice::memoryFromMeminfo() const {
    std::ifstream in(settings_.meminfoPath);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return parseMemTotalMb(text.str());
}

int DesktopDevice::systemMemoryMb() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        // Widened before multiplying, since the byte count can exceed a 32-bit long: 4079603 pages
        // of 4096 bytes give 15935 MB.
        long long mb = static_cast<long long>(pages) * pageSize / kBytesPerMb;
        if (mb >= 1 && mb <= (1LL << 30)) return static_cast<int>(mb);
    }
    if (std::optional<int> mb = memoryFromMeminfo()) return *mb;
    // Unknown memory reads as small, which keeps the memory-hungry features off.
    Log::error("cannot read the memory size (sysconf and " + settings_.meminfoPath + ")");
    return 0;
}

// Vibration ---------------------------------------------------------------------------------------

void DesktopDevice::vibrate() {
    ++vibrations_;
    Log::info("device: vibrate");
}

// Browser -----------------------------------------------------------------------------------------

bool DesktopDevice::openURL(const std::string& checkedUrl) {
    reapOpeners(false);

    // argv is {opener, address}: the address is one argument, whatever it holds.
    std::string program = settings_.opener;
    // A mutable copy, because argv takes non-const pointers; both strings must outlive the spawn
    // call.
    std::string address = checkedUrl;
    char* argv[] = {program.data(), address.data(), nullptr};
    // The browser gets stdin, stdout and stderr, not the game's files and sockets.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so the message uses rc and not errno.
    if (rc != 0) {
        Log::error("cannot start the URL opener " + WebAddress::printable(program) + ": " +
                   std::strerror(rc));
        return false;
    }
    // True means only that the opener started; its exit status is seen at a later reap.
    openers_.push_back(pid);
    return true;
}

// Returns how many pids left the list, failed openers included. With block false, running ones
// stay listed for the next call.
int DesktopDevice::reapOpeners(bool block) {
    int reaped = 0;
    for (auto it = openers_.begin(); it != openers_.end();) {
        int status = 0;
        pid_t r;
        do {
            // A signal can interrupt a blocking wait, which is then simply repeated.
            r = waitpid(*it, &status, block ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == 0) {  // still running
            ++it;
            continue;
        }
        if (r > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            if (WIFEXITED(status))
                Log::error("URL opener " + WebAddress::printable(settings_.opener) + " exited with status " +
                           std::to_string(WEXITSTATUS(status)));
            else
                Log::error("URL opener " + WebAddress::printable(settings_.opener) + " ended abnormally");
        }
        // r < 0: someone else reaped it (ECHILD); nothing left to wait for.
        ++reaped;
        // erase yields the next element, so this path must not advance the iterator again.
        it = openers_.erase(it);
    }
    return reaped;
}

int DesktopDevice::waitForOpeners() {
    return reapOpeners(true);
}

}  // namespace platform
