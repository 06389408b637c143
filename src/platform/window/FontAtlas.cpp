/*
 * Finds a font file, packs two runs of its characters into one square greyscale picture, and
 * answers which piece of it draws a character. Data goes from searchPaths() through findFont() to
 * load(), which fills the pixels, metrics and glyph tables that glyph() then reads by code point.
 * decodeUtf8() stands apart and turns text into the code points glyph() takes.
 */
#include "platform/window/FontAtlas.h"

#include <stb_truetype.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace platform::window {

namespace {

constexpr int kAsciiFirst = 32, kAsciiCount = 95;
constexpr int kLatinFirst = 160, kLatinCount = 96;

// Keeps the packed order, so a glyph's index remains its code point less the first of its range.
// Atlas pixels become texture coordinates: pixel 512 of 1024 becomes 0.5.
std::vector<FontAtlas::Glyph> glyphsOf(const std::vector<stbtt_packedchar>& packed) {
    std::vector<FontAtlas::Glyph> out;
    const float inv = 1.0f / static_cast<float>(FontAtlas::kAtlasSize);
    for (const stbtt_packedchar& p : packed) {
        FontAtlas::Glyph g;
        g.x0 = p.xoff;
        g.y0 = p.yoff;
        g.x1 = p.xoff2;
        g.y1 = p.yoff2;
        g.u0 = p.x0 * inv;
        g.v0 = p.y0 * inv;
        g.u1 = p.x1 * inv;
        g.v1 = p.y1 * inv;
        g.advance = p.xadvance;
        out.push_back(g);
    }
    return out;
}

}  // namespace

std::vector<std::string> FontAtlas::searchPaths(const std::string& variable) {
    std::vector<std::string> out;
    // A variable that is unset or set to nothing adds no path. Nothing is checked for existence
    // here: the list has six entries, or seven with the variable's path in front.
    if (!variable.empty())
        if (const char* env = std::getenv(variable.c_str()); env && *env) out.emplace_back(env);
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/", "/usr/local/share/fonts/"})
        for (const char* file : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"})
            out.push_back(std::string(dir) + file);
    return out;
}

std::optional<std::string> FontAtlas::findFont(const std::string& variable) {
    // Takes the first path that opens. A variable naming a missing file therefore falls through to
    // the DejaVu files, while one naming a readable file that is no font is returned and fails
    // later in load().
    for (const std::string& p : searchPaths(variable))
        if (std::ifstream(p, std::ios::binary).good()) return p;
    return std::nullopt;
}

// Works in local buffers and sets the members only once everything has succeeded, so a failed load
// leaves a font loaded earlier in use.
bool FontAtlas::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the font file " + path;
        return false;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The emptiness test comes first because the calls after it read the data. In a font
    // collection, index 0 picks the first font. info keeps pointing into ttf, which must outlive
    // the metrics call below.
    if (ttf.empty() || stbtt_GetNumberOfFonts(ttf.data()) < 1 ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = path + " is not a TrueType font";
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    std::vector<stbtt_packedchar> ascii(kAsciiCount), latin(kLatinCount);
    stbtt_pack_context pack;
    // A stride of 0 means tightly packed rows. The 4 pixels of padding keep neighbouring glyphs
    // from bleeding into each other when the atlas is scaled down.
    if (!stbtt_PackBegin(&pack, pixels.data(), kAtlasSize, kAtlasSize, 0, 4, nullptr)) {
        error = "cannot start packing the font atlas";
        return false;
    }
    // Zeroing the ranges leaves their explicit code point lists null, which tells stb_truetype to
    // take consecutive characters from the first one.
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = kBakeSize;
    ranges[0].first_unicode_codepoint_in_range = kAsciiFirst;
    ranges[0].num_chars = kAsciiCount;
    ranges[0].chardata_for_range = ascii.data();
    ranges[1].font_size = kBakeSize;
    ranges[1].first_unicode_codepoint_in_range = kLatinFirst;
    ranges[1].num_chars = kLatinCount;
    ranges[1].chardata_for_range = latin.data();
    int packed = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, 2);
    // Ended before the result is looked at, so the packer's memory is released on failure as well.
    stbtt_PackEnd(&pack);
    if (!packed) {
        error = "the glyphs of " + path + " do not fit the font atlas";
        return false;
    }
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    // The scale makes ascent plus descent fill kBakeSize. With 1500 and -500 font units it is 64 /
    // 2000 = 0.032, giving an ascent of 48 and, with the sign turned, a descent of 16.
    float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    ascent_ = static_cast<float>(asc) * scale;
    descent_ = static_cast<float>(-desc) * scale;
    pixels_ = std::move(pixels);
    ascii_ = glyphsOf(ascii);
    latin_ = glyphsOf(latin);
    path_ = path;
    return true;
}

// 'A' (65) reads ascii_[33] and U+00E9 (233) reads latin_[73]. Before a font is loaded the answer
// is an empty glyph with no advance. The reference holds until the next load.
const FontAtlas::Glyph& FontAtlas::glyph(char32_t c) const {
    static const Glyph kNone{};
    if (c >= kAsciiFirst && c < kAsciiFirst + kAsciiCount && !ascii_.empty()) return ascii_[c - kAsciiFirst];
    if (c >= kLatinFirst && c < kLatinFirst + kLatinCount && !latin_.empty()) return latin_[c - kLatinFirst];
    if (ascii_.empty()) return kNone;
    return ascii_['?' - kAsciiFirst];
}

std::u32string FontAtlas::decodeUtf8(const std::string& text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits tell how many bytes follow: 110 one, 1110 two, 11110 three. A
        // stray continuation byte gives -1, and a sequence cut off by the end of the text is
        // refused with it.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for one, two or three further
        // bytes. C3 A9 gives 3, then 3 · 64 + 41 = 233.
        char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((d & 0xc0) != 0x80) ok = false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // Skips a single byte, so a good character after a broken lead survives: C3 41 reads as
        // '?' and 'A'.
        if (!ok) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace platform::window
