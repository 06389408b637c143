/*
 * Turns a button name into a change of the player's shown body, reaching the GameManager's objects
 * through the member pointers in the kForms rows. The wanted form's own steps run first; the swap
 * follows only when another tested body is active. An object that is not set is skipped, and the
 * other steps still run.
 */
#include "game/FormSwitch.h"

#include "game/CameraSmoothFollow.h"
#include "game/CourseController.h"
#include "game/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Quat.h"

namespace game {

void FormSwitch::apply(GameManager& gm, std::string_view buttonName) {
    if (std::optional<Form> wanted = formForButton(buttonName)) {
        const FormInfo& n = formInfo(*wanted);
        commonSteps(gm, n);
        // With the wanted form already shown, no other active body is found: its sound and
        // settings are applied again, but nothing is moved or hidden.
        if (std::optional<Form> current = currentForm(gm, *wanted)) handOver(gm, n, formInfo(*current));
    }
    // Last, so that the probe origin is chosen after the bodies have been swapped.
    if (CourseController* pc = gm.playerController()) pc->Ray();
}

std::optional<Form> FormSwitch::currentForm(const GameManager& gm, Form wanted) {
    for (const FormInfo& f : kForms) {
        if (!testedAsCurrent(wanted, f.form)) continue;
        const ObjectRef& body = gm.*f.body;
        if (body && body->activeInHierarchy()) return f.form;
    }
    return std::nullopt;
}

void FormSwitch::commonSteps(GameManager& gm, const FormInfo& n) {
    if (gm.PlayerCamera) gm.PlayerCamera->target = gm.*n.cameraPoint;
    const ObjectRef& body = gm.*n.body;
    // The hand-over copies only the position, so without this the body would keep its last
    // rotation.
    if (n.turnedUpright && body) body->transform().setRotation(platform::Quat::euler(0, 0, 0));
    if (CourseController* pc = gm.playerController()) {
        switch (n.controller) {
            case ControllerOnSwitch::Enable:
                pc->setEnabled(true);
                break;
            case ControllerOnSwitch::Disable:
                pc->setEnabled(false);
                break;
            case ControllerOnSwitch::EnableUnlessClimbBegan:
                pc->setEnabled(!gm.ClimbBegan);
                break;
            case ControllerOnSwitch::Unchanged:
                break;
        }
    }
    if (const SoundRef& sound = gm.*n.sound) sound->Play();
}

void FormSwitch::handOver(GameManager& gm, const FormInfo& n, const FormInfo& x) {
    // Written even when the controller was just disabled (the flying forms): it is the speed
    // the racer has once the flight control restarts it.
    if (std::optional<float> speed = switchSpeed(n.form, x.form))
        if (CourseController* pc = gm.playerController()) pc->moveSpeed = *speed;

    const ObjectRef& oldBody = gm.*x.body;
    const ObjectRef& newBody = gm.*n.body;
    if (oldBody && newBody) {
        platform::Vec3 at = oldBody->transform().position();
        // A runner at z 40 puts the Car at z 39; other pairs keep z.
        at.z += switchOffsetZ(n.form, x.form);
        newBody->transform().setPosition(at);
    }
    if (oldBody) oldBody->SetActive(false);
    if (newBody) newBody->SetActive(true);

    // Forms that share a sound source (Drill and Roller, Car and QuadBike) keep it playing.
    const SoundRef& oldSound = gm.*x.sound;
    const SoundRef& newSound = gm.*n.sound;
    // The new form's Play has already run, so stopping a shared source here would silence it.
    if (oldSound && oldSound.get() != newSound.get()) oldSound->Stop();
}

}  // namespace game
