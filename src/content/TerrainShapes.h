#pragma once
// The shapes that tell the terrain kinds apart at a glance, drawn only (no colliders, so the
// race is the same with or without them). Each kind reads by its outline first and its colour
// second, from the chase camera behind and above the racer:
//
//   stairs        steps with dark risers and pale nosings between stringers and handrails
//   climb         a stone face with a ladder in every lane and coloured holds between
//   heli_wall     a red wall with yellow-and-black warning bands and a helipad "H" per lane
//   glide_gap     a striped take-off ramp at the edge of a chasm: cliff faces and a dark floor
//   snow          a thin white layer on the ground between snow banks (the snowmobile rides on
//                 it, not inside the snow volume)
//   drill         a rock cutting: rugged walls either side and a tunnel mouth over the lanes,
//                 open above so the camera sees the racer inside
//   bridge        planks with gaps, posts and rails, over a river
//   drop          a striped ledge, a shadowed lower road and the raised ground's side walls
//
// Nothing here stands between the chase camera and the lanes, except the drill passage's
// thin lintel for a moment (see SightLine.h for how that is measured).
#include "content/CourseLayout.h"
#include "platform/core/GameObject.h"

namespace content {

void shapeStairs(platform::GameObject& segment, const PlacedSegment& at);
void shapeClimbWall(platform::GameObject& segment, const PlacedSegment& at);
void shapeHeliWall(platform::GameObject& segment, const PlacedSegment& at);
// `landingZ`: where the landing road beyond the gap begins.
void shapeGlideGap(platform::GameObject& segment, const PlacedSegment& at, float landingZ);
void shapeSnow(platform::GameObject& segment, const PlacedSegment& at);
void shapeDrillPassage(platform::GameObject& segment, const PlacedSegment& at);
void shapeBridge(platform::GameObject& segment, const PlacedSegment& at);
void shapeDrop(platform::GameObject& segment, const PlacedSegment& at);

}  // namespace content
