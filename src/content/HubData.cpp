/*
 * Reads the hub's TOML text into a HubFile and collects the faults as lines of text instead of
 * stopping at the first. parseHub walks the document table by table, wrapping each in a Section
 * that checks types and ranges, remembers which keys were asked for and finally reports the others
 * as unknown. A field that fails its check keeps its default, so the result is usable only when
 * the fault list is empty. Checks across tables come last: the drop area count, then whether the
 * points lie on the ground. Loading from disk uses the same parser, and the shipped hub is loaded
 * once and shared.
 */
#include "content/HubData.h"

#include "content/HubBuildings.h"

#include <toml++/toml.h>

#include <cassert>
#include <cmath>
#include <set>
#include <sstream>

#include "content/DataFile.h"
#include "platform/core/Printable.h"

namespace content {

namespace {

// The furthest a hub may reach from the origin, to catch a mistyped coordinate.
constexpr double kFar = 1000;
// At most this many roads, walls, societies or drop areas of one society: far more than a
// town needs, and a bound on the objects a hostile file can make the hub build.
constexpr size_t kMaxHubTables = 100;

using Faults = std::vector<std::string>;

// One TOML table being read: every key asked for is marked, and finish() reports the rest as
// unknown fields. Every fault names the file and the table.
class Section {
  public:
    // A null table stands for one that is absent or of the wrong type: reads then find nothing.
    // The table, origin and fault list are not owned and must outlive the section.
    Section(const toml::table* table, std::string where, const std::string& origin, Faults& faults)
        : table_(table), where_(std::move(where)), origin_(origin), faults_(faults) {}

    bool present() const { return table_ != nullptr; }
    void fault(const std::string& what) const {
        faults_.push_back(origin_ + ": " + (where_.empty() ? "" : where_ + ": ") + what);
    }
    // The single way to a key's value, because it also marks the key as known. Reading the table
    // directly would make finish() report a valid field as unknown.
    const toml::node* node(const std::string& key) {
        if (!table_) return nullptr;
        used_.insert(key);
        return table_->get(key);
    }

    std::optional<double> number(const std::string& key, bool required, double lo, double hi) {
        const toml::node* n = node(key);
        if (!n) {
            if (required) fault("no " + key);
            return std::nullopt;
        }
        std::optional<double> v = n->value<double>();
        // TOML allows inf and nan. A nan would slip through the range test below, since both of
        // its comparisons are false for nan.
        if (!v || !std::isfinite(*v)) {
            fault(key + " must be a number");
            return std::nullopt;
        }
        if (*v < lo || *v > hi) {
            fault(key + " must be from " + text(lo) + " to " + text(hi) + ", not " + text(*v));
            return std::nullopt;
        }
        return v;
    }
    // An absent key gives the fallback without a fault, while a bad value gives the fallback and a
    // fault. Keep the last argument a float: a double there can select the overload above, which
    // would take the lower bound as its required flag.
    float number(const std::string& key, double lo, double hi, float fallback) {
        auto v = number(key, false, lo, hi);
        return v ? static_cast<float>(*v) : fallback;
    }

    // A list of `count` numbers within ±kFar, e.g. [x, z].
    std::optional<std::vector<float>> numbers(const std::string& key, size_t count, bool required) {
        const toml::node* n = node(key);
        if (!n) {
            if (required) fault("no " + key);
            return std::nullopt;
        }
        const toml::array* a = n->as_array();
        std::vector<float> out;
        if (a && a->size() == count)
            for (const toml::node& e : *a)
                if (auto v = e.value<double>(); v && std::isfinite(*v) && std::fabs(*v) <= kFar)
                    out.push_back(static_cast<float>(*v));
        // A single test covers every failure: a value that is no list or has the wrong length
        // leaves the result empty, and a bad element leaves it short. For [3, "x"] one number is
        // kept where two are needed.
        if (out.size() != count) {
            fault(key + " must be a list of " + std::to_string(count) + " numbers");
            return std::nullopt;
        }
        return out;
    }
    std::optional<HubPoint> point(const std::string& key, bool required = true) {
        auto v = numbers(key, 2, required);
        if (!v) return std::nullopt;
        return HubPoint{(*v)[0], (*v)[1]};
    }

    std::optional<std::string> string(const std::string& key, bool required) {
        const toml::node* n = node(key);
        if (!n) {
            if (required) fault("no " + key);
            return std::nullopt;
        }
        auto v = n->value<std::string>();
        if (!v) fault(key + " must be text");
        return v;
    }

    std::optional<bool> boolean(const std::string& key) {
        const toml::node* n = node(key);
        if (!n) return std::nullopt;
        auto v = n->value<bool>();
        if (!v) fault(key + " must be true or false");
        return v;
    }

    // The returned section may be empty, so callers test present() before reading it; otherwise
    // each required key inside would add its own fault to the one for the missing table.
    Section table(const std::string& key, const std::string& where, bool required) {
        const toml::node* n = node(key);
        const toml::table* t = n ? n->as_table() : nullptr;
        if (n && !t) fault(key + " must be a table");
        if (!n && required) fault("no " + key);
        return Section(t, where, origin_, faults_);
    }

    // The tables of an array of tables ([[key]]); faults for entries that are not tables.
    std::vector<const toml::table*> tables(const std::string& key) {
        std::vector<const toml::table*> out;
        const toml::node* n = node(key);
        if (!n) return out;
        const toml::array* a = n->as_array();
        if (!a) {
            fault(key + " must be a list of tables");
            return out;
        }
        // Past the bound the file is faulty: the rest is not read.
        if (a->size() > kMaxHubTables)
            fault("more than " + std::to_string(kMaxHubTables) + " " + key + " tables");
        for (size_t i = 0; i < a->size() && i < kMaxHubTables; ++i) {
            const toml::node& e = *a->get(i);
            if (const toml::table* t = e.as_table())
                out.push_back(t);
            else
                fault(key + " must hold only tables");
        }
        return out;
    }

    // Call this after the last read of the table, since keys not asked for by then count as
    // unknown. This is how a misspelt optional key is noticed instead of quietly leaving its
    // default.
    void finish() const {
        if (!table_) return;
        for (auto&& [key, value] : *table_) {
            std::string k(key.str());
            if (!used_.count(k)) fault("unknown field " + platform::quoted(k));
        }
    }

    // Stream formatting keeps bounds short in messages: 0.2 prints as 0.2, where std::to_string
    // would give 0.200000.
    static std::string text(double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

  private:
    const toml::table* table_;
    std::string where_;
    const std::string& origin_;
    Faults& faults_;
    std::set<std::string> used_;
};

// Finishes the section itself, so a caller must read the table's other keys first. Both points are
// read before either is tested, so one pass reports faults in both.
std::optional<HubRect> rect(Section& s) {
    auto c = s.point("center");
    auto size = s.point("size");
    s.finish();
    if (!c || !size) return std::nullopt;
    if (!(size->x > 0 && size->z > 0)) {
        s.fault("size must be above 0 along x and z");
        return std::nullopt;
    }
    return HubRect{*c, *size};
}

std::optional<platform::Color> colour(Section& s, const std::string& key) {
    auto text = s.string(key, true);
    if (!text) return std::nullopt;
    unsigned v = 0;
    bool good = text->size() == 7 && (*text)[0] == '#';
    // Testing good first keeps the index within the text when its length is wrong, and ends the
    // loop at the first bad digit.
    for (size_t i = 1; good && i < 7; ++i) {
        char c = (*text)[i];
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (d < 0) good = false;
        v = v * 16 + static_cast<unsigned>(d < 0 ? 0 : d);
    }
    if (!good) {
        s.fault(key + " must be a colour \"#rrggbb\", not " + platform::quoted(*text));
        return std::nullopt;
    }
    // Two hex digits per channel, red highest: "#ff8000" gives v = 0xff8000, so red is 255 / 255 =
    // 1, green 128 / 255, about 0.5, and blue 0.
    return platform::Color{static_cast<float>((v >> 16) & 255) / 255.0f,
                           static_cast<float>((v >> 8) & 255) / 255.0f, static_cast<float>(v & 255) / 255.0f,
                           1};
}

// Size is the full extent, hence the halves, and the edge counts as inside: on ground 40 wide
// centred at 0, x = 20 passes and 20.5 does not.
bool inside(const HubRect& r, HubPoint p) {
    return std::fabs(p.x - r.center.x) <= r.size.x / 2 && std::fabs(p.z - r.center.z) <= r.size.z / 2;
}

}  // namespace

int HubFile::dropCount() const {
    int n = 0;
    for (const HubSociety& s : societies) n += static_cast<int>(s.drops.size());
    return n;
}

// Each society passed takes its drop count off the index, which leaves the position within the
// right one. With 4, 5 and 6 drops, index 7 becomes 3 and finds the fourth drop of the second
// society. Past the end there is nothing to refer to, so the program aborts even where asserts are
// off.
const HubDrop& HubFile::drop(int index) const {
    for (const HubSociety& s : societies) {
        if (index < static_cast<int>(s.drops.size())) return s.drops[static_cast<size_t>(index)];
        index -= static_cast<int>(s.drops.size());
    }
    assert(false && "a drop area index outside the hub");
    std::abort();
}

// Counts down the same way as drop(), but answers an index past the last drop area with -1 instead
// of aborting.
int HubFile::societyOf(int dropIndex) const {
    for (size_t s = 0; s < societies.size(); ++s) {
        if (dropIndex < static_cast<int>(societies[s].drops.size())) return static_cast<int>(s);
        dropIndex -= static_cast<int>(societies[s].drops.size());
    }
    return -1;
}

HubLoad parseHub(const std::string& text, const std::string& rawOrigin) {
    HubLoad out;
    HubFile& hub = out.file;
    const std::string origin = platform::printable(rawOrigin, 512);
    std::string parseFault;
    std::optional<toml::table> parsed = parseToml(text, rawOrigin, parseFault);
    if (!parsed) {
        // Text that is not valid TOML yields this one fault, as there are no tables to check.
        out.faults.push_back(parseFault);
        return out;
    }
    const toml::table& root = *parsed;
    Faults& faults = out.faults;
    Section top(&root, "", origin, faults);

    Section town = top.table("town", "town", true);
    if (town.present()) {
        Section ground = town.table("ground", "town ground", true);
        if (ground.present())
            if (auto r = rect(ground)) hub.ground = *r;
        size_t n = 0;
        for (const toml::table* t : town.tables("road")) {
            Section road(t, "road " + std::to_string(++n), origin, faults);
            if (auto r = rect(road)) hub.roads.push_back(*r);
        }
        town.finish();
    }
    size_t wallNumber = 0;
    for (const toml::table* t : top.tables("wall")) {
        Section w(t, "wall " + std::to_string(++wallNumber), origin, faults);
        HubWall wall;
        // Height has to be read before rect(), which finishes the section and would report it as
        // unknown.
        wall.height = w.number("height", 0.2, 20, wall.height);
        if (auto r = rect(w)) {
            wall.rect = *r;
            hub.walls.push_back(wall);
        }
    }
    // Counts the wall tables found, not those accepted, so a wall with a bad rectangle is not also
    // reported as missing.
    if (wallNumber == 0) top.fault("no [[wall]]: nothing keeps the character in the hub");

    Section character = top.table("character", "character", true);
    if (character.present()) {
        hub.walkSpeed = character.number("speed", 0.5, 50, hub.walkSpeed);
        hub.turnRate = character.number("turn_rate", 0.5, 100, hub.turnRate);
        character.finish();
    }
    Section camera = top.table("camera", "camera", true);
    if (camera.present()) {
        if (auto o = camera.numbers("offset", 3, true)) hub.cameraOffset = {(*o)[0], (*o)[1], (*o)[2]};
        hub.cameraPitch = camera.number("pitch", 5, 90, hub.cameraPitch);
        hub.cameraDamping = camera.number("damping", 0, 5, hub.cameraDamping);
        hub.fieldOfView = camera.number("field_of_view", 20, 120, hub.fieldOfView);
        camera.finish();
    }
    Section collect = top.table("collect_area", "collect area", true);
    if (collect.present())
        if (auto r = rect(collect)) hub.collectArea = *r;
    Section pile = top.table("pile", "pile", true);
    if (pile.present()) {
        if (auto p = pile.point("anchor")) hub.pileAnchor = *p;
        if (auto p = pile.point("template")) hub.billTemplate = *p;
        pile.finish();
    }

    size_t societyNumber = 0;
    // Runs on across the societies and starts at 0, so the number in a fault line is the index
    // that drop() takes. Societies, roads and walls are numbered from 1.
    int dropNumber = 0;
    for (const toml::table* t : top.tables("society")) {
        const std::string where = "society " + std::to_string(++societyNumber);
        Section s(t, where, origin, faults);
        HubSociety society;
        society.name = s.string("name", true).value_or("");
        if (auto p = s.point("start")) society.start = *p;
        society.heading = s.number("heading", -360.0, 360.0, 0.0f);
        if (auto p = s.point("look_at")) society.lookAt = *p;
        for (const toml::table* dt : s.tables("drop")) {
            Section d(dt, "drop area " + std::to_string(dropNumber++) + " (" + where + ")", origin, faults);
            HubDrop drop;
            // The bounds are wide enough for zero and negative prices to reach the clearer message
            // below. 150 passes, 120 leaves a remainder of 20, and 0 has no remainder but fails
            // the test for being above 0.
            if (auto price = d.number("price", true, -1e9, 1e9)) {
                if (!(*price > 0) || std::fmod(*price, kBillValue) != 0)
                    d.fault("price must be above 0 and a multiple of 50, not " + Section::text(*price));
                else
                    drop.price = static_cast<float>(*price);
            }
            if (auto p = d.point("plot")) drop.plot = *p;
            if (auto p = d.point("area")) drop.area = *p;
            if (auto p = d.point("look_at")) drop.lookAt = *p;
            drop.last = d.boolean("last").value_or(false);
            Section b =
                d.table("building", "drop area " + std::to_string(dropNumber - 1) + " building", true);
            if (b.present()) {
                if (auto kind = b.string("kind", true)) {
                    if (auto k = buildingKindFromName(*kind))
                        drop.building.kind = *k;
                    else
                        b.fault("unknown building kind " + platform::quoted(*kind) + " (" +
                                buildingKindNames() + ")");
                }
                drop.building.width = b.number("width", 1, 30, drop.building.width);
                drop.building.depth = b.number("depth", 1, 30, drop.building.depth);
                drop.building.height = b.number("height", 1, 40, drop.building.height);
                if (auto c = colour(b, "colour")) drop.building.colour = *c;
                b.finish();
            }
            d.finish();
            // Added even when it has faults, so that the numbering, the count and the check of the
            // last flags still match the file.
            society.drops.push_back(drop);
        }
        if (society.drops.empty()) s.fault("no [[society.drop]]: a society needs at least one drop area");
        for (size_t k = 0; k < society.drops.size(); ++k) {
            // Exactly the final drop must carry the flag: three drops need false, false, true. A
            // flag set too early and one missing at the end each get their own fault.
            const bool final = k + 1 == society.drops.size();
            if (society.drops[k].last != final)
                s.fault("drop " + std::to_string(k + 1) +
                        (final ? " is the society's last and needs last = true"
                               : " is not the society's last and cannot have last = true"));
        }
        s.finish();
        hub.societies.push_back(std::move(society));
    }
    if (societyNumber == 0) top.fault("no [[society]]");
    // Skipped when there are no societies, as the fault above already explains the missing drop
    // areas. The total is over all societies, so 4, 5 and 6 drops pass.
    if (societyNumber > 0 && dropNumber != kHubDropAreas)
        top.fault("the hub needs exactly " + std::to_string(kHubDropAreas) + " drop areas, not " +
                  std::to_string(dropNumber));
    top.finish();

    // Everything the character reaches lies on the ground inside the town.
    if (faults.empty()) {
        // Runs only on a file without faults so far: a point that failed to parse would still hold
        // its default of 0, 0 and could draw a second, misleading message. Areas are tested by
        // their centre alone.
        auto onGround = [&](HubPoint p, const std::string& what) {
            if (!inside(hub.ground, p))
                faults.push_back(origin + ": " + what + " lies outside the town's ground");
        };
        onGround(hub.collectArea.center, "the collect area");
        onGround(hub.pileAnchor, "the pile anchor");
        onGround(hub.billTemplate, "the bill template");
        int k = 0;
        for (size_t s = 0; s < hub.societies.size(); ++s) {
            const HubSociety& society = hub.societies[s];
            onGround(society.start, "society " + std::to_string(s + 1) + " start");
            onGround(society.lookAt, "society " + std::to_string(s + 1) + " look_at");
            for (const HubDrop& d : society.drops) {
                const std::string name = "drop area " + std::to_string(k++);
                onGround(d.plot, name + " plot");
                onGround(d.area, name + " area");
                onGround(d.lookAt, name + " look_at");
            }
        }
    }
    return out;
}

// Supplies only the parser to the shared loader, so a file goes through the same checks as text
// handed straight to parseHub.
HubLoad loadHubFile(const std::string& path) {
    return loadDataFile<HubLoad>(
        path, [](const std::string& text, const std::string& origin) { return parseHub(text, origin); });
}

std::string defaultHubFile() {
    return shippedDataFile("hub.toml");
}

const HubFile& shippedHub() {
    // Set up on the first call; the language makes other threads wait for that to finish. Callers
    // may keep the reference, as the object lives until the program ends.
    static const HubFile hub = [] {
        HubLoad load = loadHubFile(defaultHubFile());
        assert(load.ok() && "the shipped hub file has faults (racer --validate-hub)");
        return load.file;
    }();
    return hub;
}

}  // namespace content
