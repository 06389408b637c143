#pragma once
// A component that writes each lifecycle call it gets into a shared journal, for tests that
// check the exact order of callbacks.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class Recorder : public platform::Component {
  public:
    Recorder() = default;
    Recorder(Journal* j, std::string name) : journal(j), label(std::move(name)) {}

    Journal* journal = nullptr;
    std::string label;
    bool recordEveryFrame = true;

    void Awake() override { log("Awake"); }
    void OnEnable() override { log("OnEnable"); }
    void OnDisable() override { log("OnDisable"); }
    void Start() override { log("Start"); }
    void Update() override {
        if (recordEveryFrame) log("Update");
    }
    void LateUpdate() override {
        if (recordEveryFrame) log("LateUpdate");
    }
    void FixedUpdate() override {
        if (recordEveryFrame) log("FixedUpdate");
    }
    void OnDestroy() override { log("OnDestroy"); }

    void log(const std::string& what) {
        if (journal) journal->push_back(label.empty() ? what : label + "." + what);
    }
};

}  // namespace testing_support
