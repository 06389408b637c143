#pragma once
// A small UI scene for the tests: a canvas and helpers that add widgets with rects.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace uitest {

struct UiScene {
    platform::World world;
    platform::GameObject& canvas = makeCanvas(world);

    static platform::GameObject& makeCanvas(platform::World& w) {
        platform::GameObject& c = w.createObject("Canvas");
        c.AddComponent<platform::Canvas>();
        return c;
    }

    // A widget centred at `center` (canvas space, when its parent is the canvas) of `size`.
    platform::GameObject& widget(const std::string& name, platform::Vec2 center, platform::Vec2 size,
                                 platform::GameObject* parent = nullptr) {
        platform::GameObject& o = (parent ? *parent : canvas).createChild(name);
        auto& rect = o.AddComponent<platform::RectTransform>();
        rect.anchor = {0, 0};
        rect.size = size;
        o.transform().setLocalPosition({center.x, center.y, 0});
        return o;
    }
};

}  // namespace uitest
