// The hub file: the shipped one is good and balanced; a damaged or edited one gives one clear
// line per fault.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/HubData.h"

namespace {

// Reads the file afresh on each call. A file that cannot be opened gives an empty text, which then
// shows up as a failed search in edited().
std::string shippedText() {
    std::ifstream in(content::defaultHubFile());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shipped text with the first `from` replaced by `to`.
std::string edited(const std::string& from, const std::string& to) {
    std::string text = shippedText();
    size_t at = text.find(from);
    // An ASSERT cannot be used in a function that returns a value, so a missing `from` is recorded
    // here and the text goes back unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(HubData, TheShippedHubHasThreeSocietiesAndFifteenRisingPrices) {
    content::HubLoad load = content::loadHubFile(content::defaultHubFile());
    ASSERT_TRUE(load.ok()) << load.faults.front();
    const content::HubFile& hub = load.file;
    EXPECT_GE(hub.societies.size(), 3u);
    // The loops below index drops 0 to 14, so a wrong count has to stop the test here.
    ASSERT_EQ(hub.dropCount(), 15);
    EXPECT_FLOAT_EQ(hub.drop(0).price, 250);
    // Starts at 1 so that each price has a predecessor; equal neighbours fail too.
    for (int k = 1; k < 15; ++k) EXPECT_GT(hub.drop(k).price, hub.drop(k - 1).price) << k;
    // A race pays 600: the early buildings cost one visit's winnings or less, none more than two.
    for (int k = 0; k < 15; ++k) EXPECT_LE(hub.drop(k).price, 1200) << k;
    for (const content::HubSociety& s : hub.societies) {
        // back() on an empty list is undefined, hence the ASSERT before it.
        ASSERT_FALSE(s.drops.empty());
        EXPECT_TRUE(s.drops.back().last) << s.name;
    }
    EXPECT_FALSE(hub.walls.empty());
}

TEST(HubData, EachFaultIsOneLineNamingTheFileAndThePlace) {
    struct Case {
        const char* name;
        std::string text;
        // A part of the expected fault is enough, since it is searched for inside the line.
        const char* line;
    };
    // Each case makes one edit to the shipped text, so exactly one fault may follow. The three
    // price cases separate the two rules: -50 is a multiple of 50 but not above 0, while 275 is
    // above 0 but lies halfway between 250 and 300.
    const Case cases[] = {
        {.name = "unknown field",
         .text = edited("price = 300", "price = 300\nroof = \"red\""),
         .line = "hub.toml: drop area 1 (society 1): unknown field 'roof'"},
        {.name = "price of 0",
         .text = edited("price = 300", "price = 0"),
         .line = "drop area 1 (society 1): price must be above 0"},
        {.name = "negative price",
         .text = edited("price = 300", "price = -50"),
         .line = "drop area 1 (society 1): price must be above 0 and a multiple of 50, not -50"},
        {.name = "price between bills", .text = edited("price = 300", "price = 275"), .line = "not 275"},
        {.name = "no collect area",
         .text = edited("[collect_area]\ncenter = [-6, -10]\nsize = [4, 4]\n", ""),
         .line = "hub.toml: no collect_area"},
        {.name = "unknown building kind",
         .text = edited("kind = \"shop\"", "kind = \"castle\""),
         .line = "unknown building kind 'castle'"},
        {.name = "last missing",
         .text = edited("last = true\n", ""),
         .line = "society 1: drop 5 is the society's last and needs last = true"},
        {.name = "bad colour", .text = edited("\"#3d85c6\"", "\"blue\""), .line = "colour must be a colour"},
        {.name = "outside the town",
         .text = edited("plot = [8, 3]", "plot = [80, 3]"),
         .line = "drop area 1 plot lies outside the town's ground"},
        {.name = "no walls",
         .text = edited("[[wall]]\ncenter = [0, -17]", "[[fence]]\ncenter = [0, -17]"),
         .line = "unknown field 'fence'"},
        {.name = "not TOML", .text = edited("[character]", "[character"), .line = "hub.toml: line "},
    };
    for (const Case& c : cases) {
        // The origin has a directory in front so that the prefix check below proves the whole
        // origin is printed. Expected lines that begin with "hub.toml: " still match, as they are
        // found inside "data/hub.toml: ".
        content::HubLoad load = content::parseHub(c.text, "data/hub.toml");
        // One mistake must not set off follow-up faults. The message allows for an empty list,
        // because a damaged text that was wrongly accepted also ends up here.
        ASSERT_EQ(load.faults.size(), 1u)
            << c.name << ": " << (load.faults.empty() ? "" : load.faults[0] + " / " + load.faults.back());
        EXPECT_NE(load.faults[0].find(c.line), std::string::npos) << c.name << ": " << load.faults[0];
        EXPECT_EQ(load.faults[0].rfind("data/hub.toml: ", 0), 0u) << load.faults[0];
    }
}

TEST(HubData, TheHubNeedsExactlyFifteenDropAreas) {
    std::string text = shippedText();
    // One drop area fewer: cut the second drop area of the first society.
    size_t from = text.find("[[society.drop]]   # drop area 1");
    // The markers are comments in the shipped file, numbered from 0, so renaming them there breaks
    // this test. Cutting from one header up to the next removes a whole table from the middle of
    // the society. Its final drop keeps last = true, which leaves the count as the one fault.
    size_t to = text.find("[[society.drop]]   # drop area 2");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos);
    text.erase(from, to - from);
    content::HubLoad load = content::parseHub(text, "hub.toml");
    ASSERT_EQ(load.faults.size(), 1u) << load.faults[0];
    EXPECT_EQ(load.faults[0], "hub.toml: the hub needs exactly 15 drop areas, not 14");
}

TEST(HubData, AtMostAHundredWallsOrRoadsAreRead) {
    // A file of thousands of walls would make the hub build thousands of objects.
    std::string walls;
    // A [[wall]] header is counted from the top of the document wherever it stands, so these
    // tables can simply be appended. Each one is well formed, which leaves their number as the
    // thing to refuse.
    for (int i = 0; i < 5000; ++i) walls += "[[wall]]\ncenter = [0, 0]\nsize = [1, 1]\n";
    content::HubLoad load = content::parseHub(shippedText() + walls, "hub.toml");
    ASSERT_FALSE(load.ok());
    // The whole list is compared: thousands of surplus walls still give a single line.
    EXPECT_EQ(load.faults, std::vector<std::string>{"hub.toml: more than 100 wall tables"});
    // The file part of a failed load can hold data, so the cap must apply there as well as in the
    // faults.
    EXPECT_LE(load.file.walls.size(), 100u);
}

TEST(HubData, AMissingFileSaysSo) {
    content::HubLoad load = content::loadHubFile("/nonexistent/hub.toml");
    ASSERT_EQ(load.faults.size(), 1u);
    // The path serves as the origin, and no parse fault is added for the text that was not read.
    EXPECT_EQ(load.faults[0], "/nonexistent/hub.toml: cannot be read");
}

}  // namespace
