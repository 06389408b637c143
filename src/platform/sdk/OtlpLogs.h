#pragma once
// Analytics events as OpenTelemetry logs in the OTLP/HTTP JSON encoding, so any standard
// collector (its otlphttp receiver, POST /v1/logs, Content-Type application/json) takes them.
//
// A batch is one ExportLogsServiceRequest: one resource (attribute service.name = the app's
// name, given by the app) with one scope ("analytics"), and one log record per event:
//   timeUnixNano / observedTimeUnixNano  the time of the log call, as decimal text
//   severityNumber 9, severityText "INFO"
//   eventName                            the event's name
//   body                                 the event's name as a string value
//   attributes                           "event.name" (the name again, for collectors that
//                                        predate eventName), "event.id" (the unique id, by
//                                        which a receiver recognises an event sent twice) and
//                                        one attribute per parameter (intValue as decimal
//                                        text, doubleValue, stringValue)
// A double that is not finite is sent as the string value "NaN", "Infinity" or "-Infinity".
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/AnalyticsTypes.h"

namespace platform {

class OtlpLogs {
  public:
    static constexpr std::string_view kContentType = "application/json";
    static constexpr std::string_view kLogsPath = "/v1/logs";
    static constexpr std::string_view kScopeName = "analytics";

    static std::string encode(const std::vector<AnalyticsEvent>& events, std::string_view serviceName);
    // The event ids a body made by encode() carries, in order (for tests and receivers).
    static std::vector<std::string> eventIds(std::string_view body);
    // The event names likewise.
    static std::vector<std::string> eventNames(std::string_view body);
};

}  // namespace platform
