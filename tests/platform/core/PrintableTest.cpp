// Outside text in log and fault lines: one line, no control codes, bounded length, and every
// log call stays one line.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Printable.h"

namespace {

struct PrintableCase {
    std::string in;
    std::string out;
};

TEST(PrintableTest, EscapesWhatATerminalWouldActOnAndKeepsTheRest) {
    const PrintableCase cases[] = {
        {"road", "road"},
        {"", ""},
        {"two\nlines", "two\\nlines"},
        {"tab\there\rcr", "tab\\there\\rcr"},
        {std::string("nul\0cut", 7), "nul\\x00cut"},
        {"\x1b[2Jclear", "\\x1B[2Jclear"},
        {"del\x7f", "del\\x7F"},
        {"back\\slash", "back\\\\slash"},
        {"Héros-ünïcode ✓", "Héros-ünïcode ✓"},
        {"\xc2\x9b"
         "31m",
         "\\xC2\\x9B31m"},  // the C1 control CSI, in UTF-8
        {"a\xe2\x80\xae"
         "b",
         "a\\xE2\\x80\\xAEb"},                              // right-to-left override
        {"line\xe2\x80\xa8sep", "line\\xE2\\x80\\xA8sep"},  // line separator
        {"bad \xff\xfe utf8", "bad \\xFF\\xFE utf8"},
        {"\xc0\xaf", "\\xC0\\xAF"},           // an overlong '/'
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
        {"cut \xe2\x9c", "cut \\xE2\\x9C"},   // a sequence cut short
    };
    for (const PrintableCase& c : cases) EXPECT_EQ(platform::printable(c.in), c.out) << c.in;
}

TEST(PrintableTest, LongTextIsShortenedWithAnEllipsis) {
    EXPECT_EQ(platform::printable(std::string(10'000'000, 'x'), 5), "xxxxx...");
    EXPECT_EQ(platform::printable("xxxxx", 5), "xxxxx") << "exactly the limit is not cut";
    EXPECT_EQ(platform::printable("ééééé!", 5), "ééééé...") << "characters, not bytes";
    EXPECT_EQ(platform::printable("\n\n\n\n", 2), "\\n\\n...");
    EXPECT_EQ(platform::quoted(std::string(200, 'a')).size(), 2 + platform::kPrintableMaxChars + 3);
    EXPECT_EQ(platform::quoted("it's"), "'it's'");
}

TEST(LogLineTest, EveryCallIsOneLine) {
    platform::Log::setStderr(false);
    platform::LogCapture log;
    const char raw[] = "verdict\n*** page 3\0 and \x1b[31mred";
    platform::Log::error(std::string(raw, sizeof raw - 1));
    platform::Log::info("plain line");
    platform::Log::setStderr(true);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "verdict\\n*** page 3\\x00 and \\x1B[31mred");
    EXPECT_EQ(log.lines()[1], "plain line");
}

TEST(LogLineTest, AC1ControlInUtf8IsEscapedAndOtherLettersPass) {
    // U+009B is CSI to a terminal, as ESC [ is; "é" and "Zoë" are letters and stay.
    platform::Log::setStderr(false);
    platform::LogCapture log;
    platform::Log::error(
        "save file /tmp/\xC2\x9B"
        "31mred\xC2\x85.db, caf\xC3\xA9, Zo\xC3\xAB");
    platform::Log::setStderr(true);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "save file /tmp/\\xC2\\x9B31mred\\xC2\\x85.db, caf\xC3\xA9, Zo\xC3\xAB");
    testing::internal::CaptureStderr();
    platform::Log::error(
        "name \xC2\x9B"
        "2J");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: name \\xC2\\x9B2J\n");
}

}  // namespace
