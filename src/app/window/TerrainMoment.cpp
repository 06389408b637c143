/*
 * Latches true once the player's racer has been long enough on the level's first segment of the
 * wanted kind, or has left it; a change of GameManager starts the watch afresh.
 */
#include "app/window/TerrainMoment.h"

#include <algorithm>

#include "content/CourseLayout.h"
#include "content/TerrainCatalogue.h"
#include "game/FormTable.h"
#include "game/GameManager.h"
#include "game/SavedKeys.h"
#include "platform/store/PlayerPrefs.h"

namespace app::window {

bool TerrainMoment::operator()(const platform::World& world) {
    game::GameManager* gm = game::GameManager::Instance.get();
    if (!gm || gm != scene_) {
        scene_ = gm;
        since_ = -1;
        come_ = false;
    }
    if (come_) return true;
    if (!gm || !gm->raceBegan() || !gm->MainPlayer) return false;
    const int level = platform::PlayerPrefs::GetInt(game::keys::kCLevel);
    const content::LevelCourse* course = courses_.level(level);
    if (!course) return false;
    const content::CourseLayout layout = content::layoutCourse(*course);
    const content::PlacedSegment* seg = nullptr;
    for (const content::PlacedSegment& s : layout.segments)
        if (s.segment.terrain == kind_) {
            seg = &s;
            break;
        }
    if (!seg) return false;
    const float z = game::shownBodyPosition(*gm->MainPlayer).z;
    const double now = world.time().time;
    const bool on = z >= seg->z0 - kLeadIn && z <= seg->z1;
    if (on && since_ < 0) since_ = now;
    // A segment 6 long asks for 2 of progress, one 30 long for 4.
    const bool along =
        !content::terrainKind(kind_).hasLength || z >= seg->z0 + std::min(kInto, seg->segment.length / 3);
    // since_ stays set after the racer leaves, so a quick crossing counts too; without that test,
    // any frame before the segment would pass as having left it.
    come_ = since_ >= 0 && (!on || (now - since_ >= kOnFor && along));
    return come_;
}

}  // namespace app::window
