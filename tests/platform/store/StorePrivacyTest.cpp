// The save is its player's alone: the file, its journal and the folders the store makes for it
// are readable by their owner only, whatever the umask, and an older save that others could
// read is taken down to its owner (without making a read-only save writable).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "platform/store/StoreTestSupport.h"

namespace {

using platform::LogCapture;
using platform::Store;
using storetest::ScratchDir;

mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Sets the process's umask for the test's lifetime.
class Umask {
  public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

  private:
    mode_t old_;
};

TEST(StorePrivacy, ANewSaveItsJournalAndItsFoldersAreTheOwnersAlone) {
    ScratchDir dir;
    Umask open(0);  // the most permissive a player's shell could have
    const std::string path = dir.file("data/racer/save.db");
    LogCapture log;
    {
        auto s = Store::open(path);
        s->setInt("CLevel", 3);
        ASSERT_TRUE(storetest::fs::exists(path + "-wal")) << "the journal lives while the game runs";
        EXPECT_EQ(modeOf(path + "-wal"), 0600u);
        EXPECT_EQ(modeOf(path), 0600u);
    }
    EXPECT_EQ(modeOf(dir.file("data")), 0700u);
    EXPECT_EQ(modeOf(dir.file("data/racer")), 0700u);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(Store::open(path)->getInt("CLevel"), 3);
}

TEST(StorePrivacy, AnOlderSaveOthersCouldReadIsTakenDownToItsOwnerWithItsValues) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    Store::open(path)->setInt("CLevel", 7);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    LogCapture log;
    auto s = Store::open(path);
    EXPECT_EQ(s->getInt("CLevel"), 7);
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_TRUE(log.errors().empty());
}

TEST(StorePrivacy, AReadOnlySaveStaysReadOnlyForItsOwner) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    Store::open(path)->setInt("CLevel", 7);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    auto s = Store::open(path);
    EXPECT_EQ(s->getInt("CLevel"), 7);
    EXPECT_EQ(modeOf(path) & 0077, 0u) << "others lose their reading";
    EXPECT_EQ(modeOf(path) & 0200, 0u) << "the owner gains no writing";
}

TEST(StorePrivacy, AFolderThatAlreadyExistsKeepsItsPermissions) {
    // The player's own folders (a shared data folder, a home) are theirs to set.
    ScratchDir dir;
    ASSERT_EQ(::mkdir(dir.file("shared").c_str(), 0755), 0);
    Store::open(dir.file("shared/racer/save.db"))->setInt("CLevel", 1);
    EXPECT_EQ(modeOf(dir.file("shared")), 0755u);
    EXPECT_EQ(modeOf(dir.file("shared/racer")), 0700u);
}

}  // namespace
