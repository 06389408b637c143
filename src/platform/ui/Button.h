#pragma once
// A button bound to operations.
//
// Bindings run in the order they were made when the button is pressed. A binding to a
// component's own operation holds the component by a weak handle: once the component is
// destroyed the binding is skipped (with one error line), and when a button is copied with
// a template, a binding to a component inside the copied subtree follows the copy. The
// operation may take one text or number argument fixed at binding time, as the scene's
// buttons do:
//
//   start.bind(menu, &Menu::OnPressStart, "OnPressStart");
//   redButton.bind(menu, &Menu::OnPressColour, "Red", "OnPressColour");
//   slotButton.bind(shop, &Shop::OnPressSlot, 2, "OnPressSlot");
//
// press() runs the bindings only while the button can be pressed: interactable, enabled and
// its object shown. Pointer presses and queued presses reach it through UiSystem in the
// input step.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/NumberText.h"

namespace platform {

class Button : public Component {
  public:
    struct Listener {
        std::string name;           // the operation's name, for the log and the tests
        std::string argument;       // the bound argument as text; empty without one
        std::function<bool()> run;  // false when the target is gone
    };

    bool interactable = true;
    // Held down by a pointer that went down on it; the window draws it pressed.
    bool pressedVisual = false;

    // Binds any callable under a name.
    void onClick(std::function<void()> op, std::string label);

    template <class T, class U>
    void bind(T& target, void (U::*op)(), std::string name);
    // With one argument: text (std::string or const std::string&), int or float.
    template <class T, class U, class A>
    void bind(T& target, void (U::*op)(A), std::type_identity_t<std::remove_cvref_t<A>> argument,
              std::string name);

    void clearOnClick() { listeners_.clear(); }
    const std::vector<Listener>& listeners() const { return listeners_; }

    bool canPress() const;
    // Runs every binding; false (and nothing run) when the button cannot be pressed.
    bool press();

  private:
    template <class A>
    static std::string argumentText(const A& a);
    void add(std::string name, std::string argument, std::function<bool()> run);

    std::vector<Listener> listeners_;
};

template <class T, class U>
void Button::bind(T& target, void (U::*op)(), std::string name) {
    static_assert(std::is_base_of_v<Object, T>, "bind targets are scene objects or components");
    static_assert(std::is_base_of_v<U, T>, "the operation belongs to the target's class");
    add(std::move(name), {}, [ref = Ref<T>(&target), op] {
        T* t = ref.get();
        if (!t) return false;
        (t->*op)();
        return true;
    });
}

template <class T, class U, class A>
void Button::bind(T& target, void (U::*op)(A), std::type_identity_t<std::remove_cvref_t<A>> argument,
                  std::string name) {
    using Arg = std::remove_cvref_t<A>;
    static_assert(std::is_base_of_v<Object, T>, "bind targets are scene objects or components");
    static_assert(std::is_base_of_v<U, T>, "the operation belongs to the target's class");
    static_assert(std::is_same_v<Arg, std::string> || std::is_same_v<Arg, int> || std::is_same_v<Arg, float>,
                  "a button argument is a text, an int or a float");
    std::string text = argumentText(argument);
    add(std::move(name), std::move(text), [ref = Ref<T>(&target), op, argument = std::move(argument)] {
        T* t = ref.get();
        if (!t) return false;
        (t->*op)(argument);
        return true;
    });
}

template <class A>
std::string Button::argumentText(const A& a) {
    if constexpr (std::is_same_v<A, std::string>)
        return a;
    else
        return toText(a);
}

}  // namespace platform
