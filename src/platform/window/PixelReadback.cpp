/*
 * Copies the window's framebuffer out of GL, reverses the row order because GL starts at the
 * bottom, and sets each alpha byte to 255.
 */
#include "platform/window/PixelReadback.h"

#include <cstddef>
#include <cstring>

#include "platform/window/Gl.h"

namespace platform::window {

std::vector<unsigned char> readWindowPixels(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> bottomUp(stride * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows then follow each other without padding, matching stride whatever was set before. This
    // setting and the framebuffer binding stay changed afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> rows(bottomUp.size());
    for (int r = 0; r < height; ++r)
        std::memcpy(&rows[static_cast<size_t>(r) * stride],
                    &bottomUp[static_cast<size_t>(height - 1 - r) * stride], stride);
    for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
    return rows;
}

}  // namespace platform::window
