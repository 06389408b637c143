#pragma once
// An animation controller: boolean flags, a current named state, and per-state motions.
//
// Game code sets flags ("isOpen", "isRunning") and plays states ("Run", "Idle"). Any name may
// be played; a state registered with addState may carry a motion, a function of (object,
// seconds in the state) applied every frame while the animator is enabled and its object
// shown, so a swinging pointer really turns and switching the animator off
// (setEnabled(false)) stops it where it is.
// Transitions (addTransition) move to another state when a flag takes a value, checked every
// frame before the motion; the first one that applies wins.
//
// Play of the current state keeps it running from where it is; another state starts from
// time 0. Flags and states may be set while the animator is disabled; time in a state only
// passes while it is enabled and shown. On creation the animator enters `defaultState` if
// one is set and no state has been played yet.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class Animator : public Component {
  public:
    using Motion = std::function<void(GameObject&, float secondsInState)>;

    std::string defaultState;
    float speed = 1;  // time in a state passes at this rate

    void addState(const std::string& name, Motion motion = {});
    // From `from` ("" for any state) to `to` when `flag` reads `value`.
    void addTransition(std::string from, std::string to, std::string flag, bool value);

    void SetBool(const std::string& flag, bool value);
    bool GetBool(const std::string& flag) const;  // false for a flag never set
    void Play(const std::string& state);
    const std::string& currentState() const { return current_; }
    float timeInState() const { return timeInState_; }
    bool hasState(const std::string& name) const { return motions_.count(name) != 0; }

    void Awake() override;
    void Update() override;

  private:
    struct Transition {
        std::string from, to, flag;
        bool value;
    };
    void enter(const std::string& state);

    std::map<std::string, bool> flags_;
    std::map<std::string, Motion> motions_;
    std::vector<Transition> transitions_;
    std::string current_;
    float timeInState_ = 0;
};

}  // namespace platform
