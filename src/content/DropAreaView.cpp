/*
 * Builds a drop area's pad, fills and sign out of box meshes, then repaints them after a frame
 * from the area's BuyObject. attach creates the child objects and keeps refs to the parts that
 * change. LateUpdate reads enabled(), fill() and the price label's text and turns them into a pad
 * colour, x scales and lit segments; it writes nothing back to the BuyObject. shownDigits and
 * segmentsOf are the two stateless steps from label text to segment bits.
 */
#include "content/DropAreaView.h"

#include <algorithm>
#include <cctype>

#include "hub/BuyObject.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace content {

using platform::Color;
using platform::GameObject;
using platform::MeshRenderer;
using platform::Vec3;
using Primitive = MeshRenderer::Primitive;

namespace {

constexpr Color kPadOpen{0.96f, 0.96f, 0.92f, 1};
constexpr Color kPadClosed{0.70f, 0.68f, 0.64f, 1};
constexpr Color kFill{0.30f, 0.80f, 0.35f, 1};
constexpr Color kBoard{0.12f, 0.14f, 0.18f, 1};
constexpr Color kDigit{1.0f, 0.86f, 0.25f, 1};
constexpr Color kBarBack{0.30f, 0.30f, 0.32f, 1};

// Seven-segment layout in a digit cell 0.5 wide and 0.9 tall, centred on its origin.
constexpr float kCellWidth = 0.5f, kCellHeight = 0.9f, kStroke = 0.1f, kCellStep = 0.62f;
struct SegmentPlace {
    Vec3 center;
    Vec3 size;
};
// Entry s is the segment that bit s of a digit's mask lights, so this order and the masks in
// kDigitSegments must change together.
constexpr SegmentPlace kPlaces[DropAreaView::kSegments] = {
    {{0, kCellHeight / 2, 0}, {kCellWidth, kStroke, 0.05f}},                      // a
    {{kCellWidth / 2, kCellHeight / 4, 0}, {kStroke, kCellHeight / 2, 0.05f}},    // b
    {{kCellWidth / 2, -kCellHeight / 4, 0}, {kStroke, kCellHeight / 2, 0.05f}},   // c
    {{0, -kCellHeight / 2, 0}, {kCellWidth, kStroke, 0.05f}},                     // d
    {{-kCellWidth / 2, -kCellHeight / 4, 0}, {kStroke, kCellHeight / 2, 0.05f}},  // e
    {{-kCellWidth / 2, kCellHeight / 4, 0}, {kStroke, kCellHeight / 2, 0.05f}},   // f
    {{0, 0, 0}, {kCellWidth, kStroke, 0.05f}},                                    // g
};
constexpr unsigned kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Five digit steps of 0.62 plus a margin of 0.2 at either end: 3.5 wide.
constexpr float kBoardWidth = DropAreaView::kDigits * kCellStep + 0.4f;
constexpr float kBoardHeight = 1.7f;

GameObject& box(GameObject& parent, const std::string& name, Vec3 at, Vec3 size, Color c) {
    GameObject& o = parent.createChild(name);
    o.transform().setLocalPosition(at);
    o.AddComponent<MeshRenderer>(Primitive::Box, size, c);
    return o;
}

}  // namespace

// Anything outside '0' to '9' gives an empty mask, which leaves the cell dark.
unsigned DropAreaView::segmentsOf(char digit) {
    return digit >= '0' && digit <= '9' ? kDigitSegments[digit - '0'] : 0u;
}

// Separators and currency signs drop out, so "$1,250" shows as "1250".
std::string DropAreaView::shownDigits(const std::string& label) {
    std::string digits;
    for (char c : label)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    // A longer price keeps its last digits: "1234567" becomes "34567". The cut also keeps the row
    // that LateUpdate centres no wider than 3.1, inside the board.
    if (digits.size() > kDigits) digits = digits.substr(digits.size() - kDigits);
    return digits;
}

DropAreaView& DropAreaView::attach(GameObject& object, hub::BuyObject& buy, float padSize, float pitch) {
    GameObject& padObject = box(object, "Pad", {0, 0.03f, 0}, {padSize, 0.04f, padSize}, kPadClosed);
    // The fill grows from the pad's -x edge: its mesh sits right of its origin.
    GameObject& fill = padObject.createChild("PadFill");
    fill.transform().setLocalPosition({-padSize / 2, 0.03f, 0});
    auto& fillMesh = fill.AddComponent<MeshRenderer>(Primitive::Box, Vec3{padSize, 0.02f, padSize}, kFill);
    // With padSize 2, an x scale of 0.25 leaves a strip from x = -1 to -0.5. A mesh centred on its
    // origin would shrink towards the middle of the pad instead.
    fillMesh.center = {padSize / 2, 0, 0};

    GameObject& board = object.createChild("Sign");
    board.transform().setLocalPosition({0, 2.6f, 0});
    board.transform().setLocalEulerAngles({pitch, 0, 0});
    // The sign's layers step towards -z, the side it is read from: board, bar back, bar fill, with
    // the digits also in front of the board. Equal depths would let the solids hide or flicker
    // through one another.
    box(board, "Board", {0, 0, 0.05f}, {kBoardWidth, kBoardHeight, 0.08f}, kBoard);
    box(board, "BarBack", {0, -0.62f, -0.01f}, {kBoardWidth - 0.3f, 0.16f, 0.04f}, kBarBack);
    GameObject& bar = board.createChild("BarFill");
    bar.transform().setLocalPosition({-(kBoardWidth - 0.3f) / 2, -0.62f, -0.03f});
    auto& barMesh =
        bar.AddComponent<MeshRenderer>(Primitive::Box, Vec3{kBoardWidth - 0.3f, 0.16f, 0.04f}, kFill);
    barMesh.center = {(kBoardWidth - 0.3f) / 2, 0, 0};

    auto& view = object.AddComponent<DropAreaView>();
    view.area = &buy;
    view.sign = &board;
    view.padFill = &fill;
    view.barFill = &bar;
    view.pad = padObject.GetComponent<MeshRenderer>();
    for (int d = 0; d < kDigits; ++d) {
        GameObject& cell = board.createChild("Digit" + std::to_string(d));
        cell.transform().setLocalPosition({0, 0.15f, -0.04f});
        for (int s = 0; s < kSegments; ++s) {
            GameObject& seg = box(cell, "Segment", kPlaces[s].center, kPlaces[s].size, kDigit);
            // Stored by digit, then by segment bit, which is how LateUpdate walks them.
            view.segments[static_cast<size_t>(d)][static_cast<size_t>(s)] = seg.GetComponent<MeshRenderer>();
        }
    }
    return view;
}

void DropAreaView::LateUpdate() {
    hub::BuyObject* buy = area;
    if (!buy) return;
    const bool open = buy->enabled();
    if (pad) pad->color = open ? kPadOpen : kPadClosed;
    const float fill = buy->fill();
    // Runs before the test for a closed area, because the pad fill stays in view when the sign is
    // hidden. An empty fill is switched off, and the 0.001 floor keeps the x scale from ever being
    // zero.
    for (GameObject* o : {padFill.get(), barFill.get()}) {
        if (!o) continue;
        o->SetActive(fill > 0);
        Vec3 s = o->transform().localScale();
        o->transform().setLocalScale({std::max(fill, 0.001f), s.y, s.z});
    }
    // Hiding the board hides its digits and bar with it, so a closed area needs no work on the
    // segments.
    if (sign) sign->SetActive(open);
    if (!open) return;
    const std::string digits = buy->CostText ? shownDigits(buy->CostText->text) : std::string();
    const float width = static_cast<float>(digits.size()) * kCellStep;
    for (int d = 0; d < kDigits; ++d) {
        const bool used = d < static_cast<int>(digits.size());
        const unsigned lit = used ? segmentsOf(digits[static_cast<size_t>(d)]) : 0u;
        auto& cell = segments[static_cast<size_t>(d)];
        if (cell[0]) {
            // Digits read left to right as the camera sees the sign's face (towards -z).
            GameObject& o =
                cell[0]->gameObject().parent() ? *cell[0]->gameObject().parent() : cell[0]->gameObject();
            // Centres the digits in use, whatever their number. Three digits are 1.86 wide, which
            // puts the cells at x = -0.62, 0 and 0.62. The view keeps only the segment renderers,
            // so it reaches the cell as the parent of segment 0.
            o.transform().setLocalPosition(
                {-width / 2 + kCellStep * (static_cast<float>(d) + 0.5f), 0.15f, -0.04f});
        }
        // Unused cells have a mask of 0, so this also clears digits left from a longer price.
        for (int s = 0; s < kSegments; ++s)
            if (MeshRenderer* m = cell[static_cast<size_t>(s)]) m->setEnabled((lit >> s) & 1u);
    }
}

}  // namespace content
