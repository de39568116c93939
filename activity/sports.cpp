// The sport table: FIT sport and sub-sport to an exercise kind, with the TCX
// and GPX words for each.
#include "activity/sports.h"

#include <string_view>

#include "exercise/catalogue.h"  // sideways: the table names the kinds of the catalogue

namespace activity {
namespace {

// A marker for table rows: find_row falls back on it when no row has the leg's exact sub-sport,
// and sport_from_text turns it into SUB_SPORT_GENERIC before it can reach a leg.
constexpr int ANY = -1;

using namespace exercise;  // the kinds by name
// The same 0 that SportKind::code starts with, so a listed sport without a kind and a sport the
// table lacks both end up with code 0 and differ in the name alone.
constexpr int NONE = 0;    // no aerobic kind

// One line of the table, used in both directions: from numbers to kind and name in kind_of_sport,
// from a word to numbers in sport_from_text. Text is compared after lower-casing and after blanks
// and hyphens became underscores, so a name with a blank in it matches no text; that is why
// "treadmill running" is followed by "treadmill_running".
struct Row {
    int sport, sub_sport;  // FIT numbers; ANY: every sub-sport not listed
    int code;              // the kind; NONE: no aerobic kind
    const char* words;     // the name first, then the TCX/GPX words and numbers for it, "|" between
};

// Rows with a sub-sport come before their sport's ANY row. The numbers are
// those Strava writes into GPX <type>.
// clang-format off
constexpr Row TABLE[] = {
    { 1,  1, TREADMILL_RUNNING,  "treadmill running|treadmill_running|treadmill"},
    { 1, 45, TREADMILL_RUNNING,  "indoor running|indoor_running"},
    { 1, 58, TREADMILL_RUNNING,  "virtual running|virtual_run|virtualrun"},
    { 1, ANY, RUNNING,           "running|run|trail_running|street_running|track_running|9"},
    {11,  1, TREADMILL_WALKING,  "treadmill walking|treadmill_walking"},
    {11, 27, TREADMILL_WALKING,  "indoor walking|indoor_walking"},
    {11, ANY, WALKING_FLATS,     "walking|walk|casual_walking|speed_walking|10"},
    {17, ANY, WALKING_HILLS,     "hiking|hike|4"},
    {16, ANY, WALKING_HILLS,     "mountaineering"},
    { 2,  5, CYCLING_STATIONARY, "spinning|spin"},
    { 2,  6, CYCLING_STATIONARY, "indoor cycling|indoor_cycling|indoor_biking|stationary_cycling"},
    { 2, 58, CYCLING_STATIONARY, "virtual cycling|virtual_ride|virtualride|17"},
    { 2, ANY, CYCLING_ROAD,      "cycling|biking|bike|ride|road_biking|road_cycling|mountain_biking|gravel_cycling|commuting|1"},
    { 4,  6, CYCLING_STATIONARY, "indoor cycling"},
    { 4,  1, TREADMILL_RUNNING,  "treadmill running"},
    { 4, 27, TREADMILL_WALKING,  "indoor walking"},
    { 4, 14, ROWING,             "indoor rowing"},
    { 4, 16, STAIR_CLIMBING,     "stair climbing"},
    { 4, 15, NONE,               "elliptical"},
    { 4, ANY, NONE,              "fitness equipment"},
    { 5, ANY, SWIMMING,          "swimming|swim|lap_swimming|open_water_swimming|16"},
    {15, ANY, ROWING,            "rowing|indoor_rowing|22"},
    {12, ANY, CROSS_COUNTRY_SKIING, "cross-country skiing|cross_country_skiing|nordic_skiing|nordicski|7"},
    {13, ANY, SKIING_DOWNHILL,   "downhill skiing|alpine_skiing|downhill_skiing|alpineski|2"},
    {14, ANY, SKIING_DOWNHILL,   "snowboarding|snowboard|12"},
    {10, 20, CIRCUIT_WEIGHTS,    "strength training|strength_training|weight_training|29"},
    {10, 26, CALISTHENICS,       "cardio training|cardio_training|cardio"},
    {10, 70, CIRCUIT_WEIGHTS,    "hiit"},
    {10, 43, NONE,               "yoga|30"},
    {10, 44, NONE,               "pilates"},
    {10, 19, NONE,               "flexibility training|flexibility_training"},
    {10, ANY, NONE,              "training|workout|11"},
    {62, ANY, CIRCUIT_WEIGHTS,   "hiit|crossfit|25"},
    { 6, ANY, BASKETBALL,        "basketball"},
    { 7, ANY, SOCCER,            "soccer|football_soccer"},
    { 8, ANY, TENNIS_SINGLES,    "tennis"},
    { 9, ANY, FOOTBALL,          "american football|american_football"},
    {73, ANY, HOCKEY,            "hockey|ice_hockey|field_hockey"},
    {74, ANY, LACROSSE,          "lacrosse"},
    {75, ANY, VOLLEYBALL,        "volleyball"},
    {64, 94, SQUASH,             "squash"},
    {64, 95, BADMINTON_SINGLES,  "badminton"},
    {64, 96, RACKETBALL,         "racquetball|racketball"},
    {64, ANY, NONE,              "racket sports|racket|pickleball|padel|table_tennis"},
    {33, ANY, ICE_SKATING,       "ice skating|ice_skating|iceskate|5"},
    {30, ANY, BLADE_SKATING,     "inline skating|inline_skating|inlineskate|6"},
    {47, ANY, BOXING,            "boxing"},
    {83, ANY, AEROBIC_DANCING,   "dance|dancing"},
    {40, ANY, WATER_SKIING,      "water skiing|water_skiing"},
    {25, ANY, GOLF,              "golf"},
    {84, ANY, SKIPPING_ROPE,     "jump rope|jump_rope|rope_skipping"},
    {48, ANY, STAIR_CLIMBING,    "floor climbing|floor_climbing|stair_climbing|stairstepper|28"},
    { 3, ANY, NONE,              "transition"},
    {18, ANY, NONE,              "multisport"},
    {21, ANY, NONE,              "e-biking|e_biking|ebikeride|18"},
    {22, ANY, NONE,              "motorcycling"},
    {23, ANY, NONE,              "boating"},
    {24, ANY, NONE,              "driving"},
    {32, ANY, NONE,              "sailing"},
    {20, ANY, NONE,              "flying"},
    {29, ANY, NONE,              "fishing"},
    {28, ANY, NONE,              "hunting"},
    {27, ANY, NONE,              "horseback riding|horseback_riding"},
    {67, ANY, NONE,              "meditation"},
    {31, ANY, NONE,              "rock climbing|rock_climbing|rockclimbing|27"},
    {19, ANY, NONE,              "paddling|canoeing|20"},
    {41, ANY, NONE,              "kayaking|21"},
    {35, ANY, NONE,              "snowshoeing|snowshoe|13"},
};
// clang-format on

constexpr std::string_view name_of(const Row& r) {
    std::string_view w = r.words;
    return w.substr(0, w.find('|'));
}

// Compares whole words between the bars, so "run" finds the running row but "ru" does not. No list
// in the table holds an empty word, hence an empty `word` matches no row.
bool names(const Row& r, std::string_view word) {
    std::string_view w = r.words;
    for (;;) {
        const std::size_t bar = w.find('|');
        if (w.substr(0, bar) == word) return true;
        if (bar == std::string_view::npos) return false;
        w.remove_prefix(bar + 1);
    }
}

// Two passes, so an exact sub-sport wins over the sport's ANY row: 1/45 gives indoor running,
// while 1/99 finds no exact row and falls to running. Returns null for a sport the table lacks.
const Row* find_row(int sport, int sub_sport) {
    for (const Row& r : TABLE)
        if (r.sport == sport && r.sub_sport == sub_sport) return &r;
    for (const Row& r : TABLE)
        if (r.sport == sport && r.sub_sport == ANY) return &r;
    return nullptr;
}
}  // namespace

// Chooses the kind from the numbers; the text serves for the name when they lead nowhere.
// Transitions are sorted out before the table lookup because a row cannot set the transition flag:
// a leg with sub-sport 33 is a transition whatever its sport.
SportKind kind_of_sport(const Leg& leg) {
    SportKind k;
    // Transitions between multisport legs, by sport or by sub-sport (bike to run...).
    if (leg.sport == SPORT_TRANSITION || (leg.sub_sport >= 32 && leg.sub_sport <= 34)) {
        k.transition = true;
        k.name = "transition";
        return k;
    }
    // Text that sport_from_text did not know arrives here as generic; it is quoted in the name so
    // that a message can show the file's own word. The code stays 0.
    if (leg.sport == SPORT_GENERIC) {
        k.name = leg.sport_text.empty() ? "no sport" : "\"" + leg.sport_text + "\"";
        return k;
    }
    const Row* r = find_row(leg.sport, leg.sub_sport);
    if (!r) {
        k.name = leg.sport_text.empty() ? "sport " + std::to_string(leg.sport) : "\"" + leg.sport_text + "\"";
        return k;
    }
    k.code = r->code;
    k.name = std::string(name_of(*r));
    return k;
}

// Looks the text up in the table and overwrites both numbers, leaving sport_text as it was for
// kind_of_sport to quote. It reads leg.has_positions, so the caller must have gone through the
// leg's points first.
void sport_from_text(Leg& leg) {
    std::string word;
    for (char c : leg.sport_text) {
        // "Virtual Ride" and "virtual-ride" both become "virtual_ride". Only ASCII capitals are
        // lowered; other bytes pass unchanged.
        if (c == ' ' || c == '-') c = '_';
        word += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    leg.sport = SPORT_GENERIC;
    leg.sub_sport = SUB_SPORT_GENERIC;
    // The first row with the word wins, so the order of rows matters where a word stands twice:
    // "hiit" gives 10/70, not the later row of sport 62.
    for (const Row& r : TABLE)
        if (names(r, word)) {
            leg.sport = r.sport;
            leg.sub_sport = r.sub_sport == ANY ? SUB_SPORT_GENERIC : r.sub_sport;
            break;
        }
    // Words that name a sub-sport keep it: "bike" without positions becomes indoor cycling, while
    // "virtual_ride" stays at 58.
    if (leg.sport == 2 && leg.sub_sport == SUB_SPORT_GENERIC && !leg.has_positions)
        leg.sub_sport = SUB_SPORT_INDOOR_CYCLING;
}
}  // namespace activity
