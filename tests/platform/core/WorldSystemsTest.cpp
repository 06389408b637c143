// Engine systems: a system's frame hook may bring up further systems while the world walks them.
#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace {

template <int N>
struct Late : platform::WorldSystem {
    int inputs = 0;
    void onInput(platform::World&) override { ++inputs; }
};

// On its first input it asks for sixteen more systems, enough to move the world's list.
struct Grower : platform::WorldSystem {
    bool grown = false;
    void onInput(platform::World& w) override {
        if (grown) return;
        grown = true;
        [&]<int... I>(std::integer_sequence<int, I...>) {
            (w.system<Late<I>>(), ...);
        }
        (std::make_integer_sequence<int, 16>{});
    }
};

TEST(WorldSystemsTest, AHookMayAddSystemsWhileTheWorldWalksThem) {
    platform::World world;
    world.system<Grower>();
    world.runFrames(2);
    EXPECT_TRUE(world.system<Grower>().grown);
    // Added during the first frame's walk: each gets the rest of that walk or the next frame.
    EXPECT_GE(world.system<Late<0>>().inputs, 1);
    EXPECT_GE(world.system<Late<15>>().inputs, 1);
}

}  // namespace
