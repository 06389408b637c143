/*
 * Turns a batch of analytics events into one OTLP JSON request, and reads event ids and names back
 * out of such a body. encode() builds a record per event from the small helpers that wrap keys and
 * typed values, then nests the records under one scope and one resource. Both readers go through
 * recordAttribute(), which depends on the "event.id" and "event.name" attributes encode() writes.
 * No state is kept between calls.
 */
#include "platform/sdk/OtlpLogs.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

using Json = nlohmann::json;

constexpr int kSeverityInfo = 9;

Json stringValue(std::string_view text) {
    return {{"stringValue", std::string(text)}};
}

Json attribute(std::string_view key, Json value) {
    return {{"key", std::string(key)}, {"value", std::move(value)}};
}

Json anyValue(const AnalyticsValue& v) {
    // Sent as text because many JSON readers hold numbers as doubles, which cannot represent every
    // integer above 2^53, such as 9007199254740993.
    if (const auto* i = std::get_if<std::int64_t>(&v)) return {{"intValue", std::to_string(*i)}};
    if (const auto* d = std::get_if<double>(&v)) {
        // JSON has no literal for NaN or infinity, and the library would write null for them.
        if (std::isfinite(*d)) return {{"doubleValue", *d}};
        return stringValue(std::isnan(*d) ? "NaN" : (*d > 0 ? "Infinity" : "-Infinity"));
    }
    return stringValue(std::get<std::string>(v));
}

// Each log record's attribute `key` as text, for the readers below.
std::vector<std::string> recordAttribute(std::string_view body, std::string_view key) {
    std::vector<std::string> out;
    // Parsing without exceptions: malformed text gives a discarded value, which is not an object,
    // so the result is empty.
    Json j = Json::parse(body, nullptr, false);
    if (!j.is_object()) return out;
    for (const Json& rl : j.value("resourceLogs", Json::array()))
        for (const Json& sl : rl.value("scopeLogs", Json::array()))
            for (const Json& rec : sl.value("logRecords", Json::array()))
                for (const Json& a : rec.value("attributes", Json::array()))
                    if (a.value("key", "") == key) out.push_back(a["value"].value("stringValue", ""));
    return out;
}

}  // namespace

std::string OtlpLogs::encode(const std::vector<AnalyticsEvent>& events, std::string_view serviceName) {
    Json records = Json::array();
    for (const AnalyticsEvent& e : events) {
        Json attributes = Json::array();
        attributes.push_back(attribute("event.name", stringValue(e.name)));
        attributes.push_back(attribute("event.id", stringValue(e.id)));
        for (const AnalyticsParameter& p : e.parameters)
            attributes.push_back(attribute(p.name, anyValue(p.value)));
        std::string time = std::to_string(e.timeUnixNano);
        records.push_back({
            {"timeUnixNano", time},
            {"observedTimeUnixNano", time},
            {"severityNumber", kSeverityInfo},
            {"severityText", "INFO"},
            {"eventName", e.name},
            {"body", stringValue(e.name)},
            {"attributes", std::move(attributes)},
        });
    }
    Json request = {
        {"resourceLogs",
         Json::array({{
             {"resource",
              {{"attributes", Json::array({attribute("service.name", stringValue(serviceName))})}}},
             {"scopeLogs",
              Json::array({{{"scope", {{"name", std::string(kScopeName)}}}, {"logRecords", records}}})},
         }})},
    };
    // Invalid UTF-8 in a name or value becomes the replacement character; the default handler
    // would throw and lose the whole batch.
    return request.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::vector<std::string> OtlpLogs::eventIds(std::string_view body) {
    return recordAttribute(body, "event.id");
}

std::vector<std::string> OtlpLogs::eventNames(std::string_view body) {
    return recordAttribute(body, "event.name");
}

}  // namespace platform
