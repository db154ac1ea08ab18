/*
 * Turns a small JSON description of a city into a JSON tree of scene objects: ground, streets,
 * walls, buildings, parks, street furniture, sun and sky. The description is checked in full
 * first, and the first problem found is returned as an error instead of a city. The layout then
 * sits on a fixed grid of 4 by 4 blocks, and the random choices all draw from one seeded sequence.
 * Parks are picked before anything stands on the blocks, because buildings, parks and furniture
 * all consult that choice. Adding, removing or moving a random draw changes everything drawn after
 * it for the same seed.
 */
#include "platform/scene/CityGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/core/ContentFile.h"

namespace mc {

namespace {

using Json = nlohmann::json;
using Rgb = std::array<double, 3>;

// The street grid every level keeps: streets along these lines, blocks centred between and beyond.
constexpr double kStreets[] = {-30.0, 0.0, 30.0};
constexpr double kBlockCentres[] = {-45.0, -15.0, 15.0, 45.0};
constexpr double kStreetWidth = 10.0;
constexpr double kStreetLength = 120.0;
// Must agree with the streets: the block centred at 15 spans 5 to 25, which meets the street edges
// at 0 + 5 and 30 - 5. The furniture pass relies on this to find the sides facing a street.
constexpr double kBlockHalf = 10.0;
constexpr double kBuildingHalf = 7.5;  // the building line: a 2.5-unit pavement all round
constexpr double kPavementTop = 0.19;
constexpr double kKerbInset = 0.6;  // furniture stands this far in from the kerb

// splitmix64: small, fast and the same on every machine; the city owns its own sequence.
class CityRandom {
  public:
    // The seed is scrambled with unsigned arithmetic, which wraps by definition, so neighbouring
    // seeds start far apart.
    explicit CityRandom(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    std::uint64_t next() {
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1), from the top 53 bits.
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // n must be above 0, since it is the divisor; the result lies in 0 to n - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // Because unit() stays below 1, p = 1 always succeeds and p = 0 never does. One draw is used
    // up either way.
    bool chance(double p) { return unit() < p; }

  private:
    std::uint64_t s_;
};

// The names are the values accepted for "palette" in the description. facade() draws an index
// below 5, so that number and the size of facades must change together.
struct Palette {
    const char* name;
    std::array<Rgb, 5> facades;
    Rgb window;
    Rgb roof;
};

const Palette kPalettes[] = {
    {"concrete",
     {{{0.72, 0.71, 0.68}, {0.62, 0.62, 0.62}, {0.55, 0.56, 0.60}, {0.80, 0.78, 0.72}, {0.48, 0.50, 0.52}}},
     {0.45, 0.55, 0.65},
     {0.30, 0.30, 0.32}},
    {"brick",
     {{{0.60, 0.30, 0.22}, {0.70, 0.38, 0.26}, {0.52, 0.26, 0.20}, {0.78, 0.55, 0.40}, {0.45, 0.30, 0.25}}},
     {0.35, 0.42, 0.50},
     {0.28, 0.24, 0.22}},
    {"pastel",
     {{{0.92, 0.78, 0.75}, {0.75, 0.86, 0.90}, {0.95, 0.90, 0.70}, {0.80, 0.90, 0.78}, {0.88, 0.80, 0.92}}},
     {0.50, 0.65, 0.80},
     {0.50, 0.45, 0.45}},
    {"glass",
     {{{0.40, 0.55, 0.65}, {0.30, 0.42, 0.50}, {0.55, 0.65, 0.70}, {0.25, 0.32, 0.38}, {0.70, 0.75, 0.78}}},
     {0.20, 0.35, 0.50},
     {0.25, 0.27, 0.30}},
    {"sandstone",
     {{{0.85, 0.75, 0.55}, {0.78, 0.66, 0.48}, {0.90, 0.84, 0.70}, {0.70, 0.58, 0.42}, {0.82, 0.70, 0.60}}},
     {0.40, 0.50, 0.55},
     {0.45, 0.38, 0.30}},
};

// One complete lighting mood. The table rows below fill these fields by position, so a new or
// moved field needs the same change in each row.
struct TimeOfDay {
    const char* name;
    std::array<double, 3> sunRotation;  // Euler degrees: the light shines along the sun's forward axis
    Rgb sunColor;
    double sunIntensity;
    Rgb ambient;
    Rgb fog;
    double fogStart, fogEnd;
    Rgb skyTop, skyHorizon, skyGround;
    double windowGlow;
    bool lampsLit;
};

const TimeOfDay kTimes[] = {
    {"day", {50, 30, 0}, {1.0, 0.96, 0.90}, 1.0, {0.38, 0.40, 0.45}, {0.72, 0.80, 0.90}, 60, 220,
     {0.25, 0.45, 0.80}, {0.72, 0.80, 0.90}, {0.35, 0.33, 0.30}, 0.0, false},
    {"dusk", {14, -60, 0}, {1.0, 0.62, 0.38}, 0.9, {0.34, 0.26, 0.30}, {0.78, 0.52, 0.42}, 50, 200,
     {0.22, 0.18, 0.40}, {0.95, 0.55, 0.35}, {0.25, 0.20, 0.22}, 0.6, true},
    {"night", {60, 140, 0}, {0.55, 0.62, 0.85}, 0.45, {0.14, 0.16, 0.24}, {0.06, 0.08, 0.14}, 40, 170,
     {0.02, 0.03, 0.08}, {0.08, 0.10, 0.20}, {0.04, 0.04, 0.06}, 1.0, true},
    {"dawn", {12, 100, 0}, {1.0, 0.78, 0.70}, 0.8, {0.36, 0.34, 0.42}, {0.85, 0.72, 0.72}, 45, 190,
     {0.38, 0.50, 0.75}, {1.0, 0.75, 0.62}, {0.30, 0.28, 0.30}, 0.3, true},
    {"overcast", {70, 10, 0}, {0.82, 0.84, 0.88}, 0.7, {0.50, 0.52, 0.55}, {0.62, 0.64, 0.67}, 35, 150,
     {0.55, 0.57, 0.60}, {0.70, 0.71, 0.73}, {0.35, 0.35, 0.35}, 0.1, false},
};

// Positions, scales and colour channels pass through here on their way into the JSON, so
// differences finer than 0.01 do not survive: 0.028 becomes 0.03.
double r2(double v) { return std::round(v * 100.0) / 100.0; }

Json vec(double x, double y, double z) { return Json::array({r2(x), r2(y), r2(z)}); }
Json color(const Rgb& c, double a = 1.0) { return Json::array({r2(c[0]), r2(c[1]), r2(c[2]), a}); }
// Clamping keeps brightened colours in range: a channel of 0.95 times 1.08 would be 1.026 and ends
// at 1.
Rgb shade(const Rgb& c, double f) {
    return {std::clamp(c[0] * f, 0.0, 1.0), std::clamp(c[1] * f, 0.0, 1.0), std::clamp(c[2] * f, 0.0, 1.0)};
}

// A braced list made up of pairs that start with a string becomes a JSON object; other braced
// lists become arrays. The nested literals in this code depend on that rule.
Json mesh(const char* primitive, const Rgb& c) {
    return {{"type", "MeshRenderer"}, {"primitive", primitive}, {"color", color(c)}};
}

/// An object with one primitive drawn at its transform.
Json shape(const std::string& name, const char* primitive, const Rgb& c, double x, double y, double z, double sx,
           double sy, double sz) {
    return {{"name", name}, {"position", vec(x, y, z)}, {"scale", vec(sx, sy, sz)}, {"components", {mesh(primitive, c)}}};
}

// The collider is appended after the mesh, so components[0] remains the MeshRenderer that later
// code edits for windows. Its size matches the unit box primitive, and the real dimensions sit in
// the object's scale. It takes a copy, so the caller's object is unchanged.
Json solid(Json o) {
    o["components"].push_back({{"type", "BoxCollider"}, {"size", {1, 1, 1}}});
    return o;
}

// The checked settings, with the defaults for keys the description leaves out. The two pointers
// refer to entries of the constant tables, so they stay valid for the whole run.
struct Params {
    std::string name = "City";
    std::uint64_t seed = 0;
    const TimeOfDay* time = &kTimes[0];
    const Palette* palette = &kPalettes[0];
    double heightLo = 6.0, heightHi = 24.0;
    double density = 0.5, parks = 0.15, furniture = 0.5;
    int trees = 5;
};

std::string joinPath(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }

// Returns nothing on success and otherwise the first problem, in which case p may be partly filled
// and must not be used. The caller has to make sure that spec is an object.
std::optional<DataError> readParams(const Json& spec, const std::string& file, const std::string& where, Params& p) {
    if (spec.contains("name")) {
        if (!spec["name"].is_string() || spec["name"].get<std::string>().empty() ||
            spec["name"].get<std::string>().find('/') != std::string::npos)
            return DataError{file, where, "name", "every object needs a name without '/'"};
        p.name = spec["name"].get<std::string>();
    }
    // The name is read before the other keys so that their errors can carry the city's own path:
    // with where "Level" and no name given, it is "Level/City".
    const std::string path = joinPath(where, p.name);
    static const std::set<std::string> known{"generate", "name",    "seed",  "time",     "palette",
                                             "height",   "density", "parks", "trees", "furniture"};
    // Rejecting unknown keys turns a misspelt setting into an error instead of a silent default. A
    // new setting must be added to the set above as well as read below.
    for (auto& [k, v] : spec.items())
        if (!known.count(k)) return DataError{file, path, k, "unknown key"};

    if (!spec.contains("seed")) return DataError{file, path, "seed", "a generated city needs a seed"};
    const auto seed = wholeNumber(spec["seed"], 0, 2147483647);
    if (!seed) return DataError{file, path, "seed", "must be a whole number from 0 to 2147483647"};
    p.seed = static_cast<std::uint64_t>(*seed);

    if (spec.contains("time")) {
        const Json& t = spec["time"];
        // is_string() is tested first because get<std::string>() throws on other types. A number
        // or null therefore matches no entry and ends in the same error as an unknown name.
        const auto it = std::find_if(std::begin(kTimes), std::end(kTimes),
                                     [&](const TimeOfDay& d) { return t.is_string() && t.get<std::string>() == d.name; });
        if (it == std::end(kTimes))
            return DataError{file, path, "time", "must be \"day\", \"dusk\", \"night\", \"dawn\" or \"overcast\""};
        p.time = &*it;
    }
    if (spec.contains("palette")) {
        const Json& t = spec["palette"];
        const auto it = std::find_if(std::begin(kPalettes), std::end(kPalettes),
                                     [&](const Palette& d) { return t.is_string() && t.get<std::string>() == d.name; });
        if (it == std::end(kPalettes))
            return DataError{file, path, "palette",
                             "must be \"concrete\", \"brick\", \"pastel\", \"glass\" or \"sandstone\""};
        p.palette = &*it;
    }
    if (spec.contains("height")) {
        const Json& h = spec["height"];
        std::optional<float> lo, hi;
        // Both values stay empty unless h is an array of exactly two, so a wrong shape, a
        // non-number and a bad range share one error. The test below checks for empty values
        // before it reads them.
        if (h.is_array() && h.size() == 2) lo = floatNumber(h[0]), hi = floatNumber(h[1]);
        if (!lo || !hi || *lo < 3.0f || *hi > 60.0f || *lo > *hi)
            return DataError{file, path, "height", "must be [lowest, highest] with 3 <= lowest <= highest <= 60"};
        p.heightLo = *lo;
        p.heightHi = *hi;
    }
    // Pairs each key with the field it fills, so the three fractions share one check. Only the
    // first pair needs its type spelt out, as the others convert to it.
    for (auto [key, out] : {std::pair{"density", &p.density}, {"parks", &p.parks}, {"furniture", &p.furniture}}) {
        if (!spec.contains(key)) continue;
        const auto v = floatNumber(spec[key]);
        if (!v || *v < 0.0f || *v > 1.0f) return DataError{file, path, key, "must be a number from 0 to 1"};
        *out = *v;
    }
    if (spec.contains("trees")) {
        const auto v = wholeNumber(spec["trees"], 0, 16);
        if (!v) return DataError{file, path, "trees", "must be a whole number from 0 to 16"};
        p.trees = static_cast<int>(*v);
    }
    return std::nullopt;
}

class City {
  public:
    City(const Params& p) : p_(p), rng_(p.seed) {}

    // Streets, edge, sun and sky draw no random numbers, so the sequence starts in chooseParks. It
    // has to run before blocks, parks and furniture, which read park_. Swapping any of those four
    // steps would give a different city for the same seed.
    Json build() {
        Json children = Json::array();
        // One unit thick and centred at -0.5, so its upper face lies at height 0, from which
        // everything else is measured.
        children.push_back(solid(shape("Ground", "box", {0.33, 0.52, 0.30}, 0, -0.5, 0, 200, 1, 200)));
        children.push_back(streets());
        children.push_back(edge());
        chooseParks();
        children.push_back(blocks());
        children.push_back(parks());
        children.push_back(furniture());
        children.push_back(sun());
        children.push_back(sky());
        return {{"name", p_.name}, {"children", children}};
    }

  private:
    // Held by reference, so the settings must outlive this object.
    const Params& p_;
    CityRandom rng_;
    // Indexed by blockIndex; true marks a park. Once chooseParks has run it is only read.
    std::array<bool, 16> park_{};

    // Maps grid columns and rows 0 to 3 onto 0 to 15; column 1, row 2 gives 6.
    static int blockIndex(int xi, int zi) { return xi * 4 + zi; }

    Json streets() {
        const Rgb asphalt{0.22, 0.22, 0.24}, mark{0.95, 0.90, 0.60}, zebra{0.9, 0.9, 0.88};
        Json out = Json::array();
        for (int i = 0; i < 3; ++i) {
            out.push_back(shape("StreetNS" + std::to_string(i), "box", asphalt, kStreets[i], 0.01, 0, kStreetWidth, 0.02,
                                kStreetLength));
            out.push_back(shape("StreetEW" + std::to_string(i), "box", asphalt, 0, 0.012, kStreets[i], kStreetLength,
                                0.02, kStreetWidth));
        }
        // Dashed centre lines, left out where streets cross.
        for (int i = 0; i < 3; ++i) {
            int n = 0;
            // The steps are multiples of 2.5, which doubles hold exactly, so the last position
            // 57.5 is reached. The crossing test removes positions closer than 9 to a street line:
            // 7.5 and 22.5 go, 12.5 and 17.5 stay. That leaves 12 dashes per street.
            for (double a = -57.5; a <= 57.5; a += 5.0) {
                const bool crossing = std::any_of(std::begin(kStreets), std::end(kStreets),
                                                  [&](double s) { return std::abs(a - s) < 9.0; });
                if (crossing) continue;
                out.push_back(shape("MarkNS" + std::to_string(i) + "_" + std::to_string(n), "box", mark, kStreets[i],
                                    0.03, a, 0.25, 0.02, 2.5));
                out.push_back(shape("MarkEW" + std::to_string(i) + "_" + std::to_string(n), "box", mark, a, 0.03,
                                    kStreets[i], 2.5, 0.02, 0.25));
                // Counts only the dashes that were kept, so the names run on without gaps.
                ++n;
            }
        }
        // Zebra crossings on the four arms of the centre crossing.
        int z = 0;
        for (int arm = 0; arm < 4; ++arm)
            for (int s = -2; s <= 2; ++s) {
                // Five stripes 0.8 wide sit 1.6 apart, from -3.2 to 3.2 across the street. With a
                // length of 2.6 around 6.5 they cover 5.2 to 7.8, just outside the crossing square
                // that ends at 5. Arms 0 and 1 lie on the z axis, 2 and 3 on the x axis.
                const double across = s * 1.6, along = (arm % 2 ? -1.0 : 1.0) * 6.5;
                const bool ns = arm < 2;
                out.push_back(shape("Zebra" + std::to_string(z++), "box", zebra, ns ? across : along, 0.028,
                                    ns ? along : across, ns ? 0.8 : 2.6, 0.02, ns ? 2.6 : 0.8));
            }
        return {{"name", "Streets"}, {"children", out}};
    }

    // The north and south walls are 126 long and reach the outer corners at 63. The other two are
    // 124 long and fit between their inner faces at 62, so the corners close without overlapping.
    static Json edge() {
        const Rgb wall{0.55, 0.52, 0.48};
        return {{"name", "Edge"},
                {"children",
                 {solid(shape("WallNorth", "box", wall, 0, 1.5, 62.5, 126, 3, 1)),
                  solid(shape("WallSouth", "box", wall, 0, 1.5, -62.5, 126, 3, 1)),
                  solid(shape("WallEast", "box", wall, 62.5, 1.5, 0, 1, 3, 124)),
                  solid(shape("WallWest", "box", wall, -62.5, 1.5, 0, 1, 3, 124))}}};
    }

    void chooseParks() {
        // These four blocks surround the centre crossing. One of them is always a park, whatever
        // the settings say.
        const int inner[] = {blockIndex(1, 1), blockIndex(1, 2), blockIndex(2, 1), blockIndex(2, 2)};
        park_[static_cast<std::size_t>(inner[rng_.below(4)])] = true;
        // The share is taken of 16 blocks and held to 1 to 6 parks: 0.15 gives 2.4 and so 2, 0
        // still gives 1, and 1 gives 6.
        const int wanted = std::clamp(static_cast<int>(std::lround(p_.parks * 16.0)), 1, 6);
        // have starts at 1 for the inner park. A block that is already a park costs a try without
        // counting, and the 64 tries bound the loop, so in rare cases fewer parks than wanted
        // result.
        for (int have = 1, guard = 0; have < wanted && guard < 64; ++guard) {
            const int b = rng_.below(16);
            if (park_[static_cast<std::size_t>(b)]) continue;
            park_[static_cast<std::size_t>(b)] = true;
            ++have;
        }
    }

    /// The kerb stone and the pavement on top of it, a rim of kerb colour showing round the edge.
    static void pavement(Json& out, double cx, double cz) {
        // cx and cz are relative to the object that will own out. The pavement is 0.7 narrower
        // than the kerb, which leaves a rim of 0.35 on each side.
        out.push_back(shape("Kerb", "box", {0.70, 0.70, 0.68}, cx, 0.09, cz, 20, 0.18, 20));
        out.push_back(shape("Pavement", "box", {0.58, 0.57, 0.55}, cx, 0.095, cz, 19.3, 0.19, 19.3));
    }

    Rgb facade() {
        const Rgb& base = p_.palette->facades[static_cast<std::size_t>(rng_.below(5))];
        return shade(base, rng_.range(0.9, 1.08));
    }

    double height() {
        // Skewed towards the low end, so that the tall ones stand out.
        const double u = rng_.unit();
        // Squaring u pulls values down: with heights 6 to 24, the middle draw 0.5 gives 6 + 18 *
        // 0.25 = 10.5 rather than 15.
        return p_.heightLo + (p_.heightHi - p_.heightLo) * u * u;
    }

    // The bounds are those of the lot; the walls stand inside it. Parts are appended to out as
    // siblings that share the name as a prefix, and only the main body gets a collider.
    void building(Json& out, const std::string& name, double x0, double x1, double z0, double z1) {
        const double gap = rng_.range(0.3, 0.8);
        // Each lot shrinks on all sides, so neighbours are separated by both their gaps. The
        // narrowest lot, 5.5 wide, still leaves at least 5.5 - 2 * 0.8 = 3.9.
        x0 += gap, x1 -= gap, z0 += gap, z1 -= gap;
        const double w = x1 - x0, d = z1 - z0, h = height(), cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
        const Rgb c = facade();
        // The base starts about 0.1 above the ground, below the pavement surface, so no slit shows
        // under the walls. The roof parts build on top, which is h + 0.1.
        Json b = solid(shape(name, "box", c, cx, h / 2 + 0.1, cz, w, h, d));
        const double cell = rng_.range(2.2, 3.0), storey = rng_.range(3.0, 3.6);
        b["components"][0]["windows"] = Json::array({r2(cell), r2(storey)});
        b["components"][0]["windowColor"] = color(shade(p_.palette->window, rng_.range(0.9, 1.1)));
        out.push_back(b);
        double top = h + 0.1;
        // A tall building may step back into a narrower tower.
        if (h > 16.0 && rng_.chance(0.4)) {
            // The tower adds a quarter to a half of the height: for h = 20, another 5 to 10 units
            // above top. It reuses the window cell and glass colour so that both parts look like
            // one building, and returns early because it brings its own roof.
            const double th = h * rng_.range(0.25, 0.5), tw = w * rng_.range(0.55, 0.75), td = d * rng_.range(0.55, 0.75);
            Json t = shape(name + "Tower", "box", shade(c, 0.95), cx, top + th / 2, cz, tw, th, td);
            t["components"][0]["windows"] = Json::array({r2(cell), r2(storey)});
            t["components"][0]["windowColor"] = b["components"][0]["windowColor"];
            out.push_back(t);
            out.push_back(shape(name + "Roof", "box", p_.palette->roof, cx, top + th + 0.1, cz, tw * 0.92, 0.2, td * 0.92));
            return;
        }
        switch (rng_.below(4)) {
            case 0:  // flat roof
                out.push_back(shape(name + "Roof", "box", p_.palette->roof, cx, top + 0.1, cz, w * 0.9, 0.2, d * 0.9));
                break;
            case 1:  // a parapet: a ledge a little wider than the walls
                out.push_back(shape(name + "Parapet", "box", shade(c, 0.75), cx, top + 0.3, cz, w + 0.3, 0.6, d + 0.3));
                break;
            case 2: {  // plant boxes on the roof
                out.push_back(shape(name + "Roof", "box", p_.palette->roof, cx, top + 0.1, cz, w * 0.9, 0.2, d * 0.9));
                const int n = 1 + rng_.below(2);
                for (int i = 0; i < n; ++i) {
                    // The max keeps the upper bound above the lower one of 1.0 for narrow walls.
                    // Each offset below uses at most a quarter of the free width, so the box stays
                    // inside the walls: with w = 10 and bw = 2 it reaches at most 3 from the
                    // middle, where the wall is at 5.
                    const double bw = rng_.range(1.0, std::max(1.2, w * 0.35)), bd = rng_.range(1.0, std::max(1.2, d * 0.35));
                    const double bh = rng_.range(0.8, 2.0);
                    out.push_back(shape(name + "Box" + std::to_string(i), "box", {0.55, 0.55, 0.55},
                                        cx + rng_.range(-0.25, 0.25) * (w - bw), top + 0.2 + bh / 2,
                                        cz + rng_.range(-0.25, 0.25) * (d - bd), bw, bh, bd));
                }
                break;
            }
            default: {  // a water tank
                out.push_back(shape(name + "Roof", "box", p_.palette->roof, cx, top + 0.1, cz, w * 0.9, 0.2, d * 0.9));
                // r is the horizontal scale, hence the diameter of a unit cylinder. The tank is
                // moved from the middle towards the +x, -z corner, and the cap of 0.35 of the
                // shorter side keeps w / 2 - r positive.
                const double r = std::min(2.2, std::min(w, d) * 0.35), tx = cx + (w / 2 - r) * 0.6, tz = cz - (d / 2 - r) * 0.6;
                // The legs run from the roof slab at top + 0.2 to top + 1.4. The tank is 2 high,
                // as the cylinder primitive is 2 units tall at scale 1, and starts exactly there.
                out.push_back(shape(name + "TankLegs", "box", {0.3, 0.28, 0.26}, tx, top + 0.8, tz, r * 0.8, 1.2, r * 0.8));
                out.push_back(shape(name + "Tank", "cylinder", {0.50, 0.38, 0.28}, tx, top + 2.4, tz, r, 1.0, r));
                break;
            }
        }
    }

    // Block objects carry no position, so their children use world coordinates. Names follow the
    // grid index, which leaves gaps where parks are.
    Json blocks() {
        Json out = Json::array();
        for (int xi = 0; xi < 4; ++xi)
            for (int zi = 0; zi < 4; ++zi) {
                const int index = blockIndex(xi, zi);
                if (park_[static_cast<std::size_t>(index)]) continue;
                const double cx = kBlockCentres[xi], cz = kBlockCentres[zi];
                Json kids = Json::array();
                pavement(kids, cx, cz);
                const double x0 = cx - kBuildingHalf, x1 = cx + kBuildingHalf, z0 = cz - kBuildingHalf,
                             z1 = cz + kBuildingHalf;
                // One building, two halves or four quarters; a thin city leaves some lots empty.
                const double split = rng_.unit();
                int n = 0;
                // The first lot is built without a draw, so no block ends up empty. Further lots
                // pass with 0.45 to 1: a density of 0.5 gives 0.725, and 1 fills them all. n rises
                // only for lots that are built.
                auto lot = [&](double a0, double a1, double b0, double b1) {
                    if (n > 0 && !rng_.chance(0.45 + 0.55 * p_.density)) return;
                    building(kids, "Building" + std::to_string(n++), a0, a1, b0, b1);
                };
                // The lower the density, the more often one building takes the whole block. At 0.5
                // the limits are 0.3 and 0.55, so one building has a chance of 30%, halves 25% and
                // quarters 45%.
                if (split < 0.2 + 0.2 * (1.0 - p_.density)) {
                    lot(x0, x1, z0, z1);
                } else if (split < 0.55) {
                    // Moves the dividing line off the middle, leaving halves between 5.5 and 9.5
                    // wide.
                    const double m = rng_.range(-2.0, 2.0);
                    if (rng_.chance(0.5)) {
                        lot(x0, cx + m, z0, z1);
                        lot(cx + m, x1, z0, z1);
                    } else {
                        lot(x0, x1, z0, cz + m);
                        lot(x0, x1, cz + m, z1);
                    }
                } else {
                    // The shared corner point moves by up to 1.5 both ways, so quarters measure 6
                    // to 9 along each side.
                    const double mx = cx + rng_.range(-1.5, 1.5), mz = cz + rng_.range(-1.5, 1.5);
                    lot(x0, mx, z0, mz);
                    lot(mx, x1, z0, mz);
                    lot(x0, mx, mz, z1);
                    lot(mx, x1, mz, z1);
                }
                out.push_back({{"name", "Block" + std::to_string(index)}, {"children", kids}});
            }
        return {{"name", "Blocks"}, {"children", out}};
    }

    // The parts are placed relative to the tree and scale with s, so their proportions hold at any
    // size. x and z are relative to the object that will own out.
    void tree(Json& out, const std::string& name, double x, double z) {
        const double s = rng_.range(0.8, 1.3);
        const Rgb leaf = shade({0.22, 0.50, 0.20}, rng_.range(0.75, 1.15));
        Json kids = Json::array();
        // The trunk reaches from 0 to 2 * s. Both crowns begin lower, at about 1.5 * s, so they
        // enclose its top end.
        kids.push_back(shape("Trunk", "cylinder", {0.40, 0.27, 0.15}, 0, 1.0 * s, 0, 0.35 * s, 1.0 * s, 0.35 * s));
        if (rng_.chance(0.35))  // a pine: one tall dark crown
            kids.push_back(shape("Crown", "capsule", shade(leaf, 0.7), 0, 3.2 * s, 0, 1.7 * s, 1.7 * s, 1.7 * s));
        else
            kids.push_back(shape("Crown", "sphere", leaf, 0, 2.6 * s, 0, 2.6 * s, 2.3 * s, 2.6 * s));
        out.push_back({{"name", name}, {"position", vec(x, 0, z)}, {"children", kids}});
    }

    // Unlike a block, a park carries its own position and its children are placed around 0. Parks
    // are numbered in the order they are met, not by grid index.
    Json parks() {
        Json out = Json::array();
        int n = 0;
        for (int xi = 0; xi < 4; ++xi)
            for (int zi = 0; zi < 4; ++zi) {
                if (!park_[static_cast<std::size_t>(blockIndex(xi, zi))]) continue;
                const double cx = kBlockCentres[xi], cz = kBlockCentres[zi];
                Json kids = Json::array();
                pavement(kids, 0, 0);
                kids.push_back(shape("Lawn", "box", {0.30, 0.62, 0.25}, 0, 0.2, 0, 18, 0.02, 18));
                // A trigger without a mesh, covering the lawn from height 0 to 5.
                kids.push_back({{"name", "Grass"},
                                {"tag", "Grass"},
                                {"position", vec(0, 2.5, 0)},
                                {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {18, 5, 18}}}}}});
                const Rgb gravel{0.78, 0.72, 0.58};
                kids.push_back(shape("PathNS", "box", gravel, 0, 0.22, 0, 1.6, 0.02, 18));
                kids.push_back(shape("PathEW", "box", gravel, 0, 0.22, 0, 18, 0.02, 1.6));
                if (rng_.chance(0.4)) {
                    // One draw per axis picks a quarter of the lawn. The pond then spans 2 to 7
                    // along x and 2.5 to 6.5 along z from the centre, clear of both paths.
                    const double px = rng_.chance(0.5) ? 4.5 : -4.5, pz = rng_.chance(0.5) ? 4.5 : -4.5;
                    kids.push_back(shape("Pond", "cylinder", {0.25, 0.45, 0.65}, px, 0.22, pz, 5, 0.02, 4));
                }
                kids.push_back(shape("Bench0", "box", {0.45, 0.30, 0.18}, 1.6, 0.45, 3.5, 0.5, 0.45, 1.8));
                kids.push_back(shape("Bench1", "box", {0.45, 0.30, 0.18}, -3.5, 0.45, -1.6, 1.8, 0.45, 0.5));
                std::vector<std::pair<double, double>> placed;
                // Each tree gets up to 24 random spots and takes the first that fits. If none
                // does, it is left out, so a park can hold fewer trees than asked for and their
                // numbers can skip.
                for (int t = 0; t < p_.trees; ++t)
                    for (int tries = 0; tries < 24; ++tries) {
                        const double x = rng_.range(-7.6, 7.6), z = rng_.range(-7.6, 7.6);
                        if (std::abs(x) < 1.8 || std::abs(z) < 1.8) continue;  // keep the paths clear
                        const bool crowded = std::any_of(placed.begin(), placed.end(), [&](const auto& q) {
                            return std::hypot(q.first - x, q.second - z) < 3.0;
                        });
                        if (crowded) continue;
                        placed.emplace_back(x, z);
                        tree(kids, "Tree" + std::to_string(t), x, z);
                        break;
                    }
                out.push_back({{"name", "Park" + std::to_string(n++)}, {"position", vec(cx, 0, cz)}, {"children", kids}});
            }
        return {{"name", "Parks"}, {"children", out}};
    }

    // Lamps stand around parks too, while benches, bins and hydrants go only beside built blocks.
    // Objects are placed in world coordinates.
    Json furniture() {
        Json out = Json::array();
        int lamps = 0, things = 0;
        const bool lit = p_.time->lampsLit;
        for (int xi = 0; xi < 4; ++xi)
            for (int zi = 0; zi < 4; ++zi) {
                const double cx = kBlockCentres[xi], cz = kBlockCentres[zi];
                // The four sides; only those that face a street get furniture.
                for (int side = 0; side < 4; ++side) {
                    const bool alongZ = side < 2;  // the side runs along z, at a fixed x
                    const double sign = side % 2 ? 1.0 : -1.0;
                    const double edgeLine = (alongZ ? cx : cz) + sign * kBlockHalf;
                    // A side faces a street when its edge lies half a street width from a street
                    // line, with a small tolerance for rounding. The block at -45 has edges at -55
                    // and -35: only -35 is 5 away from the street at -30, so the outer side is
                    // skipped.
                    const bool facesStreet = std::any_of(std::begin(kStreets), std::end(kStreets), [&](double s) {
                        return std::abs(std::abs(edgeLine - s) - kStreetWidth / 2) < 0.01;
                    });
                    if (!facesStreet) continue;
                    const double line = edgeLine - sign * kKerbInset;
                    const double centre = alongZ ? cz : cx;
                    // sx is the size across the kerb and sz the size along it. For sides that run
                    // along x the two are swapped, so a bench keeps its long side parallel to the
                    // kerb.
                    auto at = [&](double along, double y, double sx, double sy, double sz, const char* prim, const Rgb& c,
                                  const std::string& name) {
                        return alongZ ? shape(name, prim, c, line, y, centre + along, sx, sy, sz)
                                      : shape(name, prim, c, centre + along, y, line, sz, sy, sx);
                    };
                    for (double along : {-5.0, 5.0}) {
                        if (!rng_.chance(0.35 + 0.65 * p_.furniture)) continue;
                        const std::string name = "Lamp" + std::to_string(lamps++);
                        Json pole = shape("Pole", "cylinder", {0.25, 0.26, 0.28}, 0, 2.2, 0, 0.16, 2.2, 0.16);
                        Json head = shape("Head", "sphere", {0.95, 0.92, 0.80}, 0, 4.5, 0, 0.6, 0.45, 0.6);
                        // Unlit lamps keep the plain head colour. As in building(), this relies on
                        // the mesh being the first component.
                        if (lit) head["components"][0]["emissive"] = Json::array({1.0, 0.85, 0.55, 1.0});
                        const double x = alongZ ? line : centre + along, z = alongZ ? centre + along : line;
                        out.push_back({{"name", name}, {"position", vec(x, kPavementTop, z)}, {"children", {pole, head}}});
                    }
                    if (park_[static_cast<std::size_t>(blockIndex(xi, zi))]) continue;
                    if (!rng_.chance(0.2 + 0.6 * p_.furniture)) continue;
                    // At most one object per side, kept within 2.5 of the middle. Even a bench,
                    // 0.9 long each way, then ends at 3.4 and misses the lamps at 5.
                    const double along = rng_.range(-2.5, 2.5);
                    const int kind = rng_.below(3);
                    // The three kinds share one counter, so names can read Bench0, Bin1, Bench2.
                    const std::string name = (kind == 0 ? "Bench" : kind == 1 ? "Bin" : "Hydrant") + std::to_string(things++);
                    if (kind == 0)
                        out.push_back(at(along, kPavementTop + 0.25, 0.5, 0.45, 1.8, "box", {0.45, 0.30, 0.18}, name));
                    else if (kind == 1)
                        out.push_back(at(along, kPavementTop + 0.45, 0.5, 0.45, 0.5, "cylinder", {0.2, 0.35, 0.25}, name));
                    else
                        out.push_back(at(along, kPavementTop + 0.35, 0.3, 0.35, 0.3, "cylinder", {0.8, 0.15, 0.1}, name));
                }
            }
        return {{"name", "Furniture"}, {"children", out}};
    }

    Json sun() const {
        const TimeOfDay& t = *p_.time;
        return {{"name", "Sun"},
                {"rotation", vec(t.sunRotation[0], t.sunRotation[1], t.sunRotation[2])},
                {"components", {{{"type", "Light"}, {"color", color(t.sunColor)}, {"intensity", t.sunIntensity}}}}};
    }

    // Fog is on at every time of day; only its colour and distances change with the chosen entry.
    Json sky() const {
        const TimeOfDay& t = *p_.time;
        return {{"name", "Sky"},
                {"components",
                 {{{"type", "Environment"},
                   {"ambient", color(t.ambient)},
                   {"fog", true},
                   {"fogStart", t.fogStart},
                   {"fogEnd", t.fogEnd},
                   {"fogColor", color(t.fog)},
                   {"skyTop", color(t.skyTop)},
                   {"skyHorizon", color(t.skyHorizon)},
                   {"skyGround", color(t.skyGround)},
                   {"windowGlow", t.windowGlow}}}}};
    }
};

}  // namespace

// Nothing is built until the whole description has passed. The error for a wrong type has an empty
// key because it concerns the value as a whole.
Result<nlohmann::json> generateCity(const nlohmann::json& spec, const std::string& file, const std::string& where) {
    if (!spec.is_object()) return DataError{file, where, "", "a generated city must be a JSON object"};
    Params p;
    if (auto e = readParams(spec, file, where, p)) return *e;
    return City(p).build();
}

}  // namespace mc
