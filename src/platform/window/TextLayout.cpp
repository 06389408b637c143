/*
 * Turns styled text runs into glyph quads placed in a rect. linesOf() decodes the runs and cuts
 * them into lines; layout() then goes over the lines once for the total height, which vertical
 * centring needs first, and again from the top down to measure and place each one. width() and the
 * pen add up the same scaled advances, so the measured width matches where the glyphs end.
 */
#include "platform/window/TextLayout.h"

#include <algorithm>

namespace platform::window {

namespace {

// The part of one run that falls on one line. A line holds several where runs meet, each with its
// own size.
struct Piece {
    std::u32string text;
    float size;
};

using Line = std::vector<Piece>;

// Splits the runs into lines at '\n'.
std::vector<Line> linesOf(const std::vector<platform::RichTextRun>& runs, float baseSize) {
    std::vector<Line> lines(1);
    for (const platform::RichTextRun& r : runs) {
        std::u32string text = FontAtlas::decodeUtf8(r.text);
        size_t start = 0;
        // The index goes one past the end so that the last piece is stored like one before a
        // newline. Only a real newline opens a line: "ab\n" gives the piece "ab" and then an empty
        // line.
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != U'\n') continue;
            if (i > start) lines.back().push_back({text.substr(start, i - start), r.size});
            if (i < text.size()) lines.emplace_back();
            start = i + 1;
        }
    }
    // An empty line keeps the height of the text around it.
    for (Line& l : lines)
        if (l.empty()) l.push_back({U"", runs.empty() ? baseSize : runs.front().size});
    return lines;
}

float lineSize(const Line& line) {
    float s = 0;
    for (const Piece& p : line) s = std::max(s, p.size);
    return s;
}

}  // namespace

float TextLayout::width(const FontAtlas& font, const std::u32string& text, float size) {
    float k = size / FontAtlas::kBakeSize, w = 0;
    for (char32_t c : text) w += font.glyph(c).advance * k;
    return w;
}

TextBlock TextLayout::layout(const FontAtlas& font, const std::vector<platform::RichTextRun>& runs,
                             platform::Vec2 rect, platform::Text::Align align) {
    TextBlock out;
    if (runs.empty()) return out;
    std::vector<Line> lines = linesOf(runs, runs.front().size);
    for (const Line& l : lines) out.height += lineSize(l) * kLineSpacing;

    const float emAscent = font.ascent() / FontAtlas::kBakeSize;
    const float emDescent = font.descent() / FontAtlas::kBakeSize;
    // y runs upwards, so a block 60 high in a rect 100 high starts at 80 and leaves 20 on both
    // sides. A block taller than the rect runs over equally above and below.
    float top = (rect.y + out.height) * 0.5f;
    for (const Line& line : lines) {
        float size = lineSize(line);
        float lineHeight = size * kLineSpacing;
        // The glyphs' own height (ascent + descent) sits in the middle of the line.
        float inkHeight = size * (emAscent + emDescent);
        // Descent counts as a positive length. At size 50 with an ascent of 0.9 em and a descent
        // of 0.2 em, the line is 60 high and the ink 55, so the baseline lies 2.5 + 45 = 47.5
        // below the top.
        float baseline = top - (lineHeight - inkHeight) * 0.5f - size * emAscent;
        float w = 0;
        for (const Piece& p : line) w += width(font, p.text, p.size);
        out.lineWidths.push_back(w);
        float pen = align == platform::Text::Align::Left    ? 0
                    : align == platform::Text::Align::Right ? rect.x - w
                                                            : (rect.x - w) * 0.5f;
        for (const Piece& p : line) {
            float k = p.size / FontAtlas::kBakeSize;
            for (char32_t c : p.text) {
                const FontAtlas::Glyph& g = font.glyph(c);
                // A glyph with an empty box adds no quad but still moves the pen. Glyph boxes
                // measure y downwards from the baseline, so y1 becomes the lower edge.
                if (g.x1 > g.x0 && g.y1 > g.y0)
                    out.glyphs.push_back({pen + g.x0 * k, baseline - g.y1 * k, pen + g.x1 * k,
                                          baseline - g.y0 * k, g.u0, g.v0, g.u1, g.v1});
                pen += g.advance * k;
            }
        }
        top -= lineHeight;
    }
    return out;
}

}  // namespace platform::window
