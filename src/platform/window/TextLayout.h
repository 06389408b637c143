#pragma once
// Lays out a label's rich-text runs inside its rect: lines break only at '\n' (labels do not
// wrap; text wider than its rect runs over both sides, as a one-line label should), each line
// is as tall as its largest run, the block of lines is centred vertically and each line is
// aligned left, centred or right. Coordinates are the rect's own reference pixels: x from its
// left edge, y up from its bottom edge.
#include <vector>

#include "platform/math/Vec.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/window/FontAtlas.h"

namespace platform::window {

struct PlacedGlyph {
    float x0, y0, x1, y1;  // bottom-left and top-right corners
    float u0, v0, u1, v1;  // atlas coordinates of the top-left and bottom-right corners
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;
    float height = 0;
};

class TextLayout {
  public:
    static constexpr float kLineSpacing = 1.2f;  // line height over its largest size

    static TextBlock layout(const FontAtlas& font, const std::vector<platform::RichTextRun>& runs,
                            platform::Vec2 rectSize, platform::Text::Align align);
    // Width of one line of text at a size, in the same units.
    static float width(const FontAtlas& font, const std::u32string& text, float size);
};

}  // namespace platform::window
