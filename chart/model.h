// The Current Chart in memory: header, goal texts, strategy lines, the table of
// day records, and the settings and directory records read from their files.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace chart {

constexpr int MAX_DAY = 366;
constexpr int MAX_CHARTS = 20;
constexpr int NO_CHART = 666;

// The fixed factors between the two weight units every weight is kept in.
constexpr double KG_PER_LB = 0.4536;
constexpr double LB_PER_KG = 2.2046;
// The weights a day or the goal may hold, in either unit.
constexpr int MIN_WEIGHT_LB = 80, MAX_WEIGHT_LB = 700;
constexpr int MIN_WEIGHT_KG = 20, MAX_WEIGHT_KG = 555;
// And between the two units of a distance: miles and kilometres, or for
// Swimming yards and metres.
constexpr double KM_PER_MILE = 1.6093;
constexpr double MILES_PER_KM = 0.62137;
constexpr double M_PER_YARD = 0.9144;
constexpr double YARDS_PER_M = 1.0936;

// One of a day's three exercise entries.
struct ExerciseEntry {
    std::int16_t code = 0;
    std::uint16_t time = 0;  // seconds
    float dist = 0, dist_m = 0, points = 0, rate = 0;
};

// The record of one day (128 bytes in a chart file; see chart/format).
struct DayEntry {
    std::int16_t day = 0, month = 0, mday = 0;
    float weight_kg = 0;
    std::uint16_t weight_lb = 0;
    std::uint16_t ex1_time = 0;
    float ex1_dist = 0, ex1_dist_m = 0, ex1_points = 0;
    std::int16_t ex1_code = 0;
    std::uint32_t strategies = 0;
    std::int16_t activity = 0;
    std::array<char, 40> note{};
    std::array<std::uint8_t, 10> reserved{};
    float ex1_rate = 0, ex2_rate = 0, ex3_rate = 0;
    std::int16_t ex2_code = 0;
    std::uint16_t ex2_time = 0;
    float ex2_dist = 0, ex2_dist_m = 0, ex2_points = 0;
    std::int16_t ex3_code = 0;
    std::uint16_t ex3_time = 0;
    float ex3_dist = 0, ex3_dist_m = 0, ex3_points = 0;
};

// Entry n (1..3) of a record; any other n leaves `out` untouched / does nothing.
void read_exercise_entry(const DayEntry& d, int n, ExerciseEntry& out);
void write_exercise_entry(DayEntry& d, int n, const ExerciseEntry& e);

struct ChartHeader {
    float format_version = 1.0f;
    std::int16_t year = 0;
    std::uint16_t goal_lb = 0;
    float goal_kg = 0;
    std::array<char, 28> title{};
    std::array<char, 10> password{};
    std::int16_t day_count = 0;
    std::int16_t min_lb = 999, max_lb = 0;
    float min_kg = 999.0f, max_kg = 0;
    std::int16_t reserved_64 = 0;
    float reserved_66 = 0;
    std::uint8_t leap_year = 0;
    std::uint8_t reserved_71 = 0;
    std::int16_t days_in_year = 365;
    std::array<char, 10> po_short{};
    std::array<char, 10> po_units{};
    std::uint8_t show_goals = 0, password_on = 0, po_defined = 0;
    std::array<char, 24> po_long{};
    std::array<std::uint8_t, 7> reserved_121{};
};

// Nine goal statements; each buffer holds more than its field allows.
using GoalText = std::array<char, 68>;
struct GoalTexts {
    GoalText long_goal_1{}, long_goal_2{}, long_goal_3{}, short_goal{}, plan_1{}, plan_2{}, plan_3{},
        first_step{}, reward{};
};

using StrategyLine = std::array<char, 36>;
constexpr int STRATEGY_COUNT = 8;
// The eight strategy lines a new chart starts with: 35 characters each.
extern const char* const DEFAULT_STRATEGIES[STRATEGY_COUNT];

struct SystemSettings {
    std::int16_t current_chart = NO_CHART;
    std::uint8_t graph_measures = 0, distance_english = 1, weight_english = 1, date_intl = 0;
    std::array<char, 50> data_path{};
    std::uint8_t graph_grid = 1;
    std::array<std::uint8_t, 11> reserved_57{};
    std::int16_t chart_default_day = 0, graph_default = 2, graph_scale = 0;
    std::array<std::uint8_t, 42> reserved_74{};
};

struct ChartDirectory {
    std::array<std::array<char, 28>, MAX_CHARTS> titles{};
    std::int16_t last_index = -1;
};

using DayTable = std::array<std::unique_ptr<DayEntry>, MAX_DAY + 1>;  // slot 0 unused
using StrategyLines = std::array<StrategyLine, STRATEGY_COUNT>;

// The one chart held in memory, and its identity.
struct ChartState {
    ChartHeader header;
    GoalTexts goals;
    StrategyLines strategies{};
    DayTable days;
    bool chart_changed = false;
    std::string title;      // Current Chart title, at most 27 characters
    std::string file_name;  // full path of its chart file
};

inline ChartState current;
inline SystemSettings settings;
inline ChartDirectory directory;

// Every year divisible by 4 is a leap year in a chart (1900 included).
constexpr bool is_leap_year(int year) { return year % 4 == 0; }
// Sets leap_year and days_in_year from year.
void set_year_fields(ChartHeader& h);

// Frees every record in slots 1..366 and empties the slots.
void release_days();
// Makes all nine goal texts empty.
void clear_goal_texts();
// Recomputes min_lb, max_lb, min_kg and max_kg from the records.
void compute_chart_stats();
// The same for any chart's header and records.
void compute_stats(ChartHeader& h, const DayTable& days);
// Number of records in slots 1..366.
int count_records(const DayTable& days);
// The nine goal buffers in file order, for the code that walks them.
std::array<GoalText*, 9> goal_slots(GoalTexts& g);
std::array<const GoalText*, 9> goal_slots(const GoalTexts& g);

// Puts a newly created chart in memory: creation header values (the Personal
// Option fields stay those of the chart held before), empty goals, default
// strategy lines, no records. The title is cut to 27 characters.
void setup_new_chart(std::string_view title, int year);
// The header a chart created now gets (without a Personal Option carried over).
ChartHeader new_chart_header(std::string_view title, int year);

// The name shown for an activity level 0..5 (11 characters).
const char* activity_name(int level);

// Back to the state at program start: no chart, default settings, empty directory,
// the Personal Option's default names.
void reset_chart_state();

// Text of a fixed buffer up to its NUL (or its end).
template <std::size_t N>
std::string text_of(const std::array<char, N>& a) {
    std::size_t n = 0;
    while (n < N && a[n]) ++n;
    return std::string(a.data(), n);
}
// Text of a field's buffer without the blanks its empty places came back as.
template <std::size_t N>
std::string field_text(const std::array<char, N>& a) {
    std::string t = text_of(a);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}
// Copies `s` into a fixed buffer, cut to N-1 characters, NUL-filled after it.
template <std::size_t N>
void set_text(std::array<char, N>& a, std::string_view s) {
    a.fill(0);
    for (std::size_t i = 0; i < s.size() && i + 1 < N; ++i) a[i] = s[i];
}
}  // namespace chart
