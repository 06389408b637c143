#pragma once
// What a device offers the game: network reachability, memory size, vibration, the screen
// sleep timeout and handing a web address to the system browser.
//
// The game never talks to a backend directly; it calls the static facade platform::Device,
// which owns the installed backend and applies the command-line overrides (--offline,
// --memory-mb) on top of it. Two backends exist: DesktopDevice (the machine we run on) and
// FakeDevice (a controllable double for tests). All calls come from the frame thread.
#include <string>

namespace platform {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

const char* toString(NetworkReachability reachability);

class DeviceBackend {
  public:
    virtual ~DeviceBackend() = default;

    virtual NetworkReachability reachability() = 0;
    // Physical memory in MB.
    virtual int systemMemoryMb() = 0;
    virtual void vibrate() = 0;
    // Seconds of inactivity before the screen sleeps, or Device::kNeverSleep /
    // Device::kSystemSetting.
    virtual void setSleepTimeout(int timeout) = 0;
    virtual int sleepTimeout() const = 0;
    // Shows the address in the system browser. The facade has already checked it (http or
    // https, see WebAddress); the backend must still never pass it through a shell.
    // False, with one log line, when the browser could not be started.
    virtual bool openURL(const std::string& checkedUrl) = 0;
};

}  // namespace platform
