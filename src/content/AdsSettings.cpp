/*
 * Turns TOML text into settings by laying the keys it finds over the defaults, and gathers faults
 * as it goes instead of stopping at the first. Text that does not parse is the exception: it gives
 * one fault and untouched defaults. Each section gets a TableReader, which checks a value, writes
 * it straight into the settings field and notes the key as known; when the reader is destroyed it
 * reports the keys left over. Nested sections come from the parent reader, so asking for a child
 * table also marks its name as known. The readers share one fault list, which has to outlive them.
 */
#include "content/AdsSettings.h"

#include <toml++/toml.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "content/DataFile.h"
#include "platform/core/Printable.h"

namespace content {

namespace {

// Reads the keys of one table into fields, collecting a fault for each unknown key, wrong type
// or value out of range.
class TableReader {
  public:
    // A null table stands for a section that is absent or of the wrong type: the lookups then find
    // nothing and the fields keep their values. `where` is put directly before the key, so it must
    // bring its own trailing space.
    TableReader(const toml::table* table, std::string where, std::vector<std::string>& faults)
        : table_(table), where_(std::move(where)), faults_(faults) {}
    // Only at the end of the reader's life is it settled which keys were asked for, so a key must
    // be read through the reader before then or it is reported as unknown.
    ~TableReader() {
        if (!table_) return;
        for (const auto& [key, node] : *table_) {
            (void)node;
            if (!known_.count(std::string(key.str())))
                fault(platform::quoted(key.str()), "is not a known key");
        }
    }
    // A copy would carry its own known_ and report leftover keys a second time.
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    void boolean(const char* key, bool& out) {
        if (const toml::node* n = find(key)) {
            if (auto v = n->value<bool>())
                out = *v;
            else
                fault(key, "must be true or false");
        }
    }
    void text(const char* key, std::string& out) {
        if (const toml::node* n = find(key)) {
            if (auto v = n->value<std::string>())
                out = *v;
            else
                fault(key, "must be text");
        }
    }
    // Both ends of the range are allowed, and whole numbers are taken as well as decimals. With 0
    // to 1, a value of 1.5 leaves `out` alone and gives "must be a number from 0 to 1".
    template <class T>
    void number(const char* key, T& out, double lo, double hi) {
        if (const toml::node* n = find(key)) {
            auto v = n->value<double>();
            if (!v || *v < lo || *v > hi) {
                std::ostringstream s;
                s << "must be a number from " << lo << " to " << hi;
                fault(key, s.str());
            } else {
                out = static_cast<T>(*v);
            }
        }
    }
    template <class E>
    void choice(const char* key, E& out, const std::map<std::string, E>& names) {
        if (const toml::node* n = find(key)) {
            auto v = n->value<std::string>();
            // A value that is not text ends up at end() just like an unknown name, so both get the
            // fault that lists the choices. The map sorts that list: "click, close-early, watch"
            // for kUsers.
            auto it = v ? names.find(*v) : names.end();
            if (it == names.end()) {
                std::string all;
                for (const auto& [name, value] : names) all += (all.empty() ? "" : ", ") + name;
                fault(key, "must be one of " + all);
            } else {
                out = it->second;
            }
        }
    }
    // Null comes back both for a missing key and for a wrong type, but only the latter is a fault.
    // The child reader built on that null adds no type or unknown-key faults of its own.
    const toml::table* table(const char* key) {
        const toml::node* n = find(key);
        if (n && !n->is_table()) fault(key, "must be a table");
        return n ? n->as_table() : nullptr;
    }
    const toml::array* array(const char* key) {
        const toml::node* n = find(key);
        if (n && !n->is_array()) fault(key, "must be a list");
        return n ? n->as_array() : nullptr;
    }
    // A finished line reads, for origin ads.toml, "ads.toml: [sandbox.banner] fill must be a
    // number from 0 to 1".
    void fault(const std::string& key, const std::string& what) {
        faults_.push_back(where_ + key + " " + what);
    }

  private:
    const toml::node* find(const char* key) {
        // Noted before the lookup and whatever the value's type, so a known key with a bad value
        // is not reported as unknown too.
        known_.insert(key);
        return table_ ? table_->get(key) : nullptr;
    }
    const toml::table* table_;
    std::string where_;
    std::vector<std::string>& faults_;
    std::set<std::string> known_;
};

// Names match letter for letter: "Bottom" is found, "bottom" is a fault. Both banner positions use
// this table.
const std::map<std::string, platform::AdPosition> kPositions = {
    {"Top", platform::AdPosition::Top},
    {"Bottom", platform::AdPosition::Bottom},
    {"TopLeft", platform::AdPosition::TopLeft},
    {"TopRight", platform::AdPosition::TopRight},
    {"BottomLeft", platform::AdPosition::BottomLeft},
    {"BottomRight", platform::AdPosition::BottomRight},
    {"Center", platform::AdPosition::Center},
};
const std::map<std::string, ads::AdmobAdsManager::BannerSize> kBannerSizes = {
    {"Small", ads::AdmobAdsManager::BannerSize::Small},
    {"Smart", ads::AdmobAdsManager::BannerSize::Smart},
    {"LeaderBoard", ads::AdmobAdsManager::BannerSize::LeaderBoard},
    {"Adaptive", ads::AdmobAdsManager::BannerSize::Adaptive},
};
const std::map<std::string, platform::AdUser> kUsers = {
    {"watch", platform::AdUser::Watch},
    {"close-early", platform::AdUser::CloseEarly},
    {"click", platform::AdUser::Click},
};
const std::map<std::string, platform::ConsentAnswer> kAnswers = {
    {"consent", platform::ConsentAnswer::Consent},
    {"do-not-consent", platform::ConsentAnswer::DoNotConsent},
};

void readIds(TableReader& parent, const char* key, ads::AdmobId& ids, const std::string& origin,
             std::vector<std::string>& faults) {
    // The parent is asked for the table here, which keeps "android", "ios" and "test" from being
    // reported as unknown keys of [ids].
    TableReader r(parent.table(key), origin + ": [ids." + key + "] ", faults);
    r.text("app", ids.ADMOB_APP_ID);
    r.text("banner", ids.ADMOB_BANNER_AD_ID);
    r.text("medium_banner", ids.ADMOB_MEDIUMBANNER_AD_ID);
    r.text("interstitial", ids.ADMOB_INTERTITIAL_AD_ID);
    r.text("rewarded", ids.ADMOB_REWARDED_AD_ID);
    r.text("app_open", ids.ADMOB_AppOpen_AD_ID);
}

void readSandbox(const toml::table* t, const std::string& origin, AdsSettings& s,
                 std::vector<std::string>& faults) {
    TableReader r(t, origin + ": [sandbox] ", faults);
    platform::AdSdkSettings& sdk = s.sdk;
    r.number("init_latency", sdk.initLatency, 0, 3600);
    r.choice("user", sdk.user, kUsers);
    r.number("close_early_after", sdk.closeEarlyAfter, 0, 3600);
    r.boolean("fail_shows", sdk.failShows);
    r.number("fail_show_chance", sdk.failShowChance, 0, 1);
    r.number("duplicate_callbacks", sdk.duplicateChance, 0, 1);
    r.number("late_callbacks", sdk.lateChance, 0, 1);
    r.number("late_by", sdk.lateBy, 0, 3600);
    r.number("offline_flip_every", sdk.offlineFlipEvery, 0, 3600);
    // Unlike the times and chances above, the screen sides cannot be 0.
    r.number("screen_width_dp", sdk.screenWidthDp, 100, 4000);
    r.number("screen_height_dp", sdk.screenHeightDp, 100, 4000);
    const std::pair<const char*, platform::AdKind> kinds[] = {
        {"banner", platform::AdKind::Banner},
        {"interstitial", platform::AdKind::Interstitial},
        {"rewarded", platform::AdKind::Rewarded},
        {"app_open", platform::AdKind::AppOpen}};
    for (const auto& [key, kind] : kinds) {
        TableReader k(r.table(key), origin + ": [sandbox." + key + "] ", faults);
        // Must be a reference: the numbers below are written through it into the settings of this
        // kind.
        platform::AdKindSettings& ks = sdk.kind(kind);
        k.number("fill", ks.fill, 0, 1);
        k.number("latency", ks.latency, 0, 3600);
        k.number("duration", ks.duration, 0, 3600);
        k.number("paid_micros", ks.paidMicros, 0, 1e12);
    }
    if (const toml::array* adapters = r.array("adapter")) {
        // A list in the file replaces the default adapters as a whole, so an empty list leaves
        // none, while a file without the key keeps the defaults.
        sdk.adapters.clear();
        for (size_t i = 0; i < adapters->size(); ++i) {
            platform::AdapterSetting a;
            // Entries are numbered from 1 in faults. One that is not a table gives a null here, so
            // `a` keeps its defaults and the next line adds the fault.
            TableReader ar(adapters->get(i)->as_table(),
                           origin + ": [[sandbox.adapter]] #" + std::to_string(i + 1) + " ", faults);
            if (!adapters->get(i)->is_table()) ar.fault("", "must be a table");
            ar.text("name", a.name);
            ar.boolean("ready", a.ready);
            ar.text("description", a.description);
            // This also catches name = "", which text() accepts. The entry is still added to the
            // list; the fault is what makes ok() false.
            if (a.name.empty()) ar.fault("name", "must be given");
            sdk.adapters.push_back(a);
        }
    }
}

void readConsent(const toml::table* t, const std::string& origin, AdsSettings& s,
                 std::vector<std::string>& faults) {
    // As with the sandbox, a null `t` is fine and leaves the consent settings as they were.
    TableReader r(t, origin + ": [consent] ", faults);
    r.boolean("device_in_eea", s.consent.deviceInEea);
    r.text("device_hashed_id", s.consent.deviceHashedId);
    r.number("latency", s.consent.latency, 0, 3600);
    r.choice("answer", s.consent.answer, kAnswers);
    r.number("answer_delay", s.consent.answerDelay, 0, 3600);
}

}  // namespace

AdsSettingsLoad parseAdsSettings(const std::string& text, const std::string& rawOrigin) {
    AdsSettingsLoad out;
    const std::string origin = platform::printable(rawOrigin, 512);
    std::string parseFault;
    // The parser gets the origin as it was passed in; the printable form is for the faults the
    // readers write.
    std::optional<toml::table> parsed = parseToml(text, rawOrigin, parseFault);
    if (!parsed) {
        out.faults.push_back(parseFault);
        return out;
    }
    const toml::table& root = *parsed;
    AdsSettings& s = out.settings;
    TableReader top(&root, origin + ": ", out.faults);
    {
        // The block ends this reader before the next section is read, so the unknown keys of
        // [manager] are listed ahead of the faults of [ids].
        TableReader m(top.table("manager"), origin + ": [manager] ", out.faults);
        m.boolean("enable_test_ads", s.enableTestAds);
        m.boolean("enable_rewarded_ads", s.enableRewardedAds);
        m.choice("banner_position", s.bannerPos, kPositions);
        m.choice("medium_banner_position", s.mediumBannerPos, kPositions);
        m.choice("banner_size", s.bannerSize, kBannerSizes);
    }
    {
        // Has to live through the three calls below, since each makes one more table name known to
        // it.
        TableReader ids(top.table("ids"), origin + ": [ids] ", out.faults);
        readIds(ids, "android", s.android, origin, out.faults);
        readIds(ids, "ios", s.ios, origin, out.faults);
        readIds(ids, "test", s.test, origin, out.faults);
    }
    {
        TableReader links(top.table("links"), origin + ": [links] ", out.faults);
        links.text("privacy", s.privacyLink);
        links.text("more_apps", s.moreAppsLink);
    }
    readSandbox(top.table("sandbox"), origin, s, out.faults);
    readConsent(top.table("consent"), origin, s, out.faults);
    return out;
}

AdsSettingsLoad loadAdsSettingsFile(const std::string& path) {
    // Parsing is handed over as a function, so the same parseAdsSettings serves a file and text
    // already in memory.
    return loadDataFile<AdsSettingsLoad>(path, [](const std::string& text, const std::string& origin) {
        return parseAdsSettings(text, origin);
    });
}

std::string defaultAdsSettingsFile() {
    return shippedDataFile("ads.toml");
}

}  // namespace content
