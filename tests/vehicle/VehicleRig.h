#pragma once
// A small race for the vehicle tests: a GameManager holding the references the player's rules
// reach, the player's racer "Players" with its ten form bodies, and helpers to lay tagged
// volumes along the course and step the world.
//
// The racer is built as the scene builds it: a kinematic rigid body on the racer object so
// its bodies' trigger boxes take part in contacts; each body at 0.5 above the racer with its
// base (child 0, origin of the downward probe) at the racer's height; the runner (child 0)
// with its own kinematic rigid body and an animator; a PlayerTrigger and the body tag on
// every body. The GameManager sits on a hidden object so its own set-up never runs; the rig
// publishes it as the shared instance itself.
#include <memory>
#include <string>

#include "game/CameraSmoothFollow.h"
#include "game/FormTable.h"
#include "game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "support/FreshSave.h"
#include "support/Volume.h"
#include "vehicle/PlayerController.h"
#include "vehicle/PlayerTrigger.h"

namespace vehicle_test {

using game::Form;
using platform::GameObject;
using platform::Vec3;

class VehicleRig {
  public:
    static constexpr float kBodyHeight = 0.5f;  // body centre above the racer's base

    testing_support::FreshSave save{testing_support::FreshSave::Log::AsItIs};
    platform::World world;
    GameObject& managerHolder = world.createObject("GameManagerHolder");
    game::GameManager& gm;
    GameObject& players;
    GameObject* bodies[game::kFormCount] = {};
    vehicle::PlayerController& controller;
    GameObject& camera = world.createObject("Camera");
    game::CameraSmoothFollow& chase;
    GameObject& windParticle = world.createObject("WindParticle");
    GameObject& successParticle = world.createObject("SuccessParticle");
    GameObject& workingButtons = world.createObject("WorkingButtons");
    GameObject& fallTrans = world.createObject("FallTrans");
    GameObject& characterTrans = world.createObject("CharacterTrans");

    explicit VehicleRig(std::string racerName = "Players")
        : gm(addManager()),
          players(world.createObject(std::move(racerName))),
          controller(buildRacer()),
          chase(camera.AddComponent<game::CameraSmoothFollow>()) {
        vehicle::PlayerController::climbingTrue = false;
        vehicle::PlayerTrigger::requestLeaderboard = nullptr;
        game::GameManager::Instance = &gm;
        gm.MainPlayer = &players;
        gm.PlayerCamera = &chase;
        gm.WindParticle = &windParticle;
        gm.SuccessParticle = &successParticle;
        gm.WorkingButtons = &workingButtons;
        gm.FallTrans = &fallTrans;
        gm.CharacterTrans = &characterTrans;
        for (const game::FormInfo& f : game::kForms) gm.*(f.body) = bodies[game::childIndex(f.form)];
        gm.BaloonSound = &sound("BaloonSound");
        gm.SuccessSound = &sound("SuccessSound");
        gm.FootStep = &sound("FootStep");
        gm.CarSound = &sound("CarSound");
        chase.target = &characterTrans;
        chase.rotationDamping = 5;
        chase.heightDamping = 3;
    }
    ~VehicleRig() { vehicle::PlayerTrigger::requestLeaderboard = nullptr; }
    VehicleRig(const VehicleRig&) = delete;
    VehicleRig& operator=(const VehicleRig&) = delete;

    GameObject& body(Form f) { return *bodies[game::childIndex(f)]; }
    GameObject& runner() { return body(Form::Character); }
    platform::Rigidbody& runnerBody() { return *runner().GetComponent<platform::Rigidbody>(); }
    platform::Animator& runnerAnim() { return *runner().GetComponent<platform::Animator>(); }
    vehicle::PlayerTrigger& trigger(Form f) { return *body(f).GetComponent<vehicle::PlayerTrigger>(); }

    // Shows exactly the body of form f, as a form switch leaves the racer, and re-aims the
    // probes at it.
    void become(Form f) {
        for (int i = 0; i < game::kFormCount; ++i) bodies[i]->SetActive(i == game::childIndex(f));
        controller.Ray();
    }

    // A tagged box spanning [lo, hi]; trigger volumes by default, as markers and surfaces are.
    GameObject& volume(const std::string& tag, Vec3 lo, Vec3 hi, bool trigger = true) {
        return testing_support::makeVolume(world, tag, lo, hi, trigger);
    }
    // A lane-wide road whose top is at height `top`, from z0 to z1.
    GameObject& road(float top, float z0, float z1, const std::string& tag = "Road") {
        return volume(tag, {-10, top - 1, z0}, {10, top, z1});
    }
    // A thin marker wall across the lane whose near face is at z, from y0 to y1.
    GameObject& marker(const std::string& tag, float z, float y0 = -1, float y1 = 3) {
        return volume(tag, {-10, y0, z}, {10, y1, z + 0.1f});
    }

    bool runnerFalling() { return runnerBody().useGravity && !runnerBody().isKinematic; }
    bool runnerLanded() { return !runnerBody().useGravity && runnerBody().isKinematic; }

  private:
    game::GameManager& addManager() {
        managerHolder.SetActive(false);
        return managerHolder.AddComponent<game::GameManager>();
    }

    platform::AudioSource& sound(const std::string& name) {
        auto& a = world.createObject(name).AddComponent<platform::AudioSource>();
        a.clip = name;
        return a;
    }

    vehicle::PlayerController& buildRacer() {
        auto& rb = players.AddComponent<platform::Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        for (const game::FormInfo& f : game::kForms) {
            const int i = game::childIndex(f.form);
            GameObject& b = players.createChild(f.name);
            bodies[i] = &b;
            b.transform().setLocalPosition({0, kBodyHeight, 0});
            b.createChild("Base").transform().setLocalPosition({0, -kBodyHeight, 0});
            auto& box = b.AddComponent<platform::BoxCollider>();
            box.size = {1.2f, 1.2f, 1.6f};
            box.isTrigger = true;
            if (f.bodyTag) b.tag = f.bodyTag;
            b.AddComponent<vehicle::PlayerTrigger>().Player = &players;
            if (f.form == Form::Character) {
                auto& crb = b.AddComponent<platform::Rigidbody>();
                crb.isKinematic = true;
                crb.useGravity = false;
                b.AddComponent<platform::Animator>();
            }
            if (i != 0) b.SetActive(false);
        }
        auto& pc = players.AddComponent<vehicle::PlayerController>();
        pc.Rangedown = 10;
        return pc;
    }
};

}  // namespace vehicle_test
