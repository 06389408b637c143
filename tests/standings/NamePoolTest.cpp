// The leaderboard's name pool as data: the shipped file, and one clear line per fault.
#include <gtest/gtest.h>

#include "content/NamePool.h"

namespace {

// The file is read twice, once by its path and once through gameNamePool, and both must give the
// same names in the same order. The first fault is read for the message when the load has failed.
TEST(NamePool, TheShippedFileHoldsAtLeastTwelveDistinctNames) {
    content::NamePoolLoad load = content::loadNamePool(content::defaultNameFile());
    ASSERT_TRUE(load.ok()) << load.faults.front();
    EXPECT_GE(load.names.size(), 12u);
    EXPECT_EQ(content::gameNamePool().names, load.names);
}

// Faults are matched by a part of their text, and positions in them count from 1: the empty string
// at index 2 is reported as "name 3". Four names are the least that parse, as the first case and
// the last line of the test show.
TEST(NamePool, EachFaultIsOneLineAndLeavesNoNames) {
    struct Case {
        const char* text;
        const char* fault;
    };
    for (const Case& c : {
             Case{"names = [\"A\", \"B\", \"C\"]", "3 names"},
             Case{"names = [\"A\", \"B\", \"C\", \"A\"]", "'A' is listed twice"},
             Case{"names = [\"A\", \"B\", \"\", \"D\"]", "name 3 is empty"},
             Case{"names = [\"A\", \"B\", 7, \"D\"]", "name 3 is not a text"},
             Case{"nmaes = [\"A\", \"B\", \"C\", \"D\"]", "unknown field 'nmaes'"},
             Case{"names = [\"A\", ", "line 1"},
         }) {
        content::NamePoolLoad load = content::parseNamePool(c.text, "names.toml");
        ASSERT_FALSE(load.ok()) << c.text;
        EXPECT_NE(load.faults.front().find(c.fault), std::string::npos) << load.faults.front();
        EXPECT_TRUE(load.names.empty()) << c.text;
    }
    // A path that cannot be opened ends in a failed load like bad text does, not in an exception.
    EXPECT_FALSE(content::loadNamePool("/no/such/names.toml").ok());
    EXPECT_TRUE(content::parseNamePool("names = [\"A\", \"B\", \"C\", \"D\"]", "x").ok());
}

// The names N0, N1 and so on are distinct, so a long list cannot fail for a duplicate. A count of
// 2 gives names = ["N0", "N1", ], where TOML allows the trailing comma.
std::string namesText(size_t count) {
    std::string text = "names = [";
    for (size_t i = 0; i < count; ++i) text += "\"N" + std::to_string(i) + "\", ";
    return text + "]";
}

TEST(NamePool, AtMostAThousandNamesAreRead) {
    EXPECT_TRUE(content::parseNamePool(namesText(content::kMaxNames), "names.toml").ok());
    // Twenty times as many is refused at once, without comparing them all with each other.
    content::NamePoolLoad load = content::parseNamePool(namesText(20 * content::kMaxNames), "names.toml");
    // The whole fault list is compared, so one more line, such as a complaint about a single name,
    // would fail here.
    EXPECT_EQ(load.faults, std::vector<std::string>{"names.toml: more than 1000 names"});
    EXPECT_TRUE(load.names.empty());
}

}  // namespace
