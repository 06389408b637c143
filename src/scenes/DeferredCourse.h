#pragma once
// DeferredCourse: a level's course that is built the first time it is shown.
//
// The "GamePlay" scene holds one course per level index, all hidden, and shows only the saved
// level's when the race is set up; the scene is built again for every race. So the scene
// builds the saved level's course at once and leaves every other level as an empty, hidden
// "LevelN" object carrying this component: a reload builds one course instead of twenty.
// Until it is built, a placeholder's start marks are the placeholder itself (at the origin).
// Should one be shown after all (Awake: its first time active), it builds its course under
// itself and points the level's start marks at the course's, before anything reads them.
#include "content/CourseData.h"
#include "game/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace scenes {

class DeferredCourse : public platform::Component {
  public:
    content::LevelCourse course;  // the course to build, with its level index
    platform::Ref<game::GameManager> manager;

    // Builds the course under the placeholder and updates the level's start marks.
    void Awake() override;
    // True once the course has been built.
    bool built() const { return built_; }

  private:
    bool built_ = false;
};

}  // namespace scenes
