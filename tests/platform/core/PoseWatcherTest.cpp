// A pose watcher on an object hears of every change to the transforms at or above it (its
// world pose), and of no other, wherever the object is moved in the tree.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/World.h"

using namespace platform;

namespace {

// Root -> Mid -> Watched -> Below, Root -> Sibling, and Other (a second root); Watched has a
// pose watcher.
struct Tree {
    // Comes first because members are built in declaration order and every object below is created
    // from this world.
    World world;
    GameObject& root = world.createObject("Root");
    GameObject& mid = root.createChild("Mid");
    GameObject& watched = mid.createChild("Watched");
    GameObject& below = watched.createChild("Below");
    GameObject& sibling = root.createChild("Sibling");
    GameObject& other = world.createObject("Other");
    // The argument is a change in the number of watchers: 1 adds one here, and a later -1 takes it
    // away again.
    Tree() { watched.addPoseWatcher(1); }
};

TEST(PoseWatcherTest, HearsOfChangesAtOrAboveTheWatchedObjectOnly) {
    struct Case {
        const char* name;
        // Sets the scene, such as an earlier re-parenting. Left null when the tree is used as
        // built.
        std::function<void(Tree&)> before;  // not counted
        std::function<void(Tree&)> change;
        bool heard;
    };
    const Case cases[] = {
        {.name = "the watched object moves",
         .before = nullptr,
         .change =
             [](Tree& t) {
                 t.watched.transform().setLocalPosition({1, 0, 0});
             },
         .heard = true},
        {.name = "its parent turns",
         .before = nullptr,
         .change =
             [](Tree& t) {
                 t.mid.transform().setLocalEulerAngles({0, 30, 0});
             },
         .heard = true},
        {.name = "the root scales",
         .before = nullptr,
         .change =
             [](Tree& t) {
                 // Two levels above the watched object, so the change has to be noticed through
                 // Mid, whose own transform stays the same.
                 t.root.transform().setLocalScale({2, 2, 2});
             },
         .heard = true},
        {.name = "it is re-parented",
         .before = nullptr,
         .change = [](Tree& t) { t.watched.setParent(&t.other); },
         .heard = true},
        {.name = "a child below it moves",
         .before = nullptr,
         .change =
             [](Tree& t) {
                 // A world pose is built from the object and its ancestors, so nothing below
                 // Watched can alter it.
                 t.below.transform().setLocalPosition({0, 1, 0});
             },
         .heard = false},
        {.name = "a sibling of its parent moves",
         .before = nullptr,
         .change =
             [](Tree& t) {
                 t.sibling.transform().setLocalPosition({0, 1, 0});
             },
         .heard = false},
        {.name = "another root moves",
         .before = nullptr,
         .change =
             [](Tree& t) {
                 t.other.transform().setLocalPosition({0, 1, 0});
             },
         .heard = false},
        {.name = "its new root moves after a re-parenting",
         .before = [](Tree& t) { t.watched.setParent(&t.other); },
         .change =
             [](Tree& t) {
                 // The same kind of move went unheard in the case above; it counts now because
                 // Other has become an ancestor of Watched.
                 t.other.transform().setLocalPosition({0, 1, 0});
             },
         .heard = true},
        {.name = "its old root moves after a re-parenting",
         .before = [](Tree& t) { t.watched.setParent(&t.other); },
         .change =
             [](Tree& t) {
                 // Root is no longer above Watched after the move, so a link left over from the
                 // old place would show up here.
                 t.root.transform().setLocalPosition({0, 1, 0});
             },
         .heard = false},
        {.name = "its parent moves after the watcher left",
         .before = [](Tree& t) { t.watched.addPoseWatcher(-1); },
         .change =
             [](Tree& t) {
                 // Mid is still the parent, but the count of watchers is back to zero, so nothing
                 // is reported.
                 t.mid.transform().setLocalPosition({0, 1, 0});
             },
         .heard = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own tree, so a re-parenting or a removed watcher does not carry over
        // into the next.
        Tree t;
        // Calling an empty std::function throws, so a null setup is skipped.
        if (c.before) c.before(t);
        // Read after the setup, which may raise the version itself; only the change under test is
        // measured.
        const uint64_t version = t.world.watchedPoseVersion();
        c.change(t);
        // Asks only whether the version moved, not by how much, so one change may raise it more
        // than once.
        EXPECT_EQ(t.world.watchedPoseVersion() != version, c.heard);
    }
}

}  // namespace
