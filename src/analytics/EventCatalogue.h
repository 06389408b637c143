#pragma once
// Every analytics event the game sends, one row each, and the one way to send them.
//
//   analytics::sendEvent(analytics::GameEvent::SuccessCashLevel, dropUnlock);
//   analytics::sendEvent(analytics::GameEvent::TwoXReward);
//
// A numbered event's name is its prefix followed by the number in decimal (no leading zeros).
// sendEvent goes through the live FirebaseHandler::instance and sends nothing when there is
// none. When the SDK refuses the event, LogEvent hands the failure back and sendEvent writes
// it as one error line; the caller carries on either way, so a sender's saving steps after
// its event always run.
#include <array>
#include <string>
#include <string_view>

namespace analytics {

enum class GameEvent {
    StartShapeLevel,
    SuccessShapeLevel,
    NextShapeLevel,
    TwoXReward,
    StartCashLevel,
    SuccessCashLevel,
    NextCashLevel,
    Count,
};

struct GameEventInfo {
    GameEvent event;
    std::string_view name;  // the whole name, or the prefix of a numbered one
    bool numbered;          // followed by a level or drop-area index
    std::string_view sender;
};

inline constexpr std::array<GameEventInfo, static_cast<size_t>(GameEvent::Count)> kGameEvents = {{
    {.event = GameEvent::StartShapeLevel,
     .name = "Start_Shape_Level_",
     .numbered = true,
     .sender = "GameManager"},
    {.event = GameEvent::SuccessShapeLevel,
     .name = "Success_Shape_Level_",
     .numbered = true,
     .sender = "PlayerTrigger"},
    {.event = GameEvent::NextShapeLevel,
     .name = "Next_Shape_Level_",
     .numbered = true,
     .sender = "GameManager"},
    {.event = GameEvent::TwoXReward, .name = "2X_Reward", .numbered = false, .sender = "NeddleTrigger"},
    {.event = GameEvent::StartCashLevel,
     .name = "Start_Cash_Level_",
     .numbered = true,
     .sender = "BuyObject"},
    {.event = GameEvent::SuccessCashLevel,
     .name = "Success_Cash_Level_",
     .numbered = true,
     .sender = "BuyObject"},
    {.event = GameEvent::NextCashLevel, .name = "Next_Cash_Level_", .numbered = true, .sender = "BuyObject"},
}};

constexpr const GameEventInfo& eventInfo(GameEvent e) {
    return kGameEvents[static_cast<size_t>(e)];
}

// Rows in enum order, so eventInfo is a plain index.
constexpr bool catalogueInOrder() {
    for (size_t i = 0; i < kGameEvents.size(); ++i)
        if (static_cast<size_t>(kGameEvents[i].event) != i) return false;
    return true;
}
static_assert(catalogueInOrder(), "kGameEvents rows must follow GameEvent's order");

// The event's name: prefix + number for a numbered event, the name alone for the others.
std::string eventName(GameEvent e, int number);
std::string eventName(GameEvent e);

// Sends the event through the live logger; true when it was logged, false when there is no
// logger or the SDK refused it (then one error line was written).
bool sendEvent(GameEvent e, int number);
bool sendEvent(GameEvent e);
// Sends an event by its full name, for a name built elsewhere; same rules as above.
bool sendEventNamed(const std::string& name);

}  // namespace analytics
