/*
 * Turns a key into a press of a button in the scene. onKey maps the key to a Shortcut, target
 * searches the live scene for a matching button that can be pressed, and press queues that button
 * on the UiSystem. No result is kept between calls, so each key acts on the scene as it stands,
 * and a key without a shortcut or a pressable button does nothing.
 */
#include "app/window/ButtonShortcuts.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace app::window {

using platform::Button;
using platform::GameObject;
using platform::World;

namespace {

// Depth first. A dead or inactive object ends the walk for its whole subtree. The panel passes
// `inside` to its children but is tested with the old flag, so a Button on the panel itself is not
// taken as a form.
void collectForms(const GameObject& o, bool underPanel, std::vector<Button*>& out) {
    if (!o.alive() || !o.activeInHierarchy()) return;
    bool inside = underPanel || o.name == ButtonShortcuts::kFormPanel;
    if (underPanel)
        if (Button* b = o.GetComponent<Button>(); b && b->canPress()) out.push_back(b);
    for (int i = 0; i < o.childCount(); ++i) collectForms(*o.child(i), inside, out);
}

float centreX(const Button* b) {
    const auto* rect = b->gameObject().GetComponent<platform::RectTransform>();
    return rect ? rect->center().x : b->gameObject().transform().position().x;
}

}  // namespace

Button* ButtonShortcuts::pressableNamed(const World& world, std::string_view name) {
    std::vector<GameObject*> order = platform::UiSystem::drawOrder(world);
    // Walks the draw order from its end, where the topmost objects are. A match that cannot be
    // pressed does not stop the search, so a button lower down can still be found.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if ((*it)->name != name) continue;
        if (Button* b = (*it)->GetComponent<Button>(); b && b->canPress()) return b;
    }
    return nullptr;
}

std::vector<Button*> ButtonShortcuts::formButtons(const World& world) {
    std::vector<Button*> out;
    for (const auto& root : world.roots()) collectForms(*root, false, out);
    // Stable, so buttons with equal x keep their hierarchy order and a number key keeps its button
    // from call to call.
    std::stable_sort(out.begin(), out.end(),
                     [](const Button* a, const Button* b) { return centreX(a) < centreX(b); });
    return out;
}

namespace {

template <size_t N>
Button* firstPressable(const World& world, const std::string_view (&names)[N]) {
    // The order of names is a priority: an earlier name wins even when a later one's button is
    // drawn above it.
    for (std::string_view n : names)
        if (Button* b = ButtonShortcuts::pressableNamed(world, n)) return b;
    return nullptr;
}

}  // namespace

Button* ButtonShortcuts::target(const World& world, Shortcut s) {
    switch (s) {
        case Shortcut::PlayOrNext:
            return firstPressable(world, kPlayOrNext);
        case Shortcut::Upgrade:
            return firstPressable(world, kUpgrade);
        case Shortcut::Decline:
            return firstPressable(world, kDecline);
        case Shortcut::Form1:
        case Shortcut::Form2:
        case Shortcut::Form3: {
            // Needs Form1 to Form3 to stay consecutive in the enum. Form3 gives 2, the third
            // button from the left; with two pressable buttons that is out of range and yields
            // none. Buttons that cannot be pressed are not counted, so the numbers shift left past
            // them.
            size_t index = static_cast<size_t>(s) - static_cast<size_t>(Shortcut::Form1);
            std::vector<Button*> forms = formButtons(world);
            return index < forms.size() ? forms[index] : nullptr;
        }
        case Shortcut::Boost:
            return pressableNamed(world, "NosButton");
        case Shortcut::CameraView:
            return pressableNamed(world, "CameraButton");
        case Shortcut::Restart:
            return pressableNamed(world, "RestartButton");
    }
    return nullptr;
}

bool ButtonShortcuts::press(World& world, Shortcut s) {
    Button* b = target(world, s);
    if (!b) return false;
    world.system<platform::UiSystem>().queuePress(*b);
    return true;
}

const char* ButtonShortcuts::name(Shortcut s) {
    switch (s) {
        case Shortcut::PlayOrNext:
            return "play/next";
        case Shortcut::Form1:
            return "form 1";
        case Shortcut::Form2:
            return "form 2";
        case Shortcut::Form3:
            return "form 3";
        case Shortcut::Boost:
            return "boost";
        case Shortcut::CameraView:
            return "camera view";
        case Shortcut::Restart:
            return "restart";
        case Shortcut::Upgrade:
            return "upgrade";
        case Shortcut::Decline:
            return "no thanks";
    }
    return "?";
}

std::optional<Shortcut> ButtonShortcuts::shortcutOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Shortcut::PlayOrNext;
        case SDLK_1:
        case SDLK_KP_1:
            return Shortcut::Form1;
        case SDLK_2:
        case SDLK_KP_2:
            return Shortcut::Form2;
        case SDLK_3:
        case SDLK_KP_3:
            return Shortcut::Form3;
        case SDLK_b:
            return Shortcut::Boost;
        case SDLK_c:
            return Shortcut::CameraView;
        case SDLK_r:
            return Shortcut::Restart;
        case SDLK_u:
            return Shortcut::Upgrade;
        case SDLK_n:
            return Shortcut::Decline;
        default:
            return std::nullopt;
    }
}

void ButtonShortcuts::onKey(World& world, SDL_Keycode key) {
    if (std::optional<Shortcut> s = shortcutOf(key)) press(world, *s);
}

}  // namespace app::window
