// Hub files as a player could hand them to --hub-file or --validate-hub: the TOML reader and
// every rule of the town, on any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/HubData.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    content::HubLoad load = content::parseHub(text, "hub.toml");
    fuzz::expectPrintable(load.faults, "hub fault");
    if (load.ok()) {
        // A good hub is indexed by the saved "DropUnlock": every area must be reachable.
        const content::HubFile& hub = load.file;
        fuzz::expect(hub.dropCount() == content::kHubDropAreas, "good hub without fifteen drop areas");
        for (int i = 0; i < hub.dropCount(); ++i) {
            fuzz::expect(hub.drop(i).price > 0, "good hub with a free drop area");
            const int society = hub.societyOf(i);
            fuzz::expect(society >= 0 && society < static_cast<int>(hub.societies.size()),
                         "drop area without society");
        }
    }
    return 0;
}
