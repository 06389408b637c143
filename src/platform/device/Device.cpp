/*
 * Keeps one process-wide state, made of the installed backend and the overrides, and answers the
 * facade's calls from it. The offline and memory overrides are consulted first, and the backend is
 * asked only when they do not settle the answer. Addresses pass through WebAddress::parse, and its
 * normalised text, not the caller's, is stored or handed on. No lock guards the state, so calls
 * must stay on one thread.
 */
#include "platform/device/Device.h"

#include <cassert>

#include "platform/core/Log.h"
#include "platform/device/DesktopDevice.h"
#include "platform/device/WebAddress.h"

namespace platform {

namespace {

struct DeviceState {
    std::unique_ptr<DeviceBackend> backend;
    bool offline = false;
    // Empty means no override, so the backend's own figure is used.
    std::optional<int> memoryMb;
    std::string probeUrl{Device::kDefaultProbeUrl};
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

}  // namespace

const char* toString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value outside the enumerators; without a default case, the compiler can
    // still warn about an unhandled one.
    return "NotReachable";
}

DeviceBackend& Device::install(std::unique_ptr<DeviceBackend> backend) {
    assert(backend && "install needs a backend");
    // Destroys the previous backend, so references obtained earlier from install() or backend()
    // dangle from here on.
    state().backend = std::move(backend);
    return *state().backend;
}

DeviceBackend& Device::backend() {
    DeviceState& s = state();
    // Created on demand, so an install() made before the first use means no DesktopDevice is built
    // at all.
    if (!s.backend) s.backend = std::make_unique<DesktopDevice>();
    return *s.backend;
}

void Device::reset() {
    DeviceState& s = state();
    s.backend = std::make_unique<DesktopDevice>();
    s.offline = false;
    s.memoryMb.reset();
    s.probeUrl = std::string(kDefaultProbeUrl);
}

NetworkReachability Device::internetReachability() {
    // Tested before backend() is called, so forcing offline neither queries a backend nor creates
    // one.
    if (state().offline) return NetworkReachability::NotReachable;
    return backend().reachability();
}

void Device::setOfflineOverride(bool offline) {
    state().offline = offline;
}
bool Device::offlineOverride() {
    return state().offline;
}

bool Device::setProbeUrl(std::string_view url) {
    std::string whyNot;
    std::optional<WebAddress> address = WebAddress::parse(url, &whyNot);
    if (!address) {
        Log::error("probe address refused (" + whyNot + "): " + WebAddress::forLog(url));
        return false;
    }
    // Reached only after a successful parse; a refused address leaves the previous one in place.
    state().probeUrl = address->text();
    return true;
}

const std::string& Device::probeUrl() {
    return state().probeUrl;
}

int Device::systemMemorySize() {
    if (state().memoryMb) return *state().memoryMb;
    return backend().systemMemoryMb();
}

void Device::setMemoryOverrideMb(std::optional<int> megabytes) {
    assert((!megabytes || *megabytes > 0) && "memory override must be positive");
    state().memoryMb = megabytes;
}

std::optional<int> Device::memoryOverrideMb() {
    return state().memoryMb;
}

void Device::vibrate() {
    backend().vibrate();
}

void Device::setSleepTimeout(int timeout) {
    // The two named values are -1 and -2, so -3 trips the assert.
    assert((timeout >= 0 || timeout == kNeverSleep || timeout == kSystemSetting) && "bad sleep timeout");
    backend().setSleepTimeout(timeout);
}

int Device::sleepTimeout() {
    return backend().sleepTimeout();
}

bool Device::openURL(std::string_view url) {
    std::string whyNot;
    std::optional<WebAddress> address = WebAddress::parse(url, &whyNot);
    if (!address) {
        Log::error("openURL refused (" + whyNot + "): " + WebAddress::forLog(url));
        return false;
    }
    return backend().openURL(address->text());
}

}  // namespace platform
