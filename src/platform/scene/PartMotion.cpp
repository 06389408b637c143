#include "platform/scene/PartMotion.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/math/Mathf.h"

namespace platform {

namespace {

constexpr float kTwoPi = 2 * Mathf::PI;

// Fractional part, always in [0, 1).
float fract(double v) {
    return static_cast<float>(v - std::floor(v));
}

// A stable pseudo-random phase in [0, 1) for a part, from where it sits.
float phaseOf(Vec3 c) {
    return fract(std::sin(c.x * 12.9898 + c.y * 78.233 + c.z * 37.719) * 43758.5453);
}

bool contains(std::string_view haystack, std::string_view needle) {
    std::string lower(haystack);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return lower.find(needle) != std::string::npos;
}

Quat aboutX(float degrees) {
    return Quat::angleAxis(degrees, Vec3::right());
}
Quat aboutZ(float degrees) {
    return Quat::angleAxis(degrees, Vec3::forward());
}

Quat aboutY(float degrees) {
    return Quat::angleAxis(degrees, Vec3::up());
}

// The turn of a limb for the figure's action; `side` is +1 for left, -1 for right. A limb
// hangs from its pivot: a positive turn about x swings its far end back, about z out to the
// figure's left. The motions are big enough to read from behind, where a forward swing shows
// mostly as the limb shortening.
PartPose limbPose(PartMotion motion, FigureAction action, float t) {
    const bool arm = motion == PartMotion::LeftArm || motion == PartMotion::RightArm;
    const float side = (motion == PartMotion::LeftArm || motion == PartMotion::LeftLeg) ? 1.0f : -1.0f;
    PartPose p;
    switch (action) {
        case FigureAction::Run: {
            // Legs reach forward and kick further back, the foot rising behind; the arms pump
            // against them, held a little out so they show beside the body.
            float s = std::sin(t * kTwoPi * 2.2f) * side;
            p.rotation = arm ? aboutZ(side * 12) * aboutX(-60 * s) : aboutX(s > 0 ? 70 * s : 45 * s);
            break;
        }
        case FigureAction::Climb: {
            // Hand over hand: one arm reaches high while the other pulls down to the chest (never
            // below the shoulder: a climber holds on), and the knee on the pulling side steps up.
            float s = std::sin(t * kTwoPi * 1.8f) * side;
            p.rotation =
                arm ? aboutZ(side * 8) * aboutX(-142.5f - 32.5f * s) : aboutX(-8 - 55 * std::max(0.0f, -s));
            break;
        }
        case FigureAction::Fall: {
            // Flailing: arms flung up and out and flapping above the shoulders, legs kicking.
            float ph = t * kTwoPi * 3.5f;
            float s = std::sin(ph) * side, c = std::cos(ph);
            p.rotation =
                arm ? aboutZ(side * (140 + 30 * s)) * aboutX(30 * c) : aboutZ(side * 18) * aboutX(50 * s);
            break;
        }
        case FigureAction::Idle:
            p.rotation = arm ? aboutZ(side * 4 * (1 + std::sin(t * kTwoPi * 0.5f))) : Quat::identity();
            break;
    }
    return p;
}

PartPose bodyPose(PartMotion motion, FigureAction action, float t) {
    PartPose p;
    switch (action) {
        case FigureAction::Run: {
            float s = std::sin(t * kTwoPi * 2.2f);
            p.offset = {0, 0.07f * std::fabs(s), 0};
            if (motion == PartMotion::Torso) p.rotation = aboutY(8 * s) * aboutX(10);
            break;
        }
        case FigureAction::Climb:
            p.offset = {0, 0.06f * std::sin(t * kTwoPi * 3.6f), 0};
            if (motion == PartMotion::Torso) p.rotation = aboutX(12);  // leaning into the wall
            break;
        case FigureAction::Fall:
            if (motion == PartMotion::Head) p.rotation = aboutX(-15);
            if (motion == PartMotion::Torso) p.rotation = aboutX(-12 + 6 * std::sin(t * kTwoPi * 3.5f));
            break;
        case FigureAction::Idle:
            p.offset = {0, 0.012f * std::sin(t * kTwoPi * 0.5f), 0};
            break;
    }
    return p;
}

PartPose effectPose(PartMotion motion, Vec3 center, const PoseInput& in) {
    PartPose p;
    const float phaseShift = phaseOf(center);
    switch (motion) {
        case PartMotion::Burst: {
            float s = std::max(0.0f, in.shownFor);
            if (s >= PartMotions::kBurstLife) {
                p.scale = 0;
                return p;
            }
            Vec3 dir = center.normalized();
            if (dir == Vec3{}) dir = Vec3::up();
            p.offset = dir * (4.0f * s) + Vec3{0, -4.9f * s * s, 0};
            Vec3 axis = Vec3::cross(dir, Vec3::up()).normalized();
            p.rotation = Quat::angleAxis(540 * s, axis == Vec3{} ? Vec3::right() : axis);
            float left = 1 - s / PartMotions::kBurstLife;
            p.scale = left;
            p.alpha = left;
            return p;
        }
        case PartMotion::Fountain: {
            float ph = fract(in.time * 0.6 + phaseShift);
            Vec3 out = Vec3{center.x, 0, center.z} * (0.8f * ph);
            p.offset = out + Vec3{0, 3.2f * ph - 2.4f * ph * ph, 0};
            p.rotation = Quat::euler(360 * ph + 90 * phaseShift, 720 * ph, 0);
            p.alpha = 1 - ph * ph;
            return p;
        }
        case PartMotion::Stream: {
            float ph = fract(in.time * 1.5 + phaseShift);
            p.offset = {0, 0, 1.5f - 3.0f * ph};
            p.alpha = std::sin(ph * Mathf::PI);
            return p;
        }
        default:
            return p;
    }
}

}  // namespace

FigureAction PartMotions::figureAction(std::string_view state) {
    if (contains(state, "fall")) return FigureAction::Fall;
    if (contains(state, "climb")) return FigureAction::Climb;
    if (contains(state, "run")) return FigureAction::Run;
    return FigureAction::Idle;
}

bool PartMotions::isLimb(PartMotion m) {
    return m == PartMotion::Torso || m == PartMotion::Head || m == PartMotion::LeftArm ||
           m == PartMotion::RightArm || m == PartMotion::LeftLeg || m == PartMotion::RightLeg;
}

bool PartMotions::isEffect(PartMotion m) {
    return m == PartMotion::Burst || m == PartMotion::Fountain || m == PartMotion::Stream;
}

PartPose PartMotions::pose(PartMotion motion, Vec3 center, Vec3 size, const PoseInput& in) {
    const float time = static_cast<float>(std::fmod(in.time, 3600.0));
    switch (motion) {
        case PartMotion::Rigid:
            return {};
        case PartMotion::Wheel: {
            float radius = std::max(0.01f, size.x * 0.5f);
            float degrees = std::fmod(in.travelled / radius, kTwoPi) * Mathf::Rad2Deg;
            return {aboutX(degrees), {}, 1, 1};
        }
        case PartMotion::Rotor:
            return {Quat::angleAxis(std::fmod(time * 4, 1.0f) * 360, Vec3::up()), {}, 1, 1};
        case PartMotion::Propeller:
            return {aboutX(std::fmod(time * 6, 1.0f) * 360), {}, 1, 1};
        case PartMotion::Drill:
            return {aboutZ(std::fmod(time * 3, 1.0f) * 360), {}, 1, 1};
        case PartMotion::Torso:
        case PartMotion::Head:
            return bodyPose(motion, figureAction(in.state), in.stateTime);
        case PartMotion::LeftArm:
        case PartMotion::RightArm:
        case PartMotion::LeftLeg:
        case PartMotion::RightLeg: {
            FigureAction action = figureAction(in.state);
            PartPose p = limbPose(motion, action, in.stateTime);
            // Limbs ride up and down with the torso.
            p.offset = bodyPose(PartMotion::Torso, action, in.stateTime).offset;
            if (motion == PartMotion::LeftLeg || motion == PartMotion::RightLeg) p.offset = {};
            return p;
        }
        case PartMotion::Burst:
        case PartMotion::Fountain:
        case PartMotion::Stream:
            return effectPose(motion, center, in);
    }
    return {};
}

}  // namespace platform
