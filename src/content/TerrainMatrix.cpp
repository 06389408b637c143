#include "content/TerrainMatrix.h"

#include <array>

namespace content {

using game::Form;

SwitchIn switchInFor(Form form, Terrain terrain) {
    // The boat and the snowmobile stall on road, so they are switched in on the terrain they
    // ride, once the runner has brought the racer onto it.
    bool rides = (form == Form::Boat && terrain == Terrain::Water) ||
                 (form == Form::SnowMobile && (terrain == Terrain::Snow || terrain == Terrain::Water));
    return rides ? SwitchIn::OnIt : SwitchIn::Before;
}

namespace {

constexpr Crossing X{false, 0, false};  // stalls before the far end
constexpr Crossing S(float v) {
    return {true, v, true};
}  // crosses at v and goes on
constexpr Crossing E(float v) {
    return {true, v, false};
}  // crosses at v, stops at the end

// Columns in form order: Character, Car, Helicopter, Boat, Bike, Drill, Roller, QuadBike,
// Glider, SnowMobile. A form is switched in as switchInFor says: road forms and flying forms
// 3 units before the terrain, the boat and the snowmobile once on it (where the runner that
// brought them was stopped). What the rules make of it:
// - water: the boat and the snowmobile ride it at 8 but stop where the road begins; the drill
//   stops as it leaves the water; everything else wades at 2 and goes on.
// - climb: only the runner climbs (at 1, and on at 7 from the top).
// - snow: the snowmobile rides it at 8 and stops at the road after it; the runner and the bike
//   creep through at 1 (the marker ahead keeps overriding the stop inside).
// - glide gap: the glider lifts over, glides at 8 and is slowed to 1 by the far side's stop;
//   the roller, which no level offers, simply drives on at its height.
// - drop: only the runner falls (and is caught at 8); vehicles keep their height.
// - finish: every form that reaches the line is sent on at 15.
using Row = std::array<Crossing, game::kFormCount>;
struct Entry {
    Terrain terrain;
    Row row;
};

const Entry kMatrix[] = {
    {Terrain::Road, {S(5), S(8), X, X, S(8), S(8), S(8), S(8), X, X}},
    {Terrain::Water, {S(2), S(2), X, E(8), S(2), E(2), S(2), S(2), X, E(8)}},
    {Terrain::Stairs, {S(5), X, X, X, X, X, X, X, X, X}},
    {Terrain::Climb, {S(7), X, X, X, X, X, X, X, X, X}},
    {Terrain::Snow, {S(1), X, X, X, S(1), X, X, X, X, E(8)}},
    {Terrain::HeliWall, {X, X, S(5), X, X, X, X, X, X, X}},
    {Terrain::GlideGap, {X, X, X, X, X, X, S(8), X, S(1), X}},
    {Terrain::Drill, {S(5), S(8), X, X, S(8), S(8), S(8), S(8), X, X}},
    {Terrain::Bridge, {S(5), X, X, X, S(8), X, X, X, X, X}},
    {Terrain::Drop, {S(8), S(8), X, X, S(8), S(8), S(8), S(8), X, X}},
    {Terrain::Finish, {S(15), S(15), X, X, S(15), S(15), S(15), S(15), X, X}},
};

}  // namespace

const Crossing& crossing(Terrain terrain, Form form) {
    for (const Entry& e : kMatrix)
        if (e.terrain == terrain) return e.row[static_cast<size_t>(form)];
    return kMatrix[0].row[0];
}

}  // namespace content
