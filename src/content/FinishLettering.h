#pragma once
// "FINISH" painted on the road just before the finish line, in block letters read from
// behind (the chase camera's side): white boxes a hair above the surface, drawn only (no
// collider), so the racers and the rules never meet them.
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/math/Vec.h"

namespace content {

struct FinishLettering {
    static constexpr int kRows = 7, kColumns = 5;
    // Letters the lettering knows, each a 5 x 7 grid of '#' and '.', top row first.
    static const char* const* glyph(char letter);
    // Paints `word` flat on the ground at height `ground`, centred on x = 0, its bottom edge
    // (nearest the camera) at z = nearZ; a grid cell is `cell` (x: across, z: along the course).
    static void paint(platform::GameObject& parent, std::string_view word, float ground, float nearZ,
                      platform::Vec2 cell);
    // The lettering's extent along the course for a cell of that depth.
    static float depth(platform::Vec2 cell) { return cell.y * kRows; }
};

}  // namespace content
