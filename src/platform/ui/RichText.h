#pragma once
// Rich text of the labels: `<size=N>…</size>` draws the enclosed text at N reference
// pixels; everything else is drawn at the label's own size.
//
// Only well-formed size pairs are markup:
//   - N is a plain decimal number (digits with at most one '.'), e.g. "<size=60>", "<size=40.5>";
//   - tags pair up like brackets, innermost first, so sizes nest;
//   - an opening tag without its "</size>" and a "</size>" without an opening tag are shown
//     as text, as are unknown tags ("<b>"), malformed ones ("<size=big>") and a lone '<'.
// The result is a list of runs, each a piece of text with one size, in reading order;
// neighbouring pieces of the same size are merged and empty pieces dropped.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct RichTextRun {
    std::string text;
    float size;
    bool operator==(const RichTextRun&) const = default;
};

std::vector<RichTextRun> parseRichText(std::string_view text, float baseSize);

// The text with the markup taken out (what a reader sees).
std::string plainText(std::string_view text);

}  // namespace platform
