// The labels' rich-text markup, on any text: the runs hold every character that is not a
// well-formed size tag, in order, with sizes from the tags or the label's own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzChecks.h"
#include "platform/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr float kBase = 36;
    const std::vector<platform::RichTextRun> runs = platform::parseRichText(text, kBase);
    std::string joined;
    for (size_t i = 0; i < runs.size(); ++i) {
        fuzz::expect(!runs[i].text.empty(), "an empty run");
        fuzz::expect(i == 0 || runs[i - 1].size != runs[i].size, "neighbouring runs of one size");
        joined += runs[i].text;
    }
    fuzz::expect(joined.size() <= text.size(), "runs longer than the text");
    fuzz::expect(joined == platform::plainText(text), "plain text differs from the runs");
    // Text without a '<' is no markup at all.
    if (text.find('<') == std::string_view::npos) {
        fuzz::expect(joined == text, "text without markup changed");
        fuzz::expect(runs.size() <= 1 && (runs.empty() || runs[0].size == kBase),
                     "text without markup resized");
    }
    return 0;
}
