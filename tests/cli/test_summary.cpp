// fitledger summary on charts written here through the program's own chart
// writer: totals worked out by hand for weeks, months and years across three
// chart years, read back from JSON (nlohmann) and CSV (our reader); the table's
// layout; --kind and --from/--to; damaged charts and bad arguments.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "chart/calendar.h"
#include "chart/format.h"
#include "chart/model.h"
#include "chart/personal.h"
#include "cli/commands.h"
#include "cli/csv.h"
#include "platform/dos.h"
#include "tests/harness.h"

namespace {
namespace fmt = chart::format;
using nlohmann::json;

// The result of one run. The two streams are kept apart because out is parsed as JSON or CSV,
// where a message mixed in would spoil it.
struct Output {
    int code;
    std::string out, err;
};

// A day of a chart as the program keeps it: d.day is the number within the year, so 29 February
// 2024 is day 60, and month and mday repeat the date. A weight is stored in pounds and kilograms
// alike; lb = 0 leaves both unset, which makes a day without a weight.
chart::DayEntry day(int year, int month, int mday, int lb = 0) {
    chart::DayEntry d;
    d.day = static_cast<std::int16_t>(chart::date_to_day(month, mday, year));
    d.month = static_cast<std::int16_t>(month);
    d.mday = static_cast<std::int16_t>(mday);
    if (lb) {
        d.weight_lb = static_cast<std::uint16_t>(lb);
        d.weight_kg = static_cast<float>(lb * chart::KG_PER_LB);
    }
    return d;
}
// Rounds to float just as day() does, so that expected kilograms match the stored ones.
float kg_of(int lb) { return static_cast<float>(lb * chart::KG_PER_LB); }

// Entry n as the dialogs store it: the distance in both units.
void entry(chart::DayEntry& d, int n, int code, int seconds, float points, float dist = 0, float dist_m = 0,
           float rate = 0) {
    // The order changes here: the helper takes the points before the distances, while the record
    // wants both distances first. n counts from 1.
    chart::write_exercise_entry(
        d, n,
        {static_cast<std::int16_t>(code), static_cast<std::uint16_t>(seconds), dist, dist_m, points, rate});
}

// A chart as the tests describe it, turned into a file by bytes_of. Days may be listed in any
// order, since each goes to the slot of its own day number.
struct Chart {
    int year;
    // Left at 0 the chart has no goal, and the summary is then expected to give null for it.
    std::uint16_t goal_lb = 0;
    std::vector<chart::DayEntry> days;
    std::string personal;  // the Personal Option's name, "" for none
};

fmt::Bytes bytes_of(const Chart& c) {
    chart::ChartHeader h;
    h.year = static_cast<std::int16_t>(c.year);
    // Works from the year already in the header, so h.year has to be set first.
    chart::set_year_fields(h);
    chart::set_text(h.title, "Year " + std::to_string(c.year));
    chart::set_text(h.po_units, chart::DEFAULT_PO_UNITS);
    h.goal_lb = c.goal_lb;
    h.goal_kg = kg_of(c.goal_lb);
    // Follows the default units because it brings its own: the summary shows this option's amounts
    // in Strokes.
    if (!c.personal.empty()) chart::store_personal_option(h, c.personal, "Own", "Strokes");
    chart::DayTable table;
    // The table owns its days, so they are copied and the Chart can be encoded again. Two days of
    // the same date would share a slot, and the later one would win.
    for (const chart::DayEntry& d : c.days)
        table[static_cast<std::size_t>(d.day)] = std::make_unique<chart::DayEntry>(d);
    return fmt::encode_chart(h, chart::GoalTexts{}, chart::StrategyLines{}, table);
}

// Three chart years. 2024 is a leap year whose last week is the first of
// 2025; the week of New Year 2026 holds days of the 2025 and 2026 charts.
std::vector<Chart> three_years() {
    // No goal, so periods whose days lie in this chart alone show none.
    Chart y2024{2024};
    y2024.days.push_back(day(2024, 2, 29));
    entry(y2024.days.back(), 1, 5, 2400, 13.5f, 10, 16.093f);  // Cycling on the leap day
    y2024.days.push_back(day(2024, 12, 31, 182));
    entry(y2024.days.back(), 1, 35, 1800, 7.0f, 10, 0, 4.0f);  // treadmill: 10 is its grade

    Chart y2025{2025, 160};
    // The same week as 31 December 2024 in the chart before, so weekly totals have to join two
    // files.
    y2025.days.push_back(day(2025, 1, 2, 181));
    entry(y2025.days.back(), 1, 2, 960, 11.0f, 2, 3.2186f);  // Jogging
    y2025.days.push_back(day(2025, 6, 10, 185));             // weight only
    y2025.days.push_back(day(2025, 12, 29, 180));
    entry(y2025.days.back(), 1, 3, 1440, 17.0f, 3, 4.8279f);  // Running
    y2025.days.push_back(day(2025, 12, 31, 179));
    // 800 yards are 731.52 metres. Swimming is added up apart from the other distances, in yards
    // or metres.
    entry(y2025.days.back(), 1, 4, 900, 2.5f, 800, 731.52f);  // Swimming in yards

    // The comma and the quotes in the name put the CSV quoting to the test, and --kind as well.
    Chart y2026{2026, 165, {}, "Kayaking, \"sea\""};
    y2026.days.push_back(day(2026, 1, 1, 178));  // three entries
    entry(y2026.days.back(), 1, 1, 900, 6.5f, 1.5f, 2.41395f);
    entry(y2026.days.back(), 2, 24, 1800, 6.0f);
    // Passed as a distance, but these are 12 Strokes, so they may not turn up among the miles.
    entry(y2026.days.back(), 3, 44, 1200, 2.0f, 12);  // the Personal Option's own units
    y2026.days.push_back(day(2026, 1, 4, 177));       // weight only
    y2026.days.push_back(day(2026, 1, 5));
    entry(y2026.days.back(), 1, 14, 7200, 3.0f, 0, 0, 18);  // Golf
    y2026.days.push_back(day(2026, 3, 15, 176));
    entry(y2026.days.back(), 1, 4, 1800, 8.0f, 1093.6f, 1000);  // Swimming in metres
    return {y2024, y2025, y2026};
}

// Fixture that builds a Data Directory in a temporary place and runs the command on it. add writes
// a chart and enters its title in directory; settings then writes fitledgr.sys and that directory
// file, so it has to come after the last add, and again if another chart is added later. summary
// runs the command and summary_json parses its output, in which period and kind look up single
// entries.
class Summary : public testing_support::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        dir = std::make_unique<testing_support::TempDir>();
        ASSERT_EQ(plat::make_directory(charts()), plat::DosError::Ok);
    }
    void TearDown() override {
        dir.reset();
        HeadlessTest::TearDown();
    }
    std::string charts() const { return dir->file("CHARTS"); }
    // n counts from 0, while charts are numbered from 1 on the command line: chart 3 is
    // chart_file(2), the file FITLEDGR.002.
    std::string chart_file(int n) const {
        char name[16];
        std::snprintf(name, sizeof name, "/FITLEDGR.%03d", n);
        return charts() + name;
    }
    // fitledgr.sys naming CHARTS, with the units options, and the directory file.
    void settings(bool english_distance, bool english_weight = true) {
        chart::SystemSettings s;
        chart::set_text(s.data_path, charts());
        s.current_chart = 0;
        s.distance_english = english_distance;
        s.weight_english = english_weight;
        ASSERT_TRUE(plat::write_file_atomic(dir->file("fitledgr.sys"), fmt::encode_settings(s)));
        ASSERT_TRUE(plat::write_file_atomic(charts() + "/FITLEDGR.DIR", fmt::encode_directory(directory)));
    }
    void add(const fmt::Bytes& bytes, const std::string& title) {
        // The first chart added gets index 0, so last_index ends as the index of the last chart
        // and not as their number.
        const int n = ++directory.last_index;
        chart::set_text(directory.titles[static_cast<std::size_t>(n)], title);
        ASSERT_TRUE(plat::write_file_atomic(chart_file(n), bytes));
    }
    void add_three_years(bool english_distance = true, bool english_weight = true) {
        for (const Chart& c : three_years()) add(bytes_of(c), "Year " + std::to_string(c.year));
        settings(english_distance, english_weight);
    }
    // Runs the command in this process with "summary" put in front of args, and returns its code
    // with both streams. Both captures are ended before anything is checked, so a failing test
    // leaves no stream redirected.
    Output summary(std::vector<std::string> args) {
        args.insert(args.begin(), "summary");
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int code = cli::run_command_line(args);
        Output r{code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
        // The command shares the program's global chart state; the reset keeps one run from
        // showing in the next.
        chart::reset_chart_state();
        return r;
    }
    // Adds the format itself, so args should not name one. The run has to succeed with code 0.
    // Output that is not JSON makes parse throw, which fails the test.
    json summary_json(std::vector<std::string> args) {
        args.push_back("--format=json");
        Output r = summary(args);
        EXPECT_EQ(r.code, 0) << r.err;
        return json::parse(r.out);
    }
    // Finds a period by its label, such as "2026-W01". The result refers into j, so j has to be a
    // variable that outlives it and is not assigned to meanwhile. A label that is not there is
    // recorded as a failure and gives a null.
    static const json& period(const json& j, const std::string& label) {
        for (const json& p : j["periods"])
            if (p["period"] == label) return p;
        static const json none;
        ADD_FAILURE() << "no period " << label;
        return none;
    }
    // Does the same for one kind of exercise within a period or within the totals, with the same
    // condition on the lifetime of p.
    static const json& kind(const json& p, const std::string& name) {
        for (const json& k : p["kinds"])
            if (k["kind"] == name) return k;
        static const json none;
        ADD_FAILURE() << "no kind " << name << " in " << p["period"];
        return none;
    }
    std::unique_ptr<testing_support::TempDir> dir;
    chart::ChartDirectory directory;
};

// The figures of a period, as worked out by hand below.
struct Figures {
    // Distances are in miles and yards, so these rows fit only a summary made with the English
    // distance option.
    const char* period;
    int days_logged, days_exercised, exercises;
    double points;
    int seconds;
    double distance, swim;
    int calories;
    int first_lb, last_lb, lowest_lb, highest_lb;  // 0: no weight
    int goal_lb, to_goal_lb;                       // 0: none
};

// Compares one period, or the totals, with a row worked out by hand. Kilograms are not in the row
// but are worked out from its pounds. The tolerance of 0.006 admits a figure rounded to two
// decimals, which can be off by 0.005.
void expect_figures(const json& p, const Figures& f) {
    SCOPED_TRACE(f.period);
    EXPECT_EQ(p["days_logged"], f.days_logged);
    EXPECT_EQ(p["days_exercised"], f.days_exercised);
    EXPECT_EQ(p["exercises"], f.exercises);
    EXPECT_NEAR(p["points"].get<double>(), f.points, 1e-6);
    EXPECT_EQ(p["duration_s"], f.seconds);
    EXPECT_NEAR(p["distance"].get<double>(), f.distance, 0.006);
    EXPECT_NEAR(p["swim_distance"].get<double>(), f.swim, 0.006);
    EXPECT_EQ(p["calories"], f.calories);
    if (f.first_lb) {
        EXPECT_EQ(p["weight_first_lb"], f.first_lb);
        EXPECT_EQ(p["weight_last_lb"], f.last_lb);
        EXPECT_EQ(p["weight_lowest_lb"], f.lowest_lb);
        EXPECT_EQ(p["weight_highest_lb"], f.highest_lb);
        // Last less first, not highest less lowest: the year 2025 goes from 181 to 179 lb, a
        // change of -2, although 185 lies between them.
        EXPECT_EQ(p["weight_change_lb"], f.last_lb - f.first_lb);
        EXPECT_NEAR(p["weight_first_kg"].get<double>(), kg_of(f.first_lb), 0.006);
        EXPECT_NEAR(p["weight_last_kg"].get<double>(), kg_of(f.last_lb), 0.006);
        EXPECT_NEAR(p["weight_lowest_kg"].get<double>(), kg_of(f.lowest_lb), 0.006);
        EXPECT_NEAR(p["weight_highest_kg"].get<double>(), kg_of(f.highest_lb), 0.006);
        EXPECT_NEAR(p["weight_change_kg"].get<double>(), kg_of(f.last_lb) - kg_of(f.first_lb), 0.006);
    } else {
        // Without a weight the distance to the goal is null too, even where a goal is set, as in
        // week 2026-W02.
        for (const char* k : {"weight_first_lb", "weight_last_kg", "weight_change_lb", "to_goal_lb"})
            EXPECT_TRUE(p[k].is_null()) << k;
    }
    if (f.goal_lb) {
        EXPECT_EQ(p["goal_lb"], f.goal_lb);
        EXPECT_NEAR(p["goal_kg"].get<double>(), kg_of(f.goal_lb), 0.006);
        // A period with a goal but no weight has already been checked for a null in the branch
        // above.
        if (f.first_lb) {
            EXPECT_EQ(p["to_goal_lb"], f.to_goal_lb);
        }
    } else {
        EXPECT_TRUE(p["goal_lb"].is_null());
    }
}
}  // namespace

// Worked out by hand from three_years(): points, seconds, miles, yards and
// calories (each entry's points x 20) of each day, added up per period.
TEST_F(Summary, WeeksMonthsAndYearsAddUpAsWorkedOutByHand) {
    add_three_years();
    // clang-format off
    const Figures weeks[] = {
        // 29 Feb 2024: 10 miles of cycling, 13.5 points.
        {"2024-W09", 1, 1, 1, 13.5, 2400, 10, 0, 270, 0, 0, 0, 0, 0, 0},
        // 31 Dec 2024 (treadmill, grade not a distance) and 2 Jan 2025 (jogging 2 mi).
        {"2025-W01", 2, 2, 2, 18.0, 2760, 2, 0, 360, 182, 181, 181, 182, 160, 21},
        {"2025-W24", 1, 0, 0, 0, 0, 0, 0, 0, 185, 185, 185, 185, 160, 25},
        // 29 and 31 Dec 2025, 1 Jan 2026 (three entries) and 4 Jan (weight only).
        {"2026-W01", 4, 3, 5, 34.0, 6240, 4.5, 800, 680, 180, 177, 177, 180, 165, 12},
        {"2026-W02", 1, 1, 1, 3.0, 7200, 0, 0, 60, 0, 0, 0, 0, 165, 0},
        {"2026-W11", 1, 1, 1, 8.0, 1800, 0, 1093.6, 160, 176, 176, 176, 176, 165, 11},
    };
    // The week of New Year 2026 is split here: 29 and 31 December count for 2025-12 and its goal
    // of 160 lb, 1 and 4 January for 2026-01 and its goal of 165. December 2024 has a weight but
    // no goal.
    const Figures months[] = {
        {"2024-02", 1, 1, 1, 13.5, 2400, 10, 0, 270, 0, 0, 0, 0, 0, 0},
        {"2024-12", 1, 1, 1, 7.0, 1800, 0, 0, 140, 182, 182, 182, 182, 0, 0},
        {"2025-01", 1, 1, 1, 11.0, 960, 2, 0, 220, 181, 181, 181, 181, 160, 21},
        {"2025-06", 1, 0, 0, 0, 0, 0, 0, 0, 185, 185, 185, 185, 160, 25},
        {"2025-12", 2, 2, 2, 19.5, 2340, 3, 800, 390, 180, 179, 179, 180, 160, 19},
        {"2026-01", 3, 2, 4, 17.5, 11100, 1.5, 0, 350, 178, 177, 177, 178, 165, 12},
        {"2026-03", 1, 1, 1, 8.0, 1800, 0, 1093.6, 160, 176, 176, 176, 176, 165, 11},
    };
    // Calendar years, one chart each. For 2025 the points are 11 + 17 + 2.5 = 30.5, and the
    // calories 30.5 x 20 = 610.
    const Figures years[] = {
        {"2024", 2, 2, 2, 20.5, 4200, 10, 0, 410, 182, 182, 182, 182, 0, 0},
        {"2025", 4, 3, 3, 30.5, 3300, 5, 800, 610, 181, 179, 179, 185, 160, 19},
        {"2026", 4, 3, 5, 25.5, 12900, 1.5, 1093.6, 510, 178, 176, 176, 178, 165, 11},
    };
    // The sum of the three years: 20.5 + 30.5 + 25.5 = 76.5 points. The first weight is the 182 lb
    // of 31 December 2024, as the leap day before it has none, and the goal is that of the latest
    // chart.
    const Figures total = {"total", 10, 8, 10, 76.5, 20400, 16.5, 1893.6, 1530, 182, 176, 176, 185, 165, 11};
    // clang-format on
    struct Case {
        const char* by;
        std::span<const Figures> figures;
        // Monday 26 February 2024 to Monday 9 March 2026 is 742 days or 106 weeks, which makes 107
        // with both ends. The months are 11 + 12 + 3 = 26.
        std::size_t periods;  // from the first recorded day's to the last's, empty ones too
        const char* start;
        const char* end;
    } cases[] = {{"week", weeks, 107, "2024-02-26", "2026-03-15"},
                 {"month", months, 26, "2024-02-01", "2026-03-31"},
                 {"year", years, 3, "2024-01-01", "2026-12-31"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.by);
        json j = summary_json({"--by", c.by});
        EXPECT_EQ(j["by"], c.by);
        EXPECT_EQ(j["charts"], 3);
        EXPECT_EQ(j["from"], "2024-02-29");
        EXPECT_EQ(j["to"], "2026-03-15");
        ASSERT_EQ(j["periods"].size(), c.periods);
        // The first week begins on Monday 26 February, but a period is cut to the range, which
        // starts with the first recorded day.
        EXPECT_EQ(j["periods"].front()["start"], "2024-02-29") << "the range's first day";
        EXPECT_EQ(j["periods"].back()["end"], "2026-03-15");
        for (const Figures& f : c.figures) expect_figures(period(j, f.period), f);
        expect_figures(j["totals"], total);
        // Every other period is there, empty.
        int empty = 0;
        for (const json& p : j["periods"]) {
            if (p["days_logged"] != 0) continue;
            ++empty;
            EXPECT_EQ(p["points"], 0);
            EXPECT_TRUE(p["kinds"].empty());
            EXPECT_TRUE(p["weight_last_lb"].is_null());
        }
        // Together with the rows above this accounts for the whole list: by week 6 periods with
        // figures and 101 empty ones, by year 3 and none.
        EXPECT_EQ(empty + c.figures.size(), c.periods);
        if (std::string(c.by) != "year") {
            // Changes belong to the yearly summary; for weeks and months the key is missing
            // altogether, not null.
            EXPECT_FALSE(j["periods"][0].contains("change"));
        }
    }

    // A week across New Year: one period, from Monday to Sunday, with every kind done.
    json j = summary_json({"--by", "week"});
    const json& new_year = period(j, "2026-W01");
    EXPECT_EQ(new_year["start"], "2025-12-29");
    EXPECT_EQ(new_year["end"], "2026-01-04");
    std::vector<std::string> kinds;
    for (const json& k : new_year["kinds"]) kinds.push_back(k["kind"]);
    EXPECT_EQ(kinds, (std::vector<std::string>{"Kayaking, \"sea\" (Personal Option)", "Aerobic Dancing",
                                               "Running", "Swimming", "Walking (flats)"}))
        << "in the picker's order";
    const json& own = kind(new_year, "Kayaking, \"sea\" (Personal Option)");
    EXPECT_EQ(own["units"], 12);
    EXPECT_EQ(own["units_label"], "Strokes");
    // An amount in the option's own units is given as units and never as a distance.
    EXPECT_TRUE(own["distance"].is_null());
    EXPECT_EQ(kind(new_year, "Swimming")["swim_distance"], 800);
    EXPECT_EQ(kind(new_year, "Swimming")["swim_unit"], "yd");
    EXPECT_EQ(kind(new_year, "Running")["distance"], 3);
    // Calories are 20 to the point: 17 x 20 = 340.
    EXPECT_EQ(kind(new_year, "Running")["calories"], 340);
    EXPECT_EQ(kind(new_year, "Walking (flats)")["duration_s"], 900);
    EXPECT_TRUE(kind(new_year, "Aerobic Dancing")["distance"].is_null());
    const json& swims = kind(j["totals"], "Swimming");
    EXPECT_EQ(swims["days_exercised"], 2);
    EXPECT_NEAR(swims["swim_distance"].get<double>(), 1893.6, 0.006);
    EXPECT_EQ(kind(j["totals"], "Treadmill Walking")["distance"], nullptr) << "a grade is no distance";

    // By year, the change of each total from the year before.
    j = summary_json({"--by", "year"});
    // The first year has none before it, so its change is there but null.
    EXPECT_TRUE(j["periods"][0]["change"].is_null());
    const json& y2025 = j["periods"][1]["change"];
    EXPECT_EQ(y2025["days_logged"], 2);
    EXPECT_EQ(y2025["days_exercised"], 1);
    EXPECT_EQ(y2025["exercises"], 1);
    EXPECT_NEAR(y2025["points"].get<double>(), 10.0, 1e-6);
    // Changes carry a sign: 3300 s in 2025 less 4200 s in 2024 is -900.
    EXPECT_EQ(y2025["duration_s"], -900);
    EXPECT_EQ(y2025["distance"], -5);
    EXPECT_EQ(y2025["swim_distance"], 800);
    EXPECT_EQ(y2025["calories"], 200);
    const json& y2026 = j["periods"][2]["change"];
    EXPECT_EQ(y2026["exercises"], 2);
    EXPECT_NEAR(y2026["points"].get<double>(), -5.0, 1e-6);
    EXPECT_NEAR(y2026["swim_distance"].get<double>(), 293.6, 0.006);
    // One swim in both years gives a change of 0, which is not the same as no change to show.
    EXPECT_EQ(kind(j["periods"][2], "Swimming")["change"]["exercises"], 0);
    // 2025 has no golf, so the earlier year counts as 0 and the change is the whole 3 points.
    EXPECT_EQ(kind(j["periods"][2], "Golf")["change"]["points"], 3);
}

// The distance option decides the unit: kilometres and metres, as stored.
TEST_F(Summary, MetricDistancesAreTheStoredOnes) {
    add_three_years(false);
    json j = summary_json({"--by", "week"});
    const json& new_year = period(j, "2026-W01");
    EXPECT_EQ(new_year["distance_unit"], "km");
    EXPECT_EQ(new_year["swim_unit"], "m");
    EXPECT_NEAR(new_year["distance"].get<double>(), 4.8279 + 2.41395, 0.006);
    EXPECT_NEAR(new_year["swim_distance"].get<double>(), 731.52, 0.006);
    EXPECT_NEAR(j["totals"]["distance"].get<double>(), 16.093 + 3.2186 + 4.8279 + 2.41395, 0.006);
    // The metres stored with the two swims, 731.52 + 1000, not a conversion of the yards.
    EXPECT_NEAR(j["totals"]["swim_distance"].get<double>(), 1731.52, 0.006);
    EXPECT_EQ(kind(j["totals"], "Kayaking, \"sea\" (Personal Option)")["units"], 12) << "never converted";
}

TEST_F(Summary, KindsAndDatesNarrowWhatCounts) {
    add_three_years();
    // --kind in any case, by its export name; the days logged and weights stay.
    json j =
        summary_json({"--by", "year", "--kind", "RUNNING", "--kind=kayaking, \"sea\" (personal option)"});
    EXPECT_EQ(period(j, "2025")["points"], 17);
    // The filter narrows the exercises only. 2025 keeps its four logged days, though a single one
    // of them has a run.
    EXPECT_EQ(period(j, "2025")["days_logged"], 4);
    EXPECT_EQ(period(j, "2025")["weight_highest_lb"], 185);
    EXPECT_EQ(period(j, "2026")["points"], 2);
    EXPECT_EQ(period(j, "2026")["exercises"], 1);
    EXPECT_EQ(period(j, "2024")["days_exercised"], 0);
    EXPECT_EQ(j["totals"]["kinds"].size(), 2u);
    // Picks the Personal Option whatever a chart calls it. Only the 2026 chart has an entry of
    // that kind, hence one exercise.
    j = summary_json({"--kind", "<Personal Option>"});
    EXPECT_EQ(j["totals"]["exercises"], 1) << "every chart's Personal Option";

    // Both ends included; periods cut to the range; empty periods of the range listed.
    j = summary_json({"--by", "week", "--from", "2025-12-31", "--to", "2026-01-05"});
    ASSERT_EQ(j["periods"].size(), 2u);
    EXPECT_EQ(j["periods"][0]["start"], "2025-12-31");
    expect_figures(j["periods"][0],
                   {"2026-W01", 3, 2, 4, 17.0, 4800, 1.5, 800, 340, 179, 177, 177, 179, 165, 12});
    EXPECT_EQ(j["periods"][1]["end"], "2026-01-05");
    EXPECT_EQ(j["periods"][1]["points"], 3);
    // With both ends given the range stands by itself, so its two months are listed although no
    // chart reaches back that far.
    j = summary_json({"--by", "month", "--from", "2023-11-15", "--to", "2023-12-31"});
    ASSERT_EQ(j["periods"].size(), 2u);
    EXPECT_EQ(j["periods"][0]["start"], "2023-11-15");
    EXPECT_EQ(j["totals"]["days_logged"], 0);
    // With no --to the range would end at the last recorded day, which lies before its start, so
    // there is no period at all.
    j = summary_json({"--from", "2030-01-01"});
    EXPECT_TRUE(j["periods"].empty()) << "nothing recorded after it";
    EXPECT_TRUE(j["from"].is_null());
    EXPECT_TRUE(j["totals"]["start"].is_null()) << j["totals"]["start"] << ": the totals cover no day";
    EXPECT_TRUE(j["totals"]["end"].is_null());
}

// One row per period and kind, read back by the program's own CSV reader; the
// same figures as the JSON, and every name documented in the manual.
TEST_F(Summary, CsvRowsReadBackAsTheJsonSays) {
    add_three_years();
    Output r = summary({"--by", "month", "--format", "csv"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Records end with a carriage return and a line feed, as is usual for CSV.
    EXPECT_NE(r.out.find("\r\n"), std::string::npos);
    std::vector<cli::csv::Record> records;
    std::string error;
    ASSERT_TRUE(cli::csv::split_records(r.out, records, error)) << error;
    const std::vector<std::string>& head = records.at(0).fields;
    // Looks a field up by the name of its column, so the test does not depend on the order of the
    // columns.
    auto at = [&](const cli::csv::Record& rec, const std::string& column) {
        auto it = std::find(head.begin(), head.end(), column);
        EXPECT_NE(it, head.end()) << column;
        return it == head.end() ? std::string() : rec.fields.at(static_cast<std::size_t>(it - head.begin()));
    };
    const json j = summary_json({"--by", "month"});
    std::size_t period_rows = 0, kind_rows = 0;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const cli::csv::Record& rec = records[i];
        ASSERT_EQ(rec.fields.size(), head.size()) << "line " << rec.line;
        const json& p = period(j, at(rec, "period"));
        EXPECT_EQ(at(rec, "start"), p["start"]);
        // An empty kind marks the row with the whole period's figures; the rows with a name hold
        // one kind each.
        if (at(rec, "kind").empty()) {
            ++period_rows;
            for (const char* c :
                 {"days_logged", "points", "duration_s", "distance", "calories", "weight_last_kg"})
                EXPECT_EQ(at(rec, c), p[c].is_null() ? "" : p[c].dump()) << c;
        } else {
            ++kind_rows;
            const json& k = kind(p, at(rec, "kind"));
            // The units label is a string, which dump would put in quotes, so it is taken out with
            // get instead.
            for (const char* c : {"exercises", "points", "swim_distance", "units", "units_label"})
                EXPECT_EQ(at(rec, c), k[c].is_null()     ? ""
                                      : k[c].is_string() ? k[c].get<std::string>()
                                                         : k[c].dump())
                    << c;
        }
    }
    EXPECT_EQ(period_rows, j["periods"].size());
    // By month: one each in February and December 2024, January 2025 and March 2026, two in
    // December 2025 and four in January 2026. June 2025 has a weight only.
    EXPECT_EQ(kind_rows, 10u) << "the kinds of each month";
    // Reading the heading row by its own name shows that the column is there even in a summary by
    // month.
    EXPECT_EQ(at(records[0], "change_points"), "change_points");
    EXPECT_EQ(at(records[2], "change_points"), "") << "months show no change";
    // By year, the change columns from the second year on.
    r = summary({"--by", "year", "--format", "csv"});
    records.clear();
    ASSERT_TRUE(cli::csv::split_records(r.out, records, error)) << error;
    std::map<std::string, std::string> change_points;  // by period and kind
    for (std::size_t i = 1; i < records.size(); ++i)
        change_points[at(records[i], "period") + " " + at(records[i], "kind")] =
            at(records[i], "change_points");
    // The key ends in a blank because the period's own row has an empty kind.
    EXPECT_EQ(change_points["2024 "], "");
    EXPECT_EQ(change_points["2025 "], "10");
    EXPECT_EQ(change_points["2026 Golf"], "3") << "a kind the year before did not have";
    // 8 points in 2026 less 2.5 in 2025.
    EXPECT_EQ(change_points["2026 Swimming"], "5.5");

    Output help = summary({"--help"});
    for (const std::string& column : head)
        if (!column.starts_with("change_")) {
            EXPECT_NE(help.out.find(column), std::string::npos) << column;
        }
}

// The table: 80 columns, a line per period (the label alone for an empty one),
// the totals line, the kinds and the goal; by year the changes under each year.
TEST_F(Summary, TableFitsEightyColumnsAndShowsGaps) {
    add_three_years();
    Output r = summary({"--by", "month", "--format", "table"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream text(r.out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        lines.push_back(line);
    }
    // Gives the first line that begins with start. The blank in "Total " matters: without it the
    // heading "Totals by month" would be found instead.
    auto line_of = [&](const std::string& start) {
        for (const std::string& l : lines)
            if (l.starts_with(start)) return l;
        ADD_FAILURE() << "no line " << start << "\n" << r.out;
        return std::string();
    };
    EXPECT_EQ(lines[0], "Totals by month from 2024-02-29 to 2026-03-15, 3 charts");
    EXPECT_EQ(line_of("2024-03"), "2024-03") << "an empty month is a line of its own";
    // 2340 s are shown as 0:39, hours and minutes. The last two figures are the last weight and
    // its change, 179 - 180 = -1.
    EXPECT_EQ(line_of("2025-12"),
              "2025-12      2     2     2    19.5    0:39    3.0    800    390    179     -1");
    // 20400 s are 5:40, and the 1893.6 yards are rounded to 1894. The weight went from 182 to 176,
    // hence -6.
    EXPECT_EQ(line_of("Total "),
              "Total       10     8    10    76.5    5:40   16.5   1894   1530    176     -6");
    EXPECT_EQ(line_of("Kayaking"),
              "Kayaking, \"sea\"            1     1      2.0     0:20       40  12.0 Strokes");
    EXPECT_EQ(line_of("Swimming"), "Swimming                   2     2     10.5     0:45      210  1894 yd");
    EXPECT_EQ(line_of("Goal"),
              "Goal weight 165 lb. The last weight, 176 lb on 2026-03-15, is 11 lb above it.");

    r = summary({"--by", "year", "--format", "table"});
    // The signed differences of 2026 from 2025: 12900 - 3300 = 9600 s is +2:40, and 1093.6 - 800 =
    // 293.6 yards is +294. The last figure compares the last weights of the two years, 176 - 179 =
    // -3.
    EXPECT_NE(r.out.find("\n vs 2025    +0    +0    +2    -5.0   +2:40   -3.5   +294   -100     -3\n"),
              std::string::npos)
        << r.out;
    r = summary({"--format", "table", "--to", "2024-12-31"});
    EXPECT_EQ(r.out.find("Goal weight"), std::string::npos) << "2024 sets no goal\n" << r.out;
}

// A damaged chart is named and left out, the rest summed, code 2; the charts
// are read while another FitLedger holds the Data Directory.
TEST_F(Summary, DamagedChartsAreLeftOutAndNamed) {
    add_three_years();
    const fmt::Bytes whole = bytes_of(three_years()[0]);
    // A copy of the 2024 chart without its last 64 bytes. Were it counted, its days would raise
    // the totals checked below.
    add(fmt::Bytes(whole.begin(), whole.end() - 64), "Cut");
    // Written again so that the directory file lists the fourth chart too.
    settings(true);
    int other = -1;
    // The lock is held during the run, which still has to read the charts, and is given back
    // before any check.
    ASSERT_EQ(plat::lock_directory(charts(), other), plat::LockResult::Taken);
    Output r = summary({"--format", "json"});
    plat::unlock_directory(other);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(chart_file(3) + " is damaged"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("left out"), std::string::npos) << r.err;
    json j = json::parse(r.out);
    EXPECT_EQ(j["charts"], 3);
    EXPECT_EQ(j["totals"]["days_logged"], 10);

    // Charts named by number or by file: the same charts, the same totals.
    EXPECT_EQ(summary({"--format=json", "2", chart_file(2)}).out, summary({"--format=json", "2", "3"}).out);
    EXPECT_EQ(summary_json({"3"})["totals"]["points"], 25.5);
    // A chart named twice, under any name, is read once.
    EXPECT_EQ(summary({"--format=json", "3", chart_file(2), "3"}).out, summary({"--format=json", "3"}).out);

    // Kilograms no record holds (a NaN) say nothing, and the JSON stays JSON.
    Chart odd{2027};
    odd.days.push_back(day(2027, 1, 1, 170));
    // Set after day() has filled in both units, so the pounds stay good and only the kilograms are
    // not a number.
    odd.days.back().weight_kg = std::numeric_limits<float>::quiet_NaN();
    add(bytes_of(odd), "Odd");
    settings(true);
    r = summary({"--format=json", "5"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Parses without exceptions: JSON has no way to write a NaN, and output that held one would be
    // discarded and reported by the next line.
    j = json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    EXPECT_EQ(j["totals"]["weight_last_lb"], 170);
    // The bad kilograms come out as 0, while the pounds of the same day are kept.
    EXPECT_EQ(j["totals"]["weight_last_kg"], 0);
}

TEST_F(Summary, BadArgumentsAndMissingFiles) {
    // Has to run before add_three_years, while there is no fitledgr.sys. The cases below need the
    // settings in place, so that code 1 comes from the argument and not from a missing file.
    Output none = summary({});
    EXPECT_EQ(none.code, 2) << "no settings in the current directory";
    EXPECT_NE(none.err.find("fitledgr.sys"), std::string::npos);
    add_three_years();
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--by", "fortnight"}, "--by needs week, month or year"},
        {{"--by"}, "--by needs a value (week|month|year)"},
        {{"--format", "xml"}, "--format needs table, csv or json"},
        {{"--from", "2026-02-29"}, "--from needs a date YYYY-MM-DD from 1900 to 2099, not \"2026-02-29\""},
        {{"--to", "1899-12-31"}, "--to needs a date"},
        {{"--to", "2100-01-01"}, "--to needs a date"},
        {{"--from", "2026-1-5"}, "--from needs a date"},
        {{"--from", "2026-03-01", "--to", "2026-02-28"}, "--from is after --to"},
        {{"--kind", "Runing"}, "\"Runing\" is no kind of exercise"},
        {{"--colour"}, "unknown option '--colour'"},
        {{"9"}, "no chart 9 in"},
    };
    for (const Case& c : cases) {
        Output r = summary(c.args);
        EXPECT_EQ(r.code, 1) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // A refused command writes nothing to standard output, so a script reading it never gets
        // half a summary.
        EXPECT_TRUE(r.out.empty());
    }
    // Both ends of the years: 1 January 1900 and 31 December 2099 are days.
    EXPECT_EQ(summary({"--from", "1900-01-01", "--to", "1900-01-01", "--by", "week", "--format", "csv"}).code,
              0);
    json j = summary_json({"--from", "2099-12-31", "--to", "2099-12-31", "--by", "week"});
    ASSERT_EQ(j["periods"].size(), 1u);
    // 31 December 2099 is a Thursday, and an ISO week belongs to the year of its Thursday. The
    // week is therefore still one of 2099, although its Sunday falls in 2100.
    EXPECT_EQ(j["periods"][0]["period"], "2099-W53");
    // A path to a missing file is a reading error with code 2, unlike the number 9 above, which is
    // a bad argument with code 1.
    EXPECT_EQ(summary({"CHARTS/FITLEDGR.019"}).code, 2) << "a chart file that is not there";
}
