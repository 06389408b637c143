/*
 * Times how long the racer's visible body stays in place during a race and helps in two stages.
 * First the current form's button shakes; later the button of a form that can cross the terrain
 * pulses, a cue plays and the current form's sound is lowered. LateUpdate runs the clock, hintFor
 * picks the form from the course layout and shownButton finds its visible button. Movement, or a
 * race that is not running, goes through clear, which undoes the button and volume changes and
 * resets the clock.
 */
#include "scenes/StallHint.h"

#include <cmath>
#include <numbers>

#include "content/PlayerAutopilot.h"
#include "content/TerrainMatrix.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace scenes {

using game::Form;
using game::GameManager;
using platform::GameObject;

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

bool shown(const game::ObjectRef& o) {
    return o && o->activeInHierarchy();
}

// The fastest offered form other than `current` that crosses the terrain.
std::optional<Form> fastestAcross(content::Terrain t, Form current, const std::vector<Form>& offered) {
    std::optional<Form> best;
    float bestSpeed = 0;
    for (Form f : offered) {
        const content::Crossing& c = content::crossing(t, f);
        // The current form is skipped even if it is the fastest, since the racer is already stuck
        // in it. If no other form crosses, the result stays empty.
        if (f == current || !c.crosses) continue;
        // The quicker; on a tie the one that also goes on from it.
        if (!best || c.speed > bestSpeed ||
            (c.speed == bestSpeed && c.goesOn && !content::crossing(t, *best).goesOn)) {
            best = f;
            bestSpeed = c.speed;
        }
    }
    return best;
}

}  // namespace

std::optional<Form> StallHint::hintFor(const content::CourseLayout& layout, float z, Form current,
                                       const std::vector<Form>& offered) {
    // The body stands on a terrain until its rear has left it, and meets the next with its front.
    const float rear = z - content::PlayerAutopilot::kBodyReach,
                front = z + content::PlayerAutopilot::kBodyReach;
    // Stays null when no segment contains the rear, as before the first one. The half-open range
    // gives a rear exactly on a shared boundary to the later segment.
    const content::PlacedSegment* here = nullptr;
    for (const content::PlacedSegment& s : layout.segments)
        if (rear >= s.z0 && rear < s.z1) here = &s;
    const content::PlacedSegment* next =
        here ? layout.next(here) : (layout.segments.empty() ? nullptr : &layout.segments.front());
    // At an edge only a form that crosses what lies ahead helps; elsewhere one for this terrain.
    if (next && next->z0 - front <= kEdge) return fastestAcross(next->segment.terrain, current, offered);
    // Road stands in when nothing lies under the rear and the first segment is still further off
    // than kEdge, or the layout is empty.
    return fastestAcross(here ? here->segment.terrain : content::Terrain::Road, current, offered);
}

GameObject* StallHint::shownButton(const GameManager& gm, Form form) {
    // A form can have several buttons, so the first one visible now is used. Null means none is,
    // and then nothing is animated.
    for (const game::FormButton& b : game::formInfo(form).buttons)
        if (b.field && shown(gm.*b.field)) return (gm.*b.field).get();
    return nullptr;
}

void StallHint::settle(platform::Ref<GameObject>& button) {
    if (GameObject* b = button.get()) {
        // Resets to unit scale and zero rotation rather than to saved values, so a button used for
        // hints must rest in that pose.
        b->transform().setLocalScale({1, 1, 1});
        b->transform().setLocalEulerAngles({0, 0, 0});
    }
    button = nullptr;
}

void StallHint::clear() {
    // The colour has to go back before settle, which drops the reference to the button.
    if (GameObject* b = pulsing_.get())
        if (auto* img = b->GetComponent<platform::Image>()) img->color = pulseColour_;
    settle(pulsing_);
    settle(shaking_);
    if (platform::AudioSource* loop = quieted_.get()) loop->volume = quietedFrom_;
    quieted_ = nullptr;
    stillSince_ = -1;
    shaken_ = hinted_ = false;
}

void StallHint::LateUpdate() {
    GameManager* gm = manager.get();
    GameObject* racer = gm ? gm->MainPlayer.get() : nullptr;
    const int level = GameManager::savedLevel();
    if (!gm || !racer || !gm->raceBegan() || gm->levelFinished() || level < 0 ||
        static_cast<size_t>(level) >= layouts.size()) {
        clear();
        return;
    }
    std::optional<Form> current = game::shownForm(*racer);
    const platform::Vec3 at = game::shownBodyPosition(*racer);
    const double now = world().time().time;
    // Compared with the position where the count began, not with the last frame, so slow drift
    // still counts as movement: at 0.004 a frame, the third frame reaches 0.012 and restarts the
    // clock.
    if (!current || stillSince_ < 0 || std::fabs(at.z - lastZ_) > 0.01f || std::fabs(at.y - lastY_) > 0.01f) {
        clear();
        stillSince_ = now;
        lastZ_ = at.z;
        lastY_ = at.y;
        return;
    }
    const double still = now - stillSince_;
    if (!shaken_ && still >= kShakeAfter) {
        shaken_ = true;
        shaking_ = shownButton(*gm, *current);
        shakeStart_ = now;
    }
    if (!hinted_ && still >= kHintAfter) {
        hinted_ = true;
        const std::optional<Form> hint =
            hintFor(layouts[static_cast<size_t>(level)], at.z, *current, content::revealedForms(*gm));
        if (hint) pulsing_ = shownButton(*gm, *hint);
        // Saved before the pulse below first tints the image; clear restores this colour.
        if (GameObject* b = pulsing_.get())
            if (auto* img = b->GetComponent<platform::Image>()) pulseColour_ = img->color;
        ++hints_;
        if (platform::AudioSource* s = cue.get()) s->Play();
        if (platform::AudioSource* loop = (gm->*game::formInfo(*current).sound).get()) {
            quieted_ = loop;
            quietedFrom_ = loop->volume;
            loop->volume = kStalledVolume * quietedFrom_;
        }
        // A set pulsing_ implies that hint has a value, which is what makes reading *hint valid
        // here.
        platform::Log::info(
            std::string("hint: the racer stands still as a ") + game::formInfo(*current).name +
            (pulsing_ ? std::string("; press ") + game::formInfo(*hint).name : "; no form helps"));
    }
    if (GameObject* b = shaking_.get()) {
        const float t = static_cast<float>(now - shakeStart_);
        // Nine swings a second, up to 12 degrees, fading linearly: halfway through kShakeTime the
        // limit is 6 degrees.
        if (t < kShakeTime)
            b->transform().setLocalEulerAngles({0, 0, 12 * std::sin(kTwoPi * 9 * t) * (1 - t / kShakeTime)});
        else
            settle(shaking_);
    }
    if (GameObject* b = pulsing_.get()) {
        // Counted from the hint threshold so the wave starts near 0 and the button does not jump;
        // half a period later the cosine is -1 and the wave peaks at 1.
        const float t = static_cast<float>(still - kHintAfter);
        pulseTime_ = t;
        const float wave = 0.5f - 0.5f * std::cos(kTwoPi * kPulseRate * t);
        const float k = 1 + kPulseScale * wave;
        b->transform().setLocalScale({k, k, 1});
        if (auto* img = b->GetComponent<platform::Image>()) {
            // Blends from the saved colour, not the image's current one, or the tint would build
            // up frame by frame. Alpha is left alone.
            const platform::Color& a = pulseColour_;
            img->color = {a.r + (kPulseColour.r - a.r) * wave, a.g + (kPulseColour.g - a.g) * wave,
                          a.b + (kPulseColour.b - a.b) * wave, a.a};
        }
    }
}

}  // namespace scenes
