#pragma once
// Draws a UiBatch over the whole window with OpenGL: one streamed vertex buffer, one draw call
// per run of vertices of one kind (shapes, glyphs, sectors: a program each); the font atlas
// is a mipmapped single-channel texture.
#include "platform/window/Gl.h"

#include <array>

#include "platform/window/FontAtlas.h"
#include "platform/window/GlProgram.h"
#include "platform/window/UiBatch.h"

namespace platform::window {

class UiRenderer {
  public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs a current GL context; false (with an error line) on failure.
    bool init(const FontAtlas& font);
    // Draws into the full window of the given size in pixels.
    void draw(const UiBatch& batch, int windowWidth, int windowHeight);

  private:
    static constexpr int kKinds = 3;  // UiVertex::kind: shape, glyph, sector
    struct Program {
        GlProgram program;
        GLint uScreen = -1, uFont = -1;
    };

    std::array<Program, kKinds> programs_;
    GLuint vao_ = 0, vbo_ = 0, font_ = 0;
    size_t capacity_ = 0;
};

}  // namespace platform::window
