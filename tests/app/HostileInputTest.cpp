// What the racer program does with hostile input, run as a player would run it: each file or
// command line gives its exit code and one clear line, and never touches the save. Also two
// copies of the game on one save, as real processes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/Store.h"
#include "support/TextFile.h"

// Runs the racer binary as a child process on damaged files, odd paths and odd options, then
// checks its exit code, its output and the save. A table case takes one path: the fixture makes a
// temporary folder, the test seeds a save there, the case writes its input, `runRacer` runs the
// binary and reads back both output streams, and the save's bytes are compared. The later tests
// set up a folder themselves for failed writes, frame statistics, two processes on one save and
// names with control codes. A seeded save has to be closed before its bytes are read or a racer
// opens it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

using testing_support::readFile;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so the racer started afterwards reads the whole text. Binary mode keeps the bytes as
// given.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Inside single quotes the shell takes characters literally, except the quote itself, so a quote
// closes the string, adds an escaped one and reopens it: it's becomes 'it'\''s'. An empty argument
// becomes '' and still reaches the racer as an argument, which the empty-path cases rely on.
std::string shellQuoted(const std::string& arg) {
    std::string out = "'";
    for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// `exit` is -1 when the shell did not end by exiting. No test expects -1, so such a run fails its
// exit check.
struct RunResult {
    int exit = -1;
    std::string out, err;
};

// Runs the racer with `args`; a run that hangs is stopped after 60 s (exit 124).
RunResult runRacer(const std::vector<std::string>& args, const std::string& dir) {
    // The command goes through the shell for its redirections. The arguments are quoted, but the
    // binary's path and `dir` are not, so those two must hold no spaces or shell characters.
    std::string cmd = "timeout 60 " + std::string(RACER_BINARY);
    for (const std::string& a : args) cmd += " " + shellQuoted(a);
    // Both files are overwritten by the next run in the same folder, so a test that runs the racer
    // twice has to take its result before the second run.
    cmd += " >" + dir + "/stdout 2>" + dir + "/stderr";
    // `std::system` gives a wait status, not an exit code: on Linux an exit with 2 arrives as 512,
    // and WEXITSTATUS turns it back into 2.
    int status = std::system(cmd.c_str());
    return RunResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir + "/stdout"),
                     readFile(dir + "/stderr")};
}

// A course file that is good but for one segment.
std::string courseWith(const std::string& segment) {
    // The given segment stands first, which is why the expected messages say `segment 1`, while
    // the level is named by its index, `level 0`. `segment` may also hold several segments joined
    // by commas.
    return "[[level]]\nindex = 0\nsegments = [ " + segment + ", { terrain = \"finish\" } ]\n";
}

// The cases fill this with designated initializers, which C++ requires in the order of
// declaration, so moving a field here means reordering the cases too.
struct HostileCase {
    const char* name;
    // May be empty, for cases that need no file; the test checks before calling it. It runs after
    // the save's bytes were taken.
    std::function<void(const std::string& dir)> make;  // files the case needs, in dir
    // The test appends `--save` with the seeded save unless the case brings its own.
    std::vector<std::string> args;                     // "DIR" stands for the case's folder
    int exit;
    // Matched as a part of stderr, so it may leave out the start or end of the printed line. Where
    // it ends in a newline, it also fixes where the message stops.
    const char* line;  // stderr holds a line containing this ("DIR" replaced)
};

// GoogleTest finds this overload by the argument's type, so it has to stay in the same namespace
// as HostileCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

// A folder per case keeps cases apart, even when they run at the same time in separate processes.
class HostileInput : public testing::TestWithParam<HostileCase> {
  protected:
    void SetUp() override {
        // `mkdtemp` writes the folder's real name over the six X's, so this must be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/racer-hostile-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override {
        // With an error code, `remove_all` reports a failed removal there instead of throwing out
        // of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string dir_;
};

std::string replaceDir(std::string s, const std::string& dir) {
    for (size_t at; (at = s.find("DIR")) != std::string::npos;) s.replace(at, 3, dir);
    return s;
}

// The checks after the run are EXPECTs, so one failing case reports its exit code, message, output
// size and save together.
TEST_P(HostileInput, GivesItsExitCodeAndOneLineAndLeavesTheSave) {
    const HostileCase& c = GetParam();
    const std::string save = dir_ + "/save.db";
    {
        // The block closes the store before the file is read. With SQLite's write-ahead journal,
        // new rows can sit in a separate -wal file until the last connection closes, and the bytes
        // read below would then lack them.
        auto s = platform::Store::open(save);
        s->setInt("CLevel", 10);
        s->setFloat("TotalBonusCollected", 6000.0f);
    }
    const std::string saved = readFile(save);
    if (c.make) c.make(dir_);
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(replaceDir(a, dir_));
    // EmptySavePath and SaveIsAFolder keep their own `--save`. The seeded save is still compared
    // afterwards, although those runs are not given its path.
    if (std::find(args.begin(), args.end(), "--save") == args.end()) {
        args.push_back("--save");
        args.push_back(save);
    }

    RunResult r = runRacer(args, dir_);
    EXPECT_EQ(r.exit, c.exit) << r.err;
    const std::string line = replaceDir(c.line, dir_);
    // The failure message shows at most 2000 characters of stderr, so a flood does not fill the
    // test log too.
    EXPECT_NE(r.err.find(line), std::string::npos)
        << "expected: " << line << "\ngot: " << r.err.substr(0, 2000);
    // This bound is what makes LongTerrainNameIsShortened a real check: its terrain name alone is
    // 1048576 characters, so echoing it whole would fail here even though the expected text is
    // found.
    EXPECT_LT(r.err.size(), 1000u) << "a short answer, not a flood";
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no escape code reaches the terminal";
    // Compares bytes, not values, so a rewrite that keeps the level and the cash but alters the
    // file also fails.
    EXPECT_EQ(readFile(save), saved) << "the save is untouched";
}

const std::string kDeepKey = "a" + [] {
    std::string s;
    for (int i = 0; i < 50000; ++i) s += ".a";
    return s;
}() + " = 1\n";

// The last lambda turns `name` into the end of the test's name, so names must be unique and hold
// only characters GoogleTest accepts there, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, HostileInput,
    testing::Values(
        HostileCase{.name = "DeepDottedKey",
                    .make = [](const std::string& d) { writeFile(d + "/c.toml", kDeepKey); },
                    .args = {"--validate-levels", "DIR/c.toml"},
                    .exit = 2,
                    .line = "DIR/c.toml: line 1: dotted keys nest deeper than 32 levels"},
        HostileCase{.name = "DeepTableHeaderWhenPlaying",
                    .make =
                        [](const std::string& d) {
                            // The same depth as `kDeepKey`, but in a table header instead of a key
                            // with a value, so the limit is checked for both forms.
                            std::string h = "[a";
                            for (int i = 0; i < 50000; ++i) h += ".a";
                            writeFile(d + "/c.toml", h + "]\n");
                        },
                    .args = {"--headless", "--autoplay", "--levels-file", "DIR/c.toml"},
                    .exit = 2,
                    .line = "DIR/c.toml: line 1: dotted keys nest deeper than 32 levels"},
        HostileCase{.name = "DeepAdsSettings",
                    .make = [](const std::string& d) { writeFile(d + "/ads.toml", kDeepKey); },
                    .args = {"--headless", "--autoplay", "--ads-file", "DIR/ads.toml"},
                    .exit = 2,
                    .line = "DIR/ads.toml: line 1: dotted keys nest deeper than 32 levels"},
        HostileCase{.name = "HubFileThatIsADevice",
                    .make = {},
                    .args = {"--validate-hub", "/dev/zero"},
                    .exit = 2,
                    .line = "/dev/zero: is not a regular file"},
        HostileCase{.name = "DeepHubFileWhenPlaying",
                    .make = [](const std::string& d) { writeFile(d + "/hub.toml", kDeepKey); },
                    .args = {"--headless", "--autoplay", "--hub-file", "DIR/hub.toml"},
                    .exit = 2,
                    .line = "DIR/hub.toml: line 1: dotted keys nest deeper than 32 levels"},
        HostileCase{.name = "EmptyHubPath",
                    .make = {},
                    .args = {"--validate-hub", ""},
                    .exit = 2,
                    .line = "racer: --validate-hub needs a file, not an empty value"},
        HostileCase{
            .name = "DeepBrackets",
            .make = [](const std::string& d) { writeFile(d + "/c.toml", "x = " + std::string(40000, '[')); },
            .args = {"--validate-levels", "DIR/c.toml"},
            .exit = 2,
            .line = "DIR/c.toml: line 1: brackets nest deeper than 32 levels"},
        HostileCase{.name = "EndlessDevice",
                    .make = {},
                    .args = {"--validate-levels", "/dev/zero"},
                    .exit = 2,
                    .line = "/dev/zero: is not a regular file"},
        HostileCase{.name = "FifoNobodyWritesTo",
                    .make = [](const std::string& d) { mkfifo((d + "/c.toml").c_str(), 0600); },
                    .args = {"--headless", "--autoplay", "--levels-file", "DIR/c.toml"},
                    .exit = 2,
                    .line = "DIR/c.toml: is not a regular file"},
        HostileCase{.name = "Folder",
                    .make = {},
                    .args = {"--validate-levels", "DIR"},
                    .exit = 2,
                    .line = "DIR: is not a regular file"},
        HostileCase{.name = "HugeFile",
                    .make = [](const std::string& d) { writeFile(d + "/c.toml", std::string(5 << 20, '#')); },
                    .args = {"--validate-levels", "DIR/c.toml"},
                    .exit = 2,
                    .line = "DIR/c.toml: is larger than 4 MB"},
        HostileCase{.name = "TooManySegments",
                    .make =
                        [](const std::string& d) {
                            // One segment here and 100 from the loop make 101, and `courseWith`
                            // adds the finish for 102, above the limit of 100.
                            std::string segs = "{ terrain = \"road\", length = 3 }";
                            for (int i = 0; i < 100; ++i) segs += ", { terrain = \"road\", length = 3 }";
                            writeFile(d + "/c.toml", courseWith(segs));
                        },
                    .args = {"--validate-levels", "DIR/c.toml"},
                    .exit = 2,
                    .line = "DIR/c.toml: level 0: more than 100 segments"},
        HostileCase{.name = "TooManyLevels",
                    .make =
                        [](const std::string& d) {
                            std::string text;
                            // The index wraps, so the 21st table repeats index 0 and no index
                            // leaves 0 to 19. The answer is expected to be about the number of
                            // tables, not about the repeated index.
                            for (int i = 0; i < 21; ++i)
                                text += "[[level]]\nindex = " + std::to_string(i % 20) +
                                        "\nsegments = [ { terrain = \"finish\" } ]\n";
                            writeFile(d + "/c.toml", text);
                        },
                    .args = {"--validate-levels", "DIR/c.toml"},
                    .exit = 2,
                    .line = "DIR/c.toml: more than 20 [[level]] tables"},
        HostileCase{.name = "LengthTooSmallForAFloat",
                    .make =
                        [](const std::string& d) {
                            // 1e-300 is above 0 as a double but becomes 0 as a float, whose
                            // smallest positive value is about 1.4e-45. A check made on the double
                            // alone would let it through.
                            writeFile(d + "/c.toml", courseWith("{ terrain = \"road\", length = 1e-300 }"));
                        },
                    .args = {"--validate-levels", "DIR/c.toml"},
                    .exit = 2,
                    .line = "DIR/c.toml: level 0: segment 1: road needs a length above 0 and at most 1000"},
        HostileCase{.name = "LongTerrainNameIsShortened",
                    .make =
                        [](const std::string& d) {
                            // The name is 1 MiB, which keeps the file under the 4 MB limit, so it
                            // is the terrain check that answers and not the size check.
                            writeFile(d + "/c.toml", courseWith("{ terrain = \"" + std::string(1 << 20, 'x') +
                                                                "\", length = 3 }"));
                        },
                    .args = {"--validate-levels", "DIR/c.toml"},
                    .exit = 2,
                    .line = "segment 1: unknown terrain 'xxxxxxxxxx"},
        HostileCase{.name = "ControlCodesInATerrainName",
                    .make =
                        [](const std::string& d) {
                            // The doubled backslashes put TOML escapes in the file, not raw
                            // control characters; they become an escape, a newline and a zero byte
                            // when parsed. The expected line goes on to the `d` after the zero, so
                            // a name cut off at the zero byte fails.
                            writeFile(d + "/c.toml",
                                      courseWith("{ terrain = \"a\\u001b[2Jb\\nc\\u0000d\", length = 3 }"));
                        },
                    .args = {"--validate-levels", "DIR/c.toml"},
                    .exit = 2,
                    .line = "segment 1: unknown terrain 'a\\x1B[2Jb\\nc\\x00d'\n"},
        HostileCase{.name = "ControlCodesInAnOption",
                    .make = {},
                    .args = {"--bo\x1b[2Jgus\nx"},
                    .exit = 2,
                    .line = "racer: unknown option '--bo\\x1B[2Jgus\\nx' (see racer --help)\n"},
        HostileCase{.name = "EmptySavePath",
                    .make = {},
                    .args = {"--headless", "--frames", "1", "--save", ""},
                    .exit = 2,
                    .line = "racer: --save needs a file, not an empty value"},
        HostileCase{.name = "EmptyReportPath",
                    .make = {},
                    .args = {"--headless", "--autoplay", "--report", ""},
                    .exit = 2,
                    .line = "racer: --report needs a file, not an empty value"},
        HostileCase{.name = "EmptyLogPath",
                    .make = {},
                    .args = {"--headless", "--frames", "1", "--log", ""},
                    .exit = 2,
                    .line = "racer: --log needs a file, not an empty value"},
        HostileCase{.name = "EmptyCourseFilePath",
                    .make = {},
                    .args = {"--headless", "--frames", "1", "--levels-file", ""},
                    .exit = 2,
                    .line = "racer: --levels-file needs a file, not an empty value"},
        HostileCase{.name = "EmptyValidatePath",
                    .make = {},
                    .args = {"--validate-levels", ""},
                    .exit = 2,
                    .line = "racer: --validate-levels needs a file, not an empty value"},
        HostileCase{.name = "SaveIsAFolder",
                    .make = {},
                    .args = {"--headless", "--frames", "1", "--save", "DIR"},
                    .exit = 2,
                    .line = "racer: the save file DIR is not a regular file"},
        HostileCase{.name = "ReportToAFifoNobodyReads",
                    .make = [](const std::string& d) { mkfifo((d + "/r.json").c_str(), 0600); },
                    .args = {"--headless", "--autoplay", "--report", "DIR/r.json"},
                    .exit = 2,
                    .line = "racer: cannot write the report file DIR/r.json"}),
    [](const testing::TestParamInfo<HostileCase>& i) { return i.param.name; });

// A write that fails after the run: exit 2 with a line naming the file (the race itself was
// played and saved).
TEST(FailedWrites, AReportOrLogThatCannotBeWrittenExitsTwo) {
    // `/dev/full` opens normally but refuses written data with "No space left on device", so the
    // failure appears when the output is written or flushed, not at opening.
    char tmpl[] = "/tmp/racer-hostile-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    struct Case {
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {{"--headless", "--autoplay", "--level", "0", "--report", "/dev/full"},
         "racer: could not write the report file /dev/full (No space left on device)"},
        {{"--headless", "--frames", "10", "--log", "/dev/full"},
         "racer: could not write the log file /dev/full (No space left on device)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Both cases use one save in the folder, so the second run starts from what the first one
        // left.
        args.insert(args.end(), {"--save", dir + "/save.db"});
        RunResult r = runRacer(args, dir);
        EXPECT_EQ(r.exit, 2) << c.line;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    }
    fs::remove_all(dir);
}

TEST(HeadlessRun, QuitAfterPrintsTheFrameStatistics) {
    char tmpl[] = "/tmp/racer-hostile-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    // A value of 1 is expected to give 60 frames, as the first line of the output is checked to
    // say.
    RunResult r = runRacer({"--headless", "--quit-after", "1", "--save", dir + "/save.db"}, dir);
    EXPECT_EQ(r.exit, 0) << r.err;
    // `rfind` from position 0 can match only at the very start: it gives 0 when the output begins
    // with this text and npos otherwise.
    EXPECT_EQ(r.out.rfind("frames: 60 fps: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("frame_ms_p50: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("frame_ms_p99: "), std::string::npos) << r.out;
    fs::remove_all(dir);
}

// The fault that lost players' progress: a second copy started while the first holds the
// save plays on without writing it, and the save keeps the first copy's progress.
TEST(TwoCopies, TheSecondCopyOfTheGameKeepsThePlayersProgress) {
    char tmpl[] = "/tmp/racer-hostile-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string save = dir + "/F.db";
    {
        // Closed at the end of the block, so the first copy starts on a complete save that this
        // process no longer holds.
        auto s = platform::Store::open(save);
        s->setInt("CLevel", 10);
        s->setFloat("TotalBonusCollected", 6000.0f);
    }
    // The first copy: a long headless run holding the save.
    std::string bin = RACER_BINARY;
    // The frame count is large enough to keep this copy running until it is killed below.
    std::vector<std::string> firstArgs = {bin, "--headless", "--frames", "100000000", "--save", save};
    // `posix_spawn` takes an array of char pointers ended by a null. They point into the strings
    // of `firstArgs`, which must stay unchanged until the call.
    std::vector<char*> argv;
    for (std::string& a : firstArgs) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Sends the child's standard output and error to `/dev/null`, so the long run does not mix its
    // text into the test's output.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t first = -1;
    // Has to be an ASSERT: without a child, `first` could still be -1, and `kill` with -1 signals
    // every process this user may signal.
    ASSERT_EQ(posix_spawn(&first, bin.c_str(), &quiet, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&quiet);
    // It has the save once its journal exists.
    for (int i = 0; i < 200 && !fs::exists(save + "-wal"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    // Runs while the first copy is still alive. The wait above lasts at most 200 steps of 20 ms,
    // about 4 s, and then goes on even if no journal appeared.
    RunResult second =
        runRacer({"--headless", "--autoplay", "--save", save, "--report", dir + "/r.json"}, dir);
    // SIGKILL gives the first copy no chance to save on its way out. `waitpid` then waits until it
    // has ended, so its locks on the save are gone before the store is opened below.
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    EXPECT_NE(second.err.find("database is locked"), std::string::npos) << second.err;
    // The second copy must not report that it took up writing again, since the first held the save
    // for the whole of its run.
    EXPECT_EQ(second.err.find("is written again"), std::string::npos) << second.err;

    // The killed copy could not close its store, so it may have left a journal; SQLite takes in
    // the committed changes from it when the save is opened and read.
    auto s = platform::Store::open(save);
    // At least, not equal: progress may have been added to the seeded values but must not have
    // fallen below them.
    EXPECT_GE(s->getInt("CLevel"), 10);
    EXPECT_GE(s->getFloat("TotalBonusCollected"), 6000.0f);
    fs::remove_all(dir);
}

// A good file whose name carries control codes (a title change, a bell, a screen clear): the
// answer names it escaped, and the terminal gets none of them.
TEST(HostileNames, AGoodFileIsNamedWithoutItsControlCodes) {
    char tmpl[] = "/tmp/racer-hostile-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    // A hex escape in C++ takes in every hex digit that follows, so the character after each one
    // must not be a hex digit; here they are `]`, a backslash and `[`.
    const std::string name = "lev\x1b]0;pwn\x07\x1b[2Jels.toml";
    // The doubled backslashes make this plain text: the four characters \x1B stand where the name
    // has one escape byte.
    const std::string shown = "lev\\x1B]0;pwn\\x07\\x1B[2Jels.toml";
    struct Check {
        const char* flag;
        const char* shipped;
        const char* says;
    };
    for (const Check& c : {Check{"--validate-levels", "levels.toml", " levels, no faults"},
                           Check{"--validate-hub", "hub.toml", " societies, "}}) {
        SCOPED_TRACE(c.flag);
        // Each pass writes its shipped file over the same name, so the two flags are tested on the
        // same path.
        writeFile(dir + "/" + name, readFile(std::string(RACER_DATA_DIR) + "/" + c.shipped));
        RunResult r = runRacer({c.flag, dir + "/" + name}, dir);
        EXPECT_EQ(r.exit, 0) << r.err;
        // The colon right after the name shows that it was printed to its end, not cut at a
        // control code.
        EXPECT_NE(r.out.find(dir + "/" + shown + ":"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find_first_of("\x1b\x07"), std::string::npos)
            << "no control code reaches the terminal";
    }
    fs::remove_all(dir);
}

}  // namespace
