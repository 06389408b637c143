// The ad event catalogue: every one of the 168 values writes exactly its tag (or nothing, or
// the interstitial offline line), worked out here from the families of steps, kinds and tiers
// rather than copied from the code's table.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ads/AdmobGA_Helper.h"
#include "platform/core/Log.h"

namespace {

using ads::AdmobGA_Helper;
using ads::AdmobGAEvents;

// Sends every event value through GA_Log and checks the log line it leaves, or that it leaves
// none. The expected lines start from the one-off tags, and each family row then adds one value
// per tier letter. A value missing from that map must stay silent; the silent ones are gathered
// and held against a list written by hand, so a family that is lost on either side shows up. Two
// smaller tests tie enumerator names to their numbers and check that free text is logged as given.
struct Family {
    const char* step;
    // The value of the first tier; the other tiers take the values straight after it.
    int first;
    const char* kind;
    // One letter per value, in order, so the length of this string is also how many values the
    // family covers: "H" claims one, "HM" two.
    const char* tiers = "HML";
    // Closes the tag. The comparison is case-sensitive, which is why the one family that ends in
    // "_ECPM" has to override it.
    const char* suffix = "_Ecpm";
};

// A row names only what differs from the defaults. The first one stands for values 2, 3 and 4:
// Admob_iAd_Request_H_Ecpm, then the same with M and with L. Designated initialisers must keep the
// order of the struct's fields.
const Family kFamilies[] = {
    {.step = "Request", .first = 2, .kind = "iAd"},
    {.step = "Request", .first = 5, .kind = "vAd"},
    {.step = "Request", .first = 8, .kind = "rAd"},
    {.step = "Request", .first = 83, .kind = "SB"},
    {.step = "Request", .first = 86, .kind = "AB"},
    {.step = "Request", .first = 89, .kind = "SMB"},
    {.step = "Request", .first = 92, .kind = "MB"},
    {.step = "Loaded", .first = 12, .kind = "iAd"},
    {.step = "Loaded", .first = 15, .kind = "vAd", .suffix = "_ECPM"},
    {.step = "Loaded", .first = 18, .kind = "rAd", .tiers = "H"},
    {.step = "Loaded", .first = 107, .kind = "SB"},
    {.step = "Loaded", .first = 110, .kind = "AB"},
    {.step = "Loaded", .first = 113, .kind = "SMB"},
    {.step = "Loaded", .first = 116, .kind = "MB"},
    {.step = "ShowCall", .first = 21, .kind = "iAd"},
    {.step = "ShowCall", .first = 24, .kind = "vAd"},
    {.step = "ShowCall", .first = 27, .kind = "rAd"},
    {.step = "ShowCall", .first = 95, .kind = "SB"},
    {.step = "ShowCall", .first = 98, .kind = "AB"},
    {.step = "ShowCall", .first = 101, .kind = "SMB"},
    {.step = "ShowCall", .first = 104, .kind = "MB"},
    {.step = "WillDisplay", .first = 31, .kind = "iAd"},
    {.step = "WillDisplay", .first = 34, .kind = "vAd"},
    {.step = "WillDisplay", .first = 37, .kind = "rAd"},
    {.step = "Displayed", .first = 41, .kind = "iAd"},
    {.step = "Displayed", .first = 44, .kind = "vAd"},
    {.step = "Displayed", .first = 47, .kind = "rAd"},
    {.step = "Displayed", .first = 131, .kind = "SB"},
    {.step = "Displayed", .first = 134, .kind = "AB"},
    {.step = "Displayed", .first = 137, .kind = "SMB"},
    {.step = "Displayed", .first = 140, .kind = "MB"},
    {.step = "NoInventory", .first = 51, .kind = "iAd"},
    {.step = "NoInventory", .first = 54, .kind = "vAd"},
    {.step = "NoInventory", .first = 57, .kind = "rAd"},
    {.step = "NoInventory", .first = 119, .kind = "SB"},
    {.step = "NoInventory", .first = 122, .kind = "AB"},
    {.step = "NoInventory", .first = 125, .kind = "SMB"},
    {.step = "NoInventory", .first = 128, .kind = "MB"},
    {.step = "Started", .first = 60, .kind = "rAd"},
    {.step = "Reward", .first = 63, .kind = "rAd", .tiers = "HM"},
    {.step = "Closed", .first = 70, .kind = "iAd"},
    {.step = "Closed", .first = 73, .kind = "vAd"},
    {.step = "Closed", .first = 76, .kind = "rAd"},
};

// Tags that carry no tier letter, and 160, which does not even start with "Admob_".
const std::map<int, std::string> kOddTags = {
    {0, "Admob_Initializing"},
    {1, "Admob_Initialized"},
    {67, "Admob_iAd_Clicked"},
    {68, "Admob_vAd_Clicked"},
    {69, "Admob_rAd_Clicked"},
    {80, "Admob_Adapters_Initialized"},
    {81, "Admob_Adapters_NotInitialized"},
    {82, "Admob_rAd_RewardFailedToShow"},
    {160, "QV >> Admob_iad_ShowCall_Offline"},
};

// What sending each value writes: one line, or none.
std::map<int, std::string> expectedLines() {
    // Starting from the one-off tags lets the duplicate check below also catch a family that runs
    // into one of them.
    std::map<int, std::string> out = kOddTags;
    for (const Family& f : kFamilies) {
        std::string tiers = f.tiers;
        for (size_t i = 0; i < tiers.size(); ++i) {
            // For the Reward row, first 63 with tiers "HM" gives 63 for H and 64 for M; 65 stays
            // free and belongs to the silent values.
            int v = f.first + static_cast<int>(i);
            // Has to come before the assignment, which would replace the earlier tag without a
            // word.
            EXPECT_EQ(out.count(v), 0u) << "value " << v << " is in two families";
            // The kind goes before the step in the tag, the other way round from the rows.
            out[v] = std::string("Admob_") + f.kind + "_" + f.step + "_" + tiers[i] + f.suffix;
        }
    }
    return out;
}

// The log stays off the terminal while a test writes lines, and comes back however the test ends.
struct AdEventCatalogueTest : ::testing::Test {
    void SetUp() override { platform::Log::setStderr(false); }
    void TearDown() override { platform::Log::setStderr(true); }
};

TEST_F(AdEventCatalogueTest, EveryValueWritesItsTagOrNothing) {
    const std::map<int, std::string> expected = expectedLines();
    std::vector<int> silent;
    for (int v = 0; v < ads::kAdmobGAEventCount; ++v) {
        // Built anew for each value, so the counts below concern that value alone.
        platform::LogCapture log;
        AdmobGA_Helper::GA_Log(static_cast<AdmobGAEvents>(v));
        auto it = expected.find(v);
        if (it == expected.end()) {
            // The message is evaluated only when the check fails, that is when there is a line, so
            // front() is never called on an empty list.
            EXPECT_TRUE(log.lines().empty()) << "value " << v << " wrote " << log.lines().front();
            silent.push_back(v);
            continue;
        }
        // Fatal, because the next check reads the first line.
        ASSERT_EQ(log.lines().size(), 1u) << "value " << v;
        EXPECT_EQ(log.lines()[0], it->second) << "value " << v;
    }
    // The values with no tag, as a list.
    std::vector<int> none = {11, 19, 20, 30, 40, 50, 65, 66, 79};
    // Together with the nine above, these two ranges make 33 silent values; 126 from the families
    // and 9 one-off tags bring the total to 168. The gap at 160 is the offline line.
    for (int v = 143; v <= 159; ++v) none.push_back(v);
    for (int v = 161; v <= 167; ++v) none.push_back(v);
    // Vectors compare in order: the loop collects the silent values in rising order, so the list
    // must rise too.
    EXPECT_EQ(silent, none);
}

// The test above works on bare numbers and would not notice a name that moved to another value.
// These rows pin names from the first value to the last, with some at points between.
TEST_F(AdEventCatalogueTest, NamesSitAtTheirValues) {
    struct Row {
        AdmobGAEvents value;
        int number;
    };
    const Row rows[] = {
        {.value = AdmobGAEvents::Initializing, .number = 0},
        {.value = AdmobGAEvents::LoadRewardedInterstitialAd, .number = 11},
        {.value = AdmobGAEvents::VideoAdLoaded_L_ECPM, .number = 17},
        {.value = AdmobGAEvents::AdaptersNotInitialized, .number = 81},
        {.value = AdmobGAEvents::MediumBannerNoInventory_L_Ecpm, .number = 130},
        {.value = AdmobGAEvents::InterstialOffline, .number = 160},
        {.value = AdmobGAEvents::ShowApp_Open_LowEcpm, .number = 167},
    };
    for (const Row& r : rows) EXPECT_EQ(static_cast<int>(r.value), r.number);
}

TEST_F(AdEventCatalogueTest, LogGAEventWritesTheTextUnchanged) {
    platform::LogCapture log;
    AdmobGA_Helper::LogGAEvent("any text, QV >> kept");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "any text, QV >> kept");
}

}  // namespace
