// The game scene tells the player when progress is not being saved, and says nothing while it
// is.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <ostream>

#include "content/CourseData.h"
#include "platform/core/World.h"
#include "platform/store/StoreTestSupport.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SaveNotice.h"
#include "support/FreshSave.h"

namespace {

using platform::Store;

// A way to open a store in the given folder, the saving state that store must report, and the
// notice the scene must then show.
struct NoticeCase {
    const char* name;
    std::function<std::unique_ptr<Store>(const std::string& dir)> open;
    Store::Saving saving;
    const char* shown;  // "" when nothing is shown
};

void PrintTo(const NoticeCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveNoticeShows : public testing::TestWithParam<NoticeCase> {};

// The store is swapped in before the scene loads, and its state is asserted first, so a store that
// opens in another state fails there and not as a wrong notice.
TEST_P(SaveNoticeShows, WhatTheSaveIsDoing) {
    const NoticeCase& c = GetParam();
    storetest::ScratchDir dir;  // outlives the save opened in it
    testing_support::FreshSave save;
    save.use(c.open(dir.path().string()));
    ASSERT_EQ(save.store().saving(), c.saving);
    content::CourseLoad courses = content::loadCourseFile(content::defaultCourseFile());
    ASSERT_TRUE(courses.ok());
    platform::World world;
    scenes::GamePlayScene::registerWith(world, courses.file);
    world.loadScene(scenes::GamePlayScene::kName);
    world.runFrames(2);
    // The notice object must exist in every case, even the one that shows nothing.
    auto* notice = world.findObjectOfType<scenes::SaveNotice>(true);
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->Line.get(), nullptr);
    const platform::GameObject& line = *notice->Line->gameObject().parent();
    // Wrapping in std::string compares the characters; two bare pointers would compare addresses.
    EXPECT_EQ(line.activeInHierarchy(), std::string(c.shown) != "");
    // The first character of "" is zero, so the wording is checked only where a notice is due.
    if (*c.shown) {
        EXPECT_EQ(notice->Line->text, c.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scene, SaveNoticeShows,
    testing::Values(NoticeCase{"Saving", [](const std::string& d) { return Store::open(d + "/save.db"); },
                               Store::Saving::Yes, ""},
                    NoticeCase{"CannotWriteNow",
                               [](const std::string& d) {
                                   // The temporary stream closes at the end of this statement,
                                   // leaving a regular file named "blocked". No path can go
                                   // through it, so save.db cannot be created below it.
                                   std::ofstream(d + "/blocked") << "a file where the folder should be";
                                   return Store::open(d + "/blocked/save.db");
                               },
                               Store::Saving::Retrying, "Not saved yet: the save file cannot be written"},
                    NoticeCase{"NotWritingThisRun",
                               [](const std::string& d) {
                                   const std::string path = d + "/save.db";
                                   // The store returned here is a temporary, destroyed at the end
                                   // of the statement, so it is gone before SQLite opens the same
                                   // file directly.
                                   Store::open(path)->setInt("CLevel", 3);
                                   sqlite3* db = nullptr;
                                   sqlite3_open(path.c_str(), &db);
                                   // user_version is a number SQLite keeps in the database header
                                   // for the application's own use. Changing it makes the reopened
                                   // store report Saving::No, though the file is still a valid
                                   // database.
                                   sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
                                   sqlite3_close(db);
                                   return Store::open(path);
                               },
                               Store::Saving::No, "This run is not saved: another game has the save file"}),
    [](const testing::TestParamInfo<NoticeCase>& i) { return i.param.name; });

}  // namespace
