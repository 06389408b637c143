// The OTLP/HTTP JSON encoding of analytics events: values of each kind, and text that a
// collector could not read otherwise.
#include "platform/sdk/OtlpLogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

using platform::AnalyticsEvent;
using platform::OtlpLogs;
using Json = nlohmann::json;

namespace {

// Events are encoded, parsed back with a JSON library and compared as values, so spacing and
// member order do not matter. This helper turns a record's list of key and value objects into a
// map for lookup by key; a missing field throws and fails the test.
std::map<std::string, Json> attributesOf(const Json& record) {
    std::map<std::string, Json> out;
    for (const Json& a : record.at("attributes")) out[a.at("key")] = a.at("value");
    return out;
}

TEST(OtlpLogsTest, ParameterValuesKeepTheirKind) {
    const double inf = std::numeric_limits<double>::infinity();
    // The count is -(2^53 + 1), which a double would round to -9007199254740992. JSON has no
    // literal for NaN or the infinities, and the byte \xff is not valid UTF-8, so the parse below
    // would throw if it were passed through raw.
    AnalyticsEvent e{"00000000000000000000000000000001",
                     "Level",
                     {{"count", std::int64_t{-9007199254740993}},
                      {"ratio", 0.125},
                      {"nan", std::nan("")},
                      {"up", inf},
                      {"down", -inf},
                      {"text", std::string("a\"b\\c\n\xff")}},
                     1'766'592'000'123'456'789};
    Json j = Json::parse(OtlpLogs::encode({e}, "svc"));
    const Json& rec = j.at("resourceLogs").at(0).at("scopeLogs").at(0).at("logRecords").at(0);
    EXPECT_EQ(rec.at("timeUnixNano"), "1766592000123456789") << "64-bit times as decimal text";
    auto a = attributesOf(rec);
    EXPECT_EQ(a["count"], Json({{"intValue", "-9007199254740993"}})) << "no precision lost to a double";
    EXPECT_EQ(a["ratio"], Json({{"doubleValue", 0.125}}));
    EXPECT_EQ(a["nan"], Json({{"stringValue", "NaN"}}));
    EXPECT_EQ(a["up"], Json({{"stringValue", "Infinity"}}));
    EXPECT_EQ(a["down"], Json({{"stringValue", "-Infinity"}}));
    std::string text = a["text"].at("stringValue");
    // The first six bytes are a, quote, b, backslash, c and newline; what replaces \xff is left
    // open.
    EXPECT_EQ(text.substr(0, 6), "a\"b\\c\n") << "escaped, and read back as it was";
    EXPECT_EQ(OtlpLogs::eventIds(OtlpLogs::encode({e}, "svc")), std::vector<std::string>{e.id});
}

TEST(OtlpLogsTest, AnEmptyBatchIsAValidRequest) {
    Json j = Json::parse(OtlpLogs::encode({}, "svc"));
    EXPECT_TRUE(j.at("resourceLogs").at(0).at("scopeLogs").at(0).at("logRecords").empty());
}

}  // namespace
