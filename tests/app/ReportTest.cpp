// The run report is valid JSON whatever the run and the save hold, and a report that cannot be
// written is a failure.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/Report.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "support/FreshSave.h"

namespace {

using platform::PlayerPrefs;

// The save is a member, so it is in place before a test body writes to PlayerPrefs and lasts until
// that body ends.
struct ReportTest : ::testing::Test {
    testing_support::FreshSave save{testing_support::FreshSave::Log::AsItIs};
};

struct SavedCashCase {
    const char* name;
    float cash;
    nlohmann::json written;
    bool logged;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct;
// without it a failing case is printed as raw bytes.
void PrintTo(const SavedCashCase& c, std::ostream* os) {
    *os << c.name;
}

class SavedCash : public ReportTest, public ::testing::WithParamInterface<SavedCashCase> {};

TEST_P(SavedCash, IsWrittenAsValidJson) {
    const SavedCashCase& c = GetParam();
    PlayerPrefs::SetFloat("TotalBonusCollected", c.cash);
    // Capturing starts after the value is stored, so the count covers only what building the
    // report logs.
    platform::LogCapture log;
    std::string text = app::reportJson({}, {});
    ASSERT_TRUE(nlohmann::json::accept(text)) << text;
    EXPECT_EQ(nlohmann::json::parse(text)["saved"]["TotalBonusCollected"], c.written) << text;
    EXPECT_EQ(log.count("TotalBonusCollected"), c.logged ? 1 : 0);
}

// Widened to double, 0.1f is about 0.1000000015 and 1e38f falls just under 1e38, so these cases
// match only if the text holds the float's shortest decimal form. JSON has no number for infinity
// or NaN, so both must become null, with one message naming the key.
INSTANTIATE_TEST_SUITE_P(Report, SavedCash,
                         ::testing::Values(SavedCashCase{"Whole", 600.0f, 600.0, false},
                                           SavedCashCase{"ShortestForm", 0.1f, 0.1, false},
                                           SavedCashCase{"Huge", 1e38f, 1e38, false},
                                           SavedCashCase{"Infinite", std::numeric_limits<float>::infinity(),
                                                         nullptr, true},
                                           SavedCashCase{"NotANumber", std::nanf(""), nullptr, true}),
                         [](const ::testing::TestParamInfo<SavedCashCase>& i) { return i.param.name; });

// 41.23456 s is 41234.56 ms, which rounds to 41.235; cutting the digits off would give 41.234. The
// rival's NaN accounts for the single error.
TEST_F(ReportTest, TimesAreToTheMillisecondAndNonFiniteTimesAreNull) {
    app::AutoplayResult r;
    app::LevelResult l;
    l.race.playerTime = 41.23456;
    l.rivals = {{"Ai-Shapes-1", true, std::numeric_limits<double>::quiet_NaN()}};
    r.levels.push_back(l);
    platform::LogCapture log;
    nlohmann::json json = nlohmann::json::parse(app::reportJson(r, {}));
    EXPECT_EQ(json["levels"][0]["player_time"], 41.235);
    EXPECT_EQ(json["levels"][0]["rivals"][0]["time"], nullptr);
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(ReportTest, TextThatIsNotUtf8StaysValidJson) {
    app::AutoplayResult r;
    app::LevelResult l;
    // The bytes ff and fe never occur in UTF-8. The explicit length 10 keeps the zero byte and the
    // six letters after it; built from the literal alone, the string would end at "nul".
    l.leaderboard = {"You", "bad \xff\xfe name", std::string("nul\0inside", 10), "line\nbreak"};
    r.levels.push_back(l);
    std::string text = app::reportJson(r, {"esc \x1b[31m"});
    ASSERT_TRUE(nlohmann::json::accept(text)) << text;
    nlohmann::json json = nlohmann::json::parse(text);
    EXPECT_EQ(json["levels"][0]["leaderboard"][2], std::string("nul\0inside", 10));
    EXPECT_EQ(json["levels"][0]["leaderboard"][3], "line\nbreak");
    EXPECT_EQ(json["events"][0], "esc \x1b[31m");
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << "control characters are escaped";
}

// On Linux /dev/full opens normally but refuses the data. Ten bytes can sit in a buffer until the
// flush or close, while 100000 are likely to fail during the write itself, so both moments of
// failure are covered.
TEST(ReportFile, AWriteThatDoesNotReachTheFileFails) {
    struct Case {
        const char* path;
        size_t bytes;
    } cases[] = {
        {"/dev/full", 10},
        {"/dev/full", 100000},
        {"/nonexistent-folder/report.json", 10},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(app::writeTextFile(c.path, std::string(c.bytes, 'x'), error)) << c.path;
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_TRUE(app::writeTextFile("/dev/null", "{}\n", error)) << error;
}

}  // namespace
