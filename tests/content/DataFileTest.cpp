// The nesting check in front of the TOML parser: deep keys and brackets are refused with the
// line they are on, and nothing that merely looks deep (dots and brackets inside strings and
// comments, long arrays of decimals) is.
#include <gtest/gtest.h>

#include <string>

#include "content/DataFile.h"

namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(DataFileTest, NestingDeeperThanTheLimitIsAFaultOnItsLine) {
    struct Case {
        std::string text;
        std::string fault;  // "" when the text passes
    } cases[] = {
        {"[[level]]\nindex = 0\nsegments = [ { terrain = \"finish\" } ]\n", ""},
        {"a" + repeat(".a", 31) + " = 1\n", ""},
        {"a" + repeat(".a", 32) + " = 1\n", "line 1: dotted keys nest deeper than 32 levels"},
        {"x = 1\n[a" + repeat(". \"q\" .a", 40) + "]\n", "line 2: dotted keys nest deeper than 32 levels"},
        {"x = " + repeat("[", 32) + repeat("]", 32) + "\n", ""},
        {"\n\nx = " + repeat("[", 33), "line 3: brackets nest deeper than 32 levels"},
        {"x = " + repeat("{ a = ", 40), "line 1: brackets nest deeper than 32 levels"},
        // Not nesting at all:
        {"x = \"" + repeat("a.", 100) + "\"\n", ""},
        {"x = '" + repeat("[", 100) + "'\n", ""},
        {"x = \"\"\"\n" + repeat("[.", 100) + "\n\"\"\"\n", ""},
        {"x = '''" + repeat("{", 100) + "'''\n", ""},
        {"x = \"esc \\\" " + repeat("[", 100) + "\"\n", ""},
        {"# " + repeat("[a.", 100) + "\n", ""},
        {"x = [" + repeat("1.5, ", 1000) + "2.5]\n", ""},
        {"t = 1979-05-27T07:32:00.999\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(content::nestingFault(c.text), c.fault) << c.text.substr(0, 80);
}

TEST(DataFileTest, ParseTomlNamesTheOriginInItsOneFault) {
    std::string fault;
    EXPECT_FALSE(content::parseToml("a" + repeat(".a", 50000) + " = 1\n", "deep.toml", fault));
    EXPECT_EQ(fault, "deep.toml: line 1: dotted keys nest deeper than 32 levels");
    EXPECT_FALSE(content::parseToml("x = \x1b[31m\n", "bad\nname.toml", fault));
    EXPECT_EQ(fault.find('\n'), std::string::npos) << fault;
    EXPECT_EQ(fault.find('\x1b'), std::string::npos) << fault;
    EXPECT_EQ(fault.rfind("bad\\nname.toml: line 1: ", 0), 0u) << fault;
    EXPECT_TRUE(content::parseToml("x = 1\n", "ok.toml", fault));
}

}  // namespace
