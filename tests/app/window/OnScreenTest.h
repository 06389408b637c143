#pragma once
// What the tests of the game in a real window share: a private virtual display (without one
// the test skips and says why), the dummy audio output, a save in memory installed as the
// game's, the shipped courses, a scratch folder of the test's own, the game's window options
// for a test run, screenshots read back, files read whole and xdotool for a person's input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/CourseData.h"
#include "platform/math/Vec.h"
#include "platform/window/WindowRunner.h"
#include "support/FreshSave.h"
#include "support/TextFile.h"

namespace testing_window {

// A screenshot read back as RGBA, row by row from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    bool load(const std::string& path);
    const unsigned char* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    // Share of the pixels in rows [y0, y1) (y1 < 0: to the bottom) within `tolerance` of a
    // colour (0..255) on every channel.
    double share(int r, int g, int b, int tolerance, int y0 = 0, int y1 = -1) const;
    double share(platform::Color c, int tolerance, int y0 = 0, int y1 = -1) const {
        return share(int(c.r * 255), int(c.g * 255), int(c.b * 255), tolerance, y0, y1);
    }
    size_t distinctColours() const;
};

using testing_support::readFile;
// Runs xdotool on the virtual display; false when it fails.
bool xdotool(const std::string& args);

struct OnScreenTest : testing::Test {
    testing_support::FreshSave save;
    content::CourseFile courses;  // the shipped ones
    std::string dir;              // the test's scratch folder, removed after it

    // A fixture of its own calls these first and returns when the test is skipped or failed.
    void SetUp() override;
    void TearDown() override;
    // The game's window options for a test run: no vsync, game time by frames of `frameTime`
    // however fast they draw, no stats line.
    static platform::window::WindowOptions testOptions(float frameTime = 1.0f / 60);
};

}  // namespace testing_window
