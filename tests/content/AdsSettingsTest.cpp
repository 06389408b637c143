// The ads and consent settings file: the shipped file reads whole, every key lands in its
// field, and every fault is one line naming its table and key.
#include <gtest/gtest.h>

#include "content/AdsSettings.h"

namespace {

// The values checked here pin the shipped settings file itself, so changing one of them in that
// file means changing it here too. The fault text after each assertion is evaluated only when the
// assertion fails, so front() is not called on the empty list of a good load.
TEST(AdsSettingsTest, TheShippedFileReadsWithoutFaults) {
    content::AdsSettingsLoad load = content::loadAdsSettingsFile(content::defaultAdsSettingsFile());
    ASSERT_TRUE(load.ok()) << load.faults.front();
    const content::AdsSettings& s = load.settings;
    EXPECT_TRUE(s.enableTestAds);
    EXPECT_EQ(s.test.ADMOB_REWARDED_AD_ID, "sandbox-test/rewarded");
    EXPECT_EQ(s.android.ADMOB_AppOpen_AD_ID, "sandbox/racer/app-open");
    // An ASSERT, because the next line indexes the list: with EXPECT an empty list would be read
    // out of bounds instead of ending the test.
    ASSERT_EQ(s.sdk.adapters.size(), 2u);
    EXPECT_NE(s.sdk.adapters[0].name.find("MobileAds"), std::string::npos);
    EXPECT_EQ(s.sdk.kind(platform::AdKind::Rewarded).duration, 15);
}

// The numbers in the sandbox tables all differ (3, 0.1, 0.2, 0.3, 25, 40, 0.25 and 2), so a key
// read into its neighbour's field shows up as a wrong value. Keep them distinct when adding a key.
TEST(AdsSettingsTest, KeysLandInTheirFields) {
    content::AdsSettingsLoad load = content::parseAdsSettings(R"(
[manager]
enable_test_ads = false
banner_position = "Top"
medium_banner_position = "Center"
banner_size = "Adaptive"
[ids.android]
banner = "b"
[links]
privacy = "https://example.com/p"
[sandbox]
user = "close-early"
close_early_after = 3
fail_show_chance = 0.1
duplicate_callbacks = 0.2
late_callbacks = 0.3
late_by = 25
offline_flip_every = 40
[sandbox.interstitial]
fill = 0.25
latency = 2
[[sandbox.adapter]]
name = "only.MobileAds"
ready = false
description = "Timeout"
[consent]
device_in_eea = true
answer = "do-not-consent"
)",
                                                              "t.toml");
    ASSERT_TRUE(load.ok()) << load.faults.front();
    const content::AdsSettings& s = load.settings;
    EXPECT_FALSE(s.enableTestAds);
    EXPECT_EQ(s.bannerPos, platform::AdPosition::Top);
    EXPECT_EQ(s.mediumBannerPos, platform::AdPosition::Center);
    EXPECT_EQ(s.bannerSize, ads::AdmobAdsManager::BannerSize::Adaptive);
    EXPECT_EQ(s.android.ADMOB_BANNER_AD_ID, "b");
    EXPECT_EQ(s.privacyLink, "https://example.com/p");
    EXPECT_EQ(s.sdk.user, platform::AdUser::CloseEarly);
    EXPECT_FLOAT_EQ(s.sdk.closeEarlyAfter, 3);
    // The chances are compared as doubles, which works only while they are read and stored as
    // doubles: 0.1 kept as a float and widened again differs from 0.1 by about 1.5e-9, and the
    // check would fail.
    EXPECT_DOUBLE_EQ(s.sdk.failShowChance, 0.1);
    EXPECT_DOUBLE_EQ(s.sdk.duplicateChance, 0.2);
    EXPECT_DOUBLE_EQ(s.sdk.lateChance, 0.3);
    EXPECT_FLOAT_EQ(s.sdk.lateBy, 25);
    EXPECT_FLOAT_EQ(s.sdk.offlineFlipEvery, 40);
    EXPECT_DOUBLE_EQ(s.sdk.kind(platform::AdKind::Interstitial).fill, 0.25);
    EXPECT_FLOAT_EQ(s.sdk.kind(platform::AdKind::Interstitial).latency, 2);
    // The list must hold just the one table from the text; an entry added beside it would fail
    // here.
    ASSERT_EQ(s.sdk.adapters.size(), 1u);
    EXPECT_FALSE(s.sdk.adapters[0].ready);
    EXPECT_TRUE(s.consent.deviceInEea);
    EXPECT_EQ(s.consent.answer, platform::ConsentAnswer::DoNotConsent);
}

// Each fault is compared whole, so its wording is part of the contract: the source name passed in,
// the table, then the key and what it accepts. Adapter tables carry no usable name when theirs is
// absent, so they are told apart by position, counted from 1.
TEST(AdsSettingsTest, EachFaultIsOneLine) {
    struct Case {
        const char* text;
        const char* fault;
    };
    // Each text must contain a single fault, since the loop demands a list of exactly one.
    const Case cases[] = {
        {.text = "[manager]\ncolour = 1\n", .fault = "t.toml: [manager] 'colour' is not a known key"},
        {.text = "[sandbox.banner]\nfill = 2\n",
         .fault = "t.toml: [sandbox.banner] fill must be a number from 0 to 1"},
        {.text = "[sandbox]\nduplicate_callbacks = 1.5\n",
         .fault = "t.toml: [sandbox] duplicate_callbacks must be a number from 0 to 1"},
        {.text = "[manager]\nbanner_size = \"Huge\"\n",
         .fault = "t.toml: [manager] banner_size must be one of Adaptive, LeaderBoard, Small, Smart"},
        {.text = "[consent]\ndevice_in_eea = \"yes\"\n",
         .fault = "t.toml: [consent] device_in_eea must be true or false"},
        {.text = "[[sandbox.adapter]]\nready = true\n",
         .fault = "t.toml: [[sandbox.adapter]] #1 name must be given"},
        {.text = "sandbox = 3\n", .fault = "t.toml: sandbox must be a table"},
    };
    for (const Case& c : cases) {
        content::AdsSettingsLoad load = content::parseAdsSettings(c.text, "t.toml");
        ASSERT_EQ(load.faults.size(), 1u) << c.text;
        EXPECT_EQ(load.faults[0], c.fault);
    }
    // A header without its closing bracket breaks the syntax of the whole text. Only the failure
    // is checked, not the message.
    EXPECT_FALSE(content::parseAdsSettings("[sandbox\n", "t.toml").ok());
}

}  // namespace
