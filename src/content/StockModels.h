#pragma once
// The stock of models built from primitives: a jointed runner, nine vehicles and three
// effects, defined in ModelLibrary under these names:
//
//   "Character"   a jointed figure (torso, head, arms and legs posed by its animator)
//   "Car"         chassis, cabin, windows, four turning wheels
//   "Helicopter"  round cabin, tail boom, skids, a spinning main rotor and tail rotor
//   "Boat"        a hull with a pointed bow, cabin and outboard motor
//   "Bike"        two turning wheels, frame, tank, seat and handlebar
//   "Drill"       a body on tracks with a spinning drill cone in front
//   "Roller"      a turning roller drum in front of a body with a cab
//   "QuadBike"    four fat turning wheels, seat and handlebar
//   "Glider"      a delta wing with the pilot hanging below
//   "SnowMobile"  a body with a windscreen on two skis and a track
//   "SuccessParticle", "WindParticle", "BalloonBurst"
//                 confetti fountain, wind lines streaming back, balloon shards flying out
//
// Every vehicle sits in its body's space: x across, y up, z ahead, the base at y = -0.5 (the
// body's origin is half a unit above the ground it rides on), about 1.2 wide and 1.6 long.
// Parts in white take the racer's colour; tyres, glass, metal and skin keep their own.
#include <string>
#include <vector>

namespace content {

struct StockModels {
    // Defines every stock model whose name is not defined yet, so models a game defines
    // first are kept. Safe to call more than once.
    static void define();
    static const std::vector<std::string>& names();
    // The model a particle effect is drawn as ("Success": "SuccessParticle", "Wind":
    // "WindParticle"); an effect without one is a programmer error (an assertion).
    static std::string effectModel(const std::string& effect);
};

}  // namespace content
