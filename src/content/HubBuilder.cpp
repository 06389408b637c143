/*
 * Turns a HubFile into a complete hub scene under one parent and returns pointers to its main
 * parts. build lays the town, collect area and cash generator first, then creates the manager and
 * fills its lists society by society, and ends with the character and the camera that follows it.
 * Helpers create objects at world positions and wire components to each other. Societies,
 * buildings, the bill template and the character start hidden. The file must hold at least one
 * society, since the character and camera start at the first.
 */
#include "content/HubBuilder.h"

#include <cmath>
#include <string>

#include "content/DropAreaView.h"
#include "content/HubBuildings.h"
#include "hub/BuyObject.h"
#include "hub/CashCollecter.h"
#include "hub/CashGenerator.h"
#include "hub/JoyStickMovement.h"
#include "hub/OffMe.h"
#include "hub/SGameManager.h"
#include "hub/TriggerManager.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Camera.h"
#include "platform/scene/CullVolume.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleEffect.h"
#include "platform/scene/VirtualCamera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace content {

using platform::BoxCollider;
using platform::Color;
using platform::GameObject;
using platform::MeshRenderer;
using platform::Vec3;
using Primitive = MeshRenderer::Primitive;

namespace {

constexpr Color kGrass{0.47f, 0.68f, 0.34f, 1};
constexpr Color kRoad{0.58f, 0.58f, 0.60f, 1};
constexpr Color kWall{0.85f, 0.80f, 0.70f, 1};
constexpr Color kPlot{0.62f, 0.48f, 0.32f, 1};
constexpr Color kLock{0.95f, 0.75f, 0.20f, 1};
constexpr Color kPost{0.40f, 0.30f, 0.22f, 1};
// Colours only the Image that the BuyObject fills. The green a player sees comes from the meshes
// of DropAreaView, which has its own colour.
constexpr Color kDropFill{0.30f, 0.80f, 0.35f, 1};
constexpr Color kCollectPad{0.98f, 0.85f, 0.25f, 1};
constexpr Color kBill{0.30f, 0.65f, 0.30f, 1};
constexpr Color kCharacter{0.95f, 0.40f, 0.25f, 1};

constexpr Vec3 kBillSize{0.5f, 0.12f, 0.3f};

Vec3 ground(HubPoint p, float y = 0) {
    return {p.x, y, p.z};
}

// Sets a world position after parenting, so places from the hub file can be used as they are under
// any parent.
GameObject& child(GameObject& parent, const std::string& name, Vec3 worldPosition) {
    GameObject& o = parent.createChild(name);
    o.transform().setPosition(worldPosition);
    return o;
}

// y is the height of the slab's middle, not its top: the ground at -0.5 with thickness 1 has its
// top at 0.
GameObject& slab(GameObject& parent, const std::string& name, const HubRect& r, float y, float thickness,
                 Color c) {
    GameObject& o = child(parent, name, ground(r.center, y));
    o.AddComponent<MeshRenderer>(Primitive::Box, Vec3{r.size.x, thickness, r.size.z}, c);
    return o;
}

BoxCollider& box(GameObject& o, Vec3 center, Vec3 size, bool trigger) {
    auto& b = o.AddComponent<BoxCollider>();
    b.center = center;
    b.size = size;
    b.isTrigger = trigger;
    return b;
}

void buildTown(GameObject& root, const HubFile& hub) {
    GameObject& town = root.createChild("Town");
    GameObject& g = slab(town, "Ground", hub.ground, -0.5f, 1, kGrass);
    box(g, {}, {hub.ground.size.x, 1, hub.ground.size.z}, false);
    int n = 0;
    // Roads are drawn only and get no collider; their top, at 0.02, stands just clear of the
    // ground. The ground and the walls are the solid parts of the town.
    for (const HubRect& r : hub.roads) slab(town, "Road" + std::to_string(n++), r, 0.01f, 0.02f, kRoad);
    n = 0;
    for (const HubWall& w : hub.walls) {
        // Raised by half its height so that it stands on the ground, with mesh and collider
        // sharing one size and centre.
        GameObject& o = child(town, "Wall" + std::to_string(n++), ground(w.rect.center, w.height / 2));
        Vec3 size{w.rect.size.x, w.height, w.rect.size.z};
        o.AddComponent<MeshRenderer>(Primitive::Box, size, kWall);
        box(o, {}, size, false);
    }
}

// Degrees about y that turn a model built facing -z to face from `from` towards `to`.
float facing(HubPoint from, HubPoint to) {
    const float dx = to.x - from.x, dz = to.z - from.z;
    // Both differences are negated because the model's front is -z. From a plot at (0, 0), an area
    // at (0, -5) gives 0 degrees and one at (5, 0) gives -90.
    return std::atan2(-dx, -dz) * platform::Mathf::Rad2Deg;
}

GameObject& buildBuilding(GameObject& buildings, const HubDrop& d, int k) {
    GameObject& b = child(buildings, "Building" + std::to_string(k), ground(d.plot));
    b.transform().setEulerAngles({0, facing(d.plot, d.area), 0});
    addBuildingParts(b, d.building);
    // The window skips a building whose box it cannot see, so a big town costs a frame no more
    // than the buildings in view.
    platform::CullVolume::fit(b, HubBuilder::kCullMargin);
    // The building's origin is on the ground, so the collider is centred at half its height.
    box(b, {0, d.building.height / 2, 0}, {d.building.width, d.building.height, d.building.depth}, false);
    // Shrinking and hiding come last, so the parts, the cull box and the collider are all set up
    // on a full-size, active building.
    b.transform().setLocalScale(Vec3::one() * HubBuilder::kHiddenScale);
    b.SetActive(false);
    return b;
}

// Hangs under the society, unlike the building, so it is hidden along with its society. It turns
// the same way as the building, with the body and shackle set towards the drop area.
GameObject& buildLock(GameObject& society, const HubDrop& d, int k) {
    GameObject& lock = child(society, "Lock" + std::to_string(k), ground(d.plot));
    lock.transform().setEulerAngles({0, facing(d.plot, d.area), 0});
    auto part = [&](const char* name, Primitive kind, Vec3 at, Vec3 size, Color c) {
        GameObject& o = lock.createChild(name);
        o.transform().setLocalPosition(at);
        o.AddComponent<MeshRenderer>(kind, size, c);
    };
    part("Post", Primitive::Box, {0, 0.75f, 0}, {0.2f, 1.5f, 0.2f}, kPost);
    part("Body", Primitive::Box, {0, 1.6f, -0.15f}, {0.9f, 0.7f, 0.3f}, kLock);
    part("Shackle", Primitive::Cylinder, {0, 2.05f, -0.15f}, {0.55f, 0.4f, 0.55f}, kLock);
    return lock;
}

// Builds the zone, the Image and Text that hold its fill and price, the success effect and the
// BuyObject that ties them together. The building must exist already, because the BuyObject points
// at it.
hub::BuyObject& buildDropArea(GameObject& society, const HubDrop& d, int k, GameObject& building,
                              float pitch) {
    GameObject& area = child(society, "DropArea" + std::to_string(k), ground(d.area));
    area.tag = hub::TriggerManager::kDropTag;
    // The trigger and the BuyObject both start disabled, so the area begins closed. Its view then
    // shows a dimmed pad and no sign until the BuyObject is enabled.
    box(area, {0, HubBuilder::kZoneHeight / 2, 0},
        {HubBuilder::kPadSize, HubBuilder::kZoneHeight, HubBuilder::kPadSize}, true)
        .setEnabled(false);
    GameObject& fill = area.createChild("Fill");
    auto& fillImage = fill.AddComponent<platform::Image>();
    fillImage.color = kDropFill;
    fillImage.fillAmount = 0;
    GameObject& price = area.createChild("Price");
    price.transform().setLocalPosition({0, 2.6f, 0});
    auto& priceText = price.AddComponent<platform::Text>();
    priceText.fontSize = 56;

    GameObject& effect = child(society, "Particle" + std::to_string(k), ground(d.plot, 1));
    // The effect stands over the plot rather than the pad, and starts inactive so that it does not
    // show when the hub opens.
    effect.AddComponent<platform::ParticleEffect>("Success");
    effect.AddComponent<hub::OffMe>();
    effect.SetActive(false);

    auto& buy = area.AddComponent<hub::BuyObject>();
    buy.Cost = d.price;
    buy.CostText = &priceText;
    buy.ProgressImage = &fillImage;
    buy.BuyObj = &building;
    buy.Particle = &effect;
    buy.IsLast = d.last;
    buy.setEnabled(false);
    // Added to the same object as the BuyObject. The view reads the price Text through it, so the
    // label stays the one source of the digits on the sign.
    DropAreaView::attach(area, buy, HubBuilder::kPadSize, pitch);
    return buy;
}

GameObject& buildCharacter(GameObject& root, const HubFile& hub, GameObject& billTemplate, BuiltHub& out) {
    GameObject& c = child(root, "HubPlayer", ground(hub.societies.front().start));
    auto& controller = c.AddComponent<platform::CharacterController>();
    // Half the height up, which puts the capsule's bottom at the object's origin, so the character
    // can be placed by its ground position.
    controller.center = {0, HubBuilder::kCharacterHeight / 2, 0};
    controller.height = HubBuilder::kCharacterHeight;
    controller.radius = HubBuilder::kCharacterRadius;
    GameObject& model = c.createChild("Model");
    model.transform().setLocalPosition({0, 0.5f, 0});  // the stock figure's base is 0.5 below its origin
    model.AddComponent<MeshRenderer>(MeshRenderer::ofModel("Character", kCharacter));
    auto& animator = model.AddComponent<platform::Animator>();
    animator.defaultState = hub::JoyStickMovement::kIdle;
    // A child of the character, not of the model, so it moves and turns with the controller
    // whatever is done to the model's own transform.
    GameObject& hand = c.createChild("CollectPoint");
    hand.transform().setLocalPosition({0, 0.9f, 0.55f});

    auto& walk = c.AddComponent<hub::JoyStickMovement>();
    walk.Controlller = &controller;
    walk.PlayerAnimator = &animator;
    walk.JoyStickSpeed = hub.walkSpeed;
    walk.RotationSpeed = hub.turnRate;
    c.AddComponent<hub::TriggerManager>();
    auto& hands = c.AddComponent<hub::CashCollecter>();
    // The same hidden bill that the cash generator uses, so bills in the hand and in the pile come
    // from one template.
    hands.CashPrefeb = &billTemplate;
    hands.CollectPoint = &hand;
    c.SetActive(false);  // the manager places it, then shows it
    out.walking = &walk;
    out.collecter = &hands;
    return c;
}

}  // namespace

BuiltHub HubBuilder::build(const HubFile& hub, GameObject& parent) {
    BuiltHub out;
    buildTown(parent, hub);

    // The collect area and the cash generator with its pile anchor and bill template.
    GameObject& collect = child(parent, "CollectArea", ground(hub.collectArea.center));
    collect.tag = hub::TriggerManager::kCollectTag;
    // Enabled from the start, unlike the triggers of the drop areas. It spans the pad and rises
    // from the ground to kZoneHeight.
    box(collect, {0, kZoneHeight / 2, 0}, {hub.collectArea.size.x, kZoneHeight, hub.collectArea.size.z},
        true);
    GameObject& collectPad = collect.createChild("Pad");
    collectPad.transform().setLocalPosition({0, 0.03f, 0});
    collectPad.AddComponent<MeshRenderer>(
        Primitive::Box, Vec3{hub.collectArea.size.x, 0.04f, hub.collectArea.size.z}, kCollectPad);
    out.collectArea = &collect;
    GameObject& generatorObject = child(parent, "CashGenerator", ground(hub.pileAnchor));
    GameObject& anchor = child(generatorObject, "PileAnchor", ground(hub.pileAnchor));
    GameObject& bill = child(generatorObject, "Bill", ground(hub.billTemplate));
    auto& billMesh = bill.AddComponent<MeshRenderer>(Primitive::Box, kBillSize, kBill);
    billMesh.center = {0, kBillSize.y / 2, 0};  // a bill at height y lies on y
    // A template to be copied, kept inactive so that it does not lie in the scene as a stray bill.
    bill.SetActive(false);
    auto& generator = generatorObject.AddComponent<hub::CashGenerator>();
    generator.Cashprefeb = &bill;
    generator.Exitpoint = &anchor;
    out.generator = &generator;

    GameObject& managerObject = parent.createChild("HubManager");
    auto& manager = managerObject.AddComponent<hub::SGameManager>();
    out.manager = &manager;

    // Buildings outside the societies; plots, locks and drop areas inside them.
    GameObject& buildings = parent.createChild("Buildings");
    GameObject& points = parent.createChild("HubPoints");
    // Runs on across societies and is not reset: with 3 drops in the first and 2 in the second,
    // the second uses 3 and 4. Building1, Building1Locks, Dropable1, LookAt_1 and dropAreas get
    // one entry per drop, so index k means the same drop in all five.
    int k = 0;
    for (size_t s = 0; s < hub.societies.size(); ++s) {
        const HubSociety& society = hub.societies[s];
        const std::string n = std::to_string(s);
        GameObject& root = parent.createChild("Society" + n);
        root.SetActive(false);  // the manager shows the current one
        manager.Societies.push_back(&root);
        // An empty marker that carries both the place and, in its yaw, the heading for the
        // character's start in this society.
        GameObject& start = child(points, "Start" + n, ground(society.start));
        start.transform().setEulerAngles({0, society.heading, 0});
        manager.PlayerPosition.push_back(&start);
        manager.SocietiesLookAt.push_back(&child(points, "SocietyView" + n, ground(society.lookAt)));
        for (const HubDrop& d : society.drops) {
            GameObject& plot = child(root, "Plot" + std::to_string(k), ground(d.plot, 0.02f));
            // The plot shows 0.3 beyond the building's width and depth on each side, so a building
            // 4 wide gets a plot 4.6 wide.
            plot.AddComponent<MeshRenderer>(
                Primitive::Box, Vec3{d.building.width + 0.6f, 0.03f, d.building.depth + 0.6f}, kPlot);
            GameObject& building = buildBuilding(buildings, d, k);
            manager.Building1.push_back(&building);
            manager.Building1Locks.push_back(&buildLock(root, d, k));
            hub::BuyObject& area = buildDropArea(root, d, k, building, hub.cameraPitch);
            manager.Dropable1.push_back(&area.gameObject());
            out.dropAreas.push_back(&area);
            manager.LookAt_1.push_back(&child(points, "LookAt" + std::to_string(k), ground(d.lookAt)));
            ++k;
        }
    }

    // Built after the societies, and handed the generator's bill. It also fills in the walking and
    // collecter entries of the result.
    GameObject& character = buildCharacter(parent, hub, bill, out);
    manager.Player = &character;
    out.character = &character;

    GameObject& cameraObject =
        child(parent, "HubCamera", ground(hub.societies.front().start) + hub.cameraOffset);
    cameraObject.transform().setEulerAngles({hub.cameraPitch, 0, 0});
    cameraObject.AddComponent<platform::Camera>().fieldOfView = hub.fieldOfView;
    auto& camera = cameraObject.AddComponent<platform::VirtualCamera>();
    camera.Follow = &character;
    camera.followOffset = hub.cameraOffset;
    camera.damping = hub.cameraDamping;
    manager.PlayerCamera = &camera;
    out.camera = &camera;
    // The result holds plain pointers to objects owned by the scene, so it must not be used after
    // the hub is destroyed.
    return out;
}

}  // namespace content
