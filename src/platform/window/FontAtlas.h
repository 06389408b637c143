#pragma once
// The UI's font: a TrueType file found at run time (fonts-dejavu-core), rasterised once with
// stb_truetype into one greyscale atlas at kBakeSize pixels; text of any size is drawn by
// scaling those glyphs (the atlas is mipmapped, so small text stays clean).
//
// Covers printable ASCII and Latin-1; any other character is drawn as '?'.
#include <optional>
#include <string>
#include <vector>

namespace platform::window {

class FontAtlas {
  public:
    static constexpr float kBakeSize = 64;  // pixel height the glyphs are rasterised at
    static constexpr int kAtlasSize = 1024;

    struct Glyph {
        // Quad relative to the pen on the baseline, in pixels at kBakeSize, y down.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Atlas coordinates, 0..1.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };

    // Where fonts are looked for, in order: the file the environment variable `variable`
    // names (when given and set), then the DejaVu files of fonts-dejavu-core (bold first).
    static std::vector<std::string> searchPaths(const std::string& variable = {});
    static std::optional<std::string> findFont(const std::string& variable = {});

    // Loads and rasterises a font file; false with `error` set when the file is missing or
    // not a font.
    bool load(const std::string& path, std::string& error);

    const Glyph& glyph(char32_t codepoint) const;
    // Line metrics at kBakeSize: distance from the baseline up to the top and down to the
    // bottom of the tallest glyphs.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    const std::vector<unsigned char>& pixels() const { return pixels_; }
    const std::string& path() const { return path_; }

    // Decodes UTF-8; malformed bytes read as '?'.
    static std::u32string decodeUtf8(const std::string& text);

  private:
    std::vector<unsigned char> pixels_;  // kAtlasSize² coverage values
    std::vector<Glyph> ascii_;           // 32..126
    std::vector<Glyph> latin_;           // 160..255
    float ascent_ = 0, descent_ = 0;
    std::string path_;
};

}  // namespace platform::window
