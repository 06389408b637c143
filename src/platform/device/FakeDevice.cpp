/*
 * Answers from public fields and records what it was asked, with no effect on the real machine.
 * The counters and lists grow until clear() is called.
 */
#include "platform/device/FakeDevice.h"

#include "platform/device/Device.h"

namespace platform {

FakeDevice::FakeDevice() : sleepTimeout_(Device::kSystemSetting) {}

NetworkReachability FakeDevice::reachability() {
    ++reachabilityQueries;
    return networkReachability;
}

int FakeDevice::systemMemoryMb() {
    ++memoryQueries;
    return memoryMb;
}

void FakeDevice::vibrate() {
    ++vibrations;
}

void FakeDevice::setSleepTimeout(int timeout) {
    sleepTimeout_ = timeout;
    // The list keeps the whole history, while sleepTimeout_ holds just the latest value.
    sleepTimeouts.push_back(timeout);
}

bool FakeDevice::openURL(const std::string& checkedUrl) {
    openedUrls.push_back(checkedUrl);
    return openResult;
}

// These values repeat the member initialisers and the constructor; change them together, or a
// cleared double will differ from a new one.
void FakeDevice::clear() {
    networkReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    memoryMb = 4096;
    openResult = true;
    vibrations = 0;
    reachabilityQueries = 0;
    memoryQueries = 0;
    openedUrls.clear();
    sleepTimeouts.clear();
    sleepTimeout_ = Device::kSystemSetting;
}

}  // namespace platform
