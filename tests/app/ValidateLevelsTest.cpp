// `racer --validate-levels [FILE]` as a course author runs it: the shipped courses pass, and a
// file whose courses cannot be played gives one line per fault and exit code 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "content/CourseData.h"

namespace {

struct Outcome {
    int exit = -1;
    std::vector<std::string> errLines;
    std::string out;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Outcome validate(const std::string& file, const std::string& dir) {
    std::string cmd = "timeout 60 " + std::string(RACER_BINARY) + " --validate-levels '" + file + "' >" +
                      dir + "/out 2>" + dir + "/err";
    int status = std::system(cmd.c_str());
    Outcome r;
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(dir + "/out");
    std::istringstream err(slurp(dir + "/err"));
    for (std::string line; std::getline(err, line);) r.errLines.push_back(line);
    return r;
}

struct ValidateLevelsTest : ::testing::Test {
    std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/racer-validate-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
};

TEST_F(ValidateLevelsTest, TheShippedCoursesHaveNoFaults) {
    Outcome r = validate(content::defaultCourseFile(), dir);
    EXPECT_EQ(r.exit, 0);
    EXPECT_NE(r.out.find("20 levels, no faults"), std::string::npos) << r.out;
    EXPECT_TRUE(r.errLines.empty());
}

TEST_F(ValidateLevelsTest, EachFaultOfAnUnplayableFileIsOneLine) {
    // Twenty good levels, then three faults in level 2 (helicopter, car, boat: past the wall no
    // runner is to hand for the stairs; a helicopter wall too high) and one in level 0 (a glide
    // gap, and no glider).
    std::string text;
    for (int i = 0; i < 20; ++i) {
        std::string segs = "{ terrain = \"road\", length = 20 }, { terrain = \"finish\" }";
        if (i == 0)
            segs =
                "{ terrain = \"road\", length = 20 }, { terrain = \"glide_gap\", length = 12 }, "
                "{ terrain = \"road\", length = 20 }, { terrain = \"finish\" }";
        if (i == 2)
            segs =
                "{ terrain = \"road\", length = 20 }, { terrain = \"heli_wall\", height = 9 }, "
                "{ terrain = \"stairs\", length = 10 }, { terrain = \"water\", length = 2 }, "
                "{ terrain = \"finish\" }";
        text += "[[level]]\nindex = " + std::to_string(i) + "\nsegments = [ " + segs + " ]\n";
    }
    const std::string file = dir + "/c.toml";
    std::ofstream(file) << text;
    Outcome r = validate(file, dir);
    EXPECT_EQ(r.exit, 2);
    const std::vector<std::string> want{
        file + ": level 0: segment 2: glide_gap is crossed by none of the forms the level offers",
        file + ": level 2: segment 2: heli_wall height 9 is outside 1 to 8",
        file + ": level 2: segment 3: stairs is crossed by none of the forms the level offers",
        file + ": level 2: segment 4: water length 2 is outside 4 to 200",
    };
    EXPECT_EQ(r.errLines, want);
}

}  // namespace
