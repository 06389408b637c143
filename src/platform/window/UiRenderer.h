#pragma once
// Draws a UiBatch over the whole window with OpenGL: one streamed vertex buffer and one draw
// call; the font atlas is a mipmapped single-channel texture.
#include "platform/window/Gl.h"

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
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, font_ = 0;
    size_t capacity_ = 0;
    GLint uScreen_ = -1, uFont_ = -1;
};

}  // namespace platform::window
