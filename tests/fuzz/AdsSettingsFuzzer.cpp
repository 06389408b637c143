// Ads and consent settings files as --ads-file reads them, on any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/AdsSettings.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    content::AdsSettingsLoad load = content::parseAdsSettings(text, "ads.toml");
    fuzz::expectPrintable(load.faults, "ads settings fault");
    return 0;
}
