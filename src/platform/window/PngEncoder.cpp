/*
 * Encodes RGBA pixels to PNG in memory first and opens the file only once that gave bytes, so a
 * picture that fails to encode leaves a file already at the path untouched.
 */
#include "platform/window/PngEncoder.h"

#include <stb_image_write.h>

#include <cstdio>
#include <memory>

#include "platform/core/Log.h"

namespace platform::window {

namespace {

bool hasPicture(int width, int height, const std::vector<unsigned char>& rgba) {
    // The casts widen before multiplying, so a large size cannot overflow int; 2 x 2 pixels need
    // 16 bytes.
    return width > 0 && height > 0 &&
           rgba.size() >= static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<unsigned char> encodePng(int width, int height, const std::vector<unsigned char>& rgba) {
    std::vector<unsigned char> png;
    if (!hasPicture(width, height, rgba)) return png;
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) png.clear();
    return png;
}

bool writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    const std::vector<unsigned char> png = encodePng(width, height, rgba);
    if (png.empty()) {
        platform::Log::error("window: no picture to write to " + path);
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    bool written = file && std::fwrite(png.data(), 1, png.size(), file.get()) == png.size();
    // Buffered bytes may fail to reach the disk only at the close, so its result counts too. It
    // stands before written so that it runs even after a short write, and release() keeps the
    // deleter from closing twice.
    if (file) written = std::fclose(file.release()) == 0 && written;
    if (!written) {
        platform::Log::error("window: cannot write the screenshot " + path);
        return false;
    }
    return true;
}

}  // namespace platform::window
