/*
 * Answers device queries by calling small JavaScript functions in the page. Those that read
 * navigator test for it first and return a plain number, which the methods turn into the engine's
 * values or a fallback. The sleep timeout is only stored and read back.
 */
#include "platform/device/browser/BrowserDevice.h"

#include <emscripten.h>

#include "platform/core/Log.h"
#include "platform/device/WebAddress.h"

namespace platform {

namespace {

// clang-format off
EM_JS(int, browserOnline, (), { return (typeof navigator === 'undefined' || navigator.onLine !== false) ? 1 : 0; });
// 0 stands for a browser that does not tell.
EM_JS(double, browserMemoryGb, (), {
    return (typeof navigator !== 'undefined' && navigator.deviceMemory) ? navigator.deviceMemory : 0;
});
// 0 covers both a missing navigator.vibrate and a call the browser turned down, so either ends in
// the log line.
EM_JS(int, browserVibrate, (), {
    if (typeof navigator === 'undefined' || !navigator.vibrate) return 0;
    return navigator.vibrate(50) ? 1 : 0;
});
EM_JS(int, browserOpen, (const char* url), {
    var w = window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    // With noopener the browser hands back no window even when it opened one.
    return 1;
});
// clang-format on

}  // namespace

NetworkReachability BrowserDevice::reachability() {
    return browserOnline() ? NetworkReachability::ReachableViaLocalAreaNetwork
                           : NetworkReachability::NotReachable;
}

int BrowserDevice::systemMemoryMb() {
    const double gb = browserMemoryGb();
    // Scaled before the cast, so fractions survive: 0.5 GB gives 512 and 8 GB gives 8192.
    return gb > 0 ? static_cast<int>(gb * 1024) : 4096;
}

void BrowserDevice::vibrate() {
    if (!browserVibrate()) Log::info("device: vibrate (the browser has no vibration)");
}

bool BrowserDevice::openURL(const std::string& checkedUrl) {
    browserOpen(checkedUrl.c_str());
    Log::info("device: opened " + WebAddress::printable(checkedUrl) + " in a new tab");
    // True means the browser was asked; whether a tab really opened cannot be known here.
    return true;
}

}  // namespace platform
