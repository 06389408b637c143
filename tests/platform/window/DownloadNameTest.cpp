// The name of a file the page hands out as a download comes from the page's address: it is
// reduced to a plain base name, never refused and never used as a path.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/window/DownloadName.h"

namespace {

using platform::window::downloadName;

struct Case {
    const char* wanted;
    const char* name;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.wanted << '"';
}

struct DownloadName : testing::TestWithParam<Case> {};

TEST_P(DownloadName, IsAPlainBaseNameWithItsExtension) {
    EXPECT_EQ(downloadName(GetParam().wanted, ".png"), GetParam().name) << "from " << GetParam().wanted;
}

INSTANTIATE_TEST_SUITE_P(
    Names, DownloadName,
    testing::Values(Case{"shot.png", "shot.png"}, Case{"shot", "shot.png"}, Case{"Shot.PNG", "Shot.PNG"},
                    Case{"level 3", "level 3.png"}, Case{"shot.jpg", "shot.jpg.png"},
                    // Paths, either way round, and hidden or relative names
                    Case{"../shot.png", "shot.png"}, Case{"../../etc/passwd", "passwd.png"},
                    Case{"/tmp/x/shot", "shot.png"}, Case{"..\\..\\Windows\\shot.png", "shot.png"},
                    Case{".hidden", "hidden.png"}, Case{"...", "screenshot.png"},
                    Case{"..", "screenshot.png"}, Case{"shots/", "screenshot.png"},
                    Case{"", "screenshot.png"}, Case{".png", "png.png"},
                    // What file systems refuse or lose
                    Case{"a:b|c?<d>*\"e", "a_b_c__d___e.png"}, Case{"tab\there\nnew", "tab_here_new.png"},
                    Case{"  shot  ", "shot.png"}, Case{"shot.png.", "shot.png"},
                    Case{"shot. . .", "shot.png"}, Case{"Grüße", "Grüße.png"}));

TEST(DownloadNameLength, ALongNameIsCutAtACharacterBeforeItsExtension) {
    EXPECT_EQ(downloadName(std::string(300, 'a') + ".png", ".png"), std::string(120, 'a') + ".png");
    // "a" and 100 two-byte letters: byte 120 is the middle of a letter, so the cut is at 119.
    std::string wide = "a";
    for (int i = 0; i < 100; ++i) wide += "\xc3\xa9";
    std::string cut = "a";
    for (int i = 0; i < 59; ++i) cut += "\xc3\xa9";
    EXPECT_EQ(downloadName(wide, ".png"), cut + ".png");
}

}  // namespace
