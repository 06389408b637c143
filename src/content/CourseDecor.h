#pragma once
// What the course looks like: flat-coloured meshes on the surfaces, walls and volumes the
// builder makes, and the pieces that are only seen (the drill passage's balloons, the finish
// banner; the shapes of each terrain kind are in TerrainShapes). Headless runs carry them too;
// only the window draws them.
#include <string>

#include "content/CourseLayout.h"
#include "platform/core/GameObject.h"

namespace content {

// A mesh the size of the object's box collider, coloured for its terrain tag.
void decorateSurface(platform::GameObject& o, const std::string& tag);
void decorateWall(platform::GameObject& o, const std::string& tag);
void decorateDrillPassage(platform::GameObject& segment, float z0, float z1, float ground);
void decorateFinish(platform::GameObject& segment, const PlacedSegment& at);

// The colour a course piece of that tag is drawn in; a tag without one is a programmer error.
platform::Color terrainColor(const std::string& tag);

}  // namespace content
