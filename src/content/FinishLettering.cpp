/*
 * Turns a word into flat white boxes on the road, from a small table of 5 x 7 letter grids. paint
 * looks up each letter with glyph, splits its grid into rectangles of painted cells and creates
 * one child box per rectangle. A per-letter grid of used cells keeps the rectangles from
 * overlapping.
 */
#include "content/FinishLettering.h"

#include <cassert>
#include <string>

#include "platform/scene/MeshRenderer.h"

namespace content {

namespace {

struct Glyph {
    char letter;
    const char* rows[FinishLettering::kRows];
};

constexpr Glyph kGlyphs[] = {
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'N', {"#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
};

constexpr platform::Color kPaint{1, 1, 1, 1};

}  // namespace

// Returns the seven row strings, or null for a letter that is not in the table; capitals and small
// letters differ.
const char* const* FinishLettering::glyph(char letter) {
    for (const Glyph& g : kGlyphs)
        if (g.letter == letter) return g.rows;
    return nullptr;
}

void FinishLettering::paint(platform::GameObject& parent, std::string_view word, float ground, float nearZ,
                            platform::Vec2 cell) {
    // A letter takes five columns and a blank one, with no blank after the last: "FINISH" is 6 * 6
    // - 1 = 35 columns, so at a cell width of 0.2 it starts at x = -3.5.
    const int columns = static_cast<int>(word.size()) * (kColumns + 1) - 1;
    const float left = -0.5f * cell.x * static_cast<float>(columns);
    for (size_t k = 0; k < word.size(); ++k) {
        const char* const* rows = glyph(word[k]);
        assert(rows && "a letter the finish lettering has no glyph for");
        // Where asserts are compiled out, an unknown letter leaves a gap and the rest of the word
        // keeps its place.
        if (!rows) continue;
        const float x0 = left + cell.x * static_cast<float>(k * (kColumns + 1));
        // One box per run of painted cells, stretched over the rows below that repeat it
        // exactly (the stem of an I is one box); the top row lies farthest along.
        bool used[kRows][kColumns] = {};
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns;) {
                if (rows[r][c] != '#' || used[r][c]) {
                    ++c;
                    continue;
                }
                int end = c;
                while (end < kColumns && rows[r][end] == '#' && !used[r][end]) ++end;
                // A lower row joins only if its run starts and ends at the same columns. In the F,
                // the stem stops above the "####." row, since the cell to its right is painted
                // there; that bar becomes its own box.
                auto sameRun = [&](int rr) {
                    for (int cc = c; cc < end; ++cc)
                        if (rows[rr][cc] != '#' || used[rr][cc]) return false;
                    return (c == 0 || rows[rr][c - 1] != '#') && (end == kColumns || rows[rr][end] != '#');
                };
                int last = r;
                while (last + 1 < kRows && sameRun(last + 1)) ++last;
                for (int rr = r; rr <= last; ++rr)
                    for (int cc = c; cc < end; ++cc) used[rr][cc] = true;
                const float width = cell.x * static_cast<float>(end - c);
                const float length = cell.y * static_cast<float>(last - r + 1);
                // Row 0 ends at nearZ + 7 cells and row 6 starts at nearZ. The stem of the I, rows
                // 1 to 5, runs from 1 to 6 cells past nearZ.
                const float zFar = nearZ + cell.y * static_cast<float>(kRows - r);
                platform::GameObject& o = parent.createChild(std::string("Finish") + word[k]);
                // This is a world position, so the word is centred on world x = 0 wherever the
                // parent stands. The box's underside sits 0.002 above the ground, which keeps the
                // two surfaces from flickering.
                o.transform().setPosition(
                    {x0 + cell.x * static_cast<float>(c) + width / 2, ground + 0.012f, zFar - length / 2});
                o.AddComponent<platform::MeshRenderer>(platform::MeshRenderer::Primitive::Box,
                                                       platform::Vec3{width, 0.02f, length}, kPaint);
                c = end;
            }
        }
    }
}

}  // namespace content
