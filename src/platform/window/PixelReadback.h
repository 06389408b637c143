#pragma once
// Reads the window's picture as drawn so far (before it is shown): the window's own
// framebuffer, where any offscreen target has been resolved into already.
#include <vector>

namespace platform::window {

// `width` x `height` pixels of the window's framebuffer as RGBA rows from the top, every
// pixel opaque (the window is, whatever alpha the blending left behind); empty when the size
// is empty. Needs a current GL context.
std::vector<unsigned char> readWindowPixels(int width, int height);

}  // namespace platform::window
