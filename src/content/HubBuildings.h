#pragma once
// The hub's building kinds: one row per kind with its name in data/hub.toml and how its
// model is put together from primitives (every part sized from the building's width, depth
// and height, so a kind fits any plot).
#include <optional>
#include <string>

#include "content/HubData.h"
#include "platform/core/GameObject.h"

namespace content {

const char* buildingKindName(BuildingKind k);
std::optional<BuildingKind> buildingKindFromName(const std::string& name);
// "house, shop, tower or hall", for fault lines.
std::string buildingKindNames();

// Adds the building's visible parts as children of `root` (whose origin is the centre of the
// building's footprint on the ground).
void addBuildingParts(platform::GameObject& root, const HubBuilding& building);

}  // namespace content
