#pragma once
// The cash hub as data: data/hub.toml holds the town (ground, roads, walls), the character's
// walking speed and turning rate, the hub camera, the collect area, the pile of bills, and
// the societies (neighbourhoods) in the order they open, each with its character start, its
// camera look-at point and its drop areas. There are exactly fifteen drop areas, indexed in
// file order by the saved "DropUnlock"; each has a price, the plot its building stands on,
// the pad where the character pays, the point the character is pulled to when it opens, the
// building's look, and `last = true` on the final drop area of every society.
//
// This file reads and checks that data (every fault one line, the file's name first);
// HubBuilder turns it into the hub's objects. Positions on the ground are x and z; the ground
// is at y = 0.
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vec.h"

namespace content {

struct HubPoint {
    float x = 0, z = 0;
};

// An axis-aligned rectangle on the ground.
struct HubRect {
    HubPoint center;
    HubPoint size;  // along x and z, both above 0
};

// The looks a building can have; their names and shapes are in HubBuildings.
enum class BuildingKind { House, Shop, Tower, Hall };

struct HubBuilding {
    BuildingKind kind = BuildingKind::House;
    float width = 4, depth = 4, height = 3;
    platform::Color colour{};
};

struct HubDrop {
    float price = 0;  // a positive multiple of the bill's 50
    HubPoint plot;    // the building's centre
    HubPoint area;    // the drop area's centre
    HubPoint lookAt;  // where the character is pulled when this area opens
    HubBuilding building;
    bool last = false;  // the last drop area of its society
};

struct HubSociety {
    std::string name;
    HubPoint start;     // where the character stands when the society opens
    float heading = 0;  // the character's heading there, degrees about y (0 faces +z)
    HubPoint lookAt;    // the camera's target while the society opens
    std::vector<HubDrop> drops;
};

struct HubWall {
    HubRect rect;
    float height = 1.2f;
};

struct HubFile {
    HubRect ground;
    std::vector<HubRect> roads;
    std::vector<HubWall> walls;
    float walkSpeed = 7;  // units per second at full deflection
    float turnRate = 10;  // radians per second
    platform::Vec3 cameraOffset{0, 14, -11};
    float cameraPitch = 50;  // degrees down from the horizon
    float cameraDamping = 0.15f;
    float fieldOfView = 50;
    HubRect collectArea;
    HubPoint pileAnchor;    // where the pile's first bill lies
    HubPoint billTemplate;  // where the bill template lies (and bills past the 32nd)
    std::vector<HubSociety> societies;

    // The drop areas of every society in file order: drop(k) is the one "DropUnlock" k opens.
    int dropCount() const;
    const HubDrop& drop(int index) const;
    int societyOf(int dropIndex) const;
};

struct HubLoad {
    HubFile file;
    std::vector<std::string> faults;  // one line per fault; empty when the file is good
    bool ok() const { return faults.empty(); }
};

inline constexpr int kHubDropAreas = 15;
inline constexpr float kBillValue = 50;

// Parses TOML text; `origin` names the source in fault lines.
HubLoad parseHub(const std::string& text, const std::string& origin);
HubLoad loadHubFile(const std::string& path);
// The hub file shipped with the game.
std::string defaultHubFile();
// The shipped hub, loaded once; asserts that it has no faults (./check validates it).
const HubFile& shippedHub();

}  // namespace content
