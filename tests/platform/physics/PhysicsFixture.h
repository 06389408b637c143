#pragma once
// A small world to build boxes in and step, and a component that records the contacts its
// object receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform::test {

// Records "enter X", "stay X", "exit X" (X the other side's object name) in a shared log,
// each line prefixed with the receiving object's name when `prefix` is set.
class ContactLog : public Component {
  public:
    std::vector<std::string>* log = nullptr;
    bool prefix = false;

    void OnTriggerEnter(Collider& o) override { add("enter", o.gameObject().name); }
    void OnTriggerStay(Collider& o) override { add("stay", o.gameObject().name); }
    void OnTriggerExit(Collider& o) override { add("exit", o.gameObject().name); }
    void OnTriggerEnter2D(Collider2D& o) override { add("enter2D", o.gameObject().tag); }

  private:
    void add(const char* kind, const std::string& other) {
        std::string line = prefix ? gameObject().name + ": " : "";
        log->push_back(line + kind + " " + other);
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    World world;
    std::vector<std::string> log;

    PhysicsWorld& physics() { return world.system<PhysicsWorld>(); }

    // A box collider of `size` centred on its object at `pos` (world).
    BoxCollider& box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false,
                     const std::string& tag = "Untagged", GameObject* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        o.tag = tag;
        o.transform().setPosition(pos);
        auto& c = o.AddComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }

    ContactLog& record(GameObject& o, bool prefix = false) {
        auto& l = o.AddComponent<ContactLog>();
        l.log = &log;
        l.prefix = prefix;
        return l;
    }

    // One frame of exactly one physics step.
    void stepOnce() { world.step(world.time().fixedDeltaTime); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) stepOnce();
    }

    int count(const std::string& line) const {
        int n = 0;
        for (auto& l : log) n += l == line;
        return n;
    }
};

}  // namespace platform::test
