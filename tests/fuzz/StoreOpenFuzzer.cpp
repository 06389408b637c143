// The save's open path on any file: whatever bytes lie at the save's place, opening gives a
// working store that holds only usable values (ints, finite floats), and a value written and
// flushed is read back by the next run, so no file can make the game lose progress.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzFiles.h"
#include "platform/store/Store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;
    static fuzz::ScratchFolder folder;
    folder.write("save.db", data, size);
    const std::string path = folder.file("save.db");
    bool written = false;
    {
        std::unique_ptr<platform::Store> store = platform::Store::open(path);
        for (const std::string& key : store->floatKeys())
            fuzz::expect(std::isfinite(store->getFloat(key)), "a float that is not finite", key);
        for (const std::string& key : store->intKeys()) (void)store->getInt(key);
        const int level = store->getInt("CLevel");
        store->setInt("CLevel", level == 7 ? 8 : 7);
        store->setFloat("CollectedCash", 125.5f);
        written = store->flush() && store->saving() == platform::Store::Saving::Yes;
    }
    if (written) {
        std::unique_ptr<platform::Store> again = platform::Store::open(path);
        const int level = again->getInt("CLevel");
        fuzz::expect(level == 7 || level == 8, "a written level was lost");
        fuzz::expect(again->getFloat("CollectedCash") == 125.5f, "written cash was lost");
    }
    folder.clear();
    return 0;
}
