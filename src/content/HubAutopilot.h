#pragma once
// Plays the cash hub as a player would, through the joystick and the run button only: it
// walks the character to the collect area and stays until the race cash label reads 0, then
// walks into the open drop area and stays until the hand is empty or the building is bought,
// then presses run. It walks along the main street (the hub file's first road) between the
// plaza and the drop areas, so buildings never stand in its way.
//
// It lives on the autopilot's kept-alive object beside the PlayerAutopilot, which leaves the
// hub to it, and keeps one record per hub visit for the run report.
#include <optional>
#include <vector>

#include "content/HubData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"

namespace platform {
class Joystick;
}
namespace hub {
class SGameManager;
}

namespace content {

struct HubVisitRecord {
    int afterLevel = 0;  // the level raced just before the visit
    int billsCollected = 0;
    int billsPaid = 0;
    std::vector<int> bought;  // drop area indexes, in order
};

class HubAutopilot : public platform::Component {
  public:
    const HubFile* hub = nullptr;  // the hub the scene was built from
    float reactionTime = 0.4f;     // the run button is pressed this long after the work is done
    // A phase that makes no headway for this long is given up (one log line).
    float stuckAfter = 5;

    void Update() override;

    const std::vector<HubVisitRecord>& visits() const { return visits_; }
    // Whether the hub is on screen and this autopilot is playing it.
    bool inHub() const { return static_cast<bool>(visiting_); }

  private:
    enum class Phase { Collect, Pay, Leave };

    void startVisit(hub::SGameManager& manager);
    void finishVisit();
    bool handsFull() const;
    bool paidEnough() const;
    // Steers towards the next waypoint; true once at the last one.
    bool walkTo(platform::Vec3 target, float within);
    void release();
    platform::Joystick* joystick() const;
    void giveUp(const char* what);

    platform::Ref<hub::SGameManager> visiting_;
    // The joystick found under the hub's canvas, looked up by name once per hub scene.
    mutable platform::Ref<platform::GameObject> stickCanvas_;
    mutable platform::Ref<platform::Joystick> stick_;
    Phase phase_ = Phase::Collect;
    std::optional<HubVisitRecord> record_;
    std::vector<HubVisitRecord> visits_;
    double phaseSince_ = 0;
    double doneAt_ = -1;
    double headwayAt_ = 0;
    float bestDistance_ = 0;
    int targetArea_ = -1;
};

}  // namespace content
