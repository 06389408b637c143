// The debug log: every line reaches every sink; on stderr only the errors, unless the
// messages are asked for too.
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

using platform::Log;
using platform::LogCapture;

// Runs a writer with stderr captured and returns what it printed, so the tests can set stderr
// against what the sinks received. The same pair of lines, one message and one error, goes to
// stderr, to a LogCapture and to a file. The stderr switches belong to the Log class and not to a
// test, so each test that changes them puts them back at its end.
std::string stderrOf(void (*write)()) {
    testing::internal::CaptureStderr();
    write();
    return testing::internal::GetCapturedStderr();
}

// Stderr and the file mark the error with "error: ", while LogCapture holds the bare text; hence
// the different expectations below.
void writeOneOfEach() {
    Log::info("fb_Start_Shape_Level_0");
    Log::error("web GET failed");
}

TEST(LogTest, StderrShowsErrorsAndMessagesOnlyWhenAskedFor) {
    struct Case {
        const char* name;
        bool stderrOn, infoOn;
        const char* expected;
    } cases[] = {
        {.name = "default", .stderrOn = true, .infoOn = false, .expected = "error: web GET failed\n"},
        {.name = "messages asked for",
         .stderrOn = true,
         .infoOn = true,
         .expected = "fb_Start_Shape_Level_0\nerror: web GET failed\n"},
        {.name = "stderr off", .stderrOn = false, .infoOn = true, .expected = ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::setStderr(c.stderrOn);
        Log::setStderrInfo(c.infoOn);
        // A new capture per case, so its lines start empty and hold only this case's two.
        LogCapture capture;
        EXPECT_EQ(stderrOf(writeOneOfEach), c.expected);
        // The sinks get every line whatever stderr shows.
        EXPECT_EQ(capture.lines(), (std::vector<std::string>{"fb_Start_Shape_Level_0", "web GET failed"}));
        EXPECT_EQ(capture.errors(), std::vector<std::string>{"web GET failed"});
    }
    // Back to the state of the "default" case, so later tests in the same process see errors only.
    Log::setStderr(true);
    Log::setStderrInfo(false);
}

TEST(LogTest, AFileSinkGetsEveryLine) {
    // The process id keeps test runs going on at the same time from sharing a file.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("racer-log-" + std::to_string(getpid()));
    ASSERT_TRUE(Log::addFileSink(file.string()));
    // Quiets stderr only; the file must still get both lines, the plain message included.
    Log::setStderr(false);
    writeOneOfEach();
    Log::setStderr(true);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Removed before the comparison, so a failed check leaves no file behind.
    std::filesystem::remove(file);
    EXPECT_EQ(text.str(), "fb_Start_Shape_Level_0\nerror: web GET failed\n");
}

TEST(LogTest, AnUnopenableFileSinkIsOneError) {
    LogCapture capture;
    Log::setStderr(false);
    // The folder does not exist, so opening fails: the call returns false and logs one error
    // naming the path.
    EXPECT_FALSE(Log::addFileSink("/nonexistent-folder/racer.log"));
    Log::setStderr(true);
    EXPECT_EQ(capture.errors(),
              std::vector<std::string>{"cannot open log file /nonexistent-folder/racer.log"});
}

}  // namespace
