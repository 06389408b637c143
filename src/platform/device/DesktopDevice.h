#pragma once
// The device backend of a desktop machine.
//
// Reachability comes from the machine's interfaces: any interface that is up, is not the
// loopback and carries an IPv4 or IPv6 address counts as a local area network (a desktop has
// no carrier data). Memory is the physical memory from sysconf, or MemTotal of /proc/meminfo
// when sysconf cannot tell. Vibration is a log line. The sleep timeout is kept for the window
// (which keeps the screen saver off while it reads kNeverSleep).
//
// openURL starts the opener program (a setting, "xdg-open" by default) with posix_spawnp and
// the address as its one argument: no shell ever sees the address, so no character in it has
// a meaning beyond itself. The call does not wait for the opener; finished openers are reaped
// on the next openURL, by waitForOpeners() and by the destructor, and one that fails writes
// one log line then.
#include <sys/types.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/DeviceBackend.h"

struct ifaddrs;

namespace platform {

class DesktopDevice final : public DeviceBackend {
  public:
    struct Settings {
        std::string opener = "xdg-open";  // looked up on PATH unless it holds a '/'
        std::string meminfoPath = "/proc/meminfo";
    };

    DesktopDevice();
    explicit DesktopDevice(Settings settings);
    ~DesktopDevice() override;
    DesktopDevice(const DesktopDevice&) = delete;
    DesktopDevice& operator=(const DesktopDevice&) = delete;

    NetworkReachability reachability() override;
    int systemMemoryMb() override;
    void vibrate() override;
    void setSleepTimeout(int timeout) override { sleepTimeout_ = timeout; }
    int sleepTimeout() const override { return sleepTimeout_; }
    bool openURL(const std::string& checkedUrl) override;

    const Settings& settings() const { return settings_; }
    int vibrations() const { return vibrations_; }

    // Blocks until every opener started so far has exited; returns how many were waited for.
    int waitForOpeners();

    // The parts that read the machine, apart so they can be checked on made-up input.
    static NetworkReachability reachabilityOf(const ifaddrs* interfaces);
    static std::optional<int> parseMemTotalMb(std::string_view meminfo);

  private:
    int reapOpeners(bool block);
    std::optional<int> memoryFromMeminfo() const;

    Settings settings_;
    int sleepTimeout_;
    int vibrations_ = 0;
    std::vector<pid_t> openers_;
};

}  // namespace platform
