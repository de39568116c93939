// The catalogue of the 45 exercise kinds: names, picker order, points method,
// measures, notes and the distance unit texts.
#include "exercise/catalogue.h"

#include <array>

namespace exercise {
namespace {
using PM = PointsMethod;
using M = Measures;

// Indexed by code - 1. Codes are stored in chart files: never renumber.
// clang-format off
constexpr std::array<Kind, KIND_COUNT> KINDS{{
    { 1, "Walking  (flats)       ", "Walk Flat", 41, PM::Distance, M::Miles},
    { 2, "Jogging                ", "Jogging  ", 20, PM::Distance, M::Miles},
    { 3, "Running                ", "Running  ", 27, PM::Distance, M::Miles},
    { 4, "Swimming               ", "Swimming ", 35, PM::Distance, M::Yards},
    { 5, "Cycling (road touring) ", "Cycling  ", 12, PM::Distance, M::Miles},
    { 6, "Cycling  (stationary)  ", "S.Cycling", 13, PM::Distance, M::Miles},
    { 7, "Boxing                 ", "Boxing   ",  8, PM::PerMinute, M::None},
    { 8, "Calisthenics           ", "Calisthn ",  9, PM::PerMinute, M::None},
    { 9, "Circuit Weights        ", "Circ Wts ", 10, PM::PerMinute, M::None},
    {10, "Badminton     (doubles)", "Badmntn 2",  5, PM::PerMinute, M::None},
    {11, "Skiing  (downhill)     ", "Skiing   ", 28, PM::PerMinute, M::None},
    {12, "Fencing                ", "Fencing  ", 14, PM::PerMinute, M::None},
    {13, "Football               ", "Football ", 15, PM::PerMinute, M::None},
    {14, "Golf                   ", "Golf     ", 16, PM::Holes, M::Holes},
    {15, "Handball               ", "Handball ", 17, PM::PerMinute, M::None},
    {16, "Hockey                 ", "Hockey   ", 18, PM::PerMinute, M::None},
    {17, "Ice Skating            ", "I.Skating", 19, PM::PerMinute, M::None},
    {18, "Aerial Tennis (doubles)", "A.Tennis2",  2, PM::PerMinute, M::None},
    {19, "Lacrosse               ", "Lacrosse ", 21, PM::PerMinute, M::None},
    {20, "Minitrampoline         ", "M.Tramp  ", 22, PM::PerMinute, M::None},
    {21, "Racketball             ", "Racktball", 24, PM::PerMinute, M::None},
    {22, "Roller Skating         ", "R.Skating", 25, PM::PerMinute, M::None},
    {23, "Rowing  (two oars)     ", "Rowing   ", 26, PM::PerMinute, M::Miles},
    {24, "Aerobic Dancing        ", "A.Dancing",  3, PM::PerMinute, M::None},
    {25, "Skipping Rope          ", "Rope Skip", 29, PM::Rate, M::Steps},
    {26, "Soccer                 ", "Soccer   ", 30, PM::PerMinute, M::None},
    {27, "Squash                 ", "Squash   ", 31, PM::PerMinute, M::None},
    {28, "Stair Climbing         ", "Stairs   ", 32, PM::Rate, M::RoundTrips},
    {29, "Basketball             ", "B-ball   ",  6, PM::PerMinute, M::None},
    {30, "Stationary Running     ", "S.Running", 33, PM::Rate, M::Steps},
    {31, "Super Circuit Weights  ", "Supr Circ", 34, PM::PerMinute, M::None},
    {32, "Badminton     (singles)", "Badmntn 1",  4, PM::PerMinute, M::None},
    {33, "Tennis  (singles)      ", "Tennis 1 ", 36, PM::PerMinute, M::None},
    {34, "Tennis  (doubles)      ", "Tennis 2 ", 37, PM::PerMinute, M::None},
    {35, "Treadmill Walking      ", "Trd Walk ", 38, PM::Treadmill, M::SpeedElevation},
    {36, "Treadmill Running      ", "Trd Run  ", 39, PM::Treadmill, M::SpeedElevation},
    {37, "Volleyball             ", "Volleybal", 40, PM::PerMinute, M::None},
    {38, "Aerial Tennis (singles)", "A.Tennis1",  1, PM::PerMinute, M::None},
    {39, "Water Skiing           ", "Water Ski", 43, PM::PerMinute, M::None},
    {40, "Wrestling              ", "Wrestling", 44, PM::PerMinute, M::None},
    {41, "Cross Country Skiing   ", "X-country", 11, PM::PerMinute, M::Miles},
    {42, "NordicTrack            ", "NordicTrk", 23, PM::PerMinute, M::Miles},
    {43, "Walking  (hills)       ", "Walk Hill", 42, PM::PerMinute, M::Miles},
    {44, chart::DEFAULT_PO_NAME,           chart::DEFAULT_PO_SHORT,  0, PM::Personal, M::OwnUnits},
    {45, "Blade Skating          ", "Blading  ",  7, PM::PerMinute, M::Miles},
}};
// clang-format on

// The picker's order, derived from the list positions above.
constexpr std::array<int, KIND_COUNT> make_list_codes() {
    // Starts zero-filled. Zero is not a valid code, so a position that no kind claims stays
    // recognisable as empty.
    std::array<int, KIND_COUNT> codes{};
    // Inverts the table: Aerial Tennis (singles) has code 38 and position 1, so slot 1 receives
    // 38. A position outside 0 to 44 would index past the array, which a constant expression may
    // not do, so the build stops.
    for (const Kind& k : KINDS) codes[k.list_position] = k.code;
    return codes;
}
constexpr std::array<int, KIND_COUNT> LIST_CODES = make_list_codes();

// Checks at compile time what the lookups below take for granted, so at run time they need to test
// no more than the range of the code or position.
constexpr bool table_is_sound() {
    for (int i = 0; i < KIND_COUNT; ++i) {
        const Kind& k = KINDS[i];
        // find_kind reads row code - 1, so the codes must run from 1 upwards without a gap or a
        // swap. The fixed widths keep the names aligned in the screen's columns.
        if (k.code != i + 1 || k.name.size() != NAME_LEN || k.short_name.size() != SHORT_NAME_LEN)
            return false;
        // When two kinds share a position, the later one overwrites the earlier in LIST_CODES and
        // the earlier one fails here. With 45 kinds, 45 slots and no clash, every position is
        // taken exactly once.
        if (LIST_CODES[k.list_position] != k.code) return false;  // positions not a permutation
    }
    return true;
}
static_assert(table_is_sound());

// The named codes are the kinds they name.
constexpr bool names_fit(int code, std::string_view name) { return KINDS[code - 1].name.starts_with(name); }
// Pairs a constant from the header with the start of the name its row must carry. The start only
// has to be long enough to tell similar kinds apart, as "Cycling (road" and "Cycling  (stat" do.
struct NamedKind {
    int code;
    std::string_view name;
};
// clang-format off
constexpr NamedKind NAMED[] = {
    {WALKING_FLATS, "Walking  (flats)"}, {JOGGING, "Jogging"}, {RUNNING, "Running"},
    {SWIMMING, "Swimming"}, {CYCLING_ROAD, "Cycling (road"}, {CYCLING_STATIONARY, "Cycling  (stat"},
    {BOXING, "Boxing"}, {CALISTHENICS, "Calisthenics"}, {CIRCUIT_WEIGHTS, "Circuit Weights"},
    {BADMINTON_DOUBLES, "Badminton     (doubles)"}, {SKIING_DOWNHILL, "Skiing  (downhill)"},
    {FENCING, "Fencing"}, {FOOTBALL, "Football"}, {GOLF, "Golf"}, {HANDBALL, "Handball"},
    {HOCKEY, "Hockey"}, {ICE_SKATING, "Ice Skating"}, {AERIAL_TENNIS_DOUBLES, "Aerial Tennis (doubles)"},
    {LACROSSE, "Lacrosse"}, {MINITRAMPOLINE, "Minitrampoline"}, {RACKETBALL, "Racketball"},
    {ROLLER_SKATING, "Roller Skating"}, {ROWING, "Rowing"}, {AEROBIC_DANCING, "Aerobic Dancing"},
    {SKIPPING_ROPE, "Skipping Rope"}, {SOCCER, "Soccer"}, {SQUASH, "Squash"},
    {STAIR_CLIMBING, "Stair Climbing"}, {BASKETBALL, "Basketball"}, {STATIONARY_RUNNING, "Stationary Running"},
    {SUPER_CIRCUIT_WEIGHTS, "Super Circuit Weights"}, {BADMINTON_SINGLES, "Badminton     (singles)"},
    {TENNIS_SINGLES, "Tennis  (singles)"}, {TENNIS_DOUBLES, "Tennis  (doubles)"},
    {TREADMILL_WALKING, "Treadmill Walking"}, {TREADMILL_RUNNING, "Treadmill Running"},
    {VOLLEYBALL, "Volleyball"}, {AERIAL_TENNIS_SINGLES, "Aerial Tennis (singles)"},
    {WATER_SKIING, "Water Skiing"}, {WRESTLING, "Wrestling"}, {CROSS_COUNTRY_SKIING, "Cross Country Skiing"},
    {NORDICTRACK, "NordicTrack"}, {WALKING_HILLS, "Walking  (hills)"}, {BLADE_SKATING, "Blade Skating"},
};
// clang-format on
constexpr bool every_name_fits() {
    for (const NamedKind& k : NAMED)
        if (!names_fit(k.code, k.name)) return false;
    // The Personal Option is the kind left out of NAMED, hence 44 entries. Its row takes its name
    // from the chart's defaults, so it is recognised by its points method instead.
    return std::size(NAMED) == KIND_COUNT - 1 && KINDS[PERSONAL_CODE - 1].method == PM::Personal;
}
static_assert(every_name_fits());

// A note is tied to its kind by the code alone, so the list may skip kinds; exercise_note covers
// the gaps with an empty note.
struct KindNote {
    int code;
    Note note;
};
constexpr std::array<KindNote, 16> NOTES{{
    {4, {"Calculations based on crawl stroke.", ""}},
    {5, {"NOTE:  Stationary cycling earns about", "  half as many aerobic points."}},
    {6, {"Use enough resistance to pump heart", "  up to at least 140 beats per minute."}},
    {8, {"Continuous, repetitive exercise that", "  is more stretching than strengthening."}},
    {9, {"Calculated on 30 seconds of activity", "  followed by 30 seconds of rest."}},
    {11, {"Three hours on the slopes counts as", "  one hour of skiing."}},
    {14, {"Walking only, no motorized carts!", "  Carry or tow your own golf bag."}},
    {20, {"Count steps only when your left foot", "  strikes the surface."}},
    {23, {"Calculated for continuous rowing at", "  20 strokes per minute."}},
    {24, {" ** And any other exercise program", "      set to music."}},
    {25, {"Both feet together or step with", "  alternating feet."}},
    {28, {"Assumes round trip on single flight", "  of stairs with 10 steps."}},
    {30, {"Count steps when left foot lands.", "  Raise feet at least 8\" off the floor."}},
    {31, {"Thirty seconds of brisk walking or", "  running between stations.  No resting!"}},
    {42, {"LEGS:  2 to 4 at 8 to 11 Km/Hr", ""}},
    {43, {"    SERIOUS WALKING, NO RESTING!", "    Otherwise enter as flat walking."}},
}};

}  // namespace

// The lower bound matters as much as the upper one: code 0 stands for no exercise and would
// otherwise read the row before the table.
bool valid_code(int code) { return code >= 1 && code <= KIND_COUNT; }

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// must not free it.
const Kind* find_kind(int code) { return valid_code(code) ? &KINDS[code - 1] : nullptr; }

// Code 44 has to be caught before the table lookup. It is a valid code with a row of its own, but
// that row holds the default name and not the one the user gave.
std::string_view exercise_name(int code) {
    if (code == PERSONAL_CODE) return chart::personal.name;
    const Kind* k = find_kind(code);
    return k ? k->name : std::string_view{};
}

// Trims both ends, then copies the rest and drops a blank that follows a blank: "Badminton
// (doubles)" becomes "Badminton (doubles)". Tabs are removed at the ends but kept inside the name.
std::string plain_name(std::string_view padded) {
    const std::size_t first = padded.find_first_not_of(" \t"), last = padded.find_last_not_of(" \t");
    // A text that is empty or all blanks has no first character to start from; substr would throw
    // on that position.
    if (first == std::string_view::npos) return {};
    std::string out;
    for (char c : padded.substr(first, last - first + 1)) {
        // Reading out.back() needs a non-empty string. The range starts at a character that is not
        // blank, so something has been copied before the first blank arrives.
        if (c == ' ' && out.back() == ' ') continue;
        out += c;
    }
    return out;
}

std::string_view exercise_short_name(int code) {
    if (code == PERSONAL_CODE) return chart::personal.short_name;
    const Kind* k = find_kind(code);
    return k ? k->short_name : std::string_view{};
}

// The failure value is -1 because 0 is a real position, that of the Personal Option.
int list_position(int code) {
    const Kind* k = find_kind(code);
    return k ? k->list_position : -1;
}

// The inverse of list_position: position 41 gives code 1, and list_position(1) gives 41. Any
// number may be passed, since one outside the list gives 0, which valid_code refuses.
int list_code(int position) { return position >= 0 && position < KIND_COUNT ? LIST_CODES[position] : 0; }

PointsMethod points_method(int code) {
    const Kind* k = find_kind(code);
    // A bad code computes nothing: the PerMinute table has 0 for it.
    return k ? k->method : PointsMethod::PerMinute;
}

// The tests below build on this. Because a bad code measures None, they answer false for it
// without a check of their own.
Measures measures(int code) {
    const Kind* k = find_kind(code);
    return k ? k->measures : Measures::None;
}

// The empty note for an unlisted kind is a signal: the detail dialog tests line1 and writes
// general advice instead.
Note exercise_note(int code) {
    for (const KindNote& n : NOTES)
        if (n.code == code) return n.note;
    return {};
}

// The Personal Option's own units do not count here, nor does a treadmill's elevation. Callers
// that treat own units as a distance add the test for PointsMethod::Personal themselves.
bool has_distance(int code) {
    const Measures m = measures(code);
    return m == Measures::Miles || m == Measures::Yards;
}

// No measure is in both this group and that of has_distance, so a kind answers true to at most one
// of the two.
bool has_rate(int code) {
    switch (measures(code)) {
        case Measures::Holes:
        case Measures::Steps:
        case Measures::RoundTrips:
        case Measures::SpeedElevation: return true;
        default: return false;
    }
}

bool in_yards(int code) { return measures(code) == Measures::Yards; }

bool is_treadmill(int code) { return measures(code) == Measures::SpeedElevation; }

// Writes the shared `units`, so call it for the right kind directly before reading them; another
// kind shown in between may have changed the texts.
void select_unit_texts(int code) {
    switch (measures(code)) {
        case Measures::Miles:
        case Measures::SpeedElevation:
            units.english = "mi";
            units.metric = "km";
            break;
        case Measures::Yards:
            units.english = "yd";
            units.metric = "m";
            break;
        default: break;  // the texts of the last distance kind stay
    }
}

// Assigning a fresh object brings back the defaults declared in UnitTexts, "mi" and "km".
void reset_catalogue() { units = UnitTexts{}; }

// Each label is padded to the same 10 characters, for example "Holes" plus five blanks. A label of
// another length would shift whatever the caller appends after it.
void rate_unit_label(std::string& row, int code) {
    switch (measures(code)) {
        case Measures::Holes: row += "Holes     "; break;
        case Measures::Steps: row += "Steps/Min "; break;
        case Measures::RoundTrips: row += "Trips/Min "; break;
        case Measures::SpeedElevation: row += "Miles/Hr  "; break;
        default: row += std::string(10, ' '); break;
    }
}
}  // namespace exercise
