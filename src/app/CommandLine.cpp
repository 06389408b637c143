/*
 * Turns the argument list into an Options value in one pass from left to right, then checks the
 * combinations that no flag can settle alone. Small lambdas inside the parser fetch and convert an
 * option's value; they share the loop index, so taking a value also steps past it. The first fault
 * goes into the result's error and ends the pass. A caller has to look at that error before using
 * the options, which may be only partly filled by then. File names are passed on as given, without
 * being opened.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <functional>
#include <map>

#include "content/CourseData.h"
#include "platform/core/Printable.h"

namespace app {

namespace {

// Accepts the text only when from_chars reads it to the last character, so "12x", " 12" and "+12"
// are refused, and a number too large for T is an error instead of wrapping round. For an unsigned
// T a leading minus is refused as well, which is how --seed turns down "-1". After a failure `out`
// may be unset or hold a partial result, so read it only when this returns true.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// stod throws on empty text, on text that is no number and on a value beyond the range of a
// double; the catch turns each of these into false. `used` counts the characters read: "5s" gives
// 1 against a size of 2 and is refused. "nan" and "inf" do parse, so the caller's range test has
// to deal with them.
bool parseDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

// A raw string, so spacing and line breaks are printed as they stand here. Nothing ties it to the
// parser: an option added or changed below needs its line here edited by hand.
std::string helpText() {
    return R"(racer: a racing game in twenty levels.

  racer                                  play in a window (save at the default place)
  racer --headless --autoplay [--level N | --levels A-B] [--seed S] [--save FILE] [--report FILE]
  racer --headless --frames N            run N frames headless
  racer --validate-levels [FILE]         check a course file; exit 2 and one line per fault
  racer --levels-file FILE ...           use another course file
  racer --validate-hub [FILE]            check a hub file; exit 2 and one line per fault
  racer --hub-file FILE ...              use another hub file
  racer --skill perfect|casual ...       how the autopilot plays (perfect by default)
  racer --events                         list the analytics events queued and sent
  racer --screenshot FILE --after SEC    write a PNG of the window after SEC seconds of game time
  racer ... --after-finish SEC           ... SEC seconds of game time after the player's first finish
  racer ... --after-ad                   ... at the first frame after that with an ad or consent form up
  racer ... --after-terrain KIND         ... once the racer is well onto the level's first KIND
  racer ... --after-hint                 ... at the first frame after that with the stall hint showing
  racer ... --paused                     ... of the game paused then (the pause overlay)
  racer --quit-after SEC                 end after SEC seconds of game time, print frame statistics
  racer --log FILE                       also write the debug log to FILE (- for the terminal)
  racer --offline | --memory-mb N        device overrides
  racer --analytics-url URL | --probe-url URL
  racer --ads-fill F | --ads-latency SEC | --ads-user watch|close-early|click
  racer --ads-file FILE ...              use another ads and consent settings file
  racer --help

Exit codes: 0 success, 1 a run that failed, 2 bad input.
)";
}

// Options are matched by their whole text, so "--level=3" is an unknown option. An empty list is
// valid and leaves the defaults. When a plain value option is repeated the later one wins:
// "--level 3 --level 5" leaves 5.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&](std::string msg) {
        // Keeps the first message, so a later check cannot replace the fault that came first. The
        // loop condition tests the same string and stops before the next argument.
        if (r.error.empty()) r.error = std::move(msg);
    };

    for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> std::optional<std::string> {
            // A following argument that begins with "--" and goes on is taken for the next option,
            // so "--save --report" is a missing value, not a file named "--report". A single dash
            // gets through, which "--log -" needs. So does "-1", and it is then refused by the
            // number's range with a clearer message.
            if (i + 1 >= args.size() || (args[i + 1].rfind("--", 0) == 0 && args[i + 1].size() > 2)) {
                fail(a + " needs " + what);
                return std::nullopt;
            }
            // An empty file name or address would silently mean "none" further on.
            if (args[i + 1].empty()) {
                fail(a + " needs " + what + ", not an empty value");
                return std::nullopt;
            }
            // Moves the loop's own index, so the value is not read again as an option. `a` stays
            // bound to the option's element, and later messages still name the flag.
            return args[++i];
        };
        // Both bounds are allowed values: for --level, 0 and 19 pass and 20 fails. An empty result
        // means the fault is already recorded, so callers can assign it straight to the option.
        auto intValue = [&](const char* what, int lo, int hi) -> std::optional<int> {
            auto v = value(what);
            if (!v) return std::nullopt;
            int n;
            if (!parseNumber(*v, n) || n < lo || n > hi) {
                fail(a + " needs " + what + " from " + std::to_string(lo) + " to " + std::to_string(hi) +
                     ", not " + platform::quoted(*v));
                return std::nullopt;
            }
            return n;
        };
        auto doubleValue = [&](const char* what, double lo, double hi) -> std::optional<double> {
            auto v = value(what);
            if (!v) return std::nullopt;
            double d;
            // Written as a negated "inside the range" test because each comparison with NaN is
            // false: "nan" is refused here, while `d < lo || d > hi` would let it through.
            if (!parseDouble(*v, d) || !(d >= lo && d <= hi)) {
                fail(a + " needs " + what + ", not " + platform::quoted(*v));
                return std::nullopt;
            }
            return d;
        };

        // Parsing goes on after --help, so a bad option later on the line still sets the error.
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--frames")
            o.frames = intValue("a frame count", 0, 100000000);
        else if (a == "--level")
            o.level = intValue("a level index", 0, 19);
        else if (a == "--levels") {
            auto v = value("a range A-B");
            if (!v) break;
            auto dash = v->find('-');
            int lo, hi;
            // The split is at the first dash: "3-7" gives 3 and 7, while "-1-3" has nothing before
            // its dash and fails. The order of the tests matters, since lo and hi have no value
            // until both parses have succeeded.
            if (dash == std::string::npos || !parseNumber(v->substr(0, dash), lo) ||
                !parseNumber(v->substr(dash + 1), hi) || lo < 0 || hi > 19 || lo > hi)
                fail("--levels needs a range A-B of level indexes 0..19 with A <= B, not " +
                     platform::quoted(*v));
            else
                o.levels = std::make_pair(lo, hi);
        } else if (a == "--seed") {
            auto v = value("a seed");
            // With no value neither branch below runs, as value() has already recorded the fault.
            unsigned long long s;
            if (v && !parseNumber(*v, s))
                fail("--seed needs a whole number, not " + platform::quoted(*v));
            else if (v)
                o.seed = s;
        } else if (a == "--save")
            o.save = value("a file");
        else if (a == "--report")
            o.report = value("a file");
        else if (a == "--validate-levels") {
            o.validateLevels = true;
            // The file is optional here, so value() cannot be used: it would report a missing one.
            // Anything beginning with "--" is left for the next turn of the loop. An empty
            // argument is taken, then refused by the check that follows.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.validateFile = args[++i];
            if (o.validateFile && o.validateFile->empty())
                fail("--validate-levels needs a file, not an empty value");
        } else if (a == "--levels-file")
            o.levelsFile = value("a file");
        else if (a == "--validate-hub") {
            o.validateHub = true;
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.validateHubFile = args[++i];
            if (o.validateHubFile && o.validateHubFile->empty())
                fail("--validate-hub needs a file, not an empty value");
        } else if (a == "--hub-file")
            o.hubFile = value("a file");
        else if (a == "--events")
            o.events = true;
        else if (a == "--screenshot")
            o.screenshot = value("a file");
        else if (a == "--after")
            o.after = doubleValue("seconds", 0, 1e7);
        else if (a == "--after-finish")
            o.afterFinish = doubleValue("seconds", 0, 1e7);
        else if (a == "--after-ad")
            o.afterAd = true;
        else if (a == "--after-terrain") {
            // The name is checked now, so a misspelt kind is refused before a run starts. It is
            // kept as text, not as the looked-up kind.
            o.afterTerrain = value("a terrain kind");
            if (o.afterTerrain && !content::terrainFromName(*o.afterTerrain))
                fail("--after-terrain needs a terrain kind of the course file, not " +
                     platform::quoted(*o.afterTerrain));
        } else if (a == "--after-hint")
            o.afterHint = true;
        else if (a == "--paused")
            o.paused = true;
        else if (a == "--quit-after")
            o.quitAfter = doubleValue("seconds", 0, 1e7);
        else if (a == "--log")
            o.log = value("a file");
        else if (a == "--offline")
            o.offline = true;
        else if (a == "--memory-mb")
            o.memoryMb = intValue("megabytes", 1, 1 << 30);
        else if (a == "--analytics-url")
            o.analyticsUrl = value("an address");
        else if (a == "--probe-url")
            o.probeUrl = value("an address");
        else if (a == "--ads-fill")
            o.adsFill = doubleValue("a fill rate from 0 to 1", 0, 1);
        else if (a == "--ads-latency")
            o.adsLatency = doubleValue("seconds", 0, 3600);
        else if (a == "--ads-file")
            o.adsFile = value("a file");
        else if (a == "--ads-user") {
            auto v = value("watch, close-early or click");
            if (!v) break;
            if (*v == "watch")
                o.adsUser = AdsUser::Watch;
            else if (*v == "close-early")
                o.adsUser = AdsUser::CloseEarly;
            else if (*v == "click")
                o.adsUser = AdsUser::Click;
            else
                fail("--ads-user needs watch, close-early or click, not " + platform::quoted(*v));
        } else if (a == "--skill") {
            auto v = value("perfect or casual");
            if (!v) break;
            if (*v == "perfect")
                o.skill = Skill::Perfect;
            else if (*v == "casual")
                o.skill = Skill::Casual;
            else
                fail("--skill needs perfect or casual, not " + platform::quoted(*v));
        } else
            fail("unknown option " + platform::quoted(a) + " (see racer --help)");
    }
    // These checks wait for the end of the loop because options may come in any order: "--after 5
    // --screenshot a.png" is as good as the reverse. They form one chain, so the first rule broken
    // gives the message. --after and --after-finish may be given together; a screenshot needs at
    // least one of them.
    if (r.error.empty()) {
        if (o.level && o.levels)
            fail("--level and --levels cannot be used together");
        else if (o.afterAd && !o.screenshot)
            fail("--after-ad goes with --screenshot");
        else if (o.afterTerrain && !o.screenshot)
            fail("--after-terrain goes with --screenshot");
        else if (o.afterHint && !o.screenshot)
            fail("--after-hint goes with --screenshot");
        else if (o.paused && !o.screenshot)
            fail("--paused goes with --screenshot");
        else if (o.afterAd && o.afterHint)
            fail("--after-ad and --after-hint cannot be used together");
        else if (o.afterTerrain && (o.afterAd || o.afterHint))
            fail("--after-terrain cannot be used with --after-ad or --after-hint");
        else if (o.screenshot && !o.after && !o.afterFinish)
            fail("--screenshot needs --after SEC or --after-finish SEC");
        else if (o.after && !o.screenshot)
            fail("--after goes with --screenshot");
        else if (o.afterFinish && !o.screenshot)
            fail("--after-finish goes with --screenshot");
    }
    return r;
}

}  // namespace app
