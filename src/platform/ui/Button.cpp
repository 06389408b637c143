#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

void Button::onClick(std::function<void()> op, std::string label) {
    add(std::move(label), {}, [op = std::move(op)] {
        if (op) op();
        return true;
    });
}

void Button::add(std::string name, std::string argument, std::function<bool()> run) {
    listeners_.push_back({std::move(name), std::move(argument), std::move(run)});
}

bool Button::canPress() const {
    return interactable && isActiveAndEnabled();
}

bool Button::press() {
    if (!canPress()) return false;
    // A binding may rebind, hide or destroy this button; run the bindings as they were.
    std::vector<Listener> bound = listeners_;
    for (Listener& l : bound) {
        if (!l.run()) Log::error("button " + gameObject().name + ": the target of " + l.name + " is gone");
    }
    return true;
}

}  // namespace platform
