/*
 * Turns the page's keyboard, mouse, touch and focus callbacks into SDL events, so code written for
 * SDL can run on them. The callbacks append to events_ in order of arrival and take hands over the
 * whole queue. Key presses also update gHeld, which the SDL_GetKeyboardState defined at the end
 * exposes. Page visibility goes by a separate path: the newest state is kept until
 * takeVisibilityChange collects it.
 */
#include "platform/window/browser/BrowserInput.h"

#include <emscripten/html5.h>

#include <array>
#include <cstring>
#include <string_view>

#include "platform/window/browser/BrowserCanvas.h"

namespace platform::window {

namespace {

// The keys the game knows, by the place on the keyboard the browser names (KeyboardEvent.code).
struct KeyRow {
    std::string_view code;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    const char* name;  // as SDL2 names the key
};

// Searched by code when a key event arrives and by keycode in SDL_GetKeyName, so one row serves
// both directions.
constexpr KeyRow kNamedKeys[] = {
    {.code = "Space", .scancode = SDL_SCANCODE_SPACE, .keycode = SDLK_SPACE, .name = "Space"},
    {.code = "Enter", .scancode = SDL_SCANCODE_RETURN, .keycode = SDLK_RETURN, .name = "Return"},
    {.code = "NumpadEnter",
     .scancode = SDL_SCANCODE_KP_ENTER,
     .keycode = SDLK_KP_ENTER,
     .name = "Keypad Enter"},
    {.code = "Escape", .scancode = SDL_SCANCODE_ESCAPE, .keycode = SDLK_ESCAPE, .name = "Escape"},
    {.code = "ArrowUp", .scancode = SDL_SCANCODE_UP, .keycode = SDLK_UP, .name = "Up"},
    {.code = "ArrowDown", .scancode = SDL_SCANCODE_DOWN, .keycode = SDLK_DOWN, .name = "Down"},
    {.code = "ArrowLeft", .scancode = SDL_SCANCODE_LEFT, .keycode = SDLK_LEFT, .name = "Left"},
    {.code = "ArrowRight", .scancode = SDL_SCANCODE_RIGHT, .keycode = SDLK_RIGHT, .name = "Right"},
    {.code = "Numpad1", .scancode = SDL_SCANCODE_KP_1, .keycode = SDLK_KP_1, .name = "Keypad 1"},
    {.code = "Numpad2", .scancode = SDL_SCANCODE_KP_2, .keycode = SDLK_KP_2, .name = "Keypad 2"},
    {.code = "Numpad3", .scancode = SDL_SCANCODE_KP_3, .keycode = SDLK_KP_3, .name = "Keypad 3"},
};

// The key of a KeyboardEvent.code: the named keys above, KeyA..KeyZ and Digit0..Digit9.
std::optional<KeyRow> keyOf(std::string_view code) {
    for (const KeyRow& k : kNamedKeys)
        if (k.code == code) return k;
    // KeyRow holds a bare pointer to its name, so the text needs storage that outlives the call.
    // Slots 0 to 25 are for letters and 26 to 35 for digits; the zeroed second char ends each
    // string.
    static std::array<char[2], 36> names{};
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        // "KeyQ" gives i = 16: the scancode 16 after A, keycode 'q' and name "Q". The code names a
        // place on the keyboard, so the key there counts as Q even on a layout that prints another
        // letter on it.
        const int i = code[3] - 'A';
        names[static_cast<size_t>(i)][0] = code[3];
        return KeyRow{.code = code,
                      .scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + i),
                      .keycode = static_cast<SDL_Keycode>('a' + i),
                      .name = names[static_cast<size_t>(i)]};
    }
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
        // "Digit3" gives SDL_SCANCODE_1 + 2 and slot 29, while "Digit0" takes SDL_SCANCODE_0 and
        // slot 26.
        const int d = code[5] - '0';
        names[static_cast<size_t>(26 + d)][0] = code[5];
        // SDL counts the digit row from 1 to 9, then 0.
        const int scan = d == 0 ? SDL_SCANCODE_0 : SDL_SCANCODE_1 + d - 1;
        return KeyRow{.code = code,
                      .scancode = static_cast<SDL_Scancode>(scan),
                      .keycode = static_cast<SDL_Keycode>('0' + d),
                      .name = names[static_cast<size_t>(26 + d)]};
    }
    return std::nullopt;
}

// One byte per scancode, 1 while the key is down. It is static because SDL_GetKeyboardState hands
// out a pointer that callers may keep.
std::array<Uint8, SDL_NUM_SCANCODES> gHeld{};

SDL_Event windowEvent(Uint8 which) {
    SDL_Event e;
    // SDL_Event is a union; zeroing all of it keeps fields that are not set here from holding
    // leftover bytes.
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

}  // namespace

// The callbacks, friends of BrowserInput.
struct BrowserInputEvents {
    // Returning EM_TRUE cancels the browser's default action, so Space and the arrows do not
    // scroll the page. EM_FALSE leaves the key to the browser.
    static EM_BOOL key(int type, const EmscriptenKeyboardEvent* k, void* self) {
        auto& in = *static_cast<BrowserInput*>(self);
        std::optional<KeyRow> row = keyOf(k->code);
        if (!row) return EM_FALSE;  // the browser's own (reload, tools, full screen, ...)
        if (k->ctrlKey || k->altKey || k->metaKey) return EM_FALSE;
        in.interacted_ = true;
        const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
        gHeld[static_cast<size_t>(row->scancode)] = down ? 1 : 0;
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        // A key held down sends further KEYDOWN events marked as repeats, as in SDL, so a receiver
        // can tell them from a fresh press.
        e.key.repeat = k->repeat ? 1 : 0;
        e.key.keysym.scancode = row->scancode;
        e.key.keysym.sym = row->keycode;
        in.events_.push_back(e);
        return EM_TRUE;
    }

    // Moving the mouse does not count as interaction, but pressing or releasing the primary button
    // does. Other buttons are left to the browser.
    static EM_BOOL mouse(int type, const EmscriptenMouseEvent* m, void* self) {
        auto& in = *static_cast<BrowserInput*>(self);
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            e.type = SDL_MOUSEMOTION;
            e.motion.which = 0;
            // Bit 0 of the browser's buttons is the primary one; passing it on lets a receiver
            // tell a drag from a plain move.
            e.motion.state = (m->buttons & 1) ? SDL_BUTTON_LMASK : 0;
            e.motion.x = static_cast<int>(m->targetX);
            e.motion.y = static_cast<int>(m->targetY);
        } else {
            if (m->button != 0) return EM_FALSE;
            in.interacted_ = true;
            e.type = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.which = 0;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(m->targetX);
            e.button.y = static_cast<int>(m->targetY);
        }
        in.events_.push_back(e);
        return EM_TRUE;
    }

    static EM_BOOL touch(int type, const EmscriptenTouchEvent* t, void* self) {
        auto& in = *static_cast<BrowserInput*>(self);
        in.interacted_ = true;
        double w = 0, h = 0;
        emscripten_get_element_css_size(BrowserCanvas::kSelector, &w, &h);
        for (int i = 0; i < t->numTouches; ++i) {
            const EmscriptenTouchPoint& p = t->touches[i];
            // The list also holds fingers that are down but did not cause this event; without this
            // check each of them would repeat its last event.
            if (!p.isChanged) continue;
            SDL_Event e;
            std::memset(&e, 0, sizeof e);
            // A cancelled touch falls into the last case and becomes a finger release, so no
            // finger stays down after the system takes the gesture over.
            e.type = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? SDL_FINGERDOWN
                     : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? SDL_FINGERMOTION
                                                          : SDL_FINGERUP;
            e.tfinger.fingerId = static_cast<SDL_FingerID>(p.identifier);
            // SDL gives finger positions as fractions of the window: 195 on a canvas 390 wide
            // becomes 0.5. A canvas with no size reports the middle instead of dividing by zero.
            e.tfinger.x = w > 0 ? static_cast<float>(static_cast<double>(p.targetX) / w) : 0.5f;
            e.tfinger.y = h > 0 ? static_cast<float>(static_cast<double>(p.targetY) / h) : 0.5f;
            in.events_.push_back(e);
        }
        return EM_TRUE;  // no scrolling, zooming, long-press menu or mouse events made up from it
    }

    static EM_BOOL focus(int type, const EmscriptenFocusEvent*, void* self) {
        auto& in = *static_cast<BrowserInput*>(self);
        // Without this, a key let go while another window has the focus would still read as held
        // on return.
        if (type == EMSCRIPTEN_EVENT_BLUR) gHeld.fill(0);  // its key releases go elsewhere
        in.events_.push_back(windowEvent(type == EMSCRIPTEN_EVENT_FOCUS ? SDL_WINDOWEVENT_FOCUS_GAINED
                                                                        : SDL_WINDOWEVENT_FOCUS_LOST));
        return EM_FALSE;
    }

    static EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* v, void* self) {
        // A newer change overwrites one not yet collected, so hiding and showing the page between
        // two takes reports just that it is shown.
        static_cast<BrowserInput*>(self)->hidden_ = v->hidden != 0;
        return EM_FALSE;
    }
};

// Each callback receives this object's address, so the object must stay where it is for as long as
// the listeners are registered.
BrowserInput::BrowserInput() {
    const char* canvas = BrowserCanvas::kSelector;
    using E = BrowserInputEvents;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, E::key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, E::key);
    emscripten_set_mousedown_callback(canvas, this, true, E::mouse);
    emscripten_set_mousemove_callback(canvas, this, true, E::mouse);
    // Listens on the window, unlike press and move, so a button released outside the canvas still
    // ends the press.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, E::mouse);
    emscripten_set_touchstart_callback(canvas, this, true, E::touch);
    emscripten_set_touchmove_callback(canvas, this, true, E::touch);
    emscripten_set_touchend_callback(canvas, this, true, E::touch);
    emscripten_set_touchcancel_callback(canvas, this, true, E::touch);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, E::focus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, E::focus);
    emscripten_set_visibilitychange_callback(this, true, E::visibility);
    // The page has the focus from the start unless the person already looks elsewhere.
    events_.push_back(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
}

BrowserInput::~BrowserInput() {
    // Removes all listeners registered through Emscripten's HTML5 API, including any that were
    // added outside this class.
    emscripten_html5_remove_all_event_listeners();
}

std::vector<SDL_Event> BrowserInput::take() {
    std::vector<SDL_Event> out;
    // The swap leaves events_ empty, so an event is delivered once and later callbacks start a new
    // queue.
    out.swap(events_);
    return out;
}

// Empty when nothing changed since the last call; otherwise true means hidden and false means
// shown.
std::optional<bool> BrowserInput::takeVisibilityChange() {
    std::optional<bool> out = hidden_;
    hidden_.reset();
    return out;
}

}  // namespace platform::window

// The two SDL calls the shared code makes (InputRouter, JoystickKeys), answered from the
// page's events: emscripten's own SDL would answer from an SDL window the page does not have.
extern "C" const char* SDL_GetKeyName(SDL_Keycode key) {
    // The named rows come first, since keys such as Space have names longer than the single
    // character built below.
    for (const auto& k : platform::window::kNamedKeys)
        if (k.keycode == key) return k.name;
    // Letters and digits share this one buffer, so the returned text holds until the next such
    // call. Keycode 'a' gives "A".
    static char name[2] = {0, 0};
    if (key >= 'a' && key <= 'z') {
        name[0] = static_cast<char>(key - 'a' + 'A');
        return name;
    }
    if (key >= '0' && key <= '9') {
        name[0] = static_cast<char>(key);
        return name;
    }
    // An unknown key gets an empty string rather than null, as SDL itself does.
    return "";
}

extern "C" Uint8* SDL_GetKeyboardState(int* numkeys) {
    // SDL lets callers pass null when they do not need the length.
    if (numkeys) *numkeys = SDL_NUM_SCANCODES;
    return platform::window::gHeld.data();
}
