// Distance counters and progress bars: measured from the start object, scaled by the course
// length, and a course without its start or finish object leaves the screen as it is.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "standings/DistanceCounter.h"
#include "standings/RaceProgressTracker.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using standings::DistanceCounter;
using standings::RaceProgressTracker;

// A course far from the world origin: start at z 1000, finish 200 further on.
struct Course {
    // The world owns every object it creates, so the raw pointers below are good only while it
    // lives and the object has not been destroyed.
    platform::World world;
    GameObject* start = nullptr;
    GameObject* finish = nullptr;
    std::vector<GameObject*> racers;
    Course(bool withStart = true, bool withFinish = true) {
        world.makeCurrent();
        if (withStart) {
            start = &world.createObject("StartPoint");
            start->tag = "StartPoint";
            start->transform().setPosition({0, 0, 1000});
        }
        if (withFinish) {
            finish = &world.createObject("Finish");
            finish->tag = "RaceFinish";
            finish->transform().setPosition({0, 0, 1200});
        }
        // The sideways offsets count in a straight-line distance: a racer on the start line
        // already reads 2 or 6, not 0.
        for (float x : {2.0f, -6.0f, -2.0f, 6.0f}) {
            GameObject& r = world.createObject("Racer");
            r.transform().setPosition({x, 0, 1000});
            racers.push_back(&r);
        }
    }
    // Call it once per racer, since each call adds another counter. Without a slider MySlider
    // stays null and only the distance is measured.
    DistanceCounter& counter(int i, platform::Slider* slider = nullptr) {
        auto& c = racers[static_cast<size_t>(i)]->AddComponent<DistanceCounter>();
        c.MySlider = slider;
        return c;
    }
    // Only z changes, so the racer keeps its sideways offset from the start object.
    void moveTo(int i, float z) {
        Vec3 p = racers[static_cast<size_t>(i)]->transform().position();
        racers[static_cast<size_t>(i)]->transform().setPosition({p.x, p.y, z});
    }
};

TEST(DistanceCounter, MeasuresTheStraightLineFromTheStartAndDrivesItsSlider) {
    Course c;
    auto& slider = c.world.createObject("Slider").AddComponent<platform::Slider>();
    DistanceCounter& d = c.counter(0, &slider);
    // Disabled before the first frame, so the move to 1050 would show up if a disabled counter
    // still measured.
    d.setEnabled(false);
    c.moveTo(0, 1050);
    c.world.runFrames(1);
    EXPECT_EQ(d.Distance, 0) << "nothing is measured until the run enables it";
    d.setEnabled(true);
    c.world.runFrames(1);
    EXPECT_FLOAT_EQ(d.TotalDistance, 200);
    EXPECT_FLOAT_EQ(slider.maxValue, 200);
    // 2 across and 50 along give about 50.04; over the course of 200 that is 0.2502, hence the
    // small tolerance on the fraction.
    EXPECT_FLOAT_EQ(d.Distance, std::sqrt(2.0f * 2.0f + 50.0f * 50.0f));
    EXPECT_FLOAT_EQ(slider.value(), d.Distance);
    EXPECT_NEAR(d.fraction(), 0.25f, 1e-3);
}

TEST(DistanceCounter, WithoutAStartObjectTheDistanceStaysAndOneLineSaysWhy) {
    Course c(false, true);
    auto& slider = c.world.createObject("Slider").AddComponent<platform::Slider>();
    // An arbitrary maximum that no course length here matches, so any write to it would be
    // noticed.
    slider.maxValue = 7;
    // The capture starts before the counter exists, so an error logged as early as its creation is
    // counted too.
    platform::LogCapture log;
    DistanceCounter& d = c.counter(0, &slider);
    c.moveTo(0, 1100);
    c.world.runFrames(3);
    EXPECT_EQ(d.Distance, 0);
    EXPECT_EQ(d.TotalDistance, 0);
    EXPECT_EQ(slider.maxValue, 7) << "the slider's maximum is left as it was";
    // One error after three frames: it is logged once, not once per frame.
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST(DistanceCounter, WithoutAFinishTheCourseLengthStaysUnknownButTheDistanceCounts) {
    Course c(true, false);
    platform::LogCapture log;
    DistanceCounter& d = c.counter(0);
    c.moveTo(0, 1100);
    c.world.runFrames(2);
    EXPECT_EQ(d.TotalDistance, 0);
    EXPECT_NEAR(d.Distance, 100, 0.1);
    // With the length unknown at 0 the fraction reads 0 instead of dividing by it.
    EXPECT_EQ(d.fraction(), 0);
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST(DistanceCounter, AStartObjectThatGoesMidRaceFreezesTheDistance) {
    Course c;
    platform::LogCapture log;
    DistanceCounter& d = c.counter(0);
    c.moveTo(0, 1100);
    // One frame with the start still present gives a real distance of about 100 to freeze.
    c.world.runFrames(1);
    const float before = d.Distance;
    c.world.destroy(*c.start);
    // A further 50 along, so a counter that went on measuring would read about 150.
    c.moveTo(0, 1150);
    c.world.runFrames(3);
    EXPECT_EQ(d.Distance, before);
    EXPECT_EQ(log.errors().size(), 1u);
}

// Racer 0 is the player and racers 1 to 3 the opponents, so bar i belongs to racer i. A smaller
// barCount leaves the last racers without a bar.
struct Tracked : Course {
    RaceProgressTracker* tracker = nullptr;
    std::vector<platform::Image*> bars;
    explicit Tracked(bool withStart = true, int barCount = 4) : Course(withStart, true) {
        tracker = &world.createObject("Bars").AddComponent<RaceProgressTracker>();
        tracker->player = racers[0];
        for (int i = 1; i < 4; ++i) tracker->opponents.push_back(racers[static_cast<size_t>(i)]);
        for (int i = 0; i < barCount; ++i) {
            auto& img = world.createObject("Bar").AddComponent<platform::Image>();
            // Half full is neither the empty start nor the full finish, so a bar nobody wrote to
            // can be told apart.
            img.fillAmount = 0.5f;
            bars.push_back(&img);
            tracker->progressBars.push_back(&img);
        }
    }
};

// Rivals measured from the world origin would read 5 courses' worth here and be full at the
// start; every racer is measured from the start object instead.
TEST(ProgressBars, EveryRacerIsMeasuredFromTheStartAndScaledByTheCourseLength) {
    Tracked t;
    t.world.runFrames(1);
    // The widest racers stand 6 to the side, which is 6 / 200 = 0.03 before anyone moves.
    for (auto* b : t.bars) EXPECT_LT(b->fillAmount, 0.04f) << "all near empty at the start";
    t.moveTo(0, 1100);
    t.moveTo(1, 1050);
    t.moveTo(2, 1200);
    // 300 along a course of 200 would be 1.5, so this racer tests the cap at 1.
    t.moveTo(3, 1300);
    t.world.runFrames(1);
    EXPECT_NEAR(t.bars[0]->fillAmount, 0.5f, 1e-3);
    // The offset of 6 makes this about 50.36 / 200 = 0.252, so the tolerance is wider than for the
    // player.
    EXPECT_NEAR(t.bars[1]->fillAmount, 0.25f, 0.01f);
    EXPECT_NEAR(t.bars[2]->fillAmount, 1.0f, 1e-3);
    EXPECT_EQ(t.bars[3]->fillAmount, 1.0f) << "past the finish the bar stays full";
    EXPECT_FLOAT_EQ(t.tracker->totalDistance(), 200);
}

TEST(ProgressBars, AnIndexOutsideTheBarsIsIgnored) {
    Tracked t(true, 2);  // bars for the player and the first rival only
    // This rival has no bar, so the next frame must pass over it.
    t.moveTo(2, 1100);
    t.world.runFrames(1);
    // With two bars the valid indices are 0 and 1; these calls try one step outside each end.
    t.tracker->UpdateProgressBar(-1, 100);
    t.tracker->UpdateProgressBar(2, 100);
    EXPECT_EQ(t.bars.size(), 2u);
    EXPECT_LT(t.bars[0]->fillAmount, 0.04f);
    // The second argument is a distance, not a fraction: 150 / 200 fills the bar to 0.75.
    t.tracker->UpdateProgressBar(1, 150);
    EXPECT_NEAR(t.bars[1]->fillAmount, 0.75f, 1e-3);
}

TEST(ProgressBars, WithoutAStartObjectTheBarsStayAsTheyAre) {
    platform::LogCapture log;
    Tracked t(false);
    t.moveTo(0, 1100);
    t.world.runFrames(3);
    for (auto* b : t.bars) EXPECT_EQ(b->fillAmount, 0.5f);
    // A single error covers all four racers and all three frames.
    EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
