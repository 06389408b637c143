/*
 * Runs window tests on a virtual display and measures the pictures they take. SetUp skips the test
 * when no display is running, otherwise loads the courses and makes a scratch directory that
 * TearDown deletes. testOptions starts from the game's own window options and turns vsync and
 * statistics off. Picture::load turns an image file into RGBA bytes, which share and
 * distinctColours then read.
 */
#include "app/window/OnScreenTest.h"

#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/window/GameView.h"
#include "platform/window/VirtualDisplay.h"

namespace testing_window {

namespace fs = std::filesystem;

bool Picture::load(const std::string& path) {
    int channels = 0;
    // The 4 asks for four channels whatever the file holds; the byte count below relies on it.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) return false;
    rgba.assign(data, data + size_t(width) * size_t(height) * 4);
    stbi_image_free(data);
    return true;
}

// Gives the fraction of pixels, 0 to 1, in rows y0 up to but not including y1 whose channels all
// lie within tolerance: 150 with tolerance 30 takes 120 to 180. A negative y1 means the bottom
// edge.
double Picture::share(int r, int g, int b, int tolerance, int y0, int y1) const {
    if (y1 < 0) y1 = height;
    long hits = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < width; ++x, ++all) {
            const unsigned char* p = at(x, y);
            if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
                std::abs(p[2] - b) <= tolerance)
                ++hits;
        }
    return all ? double(hits) / double(all) : 0;
}

size_t Picture::distinctColours() const {
    std::set<uint32_t> seen;
    for (size_t i = 0; i < rgba.size(); i += 4)
        seen.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
    return seen.size();
}

bool xdotool(const std::string& args) {
    return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

void OnScreenTest::SetUp() {
    platform::window::VirtualDisplay& display = platform::window::VirtualDisplay::shared();
    if (!display.running()) GTEST_SKIP() << display.problem();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
    ASSERT_TRUE(load.ok());
    courses = load.file;
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    const fs::path scratch =
        fs::temp_directory_path() / ("racer-window-" + name + "-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    dir = scratch.string();
}

void OnScreenTest::TearDown() {
    // dir is still empty when SetUp skipped or failed before making the directory.
    if (!dir.empty()) fs::remove_all(dir);
}

platform::window::WindowOptions OnScreenTest::testOptions(float frameTime) {
    platform::window::WindowOptions o = app::window::gameWindowOptions();
    o.window.vsync = false;
    o.fixedFrameTime = frameTime;
    o.printStats = false;
    return o;
}

}  // namespace testing_window
