// The tests' fresh save: the game saves into it while it lives, the save installed before it is
// back afterwards (so one can live inside a fixture's), a save of the test's own can take its
// place, and the log's errors stay off the terminal unless the log is left as it is.
#include "support/FreshSave.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>

namespace {

using platform::PlayerPrefs;
using testing_support::FreshSave;

TEST(FreshSave, TheGameSavesIntoItAndTheSaveBeforeItIsBackAfterwards) {
    platform::Store* before = &PlayerPrefs::store();
    {
        FreshSave outer;
        PlayerPrefs::SetInt("CLevel", 3);
        {
            FreshSave inner;
            EXPECT_FALSE(PlayerPrefs::HasKey("CLevel")) << "a fresh save starts empty";
            PlayerPrefs::SetInt("CLevel", 5);
            EXPECT_EQ(inner.store().getInt("CLevel"), 5);
        }
        EXPECT_EQ(&PlayerPrefs::store(), &outer.store());
        EXPECT_EQ(PlayerPrefs::GetInt("CLevel"), 3);
    }
    EXPECT_EQ(&PlayerPrefs::store(), before);
}

TEST(FreshSave, PlaysOnAStoreOfTheTestsOwnUntilItIsGone) {
    platform::Store* before = &PlayerPrefs::store();
    {
        FreshSave save;
        std::unique_ptr<platform::Store> own = platform::Store::inMemory();
        own->setInt("CLevel", 7);
        platform::Store* ownStore = own.get();
        save.use(std::move(own));
        EXPECT_EQ(&save.store(), ownStore);
        EXPECT_EQ(PlayerPrefs::GetInt("CLevel"), 7);
        PlayerPrefs::SetInt("DropUnlock", 2);
        EXPECT_EQ(ownStore->getInt("DropUnlock"), 2);
    }
    EXPECT_EQ(&PlayerPrefs::store(), before);
}

struct LogCase {
    const char* name;
    FreshSave::Log log;
    const char* shownMeanwhile;
};

void PrintTo(const LogCase& c, std::ostream* os) {
    *os << c.name;
}

std::string stderrOfAnError() {
    testing::internal::CaptureStderr();
    platform::Log::error("web GET failed");
    return testing::internal::GetCapturedStderr();
}

class FreshSaveLog : public testing::TestWithParam<LogCase> {};

TEST_P(FreshSaveLog, KeepsErrorsOffTheTerminalOnlyWhenQuiet) {
    {
        FreshSave save{GetParam().log};
        EXPECT_EQ(stderrOfAnError(), GetParam().shownMeanwhile);
    }
    EXPECT_EQ(stderrOfAnError(), "error: web GET failed\n") << "the terminal shows errors again";
}

INSTANTIATE_TEST_SUITE_P(Log, FreshSaveLog,
                         testing::Values(LogCase{"Quiet", FreshSave::Log::Quiet, ""},
                                         LogCase{"AsItIs", FreshSave::Log::AsItIs,
                                                 "error: web GET failed\n"}),
                         [](const testing::TestParamInfo<LogCase>& i) { return i.param.name; });

}  // namespace
