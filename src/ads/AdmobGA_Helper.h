#pragma once
// AdmobGA_Helper: sends an ad event, which is one debug log line and nothing else (no ad event
// reaches the analytics service).
//
//   AdmobGA_Helper::GA_Log(AdmobGAEvents::Initializing);   // writes "Admob_Initializing"
//
// Values without a tag write nothing; InterstialOffline writes its own offline line.
#include <string>

#include "ads/AdmobGAEvents.h"
#include "platform/core/Component.h"

namespace ads {

class AdmobGA_Helper : public platform::Component {
  public:
    // Writes the value's tag, if it has one, through LogGAEvent.
    static void GA_Log(AdmobGAEvents log);
    // Writes `log` unchanged as one debug line.
    static void LogGAEvent(const std::string& log);

    // The value's tag, or none.
    static const char* tagOf(AdmobGAEvents log);
};

}  // namespace ads
