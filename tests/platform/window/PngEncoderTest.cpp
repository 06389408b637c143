// The window's PNG encoder, which the desktop's screenshot files and the browser's
// screenshot downloads share: what it encodes decodes to the same pixels.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Log.h"
#include "platform/window/PngEncoder.h"

namespace {

using platform::window::encodePng;
using platform::window::writePng;

// 3 x 2 pixels, every one different, alpha included.
std::vector<unsigned char> picture() {
    std::vector<unsigned char> rgba;
    // At i = 5 the largest products are 200, 150 and 25, so each value fits a byte and the casts
    // lose nothing. Alpha runs from 255 down to 250, so an encoder that drops or fixes it fails
    // the comparison.
    for (int i = 0; i < 6; ++i)
        rgba.insert(rgba.end(), {static_cast<unsigned char>(40 * i), static_cast<unsigned char>(255 - 30 * i),
                                 static_cast<unsigned char>(i * i), static_cast<unsigned char>(255 - i)});
    return rgba;
}

// Gives RGBA rows, or an empty vector when stb_image rejects the bytes. The last argument, 4,
// forces four channels whatever the file stores, so the copy below is always w * h * 4 bytes long.
std::vector<unsigned char> decode(const std::vector<unsigned char>& png, int& w, int& h) {
    int channels = 0;
    unsigned char* data =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
    if (!data) return {};
    std::vector<unsigned char> rgba(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return rgba;
}

TEST(PngEncoder, APictureDecodesToTheSamePixelsRowsFromTheTop) {
    const std::vector<unsigned char> png = encodePng(3, 2, picture());
    ASSERT_GT(png.size(), 8u);
    // The PNG signature. The size assertion above must stop the test first, or begin() + 8 could
    // run past the end.
    EXPECT_EQ(std::vector<unsigned char>(png.begin(), png.begin() + 8),
              (std::vector<unsigned char>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
    int w = 0, h = 0;
    EXPECT_EQ(decode(png, w, h), picture());
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
}

TEST(PngEncoder, NoPictureIsNoFile) {
    EXPECT_TRUE(encodePng(0, 2, picture()).empty());
    EXPECT_TRUE(encodePng(3, -1, picture()).empty());
    // The picture has 3 * 2 * 4 = 24 bytes, while 4 x 2 pixels need 32.
    EXPECT_TRUE(encodePng(4, 2, picture()).empty()) << "fewer bytes than the size needs";
}

TEST(PngEncoder, TheFileHoldsTheSameBytesAndAFailureIsOneLine) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "racer-png-encoder-test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(writePng(path, 3, 2, picture()));
    // Binary mode keeps line-end bytes in the PNG from being translated on platforms that do so.
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}), encodePng(3, 2, picture()));

    // Capturing starts after the successful write, so the two errors counted belong to the two
    // calls below, in that order.
    platform::LogCapture log;
    EXPECT_FALSE(writePng((dir / "no-such-folder" / "shot.png").string(), 3, 2, picture()));
    EXPECT_FALSE(writePng(path, 0, 0, {}));
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_NE(log.errors()[0].find("cannot write the screenshot"), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[1].find("no picture to write to"), std::string::npos) << log.errors()[1];
    std::filesystem::remove_all(dir);
}

}  // namespace
