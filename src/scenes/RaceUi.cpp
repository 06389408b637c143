/*
 * Builds the race screen as a tree of widgets under one canvas and stores the parts the race flow
 * needs in GameManager. Small factories stack on each other: a placed rectangle becomes a label or
 * a button, and a label becomes an outlined one. Creation order matters, because later siblings
 * lie over earlier ones, so the result panels come last. Most parts that belong to a later stage
 * start inactive and wait for the race flow. Object names matter too, since other scene builders
 * look some of them up afterwards.
 */
#include "scenes/RaceUi.h"

#include "game/CameraSmoothFollow.h"
#include "game/FormTable.h"
#include "game/LevelButtons.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "scenes/UiColours.h"

namespace scenes {

using game::GameManager;
using platform::GameObject;
using platform::Vec2;

// The anchor is a fraction of the parent with y pointing up, and the position is an offset from it
// in canvas units. With anchor {0.5, 1}, a y of -96 therefore lies 96 units below the top edge.
GameObject& RaceUi::widget(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                           Vec2 size) {
    GameObject& o = parent.createChild(name);
    auto& rt = o.AddComponent<platform::RectTransform>();
    rt.anchor = anchor;
    rt.size = size;
    rt.setAnchoredPosition(position);
    return o;
}

// The box is derived from the font size alone, not from the text: size 64 gives 512 by 89.6.
// Callers with very large type set their own size afterwards.
GameObject& RaceUi::label(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                          const std::string& text, float fontSize) {
    GameObject& o = widget(parent, name, anchor, position, {fontSize * 8, fontSize * 1.4f});
    auto& t = o.AddComponent<platform::Text>(text);
    t.fontSize = fontSize;
    return o;
}

// The button has no action until the caller binds one. An empty caption creates no "Caption"
// child, so code that looks for that child must allow for null.
GameObject& RaceUi::button(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                           const std::string& caption) {
    GameObject& o = widget(parent, name, anchor, position, size);
    o.AddComponent<platform::Image>("button").color = colours::kButton;
    o.AddComponent<platform::Button>();
    if (!caption.empty())
        label(o, "Caption", {0.5f, 0.5f}, {0, 0}, caption, 40).GetComponent<platform::Text>()->color =
            colours::kInk;
    return o;
}

GameObject& RaceUi::pauseButton(GameObject& parent, Vec2 anchor, Vec2 position) {
    // Headless nothing takes the request, so nothing changes there.
    GameObject& pause = button(parent, "PauseButton", anchor, position, {116, 116}, "");
    pause.GetComponent<platform::Image>()->sprite = "hud:pause";
    // The lambda captures the world rather than the button and looks the UI system up when
    // pressed, so the same button works on the race canvas and the hub canvas.
    pause.GetComponent<platform::Button>()->onClick(
        [w = &pause.world()] { w->system<platform::UiSystem>().requestPause(); }, "Pause");
    return pause;
}

// For text drawn straight over the 3-D view, where the background colour keeps changing.
GameObject& RaceUi::outlined(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                             const std::string& text, float fontSize) {
    GameObject& o = label(parent, name, anchor, position, text, fontSize);
    o.GetComponent<platform::Text>()->outline = colours::kOutline;
    return o;
}

namespace {

constexpr Vec2 kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f}, kCentre{0.5f, 0.5f};
constexpr Vec2 kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f};

// Card slot positions along the bottom of the screen (cards 1, 2, 3 from left to right).
constexpr float kSlotX[3] = {-300, 0, 300};
// Slots are 300 apart and cards 240 wide, which leaves a gap of 60 between neighbours.
constexpr Vec2 kCardSize{240, 240};

platform::Text* textOf(GameObject& o) {
    return o.GetComponent<platform::Text>();
}

// The alpha passed in is ignored: {0.1, 0.2, 0.1, 0.9} is drawn with alpha 1.
GameObject& panel(GameObject& parent, const std::string& name, platform::Color colour) {
    GameObject& p = RaceUi::widget(parent, name, kCentre, {0, 0}, {900, 1200});
    p.AddComponent<platform::Image>("panel").color = {colour.r, colour.g, colour.b, 1};  // opaque
    p.SetActive(false);
    return p;
}

}  // namespace

// Set gm.PlayerCamera before calling this, or the view button gets no action. Call it once per
// GameManager, because the unlock pictures are appended to a list rather than assigned.
void RaceUi::build(GameObject& parent, GameManager& gm) {
    GameObject& canvas = parent.createChild("RaceCanvas");
    canvas.AddComponent<platform::Canvas>();
    canvas.AddComponent<platform::RectTransform>().size = platform::Canvas::kReferenceSize;

    // Labels along the top, each number under its caption.
    outlined(canvas, "LevelCaption", kTop, {0, -36}, "Level", 32);
    gm.LevelText = textOf(outlined(canvas, "LevelText", kTop, {0, -96}, "Level 1", 64));
    outlined(canvas, "CashCaption", kTopLeft, {250, -36}, "Cash", 32);
    gm.TotalBonusText = textOf(outlined(canvas, "TotalBonusText", kTopLeft, {250, -90}, "0", 52));
    outlined(canvas, "UpgradeCashCaption", kTopRight, {-220, -36}, "Upgrade cash", 32);
    gm.UpgradeCashText = textOf(outlined(canvas, "UpgradeCashText", kTopRight, {-220, -90}, "0", 52));
    GameObject& bonus = outlined(canvas, "BonusText", kCentre, {0, 400}, "", 96);
    bonus.SetActive(false);
    gm.BonusText = textOf(bonus);
    // The race HUD of the standings (StandingsUi) goes here, under the buttons and panels.
    canvas.createChild("Hud");
    // The big words of the start and the finish (RaceBanner shows them).
    GameObject& go = outlined(canvas, "GoBanner", kCentre, {0, 300}, "GO", 220);
    // The size derived from font size 220 would be 1760 by 308, wider than the 1080 units of the
    // full-width widgets, so it is replaced.
    go.GetComponent<platform::RectTransform>()->size = {900, 320};
    textOf(go)->color = colours::kBanner;
    go.SetActive(false);
    GameObject& finish = outlined(canvas, "FinishBanner", kCentre, {0, 200}, "FINISH", 150);
    finish.GetComponent<platform::RectTransform>()->size = {1000, 220};
    textOf(finish)->color = colours::kBanner;
    finish.SetActive(false);

    // Tap to play: the whole lower screen is the play button.
    GameObject& tap =
        button(canvas, "TapPlay", kCentre, {0, -200}, {1080, 1200}, "<size=72>Tap to play</size>");
    // Zero alpha hides the button's image while the object stays active over its whole area, from
    // 400 above the centre to 800 below it.
    tap.GetComponent<platform::Image>()->color = {0, 0, 0, 0};
    if (GameObject* c = tap.findChild("Caption")) {  // white round the edge on the 3-D view
        textOf(*c)->color = {1, 1, 1, 1};
        textOf(*c)->outline = colours::kOutline;
    }
    tap.GetComponent<platform::Button>()->bind(gm, &GameManager::OnPressPlay, "OnPressPlay");
    gm.TapPlay = &tap;

    // In-race buttons; the card panel with the form buttons sits inside, so a climb hides both.
    // 600 pixels above the small banner's strip at the bottom (50 of a phone's 360 points wide,
    // 150 pixels here): its centre stands 450 above the bottom edge.
    GameObject& working = widget(canvas, "WorkingButtons", kBottom, {0, 450}, {1080, 600});
    gm.WorkingButtons = &working;
    // The row's centre is 200 above the bottom of its parent, which itself starts 150 above the
    // screen's bottom edge, so the cards are centred 350 up.
    GameObject& cards = widget(working, "AnimatesButtons", kBottom, {0, 200}, {1080, 300});
    cards.SetActive(false);
    gm.AnimatesButtons = &cards;
    for (int i = 0; i < 3; ++i) {
        GameObject& card =
            widget(cards, "Button" + std::to_string(i + 1), kCentre, {kSlotX[i], 0}, kCardSize);
        card.AddComponent<platform::Image>("card").color = {0.25f, 0.35f, 0.75f, 1};
        // kCards holds pointers to GameManager members, so card i lands in the field for that
        // slot. These backgrounds are created before the form buttons and therefore lie beneath
        // them.
        gm.*game::kCards[static_cast<size_t>(i)] = &card;
    }
    for (const game::FormInfo& f : game::kForms) {
        for (const game::FormButton& fb : f.buttons) {
            // Table entries without a field stand for no button and are skipped.
            if (!fb.field) continue;
            GameObject& b = button(cards, fb.name, kCentre, {kSlotX[fb.card], 0}, kCardSize, "");
            b.GetComponent<platform::Image>()->sprite = std::string("form:") + f.icon;
            // Each button of a form passes the same form name, so the handler learns which form
            // was chosen but not from which card.
            b.GetComponent<platform::Button>()->bind(gm, &GameManager::OnPressChangePlayer,
                                                     std::string(f.buttonName), "OnPressChangePlayer");
            // Buttons with the same card index occupy exactly the same spot, so all start hidden
            // and only one per slot should be shown at a time.
            b.SetActive(false);
            gm.*fb.field = &b;
        }
    }
    // A sibling of the card row, so it can be shown without the cards, yet it still disappears
    // with WorkingButtons. Its lower edge is at 420 and the card row ends at 350, so they do not
    // touch.
    GameObject& nos = button(working, "NosButton", {1, 0}, {-130, 520}, {200, 200}, "Boost");
    nos.GetComponent<platform::Button>()->bind(gm, &GameManager::OnPressNos, "OnPressNos");
    nos.SetActive(false);
    gm.NosButton = &nos;
    // Placed on the canvas itself, so hiding WorkingButtons leaves it on screen.
    GameObject& view = button(canvas, "CameraButton", kTopRight, {-110, -220}, {160, 160}, "View");
    if (gm.PlayerCamera)
        view.GetComponent<platform::Button>()->bind(
            *gm.PlayerCamera, &game::CameraSmoothFollow::OnCameraButtonChnageCameraPoint,
            "OnCameraButtonChnageCameraPoint");
    GameObject& restart = button(canvas, "RestartButton", kTopLeft, {110, -220}, {160, 160}, "Restart");
    restart.GetComponent<platform::Button>()->bind(gm, &GameManager::OnPressResart, "OnPressResart");
    // Its lower edge is 130 below the top and the restart button begins at 140, leaving 10 units
    // between them.
    pauseButton(canvas, kTopLeft, {78, -72});

    // Result panels.
    GameObject& rank = panel(canvas, "RankPanel", {0.1f, 0.1f, 0.2f, 0.9f});
    label(rank, "Title", kTop, {0, -120}, "Standings", 72);
    gm.RankPanel = &rank;

    GameObject& unlock = panel(canvas, "UnlockPanel", {0.1f, 0.2f, 0.1f, 0.9f});
    gm.UnlockPanel = &unlock;
    gm.UnlockProgressText = textOf(label(unlock, "UnlockProgressText", kCentre, {0, -250}, "0%", 96));
    for (int k = 0; k < 6; ++k) {
        // All six pictures share one position, so only one should be active at a time.
        GameObject& pic = widget(unlock, "Unlock" + std::to_string(k + 1), kCentre, {0, 150}, {500, 500});
        pic.AddComponent<platform::Image>("unlock:" + std::to_string(k + 1)).color = {0.2f, 0.2f, 0.2f, 1};
        GameObject& fill = widget(pic, "Fill", kCentre, {0, 0}, {500, 500});
        auto& img = fill.AddComponent<platform::Image>("unlock:" + std::to_string(k + 1));
        // The dark picture stays whole while this brighter copy covers it from 0 to 1; a fill of
        // 0.5 reveals half.
        img.fillAmount = 0;
        img.fillMethod = platform::Image::FillMethod::Vertical;
        pic.SetActive(false);
        // The list holds the dark base images in picture order, not their fills; each fill is
        // reached as the child named "Fill".
        gm.UnlockImage.push_back(pic.GetComponent<platform::Image>());
    }
    GameObject& ok = button(unlock, "OkButton", kBottom, {0, 200}, {400, 150}, "OK");
    // This binding and the one on "No thanks" are direct routes onward. AdPlacements, when built
    // afterwards, clears both and opens its interstitial panel instead.
    ok.GetComponent<platform::Button>()->bind(gm, &GameManager::OnPressNext, "OnPressNext");
    ok.SetActive(false);
    gm.OkButton = &ok;
    GameObject& get = button(unlock, "GetButton", kBottom, {0, 380}, {400, 150}, "Get");
    // AdPlacements likewise replaces this action, with one that saves a reward number and opens
    // the rewarded panel.
    get.GetComponent<platform::Button>()->bind(gm, &GameManager::ShowMultiplierPanel, "ShowMultiplierPanel");
    get.SetActive(false);
    gm.GetButton = &get;
    // It spans 70 to 170 above the panel's bottom and OK spans 125 to 275, so showing both
    // together would make them overlap.
    GameObject& no = button(unlock, "NoThanks", kBottom, {0, 120}, {400, 100}, "No thanks");
    no.GetComponent<platform::Button>()->bind(gm, &GameManager::OnPressNext, "OnPressNext");
    no.SetActive(false);
    gm.NoThanks = &no;

    // The multiplier and upgrade panels' contents are the standings' (StandingsUi).
    GameObject& multiplier = panel(canvas, "MultiplierPanel", {0.2f, 0.1f, 0.1f, 0.9f});
    gm.MultiplierPanel = &multiplier;

    GameObject& upgrade = panel(canvas, "UpgradePanel", {0.1f, 0.1f, 0.1f, 0.8f});
    label(upgrade, "Title", kTop, {0, -120}, "Upgrade", 72);
    gm.UpgradePanel = &upgrade;
}

}  // namespace scenes
