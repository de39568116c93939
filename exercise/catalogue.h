// The catalogue of the 45 exercise kinds: names, picker order, points method,
// measures, notes and the distance unit texts; the Personal Option's names
// come from the chart (chart/personal.h).
#pragma once
#include <string>
#include <string_view>

#include "chart/personal.h"

namespace exercise {

constexpr int KIND_COUNT = 45;

// Every kind by name. Codes are stored in chart files: never renumber.
constexpr int WALKING_FLATS = 1, JOGGING = 2, RUNNING = 3, SWIMMING = 4, CYCLING_ROAD = 5,
              CYCLING_STATIONARY = 6, BOXING = 7, CALISTHENICS = 8, CIRCUIT_WEIGHTS = 9,
              BADMINTON_DOUBLES = 10, SKIING_DOWNHILL = 11, FENCING = 12, FOOTBALL = 13, GOLF = 14,
              HANDBALL = 15, HOCKEY = 16, ICE_SKATING = 17, AERIAL_TENNIS_DOUBLES = 18, LACROSSE = 19,
              MINITRAMPOLINE = 20, RACKETBALL = 21, ROLLER_SKATING = 22, ROWING = 23, AEROBIC_DANCING = 24,
              SKIPPING_ROPE = 25, SOCCER = 26, SQUASH = 27, STAIR_CLIMBING = 28, BASKETBALL = 29,
              STATIONARY_RUNNING = 30, SUPER_CIRCUIT_WEIGHTS = 31, BADMINTON_SINGLES = 32,
              TENNIS_SINGLES = 33, TENNIS_DOUBLES = 34, TREADMILL_WALKING = 35, TREADMILL_RUNNING = 36,
              VOLLEYBALL = 37, AERIAL_TENNIS_SINGLES = 38, WATER_SKIING = 39, WRESTLING = 40,
              CROSS_COUNTRY_SKIING = 41, NORDICTRACK = 42, WALKING_HILLS = 43, BLADE_SKATING = 45;
constexpr int PERSONAL_CODE = 44;  // the Personal Option, named by the user
constexpr int NAME_LEN = chart::PO_NAME_LEN;
constexpr int SHORT_NAME_LEN = chart::PO_SHORT_LEN;

enum class PointsMethod { Distance, PerMinute, Rate, Holes, Treadmill, Personal };

// What the detail dialog asks for besides the duration.
enum class Measures {
    None,
    Miles,           // distance in miles or kilometres
    Yards,           // distance in yards or metres (Swimming)
    Holes,           // holes played
    Steps,           // steps per minute
    RoundTrips,      // round trips per minute
    SpeedElevation,  // treadmill speed in mph and elevation in percent
    OwnUnits,        // count of the Personal Option's own units
};

struct Kind {
    int code;
    std::string_view name;        // 23 characters
    std::string_view short_name;  // 9 characters
    int list_position;            // 0..44, the picker's order
    PointsMethod method;
    Measures measures;
};

struct Note {
    std::string_view line1, line2;  // empty when the kind has no note (line)
};

// Codes are 1..45; 0 (no exercise) and anything else find nothing.
bool valid_code(int code);
// The kind of a valid code; null otherwise.
const Kind* find_kind(int code);

// Name and short name; the Personal Option's are the user's. "" for a bad code.
std::string_view exercise_name(int code);
std::string_view exercise_short_name(int code);
// A kind's name as text outside the screen writes it, without the padding and
// double blanks of the screen's columns: "Treadmill Running".
std::string plain_name(std::string_view padded);
// The picker's order: list position of a code (-1 for a bad code) and the
// code at a list position (0 for a bad position).
int list_position(int code);
int list_code(int position);
PointsMethod points_method(int code);
Measures measures(int code);
Note exercise_note(int code);

// Kinds whose dialog asks for a distance: 1-6, 23, 41, 42, 43, 45.
bool has_distance(int code);
// Kinds whose dialog asks for a rate (holes, steps, round trips, speed).
bool has_rate(int code);
// Swimming: its distance is kept in yards and metres, not miles and kilometres.
bool in_yards(int code);
// The treadmills: speed and elevation, the elevation kept in the distance.
bool is_treadmill(int code);

// Unit texts of the distance on show. select_unit_texts sets them for the
// kinds measured in miles ("mi"/"km") or yards ("yd"/"m") and the treadmills;
// other kinds leave them as they were.
struct UnitTexts {
    const char* english = "mi";
    const char* metric = "km";
};
inline UnitTexts units;
void select_unit_texts(int code);

// Appends the 10-character unit label of an entry's rate to `row` (blanks for
// a kind without a rate).
void rate_unit_label(std::string& row, int code);

// Unit texts back to their start-up values.
void reset_catalogue();
}  // namespace exercise
