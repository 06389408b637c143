#pragma once
// A device backend for tests: every answer is a field the test sets, every action is counted.
//
//   auto& device = Device::installNew<FakeDevice>();
//   device.networkReachability = NetworkReachability::NotReachable;
//   ... run the game ...
//   EXPECT_EQ(device.vibrations, 1);
//
// openURL records the checked addresses it was handed (Device::openURL refuses bad ones
// before they get here) and answers openResult.
#include <string>
#include <vector>

#include "platform/device/DeviceBackend.h"

namespace platform {

class FakeDevice final : public DeviceBackend {
  public:
    FakeDevice();

    // Answers ---------------------------------------------------------------------------------
    NetworkReachability networkReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int memoryMb = 4096;
    bool openResult = true;

    // Records ---------------------------------------------------------------------------------
    int vibrations = 0;
    int reachabilityQueries = 0;
    int memoryQueries = 0;
    std::vector<std::string> openedUrls;
    std::vector<int> sleepTimeouts;  // every value set, in order

    NetworkReachability reachability() override;
    int systemMemoryMb() override;
    void vibrate() override;
    void setSleepTimeout(int timeout) override;
    int sleepTimeout() const override { return sleepTimeout_; }
    bool openURL(const std::string& checkedUrl) override;

    // Back to the answers and records of a fresh double.
    void clear();

  private:
    int sleepTimeout_;
};

}  // namespace platform
