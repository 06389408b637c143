// When the window's screenshot is taken and how it holds the end of a run: the rule the
// desktop window and the browser's page share, asked frame by frame as their loops ask it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/window/InputRouter.h"
#include "platform/window/ScreenshotSchedule.h"
#include "platform/window/WindowRunner.h"

namespace {

using platform::window::InputRouter;
using platform::window::ScreenshotSchedule;
using platform::window::WindowOptions;

struct Shot : testing::Test {
    platform::World world;
    InputRouter input;
    WindowOptions options;
    platform::LogCapture log;

    // The world's clocks as a frame leaves them.
    void at(double gameTime, double unscaled) {
        // Sets the clocks directly, with no frame run, so a test can jump to any moment and let
        // game time and unscaled time drift apart.
        world.time().time = gameTime;
        world.time().unscaledTime = unscaled;
    }
    void at(double time) { at(time, time); }
};

TEST_F(Shot, IsDueOnceGameTimeReachesItsMomentAndIsTriedOnce) {
    options.screenshot = "shot.png";
    options.screenshotAfter = 2;
    ScreenshotSchedule shot(options);
    at(1.99);
    EXPECT_FALSE(shot.due(world, input));
    at(2.0);
    ASSERT_TRUE(shot.due(world, input));
    // The schedule doesn't write the file itself: the caller reports the outcome here, and that
    // report is what ends the tries, whether the write worked or not.
    shot.taken(true, "shot.png");
    EXPECT_TRUE(shot.written());
    EXPECT_FALSE(shot.failed());
    EXPECT_EQ(log.count("window: wrote the screenshot shot.png"), 1);
    at(2.5);
    EXPECT_FALSE(shot.due(world, input)) << "a second shot of the same run";
    EXPECT_FALSE(shot.missed());
}

TEST_F(Shot, AWriteThatFailsIsNotTriedAgainEveryFrame) {
    options.screenshot = "/no/such/folder/shot.png";
    options.screenshotAfter = 1;
    options.quitAfter = 1;
    ScreenshotSchedule shot(options);
    at(1);
    ASSERT_TRUE(shot.due(world, input));
    shot.taken(false, *options.screenshot);
    EXPECT_TRUE(shot.failed());
    EXPECT_FALSE(shot.written());
    EXPECT_EQ(log.count("wrote the screenshot"), 0);
    // Both the shot's moment and the quit time have passed throughout this loop, so only the
    // reported failure keeps due() false.
    for (double t = 1.1; t < 2; t += 0.1) {
        at(t);
        EXPECT_FALSE(shot.due(world, input));
    }
    EXPECT_TRUE(shot.mayEnd(world));
    EXPECT_FALSE(shot.missed()) << "the failed write said so already";
}

TEST_F(Shot, WithoutAScreenshotNothingIsDueAndTheQuitTimeEnds) {
    options.quitAfter = 3;
    ScreenshotSchedule shot(options);
    at(5);
    EXPECT_FALSE(shot.due(world, input));
    EXPECT_TRUE(shot.mayEnd(world));
    EXPECT_FALSE(shot.missed());
}

TEST_F(Shot, AMomentOfItsOwnIsAskedOnlyOnceGameTimeHasCome) {
    bool moment = false;
    int asked = 0;
    options.screenshot = "shot.png";
    options.screenshotAfter = 1;
    // Captures by reference, so the test can flip the moment after the schedule is built and count
    // how often it is asked.
    options.screenshotWhen = [&](const platform::World&) {
        ++asked;
        return moment;
    };
    ScreenshotSchedule shot(options);
    at(0.5);
    // The moment is already true here, yet game time 0.5 is short of 1, so the callback must not
    // even be called.
    moment = true;
    EXPECT_FALSE(shot.due(world, input));
    EXPECT_EQ(asked, 0);
    moment = false;
    at(1.5);
    EXPECT_FALSE(shot.due(world, input));
    moment = true;
    at(1.6);
    EXPECT_TRUE(shot.due(world, input));
}

TEST_F(Shot, AShotOfThePausedGamePausesItAndTakesTheNextFrame) {
    options.screenshot = "paused.png";
    options.screenshotAfter = 1;
    options.screenshotPaused = true;
    ScreenshotSchedule shot(options);
    at(1);
    // The first call at the due time only pauses the game and answers false, so that a paused
    // frame can be drawn. The second is true with the clocks unchanged: with a time scale of 0,
    // game time could not move on to trigger it.
    EXPECT_FALSE(shot.due(world, input));
    EXPECT_TRUE(input.paused());
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_EQ(log.count("window: paused (the screenshot)"), 1);
    EXPECT_TRUE(shot.due(world, input)) << "the paused frame is the shot";
}

TEST_F(Shot, NoQuitTimeNoEndAndNotBeforeIt) {
    options.screenshot = "shot.png";
    options.screenshotAfter = 1;
    ScreenshotSchedule never(options);
    // With no quitAfter set, even a huge game time gives no end. This is asked before the option
    // is filled in for the second schedule.
    at(1e6);
    EXPECT_FALSE(never.mayEnd(world));
    options.quitAfter = 10;
    ScreenshotSchedule shot(options);
    at(9.99);
    EXPECT_FALSE(shot.mayEnd(world));
    at(10);
    EXPECT_TRUE(shot.mayEnd(world)) << "a shot by game time alone holds nothing";
    ASSERT_TRUE(shot.missed());
    EXPECT_EQ(*shot.missed(),
              "window: the run ended before 1.000000 s of game time, so no screenshot was written");
}

// A shot waiting for a moment game time cannot name holds the end past the quit time, for a
// minute of unscaled time at most; once taken it holds nothing.
struct Holding {
    const char* name;
    bool when;    // screenshotWhen (its moment never comes here)
    bool paused;  // screenshotPaused
};

void PrintTo(const Holding& h, std::ostream* os) {
    *os << h.name;
}

// Shot already derives from testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
struct HoldsTheEnd : Shot, testing::WithParamInterface<Holding> {};

TEST_P(HoldsTheEnd, UntilTakenOrAMinutePastTheQuitTime) {
    options.screenshot = "shot.png";
    // With 0, game time has come at once and the callback alone holds the shot back. With 1e6,
    // game time itself is never reached, so the paused cases never get as far as pausing.
    options.screenshotAfter = GetParam().paused ? 1e6 : 0;  // a paused shot: its time never comes
    if (GetParam().when) options.screenshotWhen = [](const platform::World&) { return false; };
    options.screenshotPaused = GetParam().paused;
    options.quitAfter = 5;
    ScreenshotSchedule shot(options);
    // The minute runs on the unscaled clock from here: 7 + 60 = 67, so 66.9 still holds and 67
    // lets go. Game time stands at 30 for both checks, which shows that it plays no part in the
    // limit.
    at(5, 7);  // the quit time is reached at unscaled time 7
    EXPECT_FALSE(shot.due(world, input));
    EXPECT_FALSE(shot.mayEnd(world));
    at(30, 66.9);
    EXPECT_FALSE(shot.mayEnd(world));
    at(30, 67);
    EXPECT_TRUE(shot.mayEnd(world)) << "a moment that never comes held the end for ever";
    ASSERT_TRUE(shot.missed());
    // The message names the awaited moment exactly when a callback was set, so a shot that is only
    // paused must not mention it.
    EXPECT_EQ(shot.missed()->find("and the moment it waited for") != std::string::npos, GetParam().when);

    // The same clocks at which the first schedule held the end: taken() alone releases it, without
    // due() ever being asked.
    ScreenshotSchedule taken(options);
    at(5, 7);
    taken.taken(true, "shot.png");
    EXPECT_TRUE(taken.mayEnd(world));
    EXPECT_FALSE(taken.missed());
}

INSTANTIATE_TEST_SUITE_P(Moments, HoldsTheEnd,
                         testing::Values(Holding{"When", true, false}, Holding{"Paused", false, true},
                                         Holding{"PausedWhen", true, true}),
                         [](const testing::TestParamInfo<Holding>& i) { return std::string(i.param.name); });

}  // namespace
