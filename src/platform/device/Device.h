#pragma once
// The device services the game calls: a static facade over the installed DeviceBackend.
//
// Until something else is installed, the facade runs on a DesktopDevice. The overrides set
// from the command line sit above any backend:
//   --offline       setOfflineOverride(true): reachability reads NotReachable, whatever the
//                   backend says, so the game takes its offline paths (no ads, no analytics
//                   start-up);
//   --memory-mb N   setMemoryOverrideMb(N): systemMemorySize() reads N;
//   --probe-url U   setProbeUrl(U): the address the connectivity probe fetches.
// openURL checks the address (WebAddress) before any backend sees it; anything that is not a
// plain http or https address is refused with one log line.
//
// Frame thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/device/DeviceBackend.h"

namespace platform {

class Device {
  public:
    // Sleep timeout values besides a number of seconds.
    static constexpr int kNeverSleep = -1;     // keep the screen on while the game runs
    static constexpr int kSystemSetting = -2;  // follow the device's own setting

    // The address the connectivity probe fetches unless --probe-url names another: a public
    // page that answers a GET with status 200.
    static constexpr std::string_view kDefaultProbeUrl = "https://example.com/";

    // Backend ---------------------------------------------------------------------------------
    // Replaces the backend; returns the one installed. Overrides stay as they are.
    static DeviceBackend& install(std::unique_ptr<DeviceBackend> backend);
    template <class T, class... Args>
    static T& installNew(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        install(std::move(owned));
        return ref;
    }
    static DeviceBackend& backend();
    // Back to a fresh DesktopDevice, no overrides and the default probe address.
    static void reset();

    // Network -----------------------------------------------------------------------------------
    static NetworkReachability internetReachability();
    // Online means reachable by carrier data or by a local area network.
    static bool isOnline() { return internetReachability() != NetworkReachability::NotReachable; }
    static void setOfflineOverride(bool offline);
    static bool offlineOverride();

    static bool setProbeUrl(std::string_view url);  // false (one log line) if not http(s)
    static const std::string& probeUrl();

    // Memory ------------------------------------------------------------------------------------
    static int systemMemorySize();  // MB
    static void setMemoryOverrideMb(std::optional<int> megabytes);
    static std::optional<int> memoryOverrideMb();

    // Vibration and screen ----------------------------------------------------------------------
    static void vibrate();
    static void setSleepTimeout(int timeout);
    static int sleepTimeout();

    // Browser -----------------------------------------------------------------------------------
    // True when the address went to the browser; false (one log line) when it was refused or
    // the browser could not be started.
    static bool openURL(std::string_view url);
};

}  // namespace platform
