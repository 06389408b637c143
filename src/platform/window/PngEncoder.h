#pragma once
// The window's pictures as PNG: the bytes of the file in memory (the browser hands them to the
// page as a download) or the file itself (the desktop's screenshots). One encoder, stb's.
#include <string>
#include <vector>

namespace platform::window {

// RGBA rows (from the top) of `width` x `height` pixels as the bytes of a PNG file; empty when
// there is no picture (an empty size, or fewer bytes than the size needs).
std::vector<unsigned char> encodePng(int width, int height, const std::vector<unsigned char>& rgba);

// Writes them to `path`; false with one error line on failure.
bool writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

}  // namespace platform::window
