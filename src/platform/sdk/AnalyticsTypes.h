#pragma once
// The values the analytics SDK sandbox hands to and takes from its callers: the dependency
// status, an event with its parameters, unique id and time, and the result of a log call.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// What the SDK's dependency check reports: available, or why the SDK cannot be used.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

// The status's name as the SDK prints it ("Available", "UnavailableMissing", ...).
const char* dependencyStatusName(DependencyStatus status);

using AnalyticsValue = std::variant<std::int64_t, double, std::string>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
    bool operator==(const AnalyticsParameter&) const = default;
};

// One logged event as the SDK keeps and sends it.
struct AnalyticsEvent {
    std::string id;  // 32 lower-case hex digits, unique per event
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    std::int64_t timeUnixNano = 0;  // wall-clock time of the log call
};

// Why a log call was refused.
enum class AnalyticsFailure {
    None,
    InvalidName,       // empty, too long, a character other than letters, digits and '_', or not
                       // starting with a letter
    InvalidParameter,  // a parameter name that breaks the same rules, or a text value too long
    Refused,           // refused by a test's configuration (AnalyticsSdk::refuse...)
};

const char* analyticsFailureName(AnalyticsFailure failure);

// The outcome of a log call. A failed call records and sends nothing; the message says why in
// a form fit for a log line.
struct [[nodiscard]] LogEventResult {
    AnalyticsFailure failure = AnalyticsFailure::None;
    std::string message;

    bool ok() const { return failure == AnalyticsFailure::None; }
    explicit operator bool() const { return ok(); }
};

// The service's rules for event and parameter names.
inline constexpr std::size_t kMaxAnalyticsNameLength = 40;
inline constexpr std::size_t kMaxAnalyticsTextValueLength = 100;

// Empty when `name` is a valid event or parameter name; otherwise why not.
std::string analyticsNameFault(std::string_view name);

}  // namespace platform
