// Rich text: only well-formed size pairs are markup; everything else shows as written.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

using platform::RichTextRun;

namespace {

// One input string and the exact runs expected from it; neighbouring text of equal size must
// already be joined into one run.
struct RichCase {
    const char* name;
    const char* text;
    std::vector<RichTextRun> runs;  // at a base size of 48
};

// Keeps failure output to the case name; it must share RichCase's namespace to be found.
void PrintTo(const RichCase& c, std::ostream* os) {
    *os << c.name;
}

class RichTextParse : public testing::TestWithParam<RichCase> {};

TEST_P(RichTextParse, GivesRuns) {
    // Runs compare by both text and size, so text outside any size pair must carry the 48 passed
    // here.
    EXPECT_EQ(platform::parseRichText(GetParam().text, 48), GetParam().runs);
}

// Closing a tag returns to the enclosing size: in Nested, "d" is back at 60, not 48. A closing tag
// pairs with the nearest open one, so in OuterUnclosedInnerPaired it ends size=20, while
// "<size=10>" stays as text and joins "a" in one run at 48.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextParse,
    testing::Values(
        RichCase{"Plain", "600", {{"600", 48}}}, RichCase{"Empty", "", {}},
        RichCase{"SizedSuffix", "600<size=30>$</size>", {{"600", 48}, {"$", 30}}},
        RichCase{"DecimalSize", "<size=40.5>x</size>", {{"x", 40.5f}}},
        RichCase{"Nested",
                 "a<size=60>b<size=20>c</size>d</size>e",
                 {{"a", 48}, {"b", 60}, {"c", 20}, {"d", 60}, {"e", 48}}},
        RichCase{"SameSizeMerged", "a<size=48>b</size>c", {{"abc", 48}}},
        RichCase{"EmptyPairDropped", "a<size=60></size>b", {{"ab", 48}}},
        RichCase{"UnknownTagShown", "<b>bold</b>", {{"<b>bold</b>", 48}}},
        RichCase{"UnknownInsideSize", "<size=60><color=red>x</color></size>", {{"<color=red>x</color>", 60}}},
        RichCase{"UnclosedShown", "<size=60>abc", {{"<size=60>abc", 48}}},
        RichCase{"StrayCloseShown", "abc</size>", {{"abc</size>", 48}}},
        RichCase{"OuterUnclosedInnerPaired", "<size=10>a<size=20>b</size>", {{"<size=10>a", 48}, {"b", 20}}},
        RichCase{"MalformedSizeShown", "<size=big>x</size>", {{"<size=big>x</size>", 48}}},
        RichCase{"NegativeSizeShown", "<size=-5>x</size>", {{"<size=-5>x</size>", 48}}},
        RichCase{"TwoPointsShown", "<size=1.2.3>x</size>", {{"<size=1.2.3>x</size>", 48}}},
        RichCase{"LoneBracketShown", "a < b", {{"a < b", 48}}},
        RichCase{"BracketBeforeTag", "1<2<size=30>x</size>", {{"1<2", 48}, {"x", 30}}},
        RichCase{"UnterminatedTag", "x<size=30", {{"x<size=30", 48}}}),
    [](const testing::TestParamInfo<RichCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(RichTextPlain, StripsOnlyMarkup) {
    // The size pair disappears but the b tags remain, the same rule the parser follows for unknown
    // tags.
    EXPECT_EQ(platform::plainText("50<size=30>%</size> <b>x</b>"), "50% <b>x</b>");
}

TEST(TextLabel, RunsUseTheLabelSizeAndRichSwitch) {
    platform::World world;
    platform::GameObject& o = world.createObject("Label");
    auto& label = o.AddComponent<platform::Text>("<size=80>9</size>0%");
    // Set after the text was given, so the runs have to use the current font size: "0%" gets 40,
    // while "9" keeps the 80 from its tag.
    label.fontSize = 40;
    EXPECT_EQ(label.runs(), (std::vector<RichTextRun>{{"9", 80}, {"0%", 40}}));
    EXPECT_EQ(label.displayed(), "90%");
    // The larger run decides the line height: 80 from the tag, not the label's own 40.
    EXPECT_FLOAT_EQ(label.lineHeight(), 80);

    // With the switch off, the same string becomes a single run at 40, tags included, so runs
    // parsed earlier must not be reused.
    label.richText = false;
    EXPECT_EQ(label.runs(), (std::vector<RichTextRun>{{"<size=80>9</size>0%", 40}}));
    EXPECT_EQ(label.displayed(), "<size=80>9</size>0%");
}

}  // namespace
