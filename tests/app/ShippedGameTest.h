#pragma once
// A fixture for whole-game runs: a fresh in-memory save installed as the game's, the shipped
// course file loaded, and the debug log kept off the terminal while the game plays.
#include <gtest/gtest.h>

#include <memory>

#include "content/CourseData.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"

namespace testing_app {

struct ShippedGameTest : ::testing::Test {
    std::unique_ptr<platform::Store> store = platform::Store::inMemory();
    content::CourseFile courses;
    void SetUp() override {
        platform::Log::setStderr(false);
        platform::PlayerPrefs::install(store.get());
        content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
        ASSERT_TRUE(load.ok());
        courses = load.file;
    }
    void TearDown() override {
        platform::PlayerPrefs::install(nullptr);
        platform::Log::setStderr(true);
    }
};

}  // namespace testing_app
