/*
 * Draws a batch of interface vertices as blended triangles over the whole window. Setup builds
 * three variants of one fragment shader, uploads the font atlas with its mipmaps and records the
 * vertex layout in a vertex array. Each frame then streams the batch into a single buffer and
 * walks it front to back, changing program wherever the vertex kind changes. Setup has to succeed
 * before the first draw, and the GL context must be current for both.
 */
#include "platform/window/UiRenderer.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <string>
#include <vector>

namespace platform::window {

namespace {

// Positions arrive in window pixels with y pointing down, and GL wants -1 to 1 with y up. In a 200
// x 100 window, (0, 0) becomes (-1, 1), (200, 100) becomes (1, -1) and (100, 50) lands at the
// centre.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec3 aShape;
layout(location = 5) in vec4 aColor;
layout(location = 6) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec2 vPixel;
flat out vec2 vHalf;
flat out vec3 vShape;
flat out vec4 vColor;
flat out vec4 vClip;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vHalf = aHalf;
    vShape = aShape;
    vColor = aColor;
    vClip = aClip;
    vPixel = aPos;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// One program per kind of vertex (KIND: 0 shape, 1 glyph, 2 sector), so a pixel pays only for
// its own kind's work: a software renderer runs both sides of a branch. What is the same over
// a shape (its size, corner, colour and clip box) is flat, not interpolated.
// vShape: x corner radius, y sector fill.
const char* kFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec2 vPixel;
flat in vec2 vHalf;
flat in vec3 vShape;
flat in vec4 vColor;
flat in vec4 vClip;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
    if (vPixel.x < vClip.x || vPixel.y < vClip.y || vPixel.x > vClip.z || vPixel.y > vClip.w) discard;
#if KIND == 1
    float alpha = texture(uFont, vUv).r;
#else
    float r = vShape.x;
    vec2 q = abs(vLocal) - vHalf + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float alpha = clamp(0.5 - d, 0.0, 1.0);
#if KIND == 2
    float turn = atan(vLocal.x, vLocal.y) / 6.2831853;
    if (turn < 0.0) turn += 1.0;
    if (turn > vShape.y) alpha = 0.0;
#endif
#endif
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

// Uploads a square single-channel picture with its whole mipmap chain, each level the 2 x 2
// average of the one above (rounded). Made here rather than by glGenerateMipmap, which a
// software renderer runs far slower (most of a second's startup for the font atlas).
void uploadWithMipmaps(const std::vector<unsigned char>& pixels, int size) {
    std::vector<unsigned char> level = pixels, next;
    // Runs down to the 1 x 1 level, since a mipmapped filter needs the complete chain: a size of 4
    // uploads 4, 2 and 1 as levels 0, 1 and 2. The size must be a power of two, or halving an odd
    // side would drop its last row and column.
    for (int lod = 0, s = size; s >= 1; ++lod, s /= 2) {
        glTexImage2D(GL_TEXTURE_2D, lod, GL_R8, s, s, 0, GL_RED, GL_UNSIGNED_BYTE, level.data());
        if (s == 1) break;
        const int h = s / 2;
        next.assign(static_cast<size_t>(h) * static_cast<size_t>(h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < h; ++x) {
                auto at = [&](int dx, int dy) {
                    return static_cast<unsigned>(level[static_cast<size_t>((2 * y + dy) * s + 2 * x + dx)]);
                };
                // Adding 2 before dividing by 4 rounds to nearest: texels 0, 0, 1, 1 give (2 + 2)
                // / 4 = 1 instead of 0. Four texels of 255 give 1022 / 4 = 255, so the result
                // still fits a byte.
                next[static_cast<size_t>(y * h + x)] =
                    static_cast<unsigned char>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
            }
        // The finished level becomes the source of the next pass, and the old one is reused as
        // scratch space that assign resizes.
        level.swap(next);
    }
}

int kindOf(const UiVertex& v) {
    // The kind travels as a float like the other attributes, so adding a half rounds it to the
    // nearest whole number before it is used as an index into the programs.
    const int kind = static_cast<int>(v.kind + 0.5f);
    assert(kind >= 0 && kind < 3 && "a UI vertex is a shape, a glyph or a sector");
    return kind;
}

}  // namespace

// A name of 0 means the object was never generated, so a renderer that was never set up, or whose
// shaders failed to build, has nothing to delete here.
UiRenderer::~UiRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (font_) glDeleteTextures(1, &font_);
}

bool UiRenderer::init(const FontAtlas& font) {
    for (int kind = 0; kind < kKinds; ++kind) {
        Program& p = programs_[static_cast<size_t>(kind)];
        // The define goes ahead of the shared source so that its #if lines keep just the branch of
        // this kind.
        const std::string fragment = "#define KIND " + std::to_string(kind) + "\n" + kFragment;
        if (!p.program.build("interface", kVertex, fragment.c_str())) return false;
        p.uScreen = p.program.uniform("uScreen");
        p.uFont = p.program.uniform("uFont");
    }

    glGenTextures(1, &font_);
    glBindTexture(GL_TEXTURE_2D, font_);
    // Rows are tightly packed. GL's default alignment of 4 would expect padding after each row of
    // the 2-texel-wide level and read past its data.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    static_assert((FontAtlas::kAtlasSize & (FontAtlas::kAtlasSize - 1)) == 0, "the atlas is a power of two");
    uploadWithMipmaps(font.pixels(), FontAtlas::kAtlasSize);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array remembers the attribute pointers together with the buffer bound when they
    // are set, so drawing needs no attribute setup.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(UiVertex);
    auto attrib = [&](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attrib(0, 2, offsetof(UiVertex, x));
    attrib(1, 2, offsetof(UiVertex, u));
    attrib(2, 2, offsetof(UiVertex, localX));
    attrib(3, 2, offsetof(UiVertex, halfX));
    // Three floats are read from radius onwards, so the fields after it must stay adjacent and in
    // order; the same holds for each attribute wider than one float.
    attrib(4, 3, offsetof(UiVertex, radius));
    attrib(5, 4, offsetof(UiVertex, r));
    attrib(6, 4, offsetof(UiVertex, clipX0));
    glBindVertexArray(0);
    return glCheck("setting up the interface renderer");
}

void UiRenderer::draw(const UiBatch& batch, int width, int height) {
    const std::vector<UiVertex>& v = batch.vertices();
    // Returning on an empty size also keeps the vertex shader from dividing by a zero uScreen.
    if (v.empty() || width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);
    // With no depth test, later triangles cover earlier ones, so the order of the batch is the
    // stacking order. With culling off, triangles may wind either way.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = v.size() * sizeof(UiVertex);
    // The buffer grows to twice the need, with a floor of 64 KiB, and never shrinks: 10000 bytes
    // allocate 65536, and 40000 allocate 80000. Later frames that fit reuse the storage.
    if (bytes > capacity_) {
        capacity_ = std::max<size_t>(bytes * 2, 64 * 1024);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v.data());
    // Consecutive vertices of one kind are one draw call, in the order they were added.
    size_t i = 0;
    // Runs of one kind are not merged across other kinds, as that would change what covers what.
    // Kinds 0 0 0 1 1 1 0 0 0 make three calls, starting at vertices 0, 3 and 6.
    while (i < v.size()) {
        const int kind = kindOf(v[i]);
        size_t j = i + 1;
        while (j < v.size() && kindOf(v[j]) == kind) ++j;
        const Program& p = programs_[static_cast<size_t>(kind)];
        p.program.use();
        glUniform2f(p.uScreen, static_cast<float>(width), static_cast<float>(height));
        // Only the glyph variant samples the font, so the others have no location to set. The
        // value 0 is the texture unit the atlas was bound to above.
        if (p.uFont >= 0) glUniform1i(p.uFont, 0);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i), static_cast<GLsizei>(j - i));
        i = j;
    }
    glBindVertexArray(0);
}

}  // namespace platform::window
