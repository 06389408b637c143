#include "ads/AdmobGA_Helper.h"

#include <array>

#include "platform/core/Log.h"

namespace ads {

namespace {

// The event tag of each value up to 160 (none where the value has no tag). Most tags read
// "Admob_" + kind + "_" + step + "_" + tier + "_Ecpm", with the three values of a family
// taking the tiers H, M, L in order; the odd ones out are written as they are.
constexpr std::array<const char*, 161> kTags = {
    "Admob_Initializing",             // 0 Initializing
    "Admob_Initialized",              // 1 Initialized
    "Admob_iAd_Request_H_Ecpm",       // 2 LoadInterstitialHighAd
    "Admob_iAd_Request_M_Ecpm",       // 3 LoadInterstitialMediumAd
    "Admob_iAd_Request_L_Ecpm",       // 4 LoadInterstitialLowAd
    "Admob_vAd_Request_H_Ecpm",       // 5 LoadVideoAd_High_ECPM
    "Admob_vAd_Request_M_Ecpm",       // 6 LoadVideoAd_Medium_ECPM
    "Admob_vAd_Request_L_Ecpm",       // 7 LoadVideoAd_Low_ECPM
    "Admob_rAd_Request_H_Ecpm",       // 8 LoadRewardedAd_H_Ecpm
    "Admob_rAd_Request_M_Ecpm",       // 9 LoadRewardedAd_M_Ecpm
    "Admob_rAd_Request_L_Ecpm",       // 10 LoadRewardedAd_L_Ecpm
    nullptr,                          // 11 LoadRewardedInterstitialAd
    "Admob_iAd_Loaded_H_Ecpm",        // 12 InterstitialAdLoadedHigh
    "Admob_iAd_Loaded_M_Ecpm",        // 13 InterstitialAdLoadedMedium
    "Admob_iAd_Loaded_L_Ecpm",        // 14 InterstitialAdLoadedLow
    "Admob_vAd_Loaded_H_ECPM",        // 15 VideoAdLoaded_H_ECPM
    "Admob_vAd_Loaded_M_ECPM",        // 16 VideoAdLoaded_M_ECPM
    "Admob_vAd_Loaded_L_ECPM",        // 17 VideoAdLoaded_L_ECPM
    "Admob_rAd_Loaded_H_Ecpm",        // 18 RewardedAdLoaded_H_Ecpm
    nullptr,                          // 19 RewardedAdLoaded_M_Ecpm
    nullptr,                          // 20 RewardedAdLoaded_L_Ecpm
    "Admob_iAd_ShowCall_H_Ecpm",      // 21 ShowInterstitialAdHigh
    "Admob_iAd_ShowCall_M_Ecpm",      // 22 ShowInterstitialAdMedium
    "Admob_iAd_ShowCall_L_Ecpm",      // 23 ShowInterstitialAdLow
    "Admob_vAd_ShowCall_H_Ecpm",      // 24 ShowVideoAd_H_ECPM
    "Admob_vAd_ShowCall_M_Ecpm",      // 25 ShowVideoAd_M_ECPM
    "Admob_vAd_ShowCall_L_Ecpm",      // 26 ShowVideoAd_L_ECPM
    "Admob_rAd_ShowCall_H_Ecpm",      // 27 ShowRewardedAd_H_Ecpm
    "Admob_rAd_ShowCall_M_Ecpm",      // 28 ShowRewardedAd_M_Ecpm
    "Admob_rAd_ShowCall_L_Ecpm",      // 29 ShowRewardedAd_L_Ecpm
    nullptr,                          // 30 ShowRewardedInterstitialAd
    "Admob_iAd_WillDisplay_H_Ecpm",   // 31 InterstitialAdWillDisplayHigh
    "Admob_iAd_WillDisplay_M_Ecpm",   // 32 InterstitialAdWillDisplayMedium
    "Admob_iAd_WillDisplay_L_Ecpm",   // 33 InterstitialAdWillDisplayLow
    "Admob_vAd_WillDisplay_H_Ecpm",   // 34 VideoAdWillDisplay_H_ECPM
    "Admob_vAd_WillDisplay_M_Ecpm",   // 35 VideoAdWillDisplay_M_ECPM
    "Admob_vAd_WillDisplay_L_Ecpm",   // 36 VideoAdWillDisplay_L_ECPM
    "Admob_rAd_WillDisplay_H_Ecpm",   // 37 RewardedAdWillDisplay_H_Ecpm
    "Admob_rAd_WillDisplay_M_Ecpm",   // 38 RewardedAdWillDisplay_M_Ecpm
    "Admob_rAd_WillDisplay_L_Ecpm",   // 39 RewardedAdWillDisplay_L_Ecpm
    nullptr,                          // 40 RewardedInterstitialAdWillDisplay
    "Admob_iAd_Displayed_H_Ecpm",     // 41 InterstitialAdDisplayedHigh
    "Admob_iAd_Displayed_M_Ecpm",     // 42 InterstitialAdDisplayedMedium
    "Admob_iAd_Displayed_L_Ecpm",     // 43 InterstitialAdDisplayedLow
    "Admob_vAd_Displayed_H_Ecpm",     // 44 VideoAdDisplayed_H_ECPM
    "Admob_vAd_Displayed_M_Ecpm",     // 45 VideoAdDisplayed_M_ECPM
    "Admob_vAd_Displayed_L_Ecpm",     // 46 VideoAdDisplayed_L_ECPM
    "Admob_rAd_Displayed_H_Ecpm",     // 47 RewardedAdDisplayed_H_Ecpm
    "Admob_rAd_Displayed_M_Ecpm",     // 48 RewardedAdDisplayed_M_Ecpm
    "Admob_rAd_Displayed_L_Ecpm",     // 49 RewardedAdDisplayed_L_Ecpm
    nullptr,                          // 50 RewardedInterstitialAdDisplayed
    "Admob_iAd_NoInventory_H_Ecpm",   // 51 InterstitialAdNoInventoryHigh
    "Admob_iAd_NoInventory_M_Ecpm",   // 52 InterstitialAdNoInventoryMedium
    "Admob_iAd_NoInventory_L_Ecpm",   // 53 InterstitialAdNoInventorylow
    "Admob_vAd_NoInventory_H_Ecpm",   // 54 VideoAdNoInventory_H_ECPM
    "Admob_vAd_NoInventory_M_Ecpm",   // 55 VideoAdNoInventory_M_ECPM
    "Admob_vAd_NoInventory_L_Ecpm",   // 56 VideoAdNoInventory_L_ECPM
    "Admob_rAd_NoInventory_H_Ecpm",   // 57 RewardedAdNoInventory_H_ECPM
    "Admob_rAd_NoInventory_M_Ecpm",   // 58 RewardedAdNoInventory_M_ECPM
    "Admob_rAd_NoInventory_L_Ecpm",   // 59 RewardedAdNoInventory_L_ECPM
    "Admob_rAd_Started_H_Ecpm",       // 60 RewardedAdStarted_H_ECPM
    "Admob_rAd_Started_M_Ecpm",       // 61 RewardedAdStarted_M_ECPM
    "Admob_rAd_Started_L_Ecpm",       // 62 RewardedAdStarted_L_ECPM
    "Admob_rAd_Reward_H_Ecpm",        // 63 RewardedAdReward_H_ECPM
    "Admob_rAd_Reward_M_Ecpm",        // 64 RewardedAdReward_M_ECPM
    nullptr,                          // 65 RewardedAdReward_L_ECPM
    nullptr,                          // 66 RewardedInterstitialAdReward
    "Admob_iAd_Clicked",              // 67 InterstitialAdClicked
    "Admob_vAd_Clicked",              // 68 VideoAdClicked
    "Admob_rAd_Clicked",              // 69 RewardedAdClicked
    "Admob_iAd_Closed_H_Ecpm",        // 70 InterstitialAdClosed_High_ECPM
    "Admob_iAd_Closed_M_Ecpm",        // 71 InterstitialAdClosed_Medium_ECPM
    "Admob_iAd_Closed_L_Ecpm",        // 72 InterstitialAdClosed_Low_ECPM
    "Admob_vAd_Closed_H_Ecpm",        // 73 VideoAdClosed_High_ECPM
    "Admob_vAd_Closed_M_Ecpm",        // 74 VideoAdClosed_Medium_ECPM
    "Admob_vAd_Closed_L_Ecpm",        // 75 VideoAdClosed_Low_ECPM
    "Admob_rAd_Closed_H_Ecpm",        // 76 RewardedAdClosed_H_ECPM
    "Admob_rAd_Closed_M_Ecpm",        // 77 RewardedAdClosed_M_ECPM
    "Admob_rAd_Closed_L_Ecpm",        // 78 RewardedAdClosed_L_ECPM
    nullptr,                          // 79 RewardedInterstitialAdClosed
    "Admob_Adapters_Initialized",     // 80 AdaptersInitialized
    "Admob_Adapters_NotInitialized",  // 81 AdaptersNotInitialized
    "Admob_rAd_RewardFailedToShow",   // 82 RewardedAdFailedToShow
    "Admob_SB_Request_H_Ecpm",        // 83 LoadSmallBanner_H_Ecpm
    "Admob_SB_Request_M_Ecpm",        // 84 LoadSmallBanner_M_Ecpm
    "Admob_SB_Request_L_Ecpm",        // 85 LoadSmallBanner_L_Ecpm
    "Admob_AB_Request_H_Ecpm",        // 86 LoadSmallAdaptiveBanner_H_Ecpm
    "Admob_AB_Request_M_Ecpm",        // 87 LoadSmallAdaptiveBanner_M_Ecpm
    "Admob_AB_Request_L_Ecpm",        // 88 LoadSmallAdaptiveBanner_L_Ecpm
    "Admob_SMB_Request_H_Ecpm",       // 89 LoadSmallSmartBanner_H_Ecpm
    "Admob_SMB_Request_M_Ecpm",       // 90 LoadSmallSmartBanner_M_Ecpm
    "Admob_SMB_Request_L_Ecpm",       // 91 LoadSmallSmartBanner_L_Ecpm
    "Admob_MB_Request_H_Ecpm",        // 92 LoadMediumBanner_H_Ecpm
    "Admob_MB_Request_M_Ecpm",        // 93 LoadMediumBanner_M_Ecpm
    "Admob_MB_Request_L_Ecpm",        // 94 LoadMediumBanner_L_Ecpm
    "Admob_SB_ShowCall_H_Ecpm",       // 95 ShowSmallBanner_H_Ecpm
    "Admob_SB_ShowCall_M_Ecpm",       // 96 ShowSmallBanner_M_Ecpm
    "Admob_SB_ShowCall_L_Ecpm",       // 97 ShowSmallBanner_L_Ecpm
    "Admob_AB_ShowCall_H_Ecpm",       // 98 ShowSmallAdaptiveBanner_H_Ecpm
    "Admob_AB_ShowCall_M_Ecpm",       // 99 ShowSmallAdaptiveBanner_M_Ecpm
    "Admob_AB_ShowCall_L_Ecpm",       // 100 ShowSmallAdaptiveBanner_L_Ecpm
    "Admob_SMB_ShowCall_H_Ecpm",      // 101 ShowSmallSmartBanner_H_Ecpm
    "Admob_SMB_ShowCall_M_Ecpm",      // 102 ShowSmallSmartBanner_M_Ecpm
    "Admob_SMB_ShowCall_L_Ecpm",      // 103 ShowSmallSmartBanner_L_Ecpm
    "Admob_MB_ShowCall_H_Ecpm",       // 104 ShowMediumBanner_H_Ecpm
    "Admob_MB_ShowCall_M_Ecpm",       // 105 ShowMediumBanner_M_Ecpm
    "Admob_MB_ShowCall_L_Ecpm",       // 106 ShowMediumBanner_L_Ecpm
    "Admob_SB_Loaded_H_Ecpm",         // 107 SmallBannerLoaded_H_Ecpm
    "Admob_SB_Loaded_M_Ecpm",         // 108 SmallBannerLoaded_M_Ecpm
    "Admob_SB_Loaded_L_Ecpm",         // 109 SmallBannerLoaded_L_Ecpm
    "Admob_AB_Loaded_H_Ecpm",         // 110 SmallAdaptiveBannerLoaded_H_Ecpm
    "Admob_AB_Loaded_M_Ecpm",         // 111 SmallAdaptiveBannerLoaded_M_Ecpm
    "Admob_AB_Loaded_L_Ecpm",         // 112 SmallAdaptiveBannerLoaded_L_Ecpm
    "Admob_SMB_Loaded_H_Ecpm",        // 113 SmallSmartBannerLoaded_H_Ecpm
    "Admob_SMB_Loaded_M_Ecpm",        // 114 SmallSmartBannerLoaded_M_Ecpm
    "Admob_SMB_Loaded_L_Ecpm",        // 115 SmallSmartBannerLoaded_L_Ecpm
    "Admob_MB_Loaded_H_Ecpm",         // 116 MediumBannerLoaded_H_Ecpm
    "Admob_MB_Loaded_M_Ecpm",         // 117 MediumBannerLoaded_M_Ecpm
    "Admob_MB_Loaded_L_Ecpm",         // 118 MediumBannerLoaded_L_Ecpm
    "Admob_SB_NoInventory_H_Ecpm",    // 119 SmallBannerNoInventory_H_Ecpm
    "Admob_SB_NoInventory_M_Ecpm",    // 120 SmallBannerNoInventory_M_Ecpm
    "Admob_SB_NoInventory_L_Ecpm",    // 121 SmallBannerNoInventory_L_Ecpm
    "Admob_AB_NoInventory_H_Ecpm",    // 122 SmallAdaptiveBannerNoInventory_H_Ecpm
    "Admob_AB_NoInventory_M_Ecpm",    // 123 SmallAdaptiveBannerNoInventory_M_Ecpm
    "Admob_AB_NoInventory_L_Ecpm",    // 124 SmallAdaptiveBannerNoInventory_L_Ecpm
    "Admob_SMB_NoInventory_H_Ecpm",   // 125 SmallSmartBannerNoInventory_H_Ecpm
    "Admob_SMB_NoInventory_M_Ecpm",   // 126 SmallSmartBannerNoInventory_M_Ecpm
    "Admob_SMB_NoInventory_L_Ecpm",   // 127 SmallSmartBannerNoInventory_L_Ecpm
    "Admob_MB_NoInventory_H_Ecpm",    // 128 MediumBannerNoInventory_H_Ecpm
    "Admob_MB_NoInventory_M_Ecpm",    // 129 MediumBannerNoInventory_M_Ecpm
    "Admob_MB_NoInventory_L_Ecpm",    // 130 MediumBannerNoInventory_L_Ecpm
    "Admob_SB_Displayed_H_Ecpm",      // 131 SmallBannerDisplayed_H_Ecpm
    "Admob_SB_Displayed_M_Ecpm",      // 132 SmallBannerDisplayed_M_Ecpm
    "Admob_SB_Displayed_L_Ecpm",      // 133 SmallBannerDisplayed_L_Ecpm
    "Admob_AB_Displayed_H_Ecpm",      // 134 SmallAdaptiveBannerDisplayed_H_Ecpm
    "Admob_AB_Displayed_M_Ecpm",      // 135 SmallAdaptiveBannerDisplayed_M_Ecpm
    "Admob_AB_Displayed_L_Ecpm",      // 136 SmallAdaptiveBannerDisplayed_L_Ecpm
    "Admob_SMB_Displayed_H_Ecpm",     // 137 SmallSmartBannerDisplayed_H_Ecpm
    "Admob_SMB_Displayed_M_Ecpm",     // 138 SmallSmartBannerDisplayed_M_Ecpm
    "Admob_SMB_Displayed_L_Ecpm",     // 139 SmallSmartBannerDisplayed_L_Ecpm
    "Admob_MB_Displayed_H_Ecpm",      // 140 MediumBannerDisplayed_H_Ecpm
    "Admob_MB_Displayed_M_Ecpm",      // 141 MediumBannerDisplayed_M_Ecpm
    "Admob_MB_Displayed_L_Ecpm",      // 142 MediumBannerDisplayed_L_Ecpm
    nullptr,                          // 143 SmallBannerClicked
    nullptr,                          // 144 SmallAdaptiveBannerClicked
    nullptr,                          // 145 SmallSmartBannerClicked
    nullptr,                          // 146 MediumBannerClicked
    nullptr,                          // 147 SmallBannerClosed_H_Ecpm
    nullptr,                          // 148 SmallBannerClosed_M_Ecpm
    nullptr,                          // 149 SmallBannerClosed_L_Ecpm
    nullptr,                          // 150 SmallAdaptiveBannerClosed_H_Ecpm
    nullptr,                          // 151 SmallAdaptiveBannerClosed_M_Ecpm
    nullptr,                          // 152 SmallAdaptiveBannerClosed_L_Ecpm
    nullptr,                          // 153 SmallSmartBannerClosed_H_Ecpm
    nullptr,                          // 154 SmallSmartBannerClosed_M_Ecpm
    nullptr,                          // 155 SmallSmartBannerClosed_L_Ecpm
    nullptr,                          // 156 MediumBannerClosed_H_Ecpm
    nullptr,                          // 157 MediumBannerClosed_M_Ecpm
    nullptr,                          // 158 MediumBannerClosed_L_Ecpm
    nullptr,                          // 159 SmallBannerOflline
    nullptr,                          // 160 InterstialOffline
};

// Sending the interstitial offline event writes this line instead of a tag.
constexpr const char* kInterstitialOfflineLine = "QV >> Admob_iad_ShowCall_Offline";

}  // namespace

const char* AdmobGA_Helper::tagOf(AdmobGAEvents log) {
    auto v = static_cast<std::size_t>(log);
    return v < kTags.size() ? kTags[v] : nullptr;
}

void AdmobGA_Helper::GA_Log(AdmobGAEvents log) {
    if (const char* tag = tagOf(log)) {
        LogGAEvent(tag);
        return;
    }
    if (log == AdmobGAEvents::InterstialOffline) platform::Log::info(kInterstitialOfflineLine);
}

void AdmobGA_Helper::LogGAEvent(const std::string& log) {
    platform::Log::info(log);
}

}  // namespace ads
