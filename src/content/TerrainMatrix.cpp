#include "content/TerrainMatrix.h"

#include <array>

namespace content {

using game::Form;

SwitchIn switchInFor(Form form) {
    // The boat and the snowmobile stall on road, so they are switched in on the terrain itself.
    return (form == Form::Boat || form == Form::SnowMobile) ? SwitchIn::OnIt : SwitchIn::Before;
}

namespace {

constexpr Crossing X{false, 0};                      // stalls
constexpr Crossing S(float v) { return {true, v}; }  // crosses at speed v

// Columns in form order: Character, Car, Helicopter, Boat, Bike, Drill, Roller, QuadBike,
// Glider, SnowMobile.
using Row = std::array<Crossing, game::kFormCount>;
struct Entry {
    Terrain terrain;
    Row row;
};

const Entry kMatrix[] = {
    {Terrain::Road, {S(5), S(8), X, X, S(8), S(8), S(8), S(8), X, X}},
    {Terrain::Water, {S(2), S(2), X, S(8), S(2), S(2), S(2), S(2), X, S(8)}},
    {Terrain::Stairs, {S(5), X, X, X, X, X, X, X, X, X}},
    {Terrain::Climb, {S(1), X, X, X, X, X, X, X, X, X}},
    {Terrain::Snow, {X, X, X, X, X, X, X, X, X, S(8)}},
    {Terrain::HeliWall, {X, X, S(5), X, X, X, X, X, X, X}},
    {Terrain::GlideGap, {X, X, X, X, X, X, X, X, S(8), X}},
    {Terrain::Drill, {S(5), S(8), X, X, S(8), S(8), S(8), S(8), X, X}},
    {Terrain::Bridge, {S(5), X, X, X, S(8), X, X, X, X, X}},
    {Terrain::Drop, {S(8), S(8), X, X, S(8), S(8), S(8), S(8), X, X}},
    {Terrain::Finish, {S(5), S(8), X, X, S(8), S(8), S(8), S(8), X, X}},
};

}  // namespace

const Crossing& crossing(Terrain terrain, Form form) {
    for (const Entry& e : kMatrix)
        if (e.terrain == terrain) return e.row[static_cast<size_t>(form)];
    return kMatrix[0].row[0];
}

}  // namespace content
