#include "app/window/GameSprites.h"

#include <algorithm>

#include "app/window/FormIcons.h"
#include "app/window/StandingsSprites.h"

namespace app::window {

using platform::Color;
using platform::Vec2;
using platform::window::UiBatch;
using platform::window::UiPainter;

namespace {

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

Color lighten(Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

}  // namespace

bool GameSprites::paint(UiBatch& batch, const UiPainter::SpriteBox& box) {
    const Vec2 min = box.min, size = box.size;
    const Color c = box.color;
    if (startsWith(box.sprite, "unlock:")) {
        float w = size.x, h = size.y;
        batch.circle(box.frame, min + Vec2{0.5f * w, 0.72f * h}, 0.16f * std::min(w, h), c, box.clip);
        batch.shape(box.frame, min + Vec2{0.5f * w, 0.28f * h}, {0.3f * w, 0.26f * h}, 0.22f * w, c, 0,
                    box.clip);
        return true;
    }
    if (startsWith(box.sprite, FormIcons::kSpritePrefix)) {
        const Vec2 c0 = min + size * 0.5f, half = size * 0.5f;
        const float radius = UiPainter::cornerRadius("button", size);
        batch.shape(box.frame, c0, half, radius, c, 0, box.clip);
        batch.shape(box.frame, c0, {half.x - 8, half.y - 8}, radius * 0.75f, lighten(c, 0.25f), 0, box.clip);
        Color ink{0.13f, 0.13f, 0.18f, c.a};
        FormIcons::draw(batch, box.frame, c0, std::min(size.x, size.y) * 0.74f,
                        box.sprite.substr(FormIcons::kSpritePrefix.size()), ink, lighten(c, 0.25f));
        return true;
    }
    return StandingsSprites::paint(batch, box);
}

}  // namespace app::window
