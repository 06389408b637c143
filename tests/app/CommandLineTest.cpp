// The command line: parsing, and what the racer program does with bad input.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/CommandLine.h"

namespace {

TEST(CommandLineTest, GoodCommandLinesParse) {
    auto r = app::parseCommandLine({"--headless", "--autoplay", "--levels", "0-2", "--seed", "7", "--save",
                                    "s.db", "--report", "r.json"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless && r.options.autoplay);
    EXPECT_EQ(r.options.levels, std::make_pair(0, 2));
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.save, "s.db");
    auto v = app::parseCommandLine({"--validate-levels"});
    EXPECT_TRUE(v.options.validateLevels);
    EXPECT_FALSE(v.options.validateFile);
}

TEST(CommandLineTest, BadInputIsOneClearError) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus' (see racer --help)"},
        {{"--level"}, "--level needs a level index"},
        {{"--level", "20"}, "--level needs a level index from 0 to 19, not '20'"},
        {{"--levels", "3-1"}, "--levels needs a range A-B of level indexes 0..19 with A <= B, not '3-1'"},
        {{"--level", "1", "--levels", "1-2"}, "--level and --levels cannot be used together"},
        {{"--frames", "x"}, "--frames needs a frame count from 0 to 100000000, not 'x'"},
        {{"--ads-user", "sleep"}, "--ads-user needs watch, close-early or click, not 'sleep'"},
        {{"--screenshot", "a.png"}, "--screenshot needs --after SEC"},
        {{"--save", "--headless"}, "--save needs a file"},
    };
    for (auto& c : cases) EXPECT_EQ(app::parseCommandLine(c.args).error, c.error);
}

std::string tempDir() {
    char tmpl[] = "/tmp/racer-cli-XXXXXX";
    return mkdtemp(tmpl);
}

int runRacer(const std::string& args) {
    int status = std::system((std::string(RACER_BINARY) + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

TEST(CommandLineTest, BadInputExitsTwoAndWritesNoSave) {
    std::string dir = tempDir();
    std::string save = dir + "/save.db";
    std::string badCourses = dir + "/bad.toml";
    std::ofstream(badCourses) << "[[level]]\nindex = 0\nsegments = [ { terrain = \"lava\", length = 3 } ]\n";
    EXPECT_EQ(runRacer("--bogus --save " + save), 2);
    EXPECT_EQ(runRacer("--headless --autoplay --levels-file " + dir + "/missing.toml --save " + save), 2);
    EXPECT_EQ(runRacer("--headless --autoplay --levels-file " + badCourses + " --save " + save), 2);
    EXPECT_FALSE(exists(save)) << "bad input must not touch the save";
    EXPECT_EQ(runRacer("--validate-levels " + badCourses), 2);
    EXPECT_EQ(runRacer("--validate-levels"), 0);
    EXPECT_EQ(runRacer("--help"), 0);
    EXPECT_EQ(runRacer("--headless --frames 30 --save " + save), 0);
    EXPECT_TRUE(exists(save));
}

TEST(CommandLineTest, ABadHubFileExitsTwoAndLeavesTheSaveUntouched) {
    std::string dir = tempDir();
    std::string save = dir + "/save.db";
    std::string badHub = dir + "/hub.toml";
    std::ofstream(badHub) << "[town]\nground = { center = [0, 0], size = [10, 10] }\ncolour = 3\n";
    EXPECT_EQ(runRacer("--headless --autoplay --hub-file " + badHub + " --save " + save), 2);
    EXPECT_EQ(runRacer("--headless --autoplay --hub-file " + dir + "/missing.toml --save " + save), 2);
    EXPECT_FALSE(exists(save)) << "bad input must not touch the save";
    EXPECT_EQ(runRacer("--validate-hub " + badHub), 2);
    EXPECT_EQ(runRacer("--validate-hub"), 0);
    EXPECT_EQ(runRacer("--hub-file " + std::string(RACER_DATA_DIR) +
                       "/hub.toml --headless --frames 5 --save " + save),
              0);
}

}  // namespace

namespace {

TEST(CommandLineTest, ABadAdsFileExitsTwoAndLeavesTheSaveUntouched) {
    std::string dir = tempDir();
    std::string save = dir + "/save.db";
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {.name = "unknown-key", .text = "[manager]\nbanner_colour = \"red\"\n"},
        {.name = "out-of-range", .text = "[sandbox.interstitial]\nfill = 1.5\n"},
        {.name = "bad-choice", .text = "[sandbox]\nuser = \"sleeps\"\n"},
        {.name = "not-toml", .text = "[sandbox\n"},
    };
    for (const Case& c : cases) {
        std::string bad = dir + "/" + c.name + ".toml";
        std::ofstream(bad) << c.text;
        EXPECT_EQ(runRacer("--headless --autoplay --ads-file " + bad + " --save " + save), 2) << c.name;
    }
    EXPECT_EQ(runRacer("--headless --frames 5 --ads-file " + dir + "/missing.toml --save " + save), 2);
    EXPECT_FALSE(exists(save)) << "bad input must not touch the save";
    EXPECT_EQ(runRacer("--headless --frames 5 --ads-file " + std::string(RACER_DATA_DIR) +
                       "/ads.toml --save " + save),
              0);
}

}  // namespace
