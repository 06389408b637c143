#pragma once
// SGameManager: the cash hub's manager.
//
// When the hub root is first shown (before the manager's first frame) it rebuilds the hub
// from the saved counters: the buildings already bought pop up, their locks and drop areas
// go, the current society is shown and the earlier ones hidden, the character is placed at
// the society's start and shown, and the drop area now for sale is opened (lock hidden,
// collider and BuyObject on). After each purchase BuyObject calls UpdateDropable, which opens
// the next drop area and pulls the character towards its look-at point for 0.5 s with its
// controller off (the joystick has no effect meanwhile); after a society's last building it
// calls UpdateSocieties, which shows the next society, places the character at its start and
// points the hub camera at the society's look-at point for 2 s.
//
// Once the last drop area is bought ("HubCompleted") the hub shows every society with all
// its buildings, opens nothing and pulls nobody; the run button still leads on. The saved
// counters are read through HubCounters, which keeps them inside the arrays.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
class VirtualCamera;
}  // namespace platform

namespace hub {

class SGameManager : public platform::Component {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;
    using ObjectList = std::vector<ObjectRef>;
    using TextRef = platform::Ref<platform::Text>;

    static platform::Ref<SGameManager> instance;  // set before its first frame
    bool LookOne = false;                         // the character is being pulled
    ObjectRef Player;                             // the hub character
    platform::Ref<platform::VirtualCamera> PlayerCamera;
    TextRef LevelBonusText;      // kept from the scene; unused
    TextRef CashCollectedText;   // kept from the scene; unused
    TextRef WorkshopCash;        // shows "TotalUpgradeCash"
    ObjectList PlayerPosition;   // per society: the character's start (position and rotation)
    ObjectList SocietiesLookAt;  // per society: the camera's target when it opens
    ObjectList Societies;        // per society: its root
    ObjectList Dropable1;        // per drop area: the area (tagged "DropArea", with a BuyObject)
    ObjectList Building1;        // per drop area: its building
    ObjectList Building1Locks;   // per drop area: the lock shown until it opens
    ObjectList LookAt_1;         // per drop area: where the character is pulled when it opens

    static constexpr float kPullSpeed = 10;  // units per second
    static constexpr float kPullTime = 0.5f;
    static constexpr float kSocietyViewTime = 2;
    static constexpr float kPopDuration = 0.2f;

    SGameManager() = default;
    SGameManager(const SGameManager& o) = default;

    void Start() override;
    void Update() override;

    void UpdateDropable();
    void UpdateSocieties();
    void LookNormal();
    void CameraTarget();

    int societyCount() const { return static_cast<int>(Societies.size()); }
    // Shows every society and every building, hides every lock and drop area.
    void showCompleted();
    // Called by BuyObject with the index of each building bought this visit.
    void recordPurchase(int dropArea) { bought_.push_back(dropArea); }
    const std::vector<int>& boughtThisVisit() const { return bought_; }

  private:
    void placePlayer(int society);
    void openDropArea(int dropArea);
    void setPlayerController(bool on);

    std::vector<int> bought_;
};

}  // namespace hub
