/*
 * Queues input events and delivers them once per onInput, turning pointers into button presses and
 * joystick drags. A down event searches the draw order from front to back and stores the widget it
 * finds under the pointer's id in captures_; later moves and the up event act on that capture.
 * Direct presses skip the search but end in the same press(), which reports to the trace and
 * observer before the button runs.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

void collectCanvases(GameObject& o, std::vector<Canvas*>& out) {
    // A hidden object ends the descent, so its whole subtree is left out.
    if (!o.alive() || !o.activeInHierarchy()) return;
    if (Canvas* c = o.GetComponent<Canvas>()) {
        out.push_back(c);  // nested canvases are drawn with this one
        return;
    }
    for (int i = 0; i < o.childCount(); ++i) collectCanvases(*o.child(i), out);
}

void collectShown(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.alive() || !o.activeInHierarchy()) return;
    // Parents go in before their children, which puts children on top. Nested canvases are walked
    // like other objects, so their own sortingOrder has no effect.
    out.push_back(&o);
    for (int i = 0; i < o.childCount(); ++i) collectShown(*o.child(i), out);
}

bool under(const GameObject& o, Vec2 point) {
    const RectTransform* rect = o.GetComponent<RectTransform>();
    return rect && rect->contains(point);
}

// What a pointer going down at a point takes: the topmost pressable button or shown joystick.
struct Hit {
    Button* button = nullptr;
    Joystick* joystick = nullptr;
};

Hit hitAt(const World& world, Vec2 point) {
    // Back to front, so the reverse walk meets the topmost object first.
    std::vector<GameObject*> order = UiSystem::drawOrder(world);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject& o = **it;
        if (!under(o, point)) continue;
        // On an object with both widgets, a pressable button wins over the joystick.
        if (Button* b = o.GetComponent<Button>(); b && b->canPress()) return {b, nullptr};
        if (Joystick* j = o.GetComponent<Joystick>(); j && j->isActiveAndEnabled()) return {nullptr, j};
    }
    return {};
}

}  // namespace

void UiSystem::queuePointerDown(Vec2 p, int pointer) {
    queue_.push_back({EventKind::Down, p, pointer, {}, {}});
}
void UiSystem::queuePointerMove(Vec2 p, int pointer) {
    queue_.push_back({EventKind::Move, p, pointer, {}, {}});
}
void UiSystem::queuePointerUp(Vec2 p, int pointer) {
    queue_.push_back({EventKind::Up, p, pointer, {}, {}});
}

void UiSystem::queueTap(Vec2 p, int pointer) {
    queuePointerDown(p, pointer);
    queuePointerUp(p, pointer);
}

void UiSystem::queuePress(Button& button) {
    // Kept as a Ref, so a button destroyed before delivery reads as null in deliverPress.
    queue_.push_back({EventKind::Press, {}, 0, Ref<Button>(&button), {}});
}
void UiSystem::queueKey(std::string key) {
    queue_.push_back({EventKind::Key, {}, 0, {}, std::move(key)});
}

bool UiSystem::keyPressed(std::string_view key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

std::vector<GameObject*> UiSystem::drawOrder(const World& world) {
    std::vector<Canvas*> canvases;
    for (auto& root : world.roots()) collectCanvases(*root, canvases);
    // Stable, so canvases of equal sortingOrder keep their hierarchy order.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<GameObject*> out;
    for (Canvas* c : canvases) collectShown(c->gameObject(), out);
    return out;
}

Button* UiSystem::buttonAt(const World& world, Vec2 point) {
    std::vector<GameObject*> order = drawOrder(world);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (!under(**it, point)) continue;
        // A button that can't be pressed doesn't block the search; one below it may still be
        // returned.
        if (Button* b = (*it)->GetComponent<Button>(); b && b->canPress()) return b;
    }
    return nullptr;
}

void UiSystem::onInput(World& world) {
    // Keys last for one input step, even when no new event arrives.
    keys_.clear();
    std::vector<Event> events;
    // Swapped out before delivery, so events queued by a listener land in the emptied queue_ for
    // the next step and don't disturb this loop.
    events.swap(queue_);
    for (const Event& e : events) {
        switch (e.kind) {
            case EventKind::Down:
                pointerDown(world, e);
                break;
            case EventKind::Move:
                pointerMove(world, e);
                break;
            case EventKind::Up:
                pointerUp(world, e);
                break;
            case EventKind::Press:
                deliverPress(e);
                break;
            case EventKind::Key:
                keys_.push_back(e.key);
                break;
        }
    }
}

void UiSystem::onSceneLoaded(World&) {
    // Pointers still down start over on the new scene; widgets that survived the load (on a
    // kept-alive canvas) let go of them too.
    for (auto& [pointer, held] : captures_) {
        if (Button* b = held.button) b->pressedVisual = false;
        if (Joystick* j = held.joystick) j->release();
    }
    captures_.clear();
}

void UiSystem::pointerDown(World& world, const Event& e) {
    // Creates an empty capture for a new pointer. A second down without an up in between first
    // lets go of what the pointer held, so no widget stays pressed.
    Capture& held = captures_[e.pointer];
    if (Button* b = held.button) b->pressedVisual = false;
    if (Joystick* j = held.joystick) j->release();
    held = {};
    Hit hit = hitAt(world, e.point);
    if (hit.button) {
        hit.button->pressedVisual = true;
        held.button = hit.button;
    } else if (hit.joystick) {
        hit.joystick->pointerDown(e.point);
        held.joystick = hit.joystick;
    }
}

void UiSystem::pointerMove(World&, const Event& e) {
    auto it = captures_.find(e.pointer);
    if (it == captures_.end()) return;
    if (Joystick* j = it->second.joystick) j->pointerDrag(e.point);
    // The capture outlives leaving the button: sliding off clears the pressed look, sliding back
    // restores it.
    if (Button* b = it->second.button) b->pressedVisual = b->canPress() && under(b->gameObject(), e.point);
}

void UiSystem::pointerUp(World& world, const Event& e) {
    auto it = captures_.find(e.pointer);
    if (it == captures_.end()) return;
    // Copied and erased before anything else, so the pointer is already free when the button's
    // listeners run.
    Capture held = it->second;
    captures_.erase(it);
    if (Joystick* j = held.joystick) j->release();
    if (Button* b = held.button) {
        b->pressedVisual = false;
        // Looked up afresh at the release point: letting go elsewhere, or under another pressable
        // button that now lies on top, cancels the press.
        if (buttonAt(world, e.point) == b) press(*b);
    }
}

void UiSystem::deliverPress(const Event& e) {
    Button* b = e.button;
    if (!b) {
        Log::info("UI: a queued press was dropped: its button is gone");
        return;
    }
    // Checked at delivery, since the button may have been hidden or disabled after it was queued.
    if (!b->canPress()) {
        Log::info("UI: press of " + b->gameObject().name + " skipped: hidden, disabled or not interactable");
        return;
    }
    press(*b);
}

void UiSystem::press(Button& b) {
    // Both callers have already checked canPress. The trace goes out before the listeners run, so
    // it names the bindings as they stood at the press.
    if (pressTrace_) {
        for (const Button::Listener& l : b.listeners())
            pressTrace_(b.gameObject().name + ": " + l.name +
                        (l.argument.empty() ? "" : "(" + l.argument + ")"));
    }
    if (pressObserver_ && b.canPress()) pressObserver_(b);
    b.press();
}

}  // namespace platform
