/*
 * Builds the stock models as flat lists of coloured primitives and registers them in ModelLibrary
 * by name. Small helpers make one part at a time with its colour, motion and pivot, and the
 * builder functions place those parts in the body's space. kEntries pairs each name with its
 * builder; define and names both read that table, so a new model needs a builder and a row there.
 * kEffectModels adds a second step from an effect to a model name, which has to match a name in
 * kEntries for define to supply it.
 */
#include "content/StockModels.h"

#include <cassert>
#include <cmath>

#include "platform/scene/ModelLibrary.h"

namespace content {

namespace {

using platform::Color;
using platform::MeshRenderer;
using platform::ModelLibrary;
using platform::PartMotion;
using platform::Vec3;
using Part = ModelLibrary::Part;
using Model = ModelLibrary::Model;
using P = MeshRenderer::Primitive;

// solid compares against this value to decide what is tinted, so a part given exactly this white
// takes the racer's colour whatever it stands for.
constexpr Color kPaint{1, 1, 1, 1};  // takes the racer's colour
constexpr Color kTyre{0.08f, 0.08f, 0.09f, 1};
constexpr Color kGlass{0.16f, 0.22f, 0.30f, 1};
constexpr Color kMetal{0.62f, 0.64f, 0.68f, 1};
constexpr Color kDark{0.20f, 0.20f, 0.22f, 1};
constexpr Color kSkin{0.96f, 0.78f, 0.62f, 1};
constexpr Color kLamp{1.0f, 0.93f, 0.55f, 1};
constexpr Color kTailLamp{0.9f, 0.1f, 0.08f, 1};
// Just short of full white, so it does not equal kPaint and the boat's stripe keeps its own
// colour.
constexpr Color kWhite{0.96f, 0.96f, 0.96f, 1};
// With an alpha of 0.75 these parts fall under the opaque limit in SightLine, so a wake does not
// block a view.
constexpr Color kFoam{0.95f, 0.98f, 1.0f, 0.75f};

// Makes a part that turns about its own centre. The motion is left at the default of Part; wheel,
// moving and the loops that need another one set it afterwards.
Part solid(P kind, Vec3 center, Vec3 size, Color c, Vec3 euler = {}) {
    Part p;
    p.primitive = kind;
    p.center = center;
    p.size = size;
    p.color = c;
    p.euler = euler;
    p.tinted = c == kPaint;
    p.pivot = center;
    return p;
}

Part box(Vec3 center, Vec3 size, Color c, Vec3 euler = {}) {
    return solid(P::Box, center, size, c, euler);
}

// A wheel lying along x: a cylinder turned onto its side that rolls with the ground covered.
Part wheel(Vec3 center, float radius, float width, Color c = kTyre) {
    // The cylinder's axis is y until the quarter turn about z lays it along x, so the width goes
    // in the y size. A radius of 0.23 and a width of 0.2 give a size of 0.46, 0.2, 0.46. The pivot
    // stays at the centre, which is the axle.
    Part p = solid(P::Cylinder, center, {2 * radius, width, 2 * radius}, c, {0, 0, 90});
    p.motion = PartMotion::Wheel;
    return p;
}

// The pivot is in the same space as the part's centre, not relative to it. Use this when a part
// must turn about a joint or a shared axis instead of its own middle.
Part moving(Part p, PartMotion motion, Vec3 pivot) {
    p.motion = motion;
    p.pivot = pivot;
    return p;
}

// The pivots are the joints and have to follow the sizes. The torso spans y = 0.25 to 0.85, so it
// bends at its base and the head turns at its top; arms and legs hang from pivots just below their
// upper ends. The legs reach down to -0.22 - 0.28 = -0.5, the base. Left is +x.
Model character() {
    Model m;
    m.push_back(moving(box({0, 0.55f, 0}, {0.46f, 0.6f, 0.26f}, kPaint), PartMotion::Torso, {0, 0.25f, 0}));
    m.push_back(moving(solid(P::Sphere, {0, 1.04f, 0}, {0.34f, 0.34f, 0.34f}, kSkin), PartMotion::Head,
                       {0, 0.85f, 0}));
    m.push_back(
        moving(box({0.31f, 0.56f, 0}, {0.13f, 0.52f, 0.13f}, kPaint), PartMotion::LeftArm, {0.31f, 0.8f, 0}));
    m.push_back(moving(box({-0.31f, 0.56f, 0}, {0.13f, 0.52f, 0.13f}, kPaint), PartMotion::RightArm,
                       {-0.31f, 0.8f, 0}));
    m.push_back(moving(box({0.12f, -0.22f, 0}, {0.17f, 0.56f, 0.17f}, kDark), PartMotion::LeftLeg,
                       {0.12f, 0.05f, 0}));
    m.push_back(moving(box({-0.12f, -0.22f, 0}, {0.17f, 0.56f, 0.17f}, kDark), PartMotion::RightLeg,
                       {-0.12f, 0.05f, 0}));
    return m;
}

// The panes are thin boxes set at the cabin's faces and standing slightly proud, or the paint
// would cover them. The cabin's front is at -0.12 + 0.41 = 0.29, and the windscreen spans 0.29 to
// 0.31.
Model car() {
    Model m{box({0, -0.08f, 0}, {1.1f, 0.4f, 1.6f}, kPaint),
            box({0, 0.28f, -0.12f}, {0.92f, 0.34f, 0.82f}, kPaint),
            box({0, 0.3f, 0.3f}, {0.82f, 0.26f, 0.02f}, kGlass),
            box({0.465f, 0.3f, -0.12f}, {0.02f, 0.24f, 0.66f}, kGlass),
            box({-0.465f, 0.3f, -0.12f}, {0.02f, 0.24f, 0.66f}, kGlass),
            box({0.35f, -0.02f, 0.8f}, {0.2f, 0.1f, 0.03f}, kLamp),
            box({-0.35f, -0.02f, 0.8f}, {0.2f, 0.1f, 0.03f}, kLamp)};
    // The axle height and radius go together: -0.27 - 0.23 = -0.5 puts the tyres on the base.
    // Changing one without the other sinks or lifts the car.
    for (float x : {-0.56f, 0.56f})
        for (float z : {-0.52f, 0.52f}) m.push_back(wheel({x, -0.27f, z}, 0.23f, 0.2f));
    return m;
}

Model helicopter() {
    // The skid struts lean about z, so the mirrored pair takes opposite angles. The same holds for
    // turns about y, while a turn about x is equal on both sides.
    Model m{solid(P::Sphere, {0, 0.12f, 0.12f}, {0.95f, 0.95f, 0.95f}, kPaint),
            solid(P::Sphere, {0, 0.2f, 0.42f}, {0.6f, 0.6f, 0.6f}, kGlass),
            box({0, 0.2f, -0.72f}, {0.16f, 0.16f, 1.0f}, kPaint),
            box({0, 0.42f, -1.18f}, {0.05f, 0.45f, 0.22f}, kPaint),
            box({0.34f, -0.46f, 0.05f}, {0.06f, 0.06f, 1.2f}, kDark),
            box({-0.34f, -0.46f, 0.05f}, {0.06f, 0.06f, 1.2f}, kDark),
            box({0.3f, -0.3f, 0.05f}, {0.04f, 0.3f, 0.04f}, kDark, {0, 0, 20}),
            box({-0.3f, -0.3f, 0.05f}, {0.04f, 0.3f, 0.04f}, kDark, {0, 0, -20}),
            solid(P::Cylinder, {0, 0.64f, 0.05f}, {0.08f, 0.16f, 0.08f}, kMetal)};
    // Both blades are centred on this point and pivot about it, so they turn together as one
    // cross. It sits at the top of the mast, which ends at 0.64 + 0.08 = 0.72.
    const Vec3 hub{0, 0.73f, 0.05f};
    m.push_back(moving(box(hub, {2.6f, 0.03f, 0.14f}, kDark), PartMotion::Rotor, hub));
    m.push_back(moving(box(hub, {0.14f, 0.03f, 2.6f}, kDark), PartMotion::Rotor, hub));
    // Set off to one side in x, so the blade, starting at 0.05, clears the fin, whose face is at
    // 0.025.
    const Vec3 tail{0.06f, 0.42f, -1.2f};
    m.push_back(moving(box(tail, {0.02f, 0.55f, 0.07f}, kDark), PartMotion::Propeller, tail));
    return m;
}

// The pointed bow is a square box turned 45 degrees. Its half diagonal is 0.78 * 0.707 = 0.55,
// equal to the hull's half width, and its centre lies on the hull's front edge at z = 0.55, so the
// sides run on into the point. Resize hull and bow together.
Model boat() {
    // A V hull under a deck with a pointed bow, a cabin with its windscreen, an outboard motor
    // at the transom, and its wake: two white arms spreading behind and foam streaming off.
    Model m{box({0, -0.15f, -0.1f}, {1.1f, 0.3f, 1.3f}, kPaint),
            box({0, -0.4f, -0.1f}, {0.76f, 0.2f, 1.24f}, kPaint),
            box({0, -0.2f, 0.55f}, {0.78f, 0.4f, 0.78f}, kPaint, {0, 45, 0}),
            box({0, -0.03f, 0.05f}, {1.14f, 0.06f, 1.5f}, kMetal),
            box({0, -0.15f, -0.76f}, {1.08f, 0.06f, 0.02f}, kWhite),
            box({0, 0.2f, -0.25f}, {0.6f, 0.38f, 0.5f}, kPaint),
            box({0, 0.22f, 0.01f}, {0.56f, 0.26f, 0.02f}, kGlass),
            box({0, -0.05f, -0.82f}, {0.26f, 0.5f, 0.22f}, kDark),
            box({0, 0.24f, -0.84f}, {0.3f, 0.16f, 0.3f}, kDark),
            box({0.4f, -0.47f, -1.25f}, {0.12f, 0.03f, 0.8f}, kFoam, {0, -18, 0}),
            box({-0.4f, -0.47f, -1.25f}, {0.12f, 0.03f, 0.8f}, kFoam, {0, 18, 0}),
            box({0, -0.47f, -1.2f}, {0.46f, 0.03f, 0.7f}, kFoam)};
    for (int i = 0; i < 6; ++i) {
        // Three lanes at -0.25, 0 and 0.25, used twice. Piece 4 gets x = 0 and z = -1.58, a little
        // behind piece 1 in the same lane, so the two do not coincide.
        float x = (static_cast<float>(i % 3) - 1) * 0.25f;
        // Streams from under the stern back to 3 behind it, fading in and out.
        Part foam = box({x, -0.46f, -1.5f - 0.02f * static_cast<float>(i)}, {0.16f, 0.04f, 0.16f}, kFoam);
        // Only the motion changes; box has already put the pivot at the piece's centre.
        foam.motion = PartMotion::Stream;
        m.push_back(foam);
    }
    return m;
}

// Both wheels share a radius of 0.3 at y = -0.2, so they stand level on the base and differ only
// in width. The rider is made of still parts, with no joints to pose as the Character has.
Model bike() {
    // Seen from behind a bike is narrow: its rider, crouched over the tank with arms out to the
    // bars, a fat rear tyre and a red tail light make it read.
    return {wheel({0, -0.2f, 0.55f}, 0.3f, 0.12f), wheel({0, -0.2f, -0.55f}, 0.3f, 0.18f),
            box({0, 0.04f, 0}, {0.13f, 0.13f, 1.0f}, kMetal, {-8, 0, 0}),
            box({0, 0.2f, 0.12f}, {0.3f, 0.22f, 0.44f}, kPaint),
            box({0, 0.18f, -0.3f}, {0.26f, 0.1f, 0.4f}, kDark),
            box({0, 0.1f, 0.5f}, {0.07f, 0.55f, 0.07f}, kMetal, {-20, 0, 0}),
            box({0, 0.38f, 0.58f}, {0.66f, 0.05f, 0.05f}, kDark),
            box({0, 0.2f, 0.68f}, {0.14f, 0.1f, 0.04f}, kLamp),
            box({0, 0.12f, -0.72f}, {0.22f, 0.06f, 0.3f}, kPaint, {12, 0, 0}),
            box({0, 0.14f, -0.88f}, {0.16f, 0.07f, 0.03f}, kTailLamp),
            box({0.2f, -0.05f, -0.45f}, {0.08f, 0.08f, 0.5f}, kMetal),
            // The rider.
            box({0, 0.58f, -0.12f}, {0.42f, 0.5f, 0.24f}, kPaint, {30, 0, 0}),
            solid(P::Sphere, {0, 0.95f, 0.06f}, {0.32f, 0.32f, 0.32f}, kDark),
            box({0, 0.95f, 0.2f}, {0.22f, 0.09f, 0.04f}, kGlass),
            box({0.24f, 0.58f, 0.26f}, {0.1f, 0.6f, 0.1f}, kPaint, {-62, 0, 0}),
            box({-0.24f, 0.58f, 0.26f}, {0.1f, 0.6f, 0.1f}, kPaint, {-62, 0, 0}),
            box({0.19f, 0.32f, -0.04f}, {0.14f, 0.14f, 0.42f}, kDark),
            box({-0.19f, 0.32f, -0.04f}, {0.14f, 0.14f, 0.42f}, kDark),
            box({0.21f, 0.12f, 0.12f}, {0.12f, 0.36f, 0.12f}, kDark, {-15, 0, 0}),
            box({-0.21f, 0.12f, 0.12f}, {0.12f, 0.36f, 0.12f}, kDark, {-15, 0, 0})};
}

Model drill() {
    // A tracked body with a cab; the drill's collar is wider than the body, so from behind a
    // metal ring shows round it, and from above the long spinning cone reaches ahead.
    Model m{box({0, -0.05f, -0.3f}, {0.86f, 0.5f, 1.0f}, kPaint),
            box({0, 0.34f, -0.5f}, {0.56f, 0.3f, 0.48f}, kPaint),
            box({0, 0.36f, -0.745f}, {0.46f, 0.18f, 0.02f}, kGlass),
            box({0.5f, -0.3f, -0.25f}, {0.22f, 0.4f, 1.3f}, kTyre),
            box({-0.5f, -0.3f, -0.25f}, {0.22f, 0.4f, 1.3f}, kTyre),
            box({0.3f, 0.6f, -0.68f}, {0.08f, 0.36f, 0.08f}, kDark),
            box({0, 0.02f, -0.81f}, {0.5f, 0.12f, 0.02f}, kTailLamp),
            solid(P::Cylinder, {0, 0.05f, 0.27f}, {1.1f, 0.14f, 1.1f}, kMetal, {90, 0, 0}),
            solid(P::Cylinder, {0, 0.05f, 0.19f}, {0.96f, 0.06f, 0.96f}, kDark, {90, 0, 0})};
    // The cone: rings narrowing to a point, with flights that show it turning.
    const Vec3 axis{0, 0.05f, 0.35f};
    // One diameter per ring, from the collar to the tip; the loop below runs over exactly these
    // six.
    const float diameters[6] = {1.0f, 0.84f, 0.66f, 0.5f, 0.34f, 0.18f};
    for (int i = 0; i < 6; ++i) {
        // The rings are 0.13 deep but only 0.12 apart, so they overlap by 0.01 and leave no gap.
        // The last is centred at z = 1.0.
        float z = 0.4f + 0.12f * static_cast<float>(i);
        Vec3 c{0, axis.y, z};
        float d = diameters[i];
        // Ring centres take their height from the axis, and rings and flights share it as pivot,
        // so the cone spins as one piece without wobbling.
        m.push_back(
            moving(solid(P::Cylinder, c, {d, 0.13f, d}, kMetal, {90, 0, 0}), PartMotion::Drill, axis));
        // The bar is 0.08 longer than the ring is wide, so 0.04 shows at either end. Each one is
        // turned 30 degrees further than the last, which winds the ends into a spiral: ring 3 has
        // its bar upright.
        m.push_back(moving(box(c, {d + 0.08f, 0.05f, 0.05f}, kDark, {0, 0, 30.0f * static_cast<float>(i)}),
                           PartMotion::Drill, axis));
    }
    return m;
}

// The drum is a wheel 1.2 wide, so it rolls with the ground like the tyres. Its radius of 0.3 at y
// = -0.2 and the rear wheels' 0.2 at -0.3 both come down to -0.5. The side arms sit at x = 0.62,
// against the drum's ends at 0.6.
Model roller() {
    Model m{box({0, -0.05f, -0.25f}, {0.9f, 0.45f, 0.9f}, kPaint),
            box({0, 0.35f, -0.4f}, {0.6f, 0.4f, 0.5f}, kPaint),
            box({0, 0.37f, -0.14f}, {0.52f, 0.28f, 0.02f}, kGlass),
            box({0.62f, -0.1f, 0.45f}, {0.06f, 0.12f, 0.5f}, kDark),
            box({-0.62f, -0.1f, 0.45f}, {0.06f, 0.12f, 0.5f}, kDark),
            wheel({0, -0.2f, 0.5f}, 0.3f, 1.2f, kMetal),
            wheel({0.5f, -0.3f, -0.55f}, 0.2f, 0.18f),
            wheel({-0.5f, -0.3f, -0.55f}, 0.2f, 0.18f)};
    return m;
}

Model quadBike() {
    Model m{box({0, -0.08f, 0}, {0.7f, 0.3f, 1.1f}, kPaint),
            box({0, 0.13f, -0.2f}, {0.4f, 0.12f, 0.5f}, kDark),
            box({0, 0.12f, 0.38f}, {0.6f, 0.14f, 0.3f}, kPaint),
            box({0, 0.34f, 0.32f}, {0.7f, 0.05f, 0.05f}, kDark),
            box({0, 0.2f, 0.3f}, {0.06f, 0.3f, 0.06f}, kMetal, {-15, 0, 0}),
            box({0, 0.02f, 0.56f}, {0.3f, 0.1f, 0.03f}, kLamp)};
    // The tyres are wider than their radius and reach from x = 0.33 to 0.59, past the body's side
    // at 0.35. They touch the base at -0.26 - 0.24 = -0.5.
    for (float x : {-0.46f, 0.46f})
        for (float z : {-0.42f, 0.42f}) m.push_back(wheel({x, -0.26f, z}, 0.24f, 0.26f));
    return m;
}

// No part has a motion, so the glider moves as a rigid whole. Its lowest part, the pilot's body,
// ends at y = -0.13, well above the base the ground vehicles stand on.
Model glider() {
    return {box({0.62f, 0.55f, -0.15f}, {1.4f, 0.04f, 0.56f}, kPaint, {0, -28, 0}),
            box({-0.62f, 0.55f, -0.15f}, {1.4f, 0.04f, 0.56f}, kPaint, {0, 28, 0}),
            box({0, 0.56f, 0.05f}, {0.06f, 0.06f, 1.3f}, kMetal),
            box({0.18f, 0.25f, 0.1f}, {0.03f, 0.6f, 0.03f}, kMetal, {0, 0, -15}),
            box({-0.18f, 0.25f, 0.1f}, {0.03f, 0.6f, 0.03f}, kMetal, {0, 0, 15}),
            box({0, -0.03f, 0.12f}, {0.5f, 0.03f, 0.03f}, kMetal),
            box({0, 0.0f, -0.2f}, {0.28f, 0.26f, 0.72f}, kDark),
            solid(P::Sphere, {0, 0.02f, 0.26f}, {0.26f, 0.26f, 0.26f}, kSkin)};
}

// The skis' undersides are at -0.46 - 0.02 = -0.48, just above the base. Each upturned tip is a
// separate box that overlaps the ski's front end at z = 0.9, so moving one means moving the other.
Model snowMobile() {
    // A body with a windscreen and seat over a rubber track, and two skis out either side,
    // wider than the body, their tips turned up: they ride on the snow, clear of it.
    return {box({0, -0.08f, 0.05f}, {0.82f, 0.36f, 1.2f}, kPaint),
            box({0, 0.2f, 0.35f}, {0.7f, 0.22f, 0.45f}, kPaint),
            box({0, 0.4f, 0.5f}, {0.62f, 0.28f, 0.03f}, kGlass, {-25, 0, 0}),
            box({0, 0.16f, -0.3f}, {0.42f, 0.12f, 0.55f}, kDark),
            box({0, -0.3f, -0.4f}, {0.6f, 0.3f, 0.75f}, kTyre),
            box({0, -0.12f, -0.8f}, {0.62f, 0.3f, 0.03f}, kDark),
            box({0, 0.02f, -0.56f}, {0.4f, 0.07f, 0.03f}, kTailLamp),
            box({0.5f, -0.46f, 0.4f}, {0.14f, 0.04f, 1.0f}, kMetal),
            box({-0.5f, -0.46f, 0.4f}, {0.14f, 0.04f, 1.0f}, kMetal),
            box({0.5f, -0.4f, 0.95f}, {0.14f, 0.04f, 0.22f}, kMetal, {-35, 0, 0}),
            box({-0.5f, -0.4f, 0.95f}, {0.14f, 0.04f, 0.22f}, kMetal, {-35, 0, 0}),
            box({0.46f, -0.33f, 0.45f}, {0.04f, 0.22f, 0.04f}, kDark, {0, 0, -25}),
            box({-0.46f, -0.33f, 0.45f}, {0.04f, 0.22f, 0.04f}, kDark, {0, 0, 25})};
}

// Small pieces spread around a ring; each moves by the given motion.
Model scatter(PartMotion motion, int count, float radius, float height, Vec3 pieceSize, bool coloured,
              Color c) {
    static constexpr Color kConfetti[5] = {
        {1, 0.3f, 0.3f, 1}, {1, 0.85f, 0.2f, 1}, {0.3f, 0.8f, 1, 1}, {0.5f, 1, 0.4f, 1}, {1, 0.5f, 0.9f, 1}};
    Model m;
    for (int i = 0; i < count; ++i) {
        float a = static_cast<float>(i) * 2.399963f;  // golden angle: an even spread
        // The square root gives each piece an equal share of the disc's area; without it they
        // would crowd the middle. The added half keeps the first piece off the centre and the last
        // inside the rim: with 16 pieces and a radius of 0.5 they lie from 0.09 to 0.49 out.
        float r = radius * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(count));
        // Steps of 7 mix the heights so they do not climb along the spiral. With 16 pieces they
        // start at 0, 7, 14 and 5 sixteenths of the height and use sixteen different levels, as 7
        // and 16 share no factor.
        float y = height * static_cast<float>((i * 7) % count) / static_cast<float>(count);
        Color col = coloured ? kConfetti[i % 5] : c;
        Part p = box({r * std::cos(a), y, r * std::sin(a)}, pieceSize, col);
        // Replaces the choice solid made from the colour: confetti keeps its own colours, and
        // other pieces are tinted even when c is not kPaint.
        p.tinted = !coloured;
        p.motion = motion;
        m.push_back(p);
    }
    return m;
}

struct Entry {
    const char* name;
    // A plain function pointer, so a builder that needs arguments is wrapped in a lambda without
    // captures.
    Model (*build)();
};

const Entry kEntries[] = {
    {"Character", character},
    {"Car", car},
    {"Helicopter", helicopter},
    {"Boat", boat},
    {"Bike", bike},
    {"Drill", drill},
    {"Roller", roller},
    {"QuadBike", quadBike},
    {"Glider", glider},
    {"SnowMobile", snowMobile},
    {"SuccessParticle",
     [] {
         // The pieces are coloured from the confetti table, so the empty colour at the end is not
         // used.
         return scatter(PartMotion::Fountain, 36, 1.6f, 0.6f, {0.16f, 0.16f, 0.04f}, true, {});
     }},
    {"WindParticle",
     [] {
         // Long in z and very thin across, so the pieces read as streaks along the direction of
         // travel.
         return scatter(PartMotion::Stream, 14, 1.4f, 1.4f, {0.03f, 0.03f, 0.9f}, false, {1, 1, 1, 0.7f});
     }},
    {"BalloonBurst",
     [] {
         return scatter(PartMotion::Burst, 16, 0.5f, 0.5f, {0.16f, 0.16f, 0.05f}, false, {1, 1, 1, 1});
     }},
};

// The model each particle effect is drawn as.
struct EffectModel {
    const char* effect;
    const char* model;
};
constexpr EffectModel kEffectModels[] = {
    {.effect = "Success", .model = "SuccessParticle"},
    {.effect = "Wind", .model = "WindParticle"},
};

}  // namespace

void StockModels::define() {
    // The lookup comes before the build, so a name already in the library costs no construction
    // and its model is left alone.
    for (const Entry& e : kEntries)
        if (!ModelLibrary::find(e.name)) ModelLibrary::define(e.name, e.build());
}

// The match is exact, including case. Where assertions are compiled out, an unknown effect gives
// back its own name, which finds a model only if one is defined under it.
std::string StockModels::effectModel(const std::string& effect) {
    for (const EffectModel& e : kEffectModels)
        if (effect == e.effect) return e.model;
    assert(false && "a particle effect with no model in kEffectModels");
    return effect;
}

const std::vector<std::string>& StockModels::names() {
    // Filled on the first call and kept until the program ends, so callers may hold the reference.
    // It lists the names in table order, whether or not define has run.
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out;
        for (const Entry& e : kEntries) out.emplace_back(e.name);
        return out;
    }();
    return all;
}

}  // namespace content
