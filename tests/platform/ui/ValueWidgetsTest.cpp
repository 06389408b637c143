// Widgets that hold a value: slider clamping, image fill kept in 0..1, joystick direction.
#include <gtest/gtest.h>

#include <ostream>

#include <limits>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"

using platform::Vec2;

namespace {

// NaN fails every ordered comparison, so a clamp made of plain less-than and greater-than tests
// can let it through. The slider, the image and the joystick are each given it below.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct SliderCase {
    const char* name;
    float min, max;
    bool whole;
    float written;
    float read;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// SliderCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SliderCase& c, std::ostream* os) {
    *os << c.name;
}

class SliderValue : public testing::TestWithParam<SliderCase> {};

TEST_P(SliderValue, ClampedIntoItsRange) {
    platform::World world;
    auto& slider = world.createObject("Progress").AddComponent<platform::Slider>();
    // The range and the rounding flag go in before the write, because setValue clamps against the
    // range it finds at that moment.
    slider.minValue = GetParam().min;
    slider.maxValue = GetParam().max;
    slider.wholeNumbers = GetParam().whole;
    slider.setValue(GetParam().written);
    EXPECT_FLOAT_EQ(slider.value(), GetParam().read);
}

// With min 5 and max 1 the two ends are taken in order of size: 0 reads as 1 and 7 reads as 5. The
// whole-number row expects the nearest integer, 3.6 to 4, not truncation to 3. The NaN row has min
// 2 so that a plain 0 could not pass for the minimum.
INSTANTIATE_TEST_SUITE_P(Ranges, SliderValue,
                         testing::Values(SliderCase{"Inside", 0, 1, false, 0.25f, 0.25f},
                                         SliderCase{"Above", 0, 1, false, 1.5f, 1},
                                         SliderCase{"Below", 0, 1, false, -1, 0},
                                         SliderCase{"NaNGivesMin", 2, 9, false, kNaN, 2},
                                         SliderCase{"CourseLength", 0, 250, false, 300, 250},
                                         SliderCase{"UpsideDownLow", 5, 1, false, 0, 1},
                                         SliderCase{"UpsideDownHigh", 5, 1, false, 7, 5},
                                         SliderCase{"WholeNumbers", 0, 10, true, 3.6f, 4},
                                         SliderCase{"EmptyRange", 3, 3, false, 10, 3}),
                         [](const testing::TestParamInfo<SliderCase>& testInfo) {
                             // The name becomes the suffix of the test's name, so each row needs
                             // its own, made of letters and digits without spaces.
                             return std::string(testInfo.param.name);
                         });

// The slider clamps twice. A write stores the clamped number, and a read clamps the stored one
// again without changing it: 80 is stored, reads as 50 while the maximum is 50, and reads as 80
// once it is back at 100.
TEST(SliderRange, LoweringTheMaximumLowersTheValueRaisingItDoesNotRestore) {
    platform::World world;
    auto& slider = world.createObject("Progress").AddComponent<platform::Slider>();
    slider.maxValue = 100;
    slider.setValue(80);
    slider.maxValue = 50;
    EXPECT_FLOAT_EQ(slider.value(), 50);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1);
    slider.maxValue = 100;
    EXPECT_FLOAT_EQ(slider.value(), 80) << "the write was inside the range it had then";

    // This time the excess is lost for good: 500 is stored as 100, so a maximum of 1000 still
    // reads 100, a fraction of 100 / 1000 = 0.1.
    slider.setValue(500);
    slider.maxValue = 1000;
    EXPECT_FLOAT_EQ(slider.value(), 100) << "clamped when written";
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.1f);
    slider.setNormalizedValue(2);
    EXPECT_FLOAT_EQ(slider.value(), 1000);
    // The range now has no width, so the fraction must be answered without dividing by it.
    slider.maxValue = slider.minValue;
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0) << "an empty range has no fraction";
}

struct FillCase {
    const char* name;
    float written;
    float read;
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class ImageFill : public testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, KeptWithinZeroToOne) {
    platform::World world;
    auto& image = world.createObject("Fill").AddComponent<platform::Image>("Character3");
    // The assignment looks like one to a plain float, but what is read back has been brought into
    // 0..1, with NaN becoming 0.
    image.fillAmount = GetParam().written;
    EXPECT_FLOAT_EQ(image.fillAmount, GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Values, ImageFill,
                         testing::Values(FillCase{"Inside", 0.4f, 0.4f}, FillCase{"Above", 1.5f, 1},
                                         FillCase{"Below", -0.2f, 0}, FillCase{"NaN", kNaN, 0},
                                         FillCase{"Infinite", std::numeric_limits<float>::infinity(), 1}),
                         [](const testing::TestParamInfo<FillCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST(ImageFillSteps, CompoundStepsStayInRange) {
    platform::World world;
    auto& image = world.createObject("Fill").AddComponent<platform::Image>();
    EXPECT_FLOAT_EQ(image.fillAmount, 1) << "a new image is full";
    image.fillAmount = 0.9f;
    // Compound operators have to clamp as plain assignment does: 0.9 + 0.2 gives 1.1 and reads 1,
    // then 1 - 3 gives -2 and reads 0.
    image.fillAmount += 0.2f;
    EXPECT_FLOAT_EQ(image.fillAmount, 1);
    image.fillAmount -= 3;
    EXPECT_FLOAT_EQ(image.fillAmount, 0);
}

TEST(JoystickDirection, EachAxisClampedAndZeroWhenReleased) {
    platform::World world;
    auto& stick = world.createObject("Joystick").AddComponent<platform::Joystick>();
    EXPECT_EQ(stick.direction(), (Vec2{0, 0})) << "released at first";
    stick.setDirection({0.3f, -0.6f});
    EXPECT_EQ(stick.direction(), (Vec2{0.3f, -0.6f}));
    // The axes are clamped one by one and the vector is not normalised: {2, -3} becomes {1, -1},
    // which is longer than 1. Likewise a NaN clears its own axis and leaves the other.
    stick.setDirection({2, -3});
    EXPECT_EQ(stick.direction(), (Vec2{1, -1}));
    stick.setDirection({kNaN, 0.5f});
    EXPECT_EQ(stick.direction(), (Vec2{0, 0.5f}));
    stick.release();
    EXPECT_EQ(stick.direction(), (Vec2{0, 0}));
    EXPECT_FALSE(stick.held());
}

TEST(JoystickDirection, DeadZoneAndHiddenStickReadZero) {
    platform::World world;
    platform::GameObject& o = world.createObject("Joystick");
    auto& stick = o.AddComponent<platform::Joystick>();
    stick.deadZone = 0.2f;
    stick.setDirection({0.1f, 0.1f});
    EXPECT_EQ(stick.direction(), (Vec2{0, 0}));
    // Past the dead zone the deflection is passed on as it is: 0.5 stays 0.5 and is not rescaled
    // from the zone's edge at 0.2.
    stick.setDirection({0.5f, 0});
    EXPECT_EQ(stick.direction(), (Vec2{0.5f, 0}));

    o.SetActive(false);
    EXPECT_EQ(stick.direction(), (Vec2{0, 0}));
    // Written while the object is inactive, so it must be dropped. If it were stored, the stick
    // would jump to {1, 0} as soon as the object is shown again.
    stick.setDirection({1, 0});
    o.SetActive(true);
    EXPECT_EQ(stick.direction(), (Vec2{0, 0})) << "a hidden stick cannot be deflected";
}

}  // namespace
