#include "scenes/DeferredCourse.h"

#include <cassert>

#include "content/CourseBuilder.h"
#include "platform/core/World.h"

namespace scenes {

void DeferredCourse::Awake() {
    if (built_) return;
    built_ = true;
    game::GameManager* gm = manager.get();
    const size_t i = static_cast<size_t>(course.index);
    assert(gm && i < gm->MainPlayerPosition.size() && "a placeholder course without its level's lists");
    // The course's objects are created hidden from the frame until they are all set up, as a
    // scene build makes them; they are created and enabled when the scope closes.
    platform::World::BuildScope scope(world());
    content::BuiltCourse built = content::CourseBuilder::build(world(), course, &gameObject());
    gm->MainPlayerPosition[i] = built.marks.player;
    gm->Shape1Position[i] = built.marks.rivals[0];
    gm->Shape2Position[i] = built.marks.rivals[1];
    gm->Shape3Position[i] = built.marks.rivals[2];
}

}  // namespace scenes
