#pragma once
// Logging: the debug-log wrapper the ad code writes through. Log(message) writes the message,
// as its default text form, to the debug log as one line, unconditionally.
#include <sstream>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace analytics {

class Logging {
  public:
    static void Log(std::string_view message) { platform::Log::info(message); }
    static void Log(const std::string& message) { platform::Log::info(message); }
    static void Log(const char* message) { platform::Log::info(message ? message : ""); }
    // Any other value (a number, a flag) as it prints.
    template <class T>
    static void Log(const T& message) {
        std::ostringstream text;
        text << message;
        platform::Log::info(text.str());
    }
};

}  // namespace analytics
