// The design and progression events: name formatting, length limits, their debug lines, and
// the gate of a successful dependency check.
#include <gtest/gtest.h>

#include "analytics/FirebaseEventHandler.h"
#include "analytics/FirebaseHandler.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/AnalyticsSdk.h"

using analytics::FirebaseEventHandler;
using platform::AnalyticsSdk;
using platform::DependencyStatus;

namespace {

// Most tests call started() to get a handler whose check has answered, then compare the SDK's
// events with the captured log. What shapes the check, such as dependencyResult or failCheckStart,
// has to be set before that call. Until then h is null.
struct EventHandler : ::testing::Test {
    platform::World world;
    // Bound to the world declared just above; members are initialised in declaration order, so the
    // two must not be swapped.
    AnalyticsSdk& sdk = AnalyticsSdk::of(world);
    FirebaseEventHandler* h = nullptr;

    void SetUp() override { platform::Log::setStderr(false); }
    void TearDown() override { platform::Log::setStderr(true); }

    // Creates the handler and runs until its dependency check has answered.
    FirebaseEventHandler& started() {
        h = &world.createObject("Firebase").AddComponent<FirebaseEventHandler>();
        // The check answers only as world time passes. Half a second covers it, and stays well
        // below the four seconds of initFBWithDelay.
        world.runFor(0.5);
        return *h;
    }
};

TEST_F(EventHandler, ASuccessfulCheckEnablesCollection) {
    // Opened before started(), since the line expected below is written during start-up.
    platform::LogCapture log;
    FirebaseEventHandler& e = started();
    EXPECT_EQ(sdk.dependencyChecksStarted(), 1) << "at once, not after a delay";
    EXPECT_TRUE(e.firebaseInitialized);
    EXPECT_EQ(e.dependencyStatus, DependencyStatus::Available);
    EXPECT_TRUE(sdk.collectionEnabled());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"QV >>Enabling data collection Firebase."});
}

// Spaces become underscores and "FB_" goes in front of the sent name only, while the debug line
// shows the text without it. The limit is on the text: 37 characters make a name of 3 + 37 = 40
// and are sent, 38 would make 41 and are not. The debug line is written either way.
TEST_F(EventHandler, DesignEvents) {
    struct Case {
        std::string text;
        std::vector<std::string> events;
        std::string debugLine;
    };
    const std::string s37(37, 'd');
    const std::vector<Case> cases = {
        {"level one done", {"FB_level_one_done"}, "Analytics Design Event : level_one_done"},
        {"Tap", {"FB_Tap"}, "Analytics Design Event : Tap"},
        {s37, {"FB_" + s37}, "Analytics Design Event : " + s37},
        // 38 characters after the spaces are replaced: written to the debug log only.
        {"a b" + std::string(35, 'x'), {}, "Analytics Design Event : a_b" + std::string(35, 'x')},
    };
    started();
    for (const Case& c : cases) {
        // Empties the SDK's list so that each case is compared with its own events only; the
        // handler stays initialised from the single started() call.
        sdk.clear();
        platform::LogCapture log;
        h->Analytics_DesignEvent(c.text);
        EXPECT_EQ(sdk.eventNames(), c.events) << c.text;
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.debugLine}) << c.text;
    }
}

// The sent name and the debug line differ by one underscore: "W" and 3 send FB_WLevel_3_Start but
// write FB_W_Level_3_Start. Whoever searches the log for a sent name has to allow for that.
TEST_F(EventHandler, ProgressionEvents) {
    started();
    platform::LogCapture log;
    h->Analytics_ProgressionEvent_Start("W", 3);
    h->Analytics_ProgressionEvent_Complete("Desert", 12);
    h->Analytics_ProgressionEvent_Failed("W", 0);
    EXPECT_EQ(sdk.eventNames(), (std::vector<std::string>{"FB_WLevel_3_Start", "FB_DesertLevel_12_Complete",
                                                          "FB_WLevel_0_Failed"}));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"FB_W_Level_3_Start", "FB_Desert_Level_12_Complete",
                                                     "FB_W_Level_0_Failed"}));
}

// The limit counts the sent name, not the debug line, which is one underscore longer: the accepted
// event here has 40 characters sent and 41 written. An overlong design event still gets its debug
// line, but an overlong progression event leaves no trace at all.
TEST_F(EventHandler, AProgressionNameOverFortyCharactersIsNeitherLoggedNorWritten) {
    started();
    platform::LogCapture log;
    // "FB_" + 24 + "Level_" + "1" + "_Start" = 40: logged; one more: nothing.
    h->Analytics_ProgressionEvent_Start(std::string(24, 'w'), 1);
    h->Analytics_ProgressionEvent_Start(std::string(25, 'w'), 1);
    EXPECT_EQ(sdk.eventNames(), std::vector<std::string>{"FB_" + std::string(24, 'w') + "Level_1_Start"});
    EXPECT_EQ(log.lines().size(), 1u);
}

// The gate belongs to FirebaseEventHandler alone. FirebaseHandler's LogEvent sends without waiting
// for any check, so race events go out even where the design and progression events are held back.
TEST_F(EventHandler, BeforeTheCheckSucceedsTheEventsDoNothingWhileTheLoggerStillSends) {
    sdk.dependencyResult = DependencyStatus::UnavailableUpdateRequired;
    platform::LogCapture log;
    FirebaseEventHandler& e = started();
    EXPECT_FALSE(e.firebaseInitialized);
    EXPECT_EQ(e.dependencyStatus, DependencyStatus::UnavailableUpdateRequired);
    EXPECT_EQ(log.lines(), std::vector<std::string>{" QV >>Could not resolve all Firebase dependencies: "
                                                    "UnavailableUpdateRequired"});
    // Drops the start-up message, so that the empty log below speaks for the two event calls
    // alone.
    log.clear();
    e.Analytics_DesignEvent("tap");
    e.Analytics_ProgressionEvent_Start("W", 1);
    EXPECT_TRUE(sdk.events().empty());
    EXPECT_TRUE(log.lines().empty());
    auto& fb = world.createObject("Logger").AddComponent<analytics::FirebaseHandler>();
    // No frame has run since this logger was created, so LogEvent needs none of the logger's own
    // start-up.
    EXPECT_TRUE(fb.LogEvent("Start_Shape_Level_0"));
    EXPECT_EQ(sdk.eventNames(), std::vector<std::string>{"Start_Shape_Level_0"});
}

// When the check cannot even be started there is no answer to wait for: one message is written and
// firebaseInitialized keeps its false value, so the events stay gated.
TEST_F(EventHandler, ACheckThatCannotStartSaysSo) {
    sdk.failCheckStart = true;
    platform::LogCapture log;
    FirebaseEventHandler& e = started();
    EXPECT_EQ(log.lines(), std::vector<std::string>{"E_Firebase_Initialization"});
    EXPECT_FALSE(e.firebaseInitialized);
}

// Both names are short enough to pass the length limit, and it is the SDK that turns them down for
// the hyphen. Two errors and two lines in all mean that no debug line was written beside the
// errors.
TEST_F(EventHandler, ARefusedEventWritesOneErrorInsteadOfItsDebugLine) {
    started();
    platform::LogCapture log;
    h->Analytics_DesignEvent("a-b");
    h->Analytics_ProgressionEvent_Start("W-1", 1);
    EXPECT_TRUE(sdk.events().empty());
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_EQ(log.lines().size(), 2u);
}

// The count is 1 from start-up. At 3.9 s after the call it is unchanged, and at 4.1 s it is 2: the
// delayed check runs even though an earlier one has already succeeded.
TEST_F(EventHandler, InitWithDelayChecksAgainAfterFourSeconds) {
    started();
    h->initFBWithDelay();
    world.runFor(3.9);
    EXPECT_EQ(sdk.dependencyChecksStarted(), 1);
    world.runFor(0.2);
    EXPECT_EQ(sdk.dependencyChecksStarted(), 2);
}

// The instance is claimed on creation, before any frame runs. The second handler leaves it alone
// and does not inherit it when the first is destroyed; only a handler created after that takes the
// empty place. FirebaseHandler does the opposite and lets the last created win.
TEST_F(EventHandler, TheFirstLiveInstanceWinsAndAGoneOneCountsAsNone) {
    platform::GameObject& first = world.createObject("First");
    auto& a = first.AddComponent<FirebaseEventHandler>();
    auto& b = world.createObject("Second").AddComponent<FirebaseEventHandler>();
    EXPECT_EQ(FirebaseEventHandler::instance.get(), &a);
    world.destroy(first);
    EXPECT_EQ(FirebaseEventHandler::instance.get(), nullptr);
    auto& c = world.createObject("Third").AddComponent<FirebaseEventHandler>();
    EXPECT_EQ(FirebaseEventHandler::instance.get(), &c);
    (void)b;
}

TEST_F(EventHandler, AHandlerGoneBeforeTheAnswerIsLeftAlone) {
    platform::GameObject& o = world.createObject("Short-lived");
    o.AddComponent<FirebaseEventHandler>();
    world.runFrames(1);  // its Start starts the check
    world.destroy(o);
    // Gives the pending answer time to arrive after its handler is gone. It must notice that and
    // do nothing, rather than touch the destroyed component.
    world.runFor(1);
    EXPECT_EQ(sdk.dependencyChecksStarted(), 1);
    EXPECT_FALSE(sdk.collectionEnabled()) << "the answer found no handler to enable it";
}

}  // namespace
