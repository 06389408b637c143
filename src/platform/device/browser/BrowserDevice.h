#pragma once
// The device backend of a web browser (the WebAssembly build).
//
// Reachability is the browser's own view (navigator.onLine): online reads as a local area
// network, since a page cannot tell carrier data from Wi-Fi. Memory is navigator.deviceMemory
// (whole gigabytes, capped by the browser at 8) where the browser tells it, else 4096 MB.
// Vibration is navigator.vibrate where the browser has it (phones), else a log line. openURL
// opens the address in a new tab, with no reference back to the game's page.
#include <string>

#include "platform/device/DeviceBackend.h"

namespace platform {

class BrowserDevice final : public DeviceBackend {
  public:
    NetworkReachability reachability() override;
    int systemMemoryMb() override;
    void vibrate() override;
    void setSleepTimeout(int timeout) override { sleepTimeout_ = timeout; }
    int sleepTimeout() const override { return sleepTimeout_; }
    bool openURL(const std::string& checkedUrl) override;

  private:
    int sleepTimeout_ = -2;  // Device::kSystemSetting
};

}  // namespace platform
