/*
 * Derives a label's runs, visible string and line height from its current text on each call, with
 * markup parsed only when richText is on.
 */
#include "platform/ui/Text.h"

#include <algorithm>

namespace platform {

std::vector<RichTextRun> Text::runs() const {
    if (!richText) {
        if (text.empty()) return {};
        return {RichTextRun{text, fontSize}};
    }
    return parseRichText(text, fontSize);
}

std::string Text::displayed() const {
    return richText ? plainText(text) : text;
}

float Text::lineHeight() const {
    std::vector<RichTextRun> pieces = runs();
    // No runs means nothing is visible.
    if (pieces.empty()) return fontSize;
    float h = 0;
    for (const RichTextRun& r : pieces) h = std::max(h, r.size);
    return h;
}

}  // namespace platform
