// The analytics queue's reader on any file at the queue's place: `racer --events` prints it as
// printable lines, opening gives a working queue (a damaged file is moved aside), reading its
// events and its record of sent ones never crashes, and an event pushed and sent is recorded
// once, in a file only its owner can read.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/AnalyticsSetup.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzFiles.h"
#include "platform/sdk/AnalyticsQueue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;
    static fuzz::ScratchFolder folder;
    folder.write("save-analytics.db", data, size);
    const std::string path = folder.file("save-analytics.db");
    {
        char* printed = nullptr;
        size_t printedSize = 0;
        std::FILE* out = ::open_memstream(&printed, &printedSize);
        app::printEvents(path, out);
        std::fclose(out);
        std::istringstream lines(std::string(printed, printedSize));
        std::free(printed);
        for (std::string line; std::getline(lines, line);) fuzz::expectPrintable(line, "racer --events line");
    }
    {
        constexpr size_t kMax = 50;
        std::unique_ptr<platform::AnalyticsQueue> queue = platform::AnalyticsQueue::open(path, kMax);
        const std::vector<platform::AnalyticsEvent> queued = queue->queued();
        fuzz::expect(queued.size() == queue->size(), "queue size differs from its events");
        (void)queue->sent();
        (void)queue->droppedTotal();
        platform::AnalyticsEvent e{.id = "0123456789abcdef0123456789abcdef",
                                   .name = "Start_Shape_Level_0",
                                   .parameters = {{"level", std::int64_t{0}}},
                                   .timeUnixNano = 1};
        const size_t before = queue->size();
        queue->push(e);
        if (queue->size() == before + 1 || (before >= kMax && queue->size() <= before)) {
            const std::vector<platform::AnalyticsEvent> after = queue->queued();
            fuzz::expect(!after.empty() && after.back().id == e.id,
                         "a pushed event is not last in the queue");
            fuzz::expect(queue->markSent({e.id}, 2) == 1, "a queued event was not sent");
            int recorded = 0;
            for (const auto& s : queue->sent()) recorded += s.event.id == e.id;
            fuzz::expect(recorded == 1, "a sent event is not recorded once");
        }
        if (queue->persistent()) {
            struct stat st {};
            fuzz::expect(::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) == 0,
                         "the queue file is readable by others");
        }
    }
    folder.clear();
    return 0;
}
