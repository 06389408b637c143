#include "content/TerrainMatrix.h"

#include "content/TerrainCatalogue.h"

namespace content {

using game::Form;

SwitchIn switchInFor(Form form, Terrain terrain) {
    // The boat and the snowmobile stall on road, so they are switched in on the terrain they
    // ride, once the runner has brought the racer onto it.
    bool rides = (form == Form::Boat && terrain == Terrain::Water) ||
                 (form == Form::SnowMobile && (terrain == Terrain::Snow || terrain == Terrain::Water));
    return rides ? SwitchIn::OnIt : SwitchIn::Before;
}

const Crossing& crossing(Terrain terrain, Form form) {
    return terrainKind(terrain).crossing[static_cast<size_t>(game::childIndex(form))];
}

}  // namespace content
