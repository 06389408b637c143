/*
 * Creates the race's standings and reward widgets in code and wires them to the components that
 * drive them. build gives each racer a disabled distance counter, adds the ranking and leaderboard
 * managers, then fills the HUD and the three panels, handing those components the widgets they
 * work on. The racers and panels held by GameManager must exist beforehand. One racer order, the
 * player and then Shape1 to Shape3, runs through the counters, colours, bars and sliders, so an
 * index means the same racer in each.
 */
#include "scenes/StandingsUi.h"

#include <cmath>
#include <numbers>

#include "hub/OffText.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/RaceUi.h"
#include "scenes/UiColours.h"
#include "standings/CharacterPictures.h"
#include "standings/DistanceCounter.h"
#include "standings/DoubleReward.h"
#include "standings/NeddleTrigger.h"
#include "standings/PlaceLabel.h"
#include "standings/RaceManager.h"
#include "standings/RaceProgressTracker.h"
#include "standings/UiManager.h"
#include "standings/UpgradeCashLabel.h"
#include "standings/UpgradeCharacter.h"
#include "vehicle/PlayerTrigger.h"

namespace scenes {

using game::GameManager;
using platform::GameObject;
using platform::Vec2;

namespace {

constexpr Vec2 kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f}, kCentre{0.5f, 0.5f}, kLeft{0.0f, 0.5f};

// The dial's zone colours, by tag: cooler for the small multipliers, hotter for the large.
struct ZoneLook {
    const char* tag;
    platform::Color colour;
};
// A row is found by its tag, so the order here is free, but each tag in StandingsUi::kZoneOrder
// needs one.
constexpr ZoneLook kZoneLooks[] = {
    {.tag = "2x", .colour = {0.30f, 0.62f, 0.95f, 1}}, {.tag = "3x", .colour = {0.30f, 0.80f, 0.45f, 1}},
    {.tag = "4x", .colour = {0.98f, 0.80f, 0.22f, 1}}, {.tag = "5x", .colour = {0.98f, 0.55f, 0.20f, 1}},
    {.tag = "6x", .colour = {0.95f, 0.38f, 0.38f, 1}},
};

platform::Color zoneColour(const char* tag) {
    for (const ZoneLook& z : kZoneLooks)
        if (std::string_view(z.tag) == tag) return z.colour;
    assert(false && "a dial zone without a colour");
    return {1, 1, 1, 1};
}

// The object must already carry a Text: the pointer is dereferenced without a test.
platform::Text& textOf(GameObject& o) {
    return *o.GetComponent<platform::Text>();
}

// Adds a new Image, so it is for bare widgets; a button or panel that already has one is
// recoloured through GetComponent instead.
platform::Image& image(GameObject& o, const std::string& sprite, platform::Color colour) {
    auto& img = o.AddComponent<platform::Image>(sprite);
    img.color = colour;
    return img;
}

// Race HUD: a coloured progress bar per racer (the tracker's), the course strip with a slider
// per racer (the counters'), and the player's live place.
void buildRaceHud(GameObject& canvas, GameManager& gm, const platform::Color (&colours)[4],
                  std::vector<standings::DistanceCounter*> counters) {
    GameObject& bars = RaceUi::widget(canvas, "ProgressBars", kTop, {0, -250}, {600, 150});
    // The tracker finds the start and finish before its first frame: GameManager (made first)
    // shows the level's course in its own Start just before, so the objects it finds are this
    // race's.
    auto& tracker = bars.AddComponent<standings::RaceProgressTracker>();
    tracker.player = gm.MainPlayer;
    // The loop below adds its bars in this same order, player first, so bar i + 1 carries the
    // colour and caption of opponents[i].
    for (const game::ObjectRef& rival : {gm.Shape1, gm.Shape2, gm.Shape3}) tracker.opponents.push_back(rival);
    const char* names[4] = {"You", "1", "2", "3"};
    for (int i = 0; i < 4; ++i) {
        // Rows sit at 54, 18, -18 and -54: 36 apart, which leaves 12 between bars 24 high and
        // centres the four in the box.
        const float y = 54 - 36.0f * static_cast<float>(i);
        GameObject& track = RaceUi::widget(bars, "Track" + std::to_string(i), kCentre, {30, y}, {520, 24});
        image(track, "bar", {0, 0, 0, 0.35f});
        GameObject& bar = RaceUi::widget(track, "Bar", kCentre, {0, 0}, {520, 24});
        auto& fill = image(bar, "bar", colours[i]);
        // The bar lies over its track at the same size, so an empty fill leaves just the dark
        // track to see.
        fill.fillAmount = 0;
        tracker.progressBars.push_back(&fill);
        GameObject& tag =
            RaceUi::outlined(bars, "Name" + std::to_string(i), kCentre, {-265, y}, names[i], 26);
        textOf(tag).color = colours[i];
    }

    // The course strip down the left edge: one slider per racer, start at the bottom.
    GameObject& strip = RaceUi::widget(canvas, "CourseStrip", kLeft, {75, 150}, {120, 760});
    image(strip, "panel", {0, 0, 0, 0.25f});
    for (size_t i = 0; i < counters.size(); ++i) {
        // Lanes sit at -39, -13, 13 and 39, so four of width 24 stand 2 apart and span 102 of the
        // strip's 120; a fifth would run over its edge.
        GameObject& lane = RaceUi::widget(strip, "Lane" + std::to_string(i), kCentre,
                                          {-39 + 26.0f * static_cast<float>(i), 0}, {24, 720});
        auto& slider = lane.AddComponent<platform::Slider>();
        slider.direction = platform::Slider::Direction::BottomToTop;
        slider.fillColor = colours[i];
        // DistanceCounter::Start sets the slider's maximum once, so this link must be in place
        // before that runs.
        counters[i]->MySlider = &slider;
    }

    GameObject& place = RaceUi::outlined(canvas, "PlaceText", kTop, {0, -380}, "1st", 96);
    auto& live = place.AddComponent<standings::PlaceLabel>();
    live.racer = gm.MainPlayer;
    live.label = &textOf(place);
}

// The rank panel's leaderboard: four rows waiting right of the panel, each with its name
// label as child 0 and its place beside it.
void buildLeaderboard(GameObject& rank, standings::UiManager& ui) {
    GameObject& trophy = RaceUi::widget(rank, "VictoryImage", kTop, {0, -280}, {180, 180});
    image(trophy, "trophy", {0.98f, 0.78f, 0.20f, 1});
    ui.victoryImage = &trophy;
    for (int k = 0; k < 4; ++k) {
        // The rows' heights run 180, 10, -160 and -330; at 140 high they keep 30 between them.
        GameObject& row =
            RaceUi::widget(rank, "Row" + std::to_string(k + 1), kCentre,
                           {StandingsUi::kRowStartX, 180 - 170.0f * static_cast<float>(k)}, {760, 140});
        auto& picture = image(row, "leader:row", {1, 1, 1, 1});
        // Has to be made before the place label, or it would not be child 0.
        GameObject& name = RaceUi::label(row, "Name", kCentre, {60, 0}, "", 56);
        textOf(name).color = {0.12f, 0.12f, 0.18f, 1};
        GameObject& place =
            RaceUi::label(row, "Place", kLeft, {90, 0}, standings::PlaceLabel::ordinal(k + 1), 56);
        textOf(place).color = {0.12f, 0.12f, 0.18f, 1};
        ui.Myleaders.push_back(&picture);
    }
    ui.GreenBg = "leader:you";
}

// The multiplier panel: the dial of five zones, the swinging needle with its trigger area,
// the preview, the count-up with the reward picture, and the claim and decline buttons.
void buildMultiplier(GameObject& panel, GameManager& gm) {
    RaceUi::label(panel, "Title", kTop, {0, -110}, "Bonus multiplier", 64);
    GameObject& dial = RaceUi::widget(panel, "Dial", kCentre, {0, 130}, {760, 420});
    image(dial, "dial", {0.12f, 0.12f, 0.20f, 1});
    const float r = StandingsUi::kNeedleLength;
    for (int k = 0; k < 5; ++k) {
        const char* tag = StandingsUi::kZoneOrder[k];
        // The five zones centre on -60, -30, 0, 30 and 60 degrees; subtracting 2 puts the middle
        // one, 6x, straight up.
        const float a = (static_cast<float>(k) - 2) * StandingsUi::kZoneSpan;  // degrees right of up
        const float rad = a * std::numbers::pi_v<float> / 180;
        // Slightly wider than the arc they cover, so the needle is always in a zone in between.
        const float width =
            2 * r * std::tan(StandingsUi::kZoneSpan * 0.5f * std::numbers::pi_v<float> / 180) + 8;
        // With r 300 and a span of 30 degrees the tangent gives a width of 160.8, and the extra 8
        // makes 168.8. The centre lies r from the dial's bottom middle: the 2x zone, at -60
        // degrees, lands at (-259.8, 150).
        GameObject& zone = RaceUi::widget(dial, std::string("Zone") + tag, {0.5f, 0},
                                          {r * std::sin(rad), r * std::cos(rad)}, {width, 110});
        // NeddleTrigger::zoneValue reads the multiplier from this tag; a tag it does not know
        // counts as 0 and is ignored.
        zone.tag = tag;
        // The angle counts clockwise from straight up while a positive z turn is anticlockwise,
        // hence the minus sign, here and on the needle.
        zone.transform().setLocalEulerAngles({0, 0, -a});
        image(zone, "dial:zone", zoneColour(tag));
        zone.AddComponent<platform::Collider2D>().size = {width, 110};
        textOf(RaceUi::label(zone, "Label", kCentre, {0, 0}, tag, 52)).color = colours::kInk;
    }
    GameObject& needle = RaceUi::widget(dial, "Needle", {0.5f, 0}, {0, 0}, {20, r + 20});
    // The needle turns about its foot, which sits at the point of the dial the zones are laid out
    // around; another pivot would take the tip off their arc.
    needle.GetComponent<platform::RectTransform>()->pivot = {0.5f, 0};
    needle.transform().setLocalEulerAngles({0, 0, -StandingsUi::kRestAngle});
    image(needle, "needle", {0.97f, 0.97f, 1, 1});
    needle.AddComponent<platform::Rigidbody2D>();
    auto& tip = needle.AddComponent<platform::Collider2D>();
    // Puts the trigger area r up from the pivot, on the arc of the zones' centres; the drawn
    // needle reaches 20 further.
    tip.offset = {0, r};
    tip.size = {12, 12};
    auto& swing = needle.AddComponent<platform::Animator>();
    swing.addState("Swing", [](GameObject& o, float t) {
        o.transform().setLocalEulerAngles({0, 0, -StandingsUi::swingAngle(t)});
    });
    swing.defaultState = "Swing";
    auto& trigger = needle.AddComponent<standings::NeddleTrigger>();
    // Lets OnPressReward disable the swing, so the needle stops where it was when the reward was
    // claimed.
    trigger._animator = &swing;
    GameObject& hub = RaceUi::widget(dial, "Hub", {0.5f, 0}, {0, 0}, {60, 60});
    image(hub, "circle", {0.97f, 0.97f, 1, 1});

    GameObject& preview = RaceUi::label(panel, "MultiplierText", kCentre, {0, -120}, "", 72);
    trigger.MultiplierText = &textOf(preview);
    GameObject& reward = RaceUi::widget(panel, "RewardImage", kCentre, {0, -240}, {170, 120});
    image(reward, "reward:cash", {0.35f, 0.78f, 0.35f, 1});
    reward.SetActive(false);
    trigger.RewardImage = &reward;
    GameObject& count = RaceUi::label(panel, "DisplayReward", kCentre, {0, -390}, "", 96);
    trigger.DisplayReward = &textOf(count);

    // Both buttons share one parent, so a claim hides them in a single step and declining is no
    // longer offered after it.
    GameObject& buttons = RaceUi::widget(panel, "Buttons", kBottom, {0, 230}, {900, 400});
    trigger.Buttons = &buttons;
    // The claim is a rewarded video (reward 1, NeddleTrigger::OnPressReward): AdPlacements binds it.
    RaceUi::button(buttons, "ClaimButton", kCentre, {0, 60}, {520, 170}, "Claim");
    GameObject& no = RaceUi::button(buttons, "NoThanksButton", kCentre, {0, -110}, {400, 100}, "No thanks");
    no.GetComponent<platform::Image>()->color = {0.55f, 0.55f, 0.60f, 1};
    // Declining skips the count-up; a claim reaches the same OnPressNext later, through
    // NeddleTrigger::HidePanel.
    no.GetComponent<platform::Button>()->bind(gm, &GameManager::OnPressNext, "OnPressNext");
    panel.AddComponent<standings::DoubleReward>().NoThanksButton = &no;
}

// The upgrade panel: the character card with its picture, level and price, the cash and video
// buttons, and the low-cash message.
void buildUpgrade(GameObject& panel) {
    panel.GetComponent<platform::Image>()->color = {0.10f, 0.11f, 0.16f, 1};
    auto& up = panel.AddComponent<standings::UpgradeCharacter>();
    up.IntCost = StandingsUi::kUpgradePrice;
    // The names must be in the list before the picture is made below, which takes the first one,
    // "Blaze".
    for (const standings::CharacterPicture& c : standings::kCharacterPictures)
        up.ChImages.emplace_back(c.name);

    GameObject& cashLine = RaceUi::label(panel, "UpgradeCash", kTop, {0, -200}, "", 48);
    textOf(cashLine).color = {0.55f, 0.90f, 0.55f, 1};
    cashLine.AddComponent<standings::UpgradeCashLabel>().label = &textOf(cashLine);

    GameObject& card = RaceUi::widget(panel, "CharacterCard", kCentre, {0, 50}, {560, 560});
    image(card, "card:front", {0.95f, 0.95f, 1, 1});
    up.Button = &card;
    GameObject& picture = RaceUi::widget(card, "Picture", kCentre, {0, 60}, {380, 380});
    up.OriginalImage = &image(picture, up.ChImages.front(), {1, 1, 1, 1});
    const platform::Color ink{0.2f, 0.2f, 0.3f, 1};
    textOf(RaceUi::label(card, "LevelCaption", kBottom, {-130, 95}, "Level", 40)).color = ink;
    GameObject& levelValue = RaceUi::label(card, "UpgradeText", kBottom, {-130, 45}, "1", 60);
    textOf(levelValue).color = ink;
    up.UpgradeText = &textOf(levelValue);
    textOf(RaceUi::label(card, "CostCaption", kBottom, {130, 95}, "Price", 40)).color = ink;
    // Typed to match kUpgradePrice, not derived from it: a change of price has to be made in both
    // places.
    GameObject& price = RaceUi::label(card, "CostText", kBottom, {130, 45}, "100", 60);
    textOf(price).color = ink;
    up.CostText = &textOf(price);

    GameObject& cash = RaceUi::button(panel, "CashButton", kBottom, {0, 250}, {520, 160}, "Upgrade");
    cash.GetComponent<platform::Button>()->bind(up, &standings::UpgradeCharacter::OnPressUpgrade,
                                                "OnPressUpgrade");
    cash.SetActive(false);
    up.CashButton = &cash;
    // Takes the same spot and size as CashButton, and both start hidden; showing the two together
    // would lay one over the other.
    GameObject& video = RaceUi::button(panel, "VideoButton", kBottom, {0, 250}, {520, 160}, "Free upgrade");
    video.GetComponent<platform::Image>()->color = {0.40f, 0.75f, 0.95f, 1};
    // A rewarded video (reward 2, UpgradeCharacter::OnVideoUpgrade): AdPlacements binds it.
    video.SetActive(false);
    up.VideoButton = &video;
    GameObject& low = RaceUi::label(panel, "LowCash", kBottom, {0, 130}, "Not enough upgrade cash", 44);
    textOf(low).color = {1, 0.45f, 0.40f, 1};
    low.AddComponent<hub::OffText>();  // hides the message 2 s after each showing
    low.SetActive(false);
    up.LowCash = &textOf(low);
    RaceUi::label(panel, "Hint", kBottom, {0, 60}, "Tap anywhere else to race", 36);
}

}  // namespace

// Minus the cosine starts the swing at its left end: 0 s gives -74, 0.6 s gives 0, 1.2 s gives 74
// and 2.4 s gives -74 again. The needle is slowest at the ends and fastest, about 194 degrees a
// second, at the top, in the 6x zone.
float StandingsUi::swingAngle(float t) {
    return -kSwingAmplitude * std::cos(2 * std::numbers::pi_v<float> * t / kSwingPeriod);
}

void StandingsUi::build(GameObject& shape, GameObject& canvas, GameManager& gm,
                        const platform::Color (&racerColours)[4], const std::vector<std::string>& names) {
    assert(gm.MainPlayer && gm.Shape1 && gm.Shape2 && gm.Shape3 && gm.RankPanel && gm.MultiplierPanel &&
           gm.UpgradePanel && "the racers and panels come first");
    GameObject& managers = shape.createChild("Standings");
    auto& race = managers.AddComponent<standings::RaceManager>();
    std::vector<standings::DistanceCounter*> counters;
    for (const game::ObjectRef& racer : {gm.MainPlayer, gm.Shape1, gm.Shape2, gm.Shape3}) {
        auto& counter = racer->AddComponent<standings::DistanceCounter>();
        counter.setEnabled(false);  // the run's start enables it
        // The same counter goes to the ranking and, through counters, to the HUD, so the places
        // and the course strip rest on one distance.
        race.allDistance.push_back(&counter);
        counters.push_back(&counter);
    }
    auto& ui = managers.AddComponent<standings::UiManager>();
    ui.Myplayer = gm.MainPlayer;
    ui.NameList = names;
    // The player's finish asks for the leaderboard; the vehicle rules cannot see this library.
    vehicle::PlayerTrigger::requestLeaderboard = [] {
        // The board is looked up when the player finishes, not captured here, so the static
        // callback keeps no pointer into this scene and writes an error line when there is no
        // board.
        if (standings::UiManager* board = standings::UiManager::ins.get())
            board->finishOnce = true;
        else
            platform::Log::error("PlayerTrigger: no leaderboard in this scene");
    };

    // Without a "Hud" group the widgets go straight onto the canvas.
    GameObject* hud = canvas.findChild("Hud");
    buildRaceHud(hud ? *hud : canvas, gm, racerColours, counters);
    buildLeaderboard(*gm.RankPanel, ui);
    buildMultiplier(*gm.MultiplierPanel, gm);
    buildUpgrade(*gm.UpgradePanel);
}

}  // namespace scenes
