#pragma once
// What a player sees of a drop area: its pad, a green fill growing across the pad as the
// price is paid, and over it a sign with the remaining price in seven-segment digits and a
// fill bar. It mirrors the area's BuyObject (its price label and its fill picture) into
// meshes after every frame, so the rules keep their label and picture and the window draws
// plain solids. A closed area shows its pad dimmed and no sign.
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"

namespace platform {
class MeshRenderer;
}
namespace hub {
class BuyObject;
}

namespace content {

class DropAreaView : public platform::Component {
  public:
    static constexpr int kDigits = 5;
    static constexpr int kSegments = 7;

    platform::Ref<hub::BuyObject> area;
    platform::Ref<platform::GameObject> sign;     // the board with the digits and the bar
    platform::Ref<platform::GameObject> padFill;  // scaled along x by the fill
    platform::Ref<platform::GameObject> barFill;  // scaled along x by the fill
    platform::Ref<platform::MeshRenderer> pad;
    std::array<std::array<platform::Ref<platform::MeshRenderer>, kSegments>, kDigits> segments;

    // Builds the pad, the pad fill and the sign as children of the drop area `object` (pad
    // `padSize` wide) and adds the view, pointed at the area's BuyObject. `pitch` turns the
    // sign's face towards a camera looking down at that many degrees.
    static DropAreaView& attach(platform::GameObject& object, hub::BuyObject& buy, float padSize,
                                float pitch);

    // The lit segments of a digit, bit 0 = a (top) ... bit 6 = g (middle).
    static unsigned segmentsOf(char digit);
    // What the sign shows for the price label's text: its digits, at most kDigits of them.
    static std::string shownDigits(const std::string& label);

    void LateUpdate() override;
};

}  // namespace content
