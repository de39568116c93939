// mksample: builds the sample chart sample.cht from its readable source
// (tools/sample_chart.txt) through the program's own chart writer.
//
// Usage: mksample SOURCE OUTPUT
//
// Source format, one item per line, '#' starts a comment line:
//   key: value          chart fields before the first day: title, year,
//                       show_goals, goal_lb, the nine goal texts by name,
//                       strategy_1 .. strategy_8
//   YYYY-MM-DD items    one day; items are
//                       weight=LB            body weight in pounds
//                       activity=1..5        Comatose .. Super Star
//                       strat=1,3,...        Strategy Check List marks
//                       ex=KIND,DURATION[,MEASURE]   up to three per day
//                       note=text            the rest of the line, 39 characters at most
//   DURATION is [h:]mm:ss. MEASURE: 3.1mi, 800yd, 18holes, 120spm (steps a
//   minute), 8trips (round trips a minute), 3.5mph@5% (treadmill speed and slope).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "chart/calendar.h"
#include "chart/format.h"
#include "chart/model.h"
#include "exercise/catalogue.h"
#include "exercise/points.h"
#include "platform/dos.h"

namespace {

// Turns the readable source into chart data by filling the shared chart::current line by line,
// then computing the statistics and encoding the whole chart once at the end. main sends a line
// that starts with a digit to parse_day and any other item to parse_field. The year has to come
// before the days and before every field but the title, because it sets up the chart whose year
// each date is checked against. A source error ends the program through fail before the output is
// written, so a bad source leaves no partial chart.
struct KindWord {
    const char* word;
    int code;
};
// clang-format off
constexpr KindWord KINDS[] = {
    {"walk", 1},   {"jog", 2},       {"run", 3},        {"swim", 4},    {"cycle", 5},
    {"bike", 6},   {"calisthenics", 8}, {"golf", 14},   {"rowing", 23}, {"aerobics", 24},
    {"rope", 25},  {"stairs", 28},   {"basketball", 29}, {"tennis", 33}, {"treadwalk", 35},
    {"treadrun", 36}, {"xcski", 41}, {"hills", 43},
};
// clang-format on

int line_no = 0;

// The line number comes from line_no, which main advances, so the helpers need not pass it along.
// The call ends the process, and [[noreturn]] is what lets kind_code finish on it without
// returning a value.
[[noreturn]] void fail(const std::string& what) {
    std::cerr << "mksample: line " << line_no << ": " << what << "\n";
    std::exit(1);
}

// A blank text has no first character to keep, so it gives an empty string instead of a substr
// from npos. Stripping \r lets a source with CRLF line ends parse the same.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    auto e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

int kind_code(const std::string& word) {
    for (const KindWord& k : KINDS)
        if (word == k.word) return k.code;
    fail("unknown exercise kind '" + word + "'");
}

std::uint16_t duration(const std::string& text) {
    int h = 0, m = 0, s = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d", &h, &m, &s) != 3) {
        // The three-part scan has already filled h and m when it stops short: 45:30 leaves h = 45
        // and m = 30. Clearing h and scanning again gives 0 h, 45 min, 30 s.
        h = 0;
        if (std::sscanf(text.c_str(), "%d:%d", &m, &s) != 2) fail("bad duration '" + text + "'");
    }
    std::uint16_t t = chart::join_duration(h, m, s);
    if (t == 0) fail("bad duration '" + text + "'");
    return t;
}

// One exercise entry as the detail dialog would store it: its measures, and the
// points the program computes, accepted as offered.
chart::ExerciseEntry exercise_entry(const std::string& text) {
    std::stringstream in(text);
    std::string word, time, measure;
    std::getline(in, word, ',');
    std::getline(in, time, ',');
    std::getline(in, measure);
    chart::ExerciseEntry e;
    e.code = static_cast<std::int16_t>(kind_code(word));
    e.time = duration(time);
    int elevation = 0;
    float value = 0;
    char unit[16] = "";
    // The letters stop at the first character outside a-z, so 3.5mph@5% gives 3.5 and mph and
    // leaves the slope for a later scan. An absent measure skips this and leaves the unit empty,
    // which the cases below refuse for kinds that need one.
    if (!measure.empty() && std::sscanf(measure.c_str(), "%f%15[a-z]", &value, unit) < 2)
        fail("bad measure '" + measure + "'");
    std::string u = unit;
    switch (exercise::measures(e.code)) {
        case exercise::Measures::Miles:
            if (u != "mi") fail("kind needs a distance in mi");
            e.dist = value;
            // dist_m is in kilometres here but in metres for yards: 3.1 mi gives 4.99, 800 yd
            // gives 731.52.
            e.dist_m = static_cast<float>(value * 1.6093);
            break;
        case exercise::Measures::Yards:
            if (u != "yd") fail("kind needs a distance in yd");
            e.dist = value;
            e.dist_m = static_cast<float>(value * 0.9144);
            break;
        case exercise::Measures::Holes:
            if (u != "holes") fail("kind needs holes");
            e.rate = value;
            break;
        case exercise::Measures::Steps:
            if (u != "spm") fail("kind needs steps a minute (spm)");
            e.rate = value;
            break;
        case exercise::Measures::RoundTrips:
            if (u != "trips") fail("kind needs round trips a minute");
            e.rate = value;
            break;
        case exercise::Measures::SpeedElevation:
            // Starred conversions skip speed and unit without being counted, so the result is 1
            // when a whole-number slope was read.
            if (u != "mph" || std::sscanf(measure.c_str(), "%*f%*[a-z]@%d%%", &elevation) != 1)
                fail("treadmill needs speed and slope, like 3.5mph@5%");
            e.rate = value;
            // For these kinds dist holds the slope in percent, not a distance, and the speed goes
            // in rate.
            e.dist = static_cast<float>(elevation);
            break;
        default:
            if (!measure.empty()) fail("kind takes no measure");
            break;
    }
    e.points = exercise::compute_points(e.code, exercise::points_method(e.code), e.time, e.dist, e.rate,
                                        elevation, 0);
    // The dialog offers the points with one decimal and stores what the field holds.
    char offered[16];
    // Points of 4.26 become "  4.3" and are read back as 4.3; strtof skips the padding.
    std::snprintf(offered, sizeof offered, "%5.1f", static_cast<double>(e.points));
    e.points = std::strtof(offered, nullptr);
    return e;
}

// The year line must have run, since the date is checked against h.year. The day's entry is
// created in its slot of chart::current before the items are read, and each item then fills in its
// part, so days may come in any order.
void parse_day(const std::string& line) {
    chart::ChartHeader& h = chart::current.header;
    int y = 0, mon = 0, md = 0;
    if (std::sscanf(line.c_str(), "%d-%d-%d", &y, &mon, &md) != 3 || y != h.year ||
        !chart::valid_date(mon, md, y))
        fail("bad date (or not in the chart year)");
    int day = chart::date_to_day(mon, md, y);
    auto& slot = chart::current.days[static_cast<std::size_t>(day)];
    if (slot) fail("day given twice");
    slot = std::make_unique<chart::DayEntry>();
    chart::DayEntry& d = *slot;
    d.day = static_cast<std::int16_t>(day);
    d.month = static_cast<std::int16_t>(mon);
    d.mday = static_cast<std::int16_t>(md);

    // The date takes exactly ten characters, so month and day need two digits each.
    std::string rest = line.substr(10);
    std::string note;
    // The note is cut off first so that its spaces and equals signs are not read as items; an item
    // written after note= becomes part of the note.
    if (auto at = rest.find("note="); at != std::string::npos) {
        note = trim(rest.substr(at + 5));
        rest = rest.substr(0, at);
    }
    if (note.size() > 39) fail("note longer than 39 characters");
    chart::set_text(d.note, note);

    std::stringstream items(rest);
    std::string item;
    int entries = 0;
    while (items >> item) {
        auto eq = item.find('=');
        if (eq == std::string::npos) fail("item without '=': " + item);
        std::string key = item.substr(0, eq), value = item.substr(eq + 1);
        if (key == "weight") {
            int lb = std::atoi(value.c_str());
            if (lb < chart::MIN_WEIGHT_LB || lb > chart::MAX_WEIGHT_LB) fail("weight outside 80..700 pounds");
            d.weight_lb = static_cast<std::uint16_t>(lb);
            d.weight_kg = static_cast<float>(lb * 0.4536);
        } else if (key == "activity") {
            // atoi gives 0 for text that is no number, and the range check then refuses it; the
            // strategy marks rely on the same.
            d.activity = static_cast<std::int16_t>(std::atoi(value.c_str()));
            if (d.activity < 1 || d.activity > 5) fail("activity outside 1..5");
        } else if (key == "strat") {
            std::stringstream marks(value);
            std::string m;
            while (std::getline(marks, m, ',')) {
                int n = std::atoi(m.c_str());
                if (n < 1 || n > 8) fail("strategy outside 1..8");
                // Strategy n is bit n - 1, so strat=1,3 sets bits 0 and 2, value 5, and a repeated
                // mark changes nothing.
                d.strategies |= 1u << (n - 1);
            }
        } else if (key == "ex") {
            if (++entries > 3) fail("more than three exercise entries");
            chart::write_exercise_entry(d, entries, exercise_entry(value));
        } else {
            fail("unknown item '" + key + "'");
        }
    }
}

void parse_field(const std::string& key, const std::string& value) {
    chart::ChartHeader& h = chart::current.header;
    chart::GoalTexts& g = chart::current.goals;
    // clang-format off
    const std::map<std::string, chart::GoalText*> goals = {
        {"long_goal_1", &g.long_goal_1}, {"long_goal_2", &g.long_goal_2},
        {"long_goal_3", &g.long_goal_3}, {"short_goal", &g.short_goal},
        {"plan_1", &g.plan_1},           {"plan_2", &g.plan_2},
        {"plan_3", &g.plan_3},           {"first_step", &g.first_step},
        {"reward", &g.reward}};
    // clang-format on
    if (key == "title") {
        if (value.size() > 27) fail("title longer than 27 characters");
        chart::set_text(h.title, value);
    } else if (key == "year") {
        chart::setup_new_chart(chart::text_of(h.title), std::atoi(value.c_str()));
    } else if (key == "show_goals") {
        // A word such as yes counts as 0, so only a nonzero number turns this on.
        h.show_goals = static_cast<std::uint8_t>(std::atoi(value.c_str()) != 0);
    } else if (key == "goal_lb") {
        h.goal_lb = static_cast<std::uint16_t>(std::atoi(value.c_str()));
        h.goal_kg = static_cast<float>(h.goal_lb * 0.4536);
    } else if (auto it = goals.find(key); it != goals.end()) {
        if (value.size() > 67) fail("goal text longer than 67 characters");
        chart::set_text(*it->second, value);
    } else if (key.rfind("strategy_", 0) == 0 && key.size() == 10 && key[9] >= '1' && key[9] <= '8') {
        if (value.size() > 33) fail("strategy longer than 33 characters");
        // strategy_3 goes to index 2; the length test above keeps key[9] in range.
        chart::set_text(chart::current.strategies[static_cast<std::size_t>(key[9] - '1')], value);
    } else {
        fail("unknown field '" + key + "'");
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mksample SOURCE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "mksample: cannot read " << argv[1] << "\n";
        return 1;
    }
    chart::reset_chart_state();
    chart::set_text(chart::current.header.po_units, chart::DEFAULT_PO_UNITS);
    bool year_set = false;
    std::string line;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so messages give the line as an editor shows it.
        ++line_no;
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        // The cast matters because isdigit is undefined for a negative char, as a non-ASCII byte
        // can be.
        if (std::isdigit(static_cast<unsigned char>(line[0]))) {
            if (!year_set) fail("a day before the year");
            parse_day(line);
            continue;
        }
        auto colon = line.find(':');
        if (colon == std::string::npos) fail("expected 'key: value'");
        std::string key = trim(line.substr(0, colon));
        if (key == "year") {
            if (year_set) fail("year given twice");
            year_set = true;
        } else if (!year_set && key != "title") {
            fail("'title' and 'year' come first");
        }
        parse_field(key, trim(line.substr(colon + 1)));
    }
    if (!year_set) fail("no year");
    chart::ChartHeader& h = chart::current.header;
    // Needs every day in place, so it waits for the end of the source, and it comes before the
    // encoding that takes the header.
    chart::compute_chart_stats();
    auto bytes =
        chart::format::encode_chart(h, chart::current.goals, chart::current.strategies, chart::current.days);
    if (!plat::write_file_atomic(argv[2], bytes)) {
        std::cerr << "mksample: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
