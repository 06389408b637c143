#include "scenes/RacerAssembly.h"

#include "content/CourseLayout.h"
#include "game/PlayerCamera.h"
#include "platform/math/Quat.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/MeshRenderer.h"
#include "scenes/RunnerPose.h"
#include "vehicle/HelicopterControl.h"
#include "vehicle/PlayerController.h"
#include "vehicle/PlayerTrigger.h"

namespace scenes {

using platform::GameObject;
using platform::Vec3;

namespace {

// prefix + n, built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "text" + string.
std::string numbered(const char* prefix, int n) {
    std::string name = prefix;
    name += std::to_string(n);
    return name;
}

void addSensor(GameObject& body, const std::string& name) {
    // Rides on the flying body just above its base, looking ahead, so it rises with the body and
    // stops lifting once its probe clears the obstacle.
    GameObject& s = body.createChild(name);
    s.transform().setLocalPosition({0, -content::CourseGeometry::kBodyCentre + 0.1f, 0.5f});
    auto& h = s.AddComponent<vehicle::HelicopterControl>();
    h.speed = RacerAssembly::kSensorSpeed;
}

}  // namespace

Racer RacerAssembly::build(GameObject& parent, int index, platform::Color color) {
    const bool player = index == 0;
    Racer r;
    GameObject& root = parent.createChild(player ? std::string("Players") : numbered("Ai-Shapes-", index));
    r.root = &root;
    // A kinematic body on the racer makes every form body's box take part in trigger contacts.
    auto& rb = root.AddComponent<platform::Rigidbody>();
    rb.isKinematic = true;
    rb.useGravity = false;

    for (const game::FormInfo& f : game::kForms) {
        int i = game::childIndex(f.form);
        GameObject& body = root.createChild(f.name);
        r.bodies[static_cast<size_t>(i)] = &body;
        body.transform().setLocalPosition({0, content::CourseGeometry::kBodyCentre, 0});
        GameObject& base = body.createChild("Base");  // child 0: origin of the downward probe
        base.transform().setLocalPosition({0, -content::CourseGeometry::kBodyCentre, 0});
        auto& box = body.AddComponent<platform::BoxCollider>();
        box.size = kBodyBox;
        box.isTrigger = true;
        body.AddComponent<platform::MeshRenderer>(platform::MeshRenderer::ofModel(f.model, color));
        if (player) {
            if (f.bodyTag) body.tag = f.bodyTag;
            body.AddComponent<vehicle::PlayerTrigger>().Player = &root;
            GameObject& cam = body.createChild(f.ownPointName);
            const bool flying = f.controller == game::ControllerOnSwitch::Disable;
            cam.transform().setLocalPosition(flying ? kFlyingCameraPoint : kCameraPoint);
            cam.transform().setLocalRotation(
                platform::Quat::euler(flying ? kFlyingCameraPointTip : kCameraPointTip, 0, 0));
            r.cameraPoints[static_cast<size_t>(i)] = &cam;
        }
        if (f.form == game::Form::Character) {
            auto& crb = body.AddComponent<platform::Rigidbody>();
            crb.isKinematic = true;
            crb.useGravity = false;
            RunnerPose::addTo(body);
        }
        if (f.form == game::Form::Helicopter) addSensor(body, numbered("H", index + 1));
        if (f.form == game::Form::Glider) addSensor(body, numbered("Glider", index + 1));
        if (i != 0) body.SetActive(false);
    }
    if (player) {
        // The racer's children are its ten bodies and nothing else: the probe origin is the last
        // active child. What rides along without being a body hangs on a holder that copies the
        // racer's place every frame.
        GameObject& holder = parent.createChild("PlayerFollower");
        holder.AddComponent<game::PlayerCamera>().PlayerTransform = &root;
        r.follower = &holder;
        GameObject& fall = holder.createChild("FallTrans");
        // Framed as the runner's own point, from the racer (the body stands kBodyCentre up).
        fall.transform().setLocalPosition(kCameraPoint + Vec3{0, content::CourseGeometry::kBodyCentre, 0});
        fall.transform().setLocalRotation(platform::Quat::euler(kCameraPointTip, 0, 0));
        r.fallPoint = &fall;
        auto& pc = root.AddComponent<vehicle::PlayerController>();
        pc.Rangedown = kDownProbe;
        pc.setEnabled(false);  // the start sequence's StartRun enables it
    }
    return r;
}

}  // namespace scenes
