/*
 * Turns a catalogue row into an event name and sends it. Both sendEvent overloads build the name
 * with the matching eventName and end in sendEventNamed, which looks up the live logger again on
 * each call.
 */
#include "analytics/EventCatalogue.h"

#include <cassert>

#include "analytics/FirebaseHandler.h"
#include "platform/core/Log.h"

namespace analytics {

std::string eventName(GameEvent e, int number) {
    const GameEventInfo& info = eventInfo(e);
    assert(info.numbered && "this event takes no number");
    // SuccessCashLevel with number 3 gives "Success_Cash_Level_3"; the assert above is compiled
    // out under NDEBUG.
    return std::string(info.name) + std::to_string(number);
}

std::string eventName(GameEvent e) {
    const GameEventInfo& info = eventInfo(e);
    assert(!info.numbered && "this event needs its number");
    return std::string(info.name);
}

bool sendEvent(GameEvent e, int number) {
    return sendEventNamed(eventName(e, number));
}

bool sendEvent(GameEvent e) {
    return sendEventNamed(eventName(e));
}

bool sendEventNamed(const std::string& name) {
    FirebaseHandler* fb = FirebaseHandler::instance.get();
    if (!fb) return false;
    platform::LogEventResult r = fb->LogEvent(name);
    if (!r) platform::Log::error("analytics: event " + name + " not logged: " + r.message);
    return r.ok();
}

}  // namespace analytics
