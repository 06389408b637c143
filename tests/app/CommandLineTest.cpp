// The command line: parsing, and what the racer program does with bad input.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "support/TextFile.h"

namespace {

// A parse gives back an error string and the options together. An empty error means the arguments
// were accepted, so each check on the options is meaningful only after that.
TEST(CommandLineTest, GoodCommandLinesParse) {
    auto r = app::parseCommandLine({"--headless", "--autoplay", "--levels", "0-2", "--seed", "7", "--save",
                                    "s.db", "--report", "r.json"});
    // ASSERT rather than EXPECT: after a refused parse the option checks below would only add
    // misleading failures.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless && r.options.autoplay);
    // The range text is split at its dash, so "0-2" becomes the pair (0, 2), first level then
    // last.
    EXPECT_EQ(r.options.levels, std::make_pair(0, 2));
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.save, "s.db");
    // With no --skill given the option stays unset, so a caller can tell that apart from an
    // explicit choice of perfect.
    EXPECT_FALSE(r.options.skill);
    EXPECT_EQ(app::parseCommandLine({"--skill", "casual"}).options.skill, app::Skill::Casual);
    EXPECT_EQ(app::parseCommandLine({"--skill", "perfect"}).options.skill, app::Skill::Perfect);
    // Zero is an accepted time for --after, and --after-terrain is given alongside it rather than
    // in its place.
    auto shot =
        app::parseCommandLine({"--screenshot", "a.png", "--after", "0", "--after-terrain", "glide_gap"});
    EXPECT_EQ(shot.error, "");
    EXPECT_EQ(shot.options.afterTerrain, "glide_gap");
    auto v = app::parseCommandLine({"--validate-levels"});
    EXPECT_TRUE(v.options.validateLevels);
    // --validate-levels may stand alone or be followed by a file; alone, it leaves validateFile
    // unset.
    EXPECT_FALSE(v.options.validateFile);
    // A screenshot at a game time, or that long after the player's first finish, or both.
    auto finish = app::parseCommandLine({"--screenshot", "a.png", "--after-finish", "4.5"});
    ASSERT_EQ(finish.error, "");
    EXPECT_EQ(finish.options.afterFinish, 4.5);
    EXPECT_FALSE(finish.options.after);
    auto both = app::parseCommandLine(
        {"--screenshot", "a.png", "--after", "20", "--after-finish", "0", "--after-ad"});
    ASSERT_EQ(both.error, "");
    EXPECT_EQ(both.options.after, 20.0);
    EXPECT_EQ(both.options.afterFinish, 0.0);
    EXPECT_TRUE(both.options.afterAd);
}

// The whole message is compared, so changing its wording means changing this table. A missing
// value and a bad one read differently: "--level" alone ends at what it needs, while "--level 20"
// adds the value refused, since 19 is the last level. A following flag is not taken as a value: in
// "--save --headless" the file is missing. Some rows use flags that are fine singly and refused
// only in combination.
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
        {{"--skill", "expert"}, "--skill needs perfect or casual, not 'expert'"},
        {{"--skill"}, "--skill needs perfect or casual"},
        {{"--screenshot", "a.png"}, "--screenshot needs --after SEC or --after-finish SEC"},
        {{"--screenshot", "a.png", "--after-ad"}, "--screenshot needs --after SEC or --after-finish SEC"},
        {{"--after-finish", "3"}, "--after-finish goes with --screenshot"},
        {{"--screenshot", "a.png", "--after-finish"}, "--after-finish needs seconds"},
        {{"--screenshot", "a.png", "--after-finish", "-1"}, "--after-finish needs seconds, not '-1'"},
        {{"--after-terrain", "lava", "--screenshot", "a.png", "--after", "0"},
         "--after-terrain needs a terrain kind of the course file, not 'lava'"},
        {{"--after-terrain", "stairs"}, "--after-terrain goes with --screenshot"},
        {{"--after-terrain"}, "--after-terrain needs a terrain kind"},
        {{"--screenshot", "a.png", "--after", "0", "--after-terrain", "drop", "--after-ad"},
         "--after-terrain cannot be used with --after-ad or --after-hint"},
        {{"--save", "--headless"}, "--save needs a file"},
    };
    for (auto& c : cases) EXPECT_EQ(app::parseCommandLine(c.args).error, c.error);
}

// A scratch folder of the test's own, removed with everything in it when the test ends.
class ScratchDir {
  public:
    // mkdtemp overwrites the six X characters in place, which is why it gets the string's own
    // writable buffer. The path is kept only on success, so a failure leaves it empty and is
    // recorded by the expectation.
    ScratchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "racer-cli-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
        EXPECT_FALSE(path_.empty()) << "mkdtemp failed";
    }
    ~ScratchDir() {
        std::error_code ec;
        // The overload taking an error_code reports a failed removal through it instead of
        // throwing, which inside a destructor would end the test program.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would hold the same path, and whichever object died first would delete the folder
    // under the other.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    // Only builds the path and creates nothing, so a file found there later was written by the
    // test or by the racer.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Runs the racer through the shell and waits for it. The env text goes before the binary, so it
// can be a wrapping command such as "env -u DISPLAY". Standard output is redirected first and
// errors then follow it, so both land in the output file, which each run overwrites. The result is
// the exit code, or -1 when there was no normal exit, which matches no code expected here.
int runRacer(const std::string& args, const std::string& output = "/dev/null", const std::string& env = "") {
    int status = std::system((env + " " + RACER_BINARY + " " + args + " >" + output + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using testing_support::readFile;

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The refused runs share one save path, and the last run writes to that same path. Its success
// shows the path was usable, so the file's absence before it really comes from the refusals.
TEST(CommandLineTest, BadInputExitsTwoAndWritesNoSave) {
    ScratchDir dir;
    std::string save = dir.file("save.db");
    std::string badCourses = dir.file("bad.toml");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // racer opens it.
    std::ofstream(badCourses) << "[[level]]\nindex = 0\nsegments = [ { terrain = \"lava\", length = 3 } ]\n";
    EXPECT_EQ(runRacer("--bogus --save " + save), 2);
    EXPECT_EQ(runRacer("--headless --autoplay --levels-file " + dir.file("missing.toml") + " --save " + save),
              2);
    EXPECT_EQ(runRacer("--headless --autoplay --levels-file " + badCourses + " --save " + save), 2);
    EXPECT_FALSE(exists(save)) << "bad input must not touch the save";
    EXPECT_EQ(runRacer("--validate-levels " + badCourses), 2);
    EXPECT_EQ(runRacer("--validate-levels"), 0);
    EXPECT_EQ(runRacer("--help"), 0);
    EXPECT_EQ(runRacer("--headless --frames 30 --save " + save), 0);
    EXPECT_TRUE(exists(save));
}

// Without a display the window cannot open: the run says how to play instead, naming this
// very binary, and leaves no save file behind.
TEST(CommandLineTest, WithoutADisplayTheRunNamesTheBinaryAndWritesNoSave) {
    ScratchDir dir;
    std::string save = dir.file("save.db");
    std::string out = dir.file("out.txt");
    // Removing these variables makes the outcome the same on a desktop as on a machine without a
    // screen.
    EXPECT_EQ(runRacer("--save " + save, out, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"), 2);
    std::string text = readFile(out);
    // The message is expected to hold the absolute path with symbolic links resolved, whatever
    // form RACER_BINARY has.
    const std::string binary = std::filesystem::canonical(RACER_BINARY).string();
    EXPECT_NE(text.find("no display"), std::string::npos) << text;
    EXPECT_NE(text.find("`" + binary + " --headless --autoplay`"), std::string::npos) << text;
    EXPECT_NE(text.find("`xvfb-run -a " + binary + "`"), std::string::npos) << text;
    EXPECT_FALSE(exists(save)) << "a run that never opened its window wrote the save";
}

// Flags of the contract whose feature is not built would say so in one line each; today
// every flag is used, and none says anything of the kind.
TEST(CommandLineTest, FlagsInUseSayNothingOfNotBeingUsed) {
    ScratchDir dir;
    std::string out = dir.file("out.txt");
    const std::string run = "--headless --frames 2 --save " + dir.file("save.db");
    // Each entry starts with a space because it is appended directly to the common arguments.
    for (const char* flags :
         {" --analytics-url http://127.0.0.1:1/", " --ads-fill 0.5", " --probe-url http://127.0.0.1:1/"}) {
        EXPECT_EQ(runRacer(run + flags, out), 0) << flags;
        EXPECT_EQ(readFile(out).find("not used yet"), std::string::npos) << flags << "\n" << readFile(out);
    }
}

// The terminal shows a run's results and its errors; the debug log's messages (the analytics
// lines "fb_...", the autopilot's) go there only when asked for with --log -.
TEST(CommandLineTest, TheDebugLogReachesTheTerminalOnlyWhenAskedFor) {
    ScratchDir dir;
    std::string out = dir.file("out.txt");
    // Being offline makes the probe fail every time, which gives the log a known failure line to
    // look for. The three runs differ only in where the log goes: nowhere asked for, the terminal,
    // then a file.
    std::string run = "--headless --autoplay --level 0 --offline --save " + dir.file("save.db");
    ASSERT_EQ(runRacer(run, out), 0);
    std::string quiet = readFile(out);
    EXPECT_NE(quiet.find("level 0: finished"), std::string::npos) << quiet;
    EXPECT_EQ(quiet.find("fb_Start_Shape_Level_0"), std::string::npos) << quiet;
    EXPECT_EQ(quiet.find("error:"), std::string::npos) << "an offline probe is no error:\n" << quiet;

    ASSERT_EQ(runRacer(run + " --log -", out), 0);
    std::string loud = readFile(out);
    EXPECT_NE(loud.find("fb_Start_Shape_Level_0"), std::string::npos) << loud;
    EXPECT_NE(loud.find("failed: the device is offline"), std::string::npos) << loud;

    std::string log = dir.file("debug.log");
    ASSERT_EQ(runRacer(run + " --log " + log, out), 0);
    EXPECT_NE(readFile(log).find("fb_Start_Shape_Level_0"), std::string::npos);
    // A log sent to a file must not also appear on the terminal.
    EXPECT_EQ(readFile(out).find("fb_"), std::string::npos) << readFile(out);
}

TEST(CommandLineTest, ABadHubFileExitsTwoAndLeavesTheSaveUntouched) {
    ScratchDir dir;
    std::string save = dir.file("save.db");
    std::string badHub = dir.file("hub.toml");
    // This is well-formed TOML, so the refusal has to come from checking its content, not from
    // reading its syntax.
    std::ofstream(badHub) << "[town]\nground = { center = [0, 0], size = [10, 10] }\ncolour = 3\n";
    EXPECT_EQ(runRacer("--headless --autoplay --hub-file " + badHub + " --save " + save), 2);
    EXPECT_EQ(runRacer("--headless --autoplay --hub-file " + dir.file("missing.toml") + " --save " + save),
              2);
    EXPECT_FALSE(exists(save)) << "bad input must not touch the save";
    EXPECT_EQ(runRacer("--validate-hub " + badHub), 2);
    EXPECT_EQ(runRacer("--validate-hub"), 0);
    // Naming the hub file explicitly and succeeding shows that the refusals above come from the
    // files given, not from the option. It runs after the save check because a good run may write
    // the save.
    EXPECT_EQ(runRacer("--hub-file " + std::string(RACER_DATA_DIR) +
                       "/hub.toml --headless --frames 5 --save " + save),
              0);
}

TEST(CommandLineTest, ABadAdsFileExitsTwoAndLeavesTheSaveUntouched) {
    ScratchDir dir;
    std::string save = dir.file("save.db");
    struct Case {
        const char* name;
        const char* text;
    };
    // The first three are valid TOML with unacceptable content: a key, a number and a word. The
    // last has an unclosed table header, so it fails while being read.
    const Case cases[] = {
        {.name = "unknown-key", .text = "[manager]\nbanner_colour = \"red\"\n"},
        {.name = "out-of-range", .text = "[sandbox.interstitial]\nfill = 1.5\n"},
        {.name = "bad-choice", .text = "[sandbox]\nuser = \"sleeps\"\n"},
        {.name = "not-toml", .text = "[sandbox\n"},
    };
    for (const Case& c : cases) {
        // The case name serves as both file name and failure label, so each bad text has its own
        // file.
        std::string bad = dir.file(std::string(c.name) + ".toml");
        std::ofstream(bad) << c.text;
        EXPECT_EQ(runRacer("--headless --autoplay --ads-file " + bad + " --save " + save), 2) << c.name;
    }
    EXPECT_EQ(runRacer("--headless --frames 5 --ads-file " + dir.file("missing.toml") + " --save " + save),
              2);
    EXPECT_FALSE(exists(save)) << "bad input must not touch the save";
    EXPECT_EQ(runRacer("--headless --frames 5 --ads-file " + std::string(RACER_DATA_DIR) +
                       "/ads.toml --save " + save),
              0);
}

}  // namespace
