// Totals over time across charts: ISO weeks, calendar months or years, each
// with its days, exercise, weights and goal weight, and the same exercise
// totals per kind. Charts are added one at a time and not kept, so the memory
// used follows the number of periods, not the number of charts.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "chart/model.h"

namespace report {

// Days as numbers: 0 is Monday 1 January 1900, LAST_SERIAL 31 December 2099
// (Gregorian, so a chart's 29 February 1900 falls on 1 March).
constexpr int LAST_SERIAL = 73048;
int serial_of(int year, int month, int mday);
void date_of(int serial, int& year, int& month, int& mday);
std::string iso_date(int serial);  // "2026-02-09"

enum class PeriodKind { Week, Month, Year };

// What entries of a kind (or of every kind kept) add up to.
struct ExerciseTotals {
    int days = 0;       // days with such an entry
    int exercises = 0;  // entries
    double points = 0;  // as stored in the charts
    std::int64_t seconds = 0;
    double miles = 0, km = 0;      // the kinds measured in miles or kilometres
    double yards = 0, metres = 0;  // Swimming
    double units = 0;              // the Personal Option's own units
    std::int64_t calories = 0;     // each entry's points x 20, truncated, added up
};
// `now` less `before`, figure by figure.
ExerciseTotals difference(const ExerciseTotals& now, const ExerciseTotals& before);

// A kind of exercise: its code, and for the Personal Option the name the chart
// gives it (code page 437, trimmed; empty for the default Personal Option).
struct KindKey {
    int code = 0;
    std::string personal;
    bool operator==(const KindKey&) const = default;
};
struct KindTotals {
    KindKey kind;
    std::string units_text;  // the Personal Option's units label, trimmed
    ExerciseTotals totals;
};

// The weights of a period's days; a day has one when its pounds are not 0.
struct WeightRange {
    bool any = false;
    int first_day = 0, last_day = 0;  // serials
    std::uint16_t first_lb = 0, last_lb = 0, lowest_lb = 0, highest_lb = 0;
    float first_kg = 0, last_kg = 0, lowest_kg = 0, highest_kg = 0;
};

struct GoalWeight {
    std::uint16_t lb = 0;  // 0: none
    float kg = 0;
};

struct Period {
    std::string label;              // "2026-W07", "2026-02", "2026"
    int first = 0, last = 0;        // serials of its first and last day within the range; none
                                    // when first > last (the totals of an empty range)
    int days_logged = 0;            // days whose record holds anything
    ExerciseTotals exercise;        // of the kinds kept
    std::vector<KindTotals> kinds;  // each kind done, in the exercise picker's order
    WeightRange weight;
    GoalWeight goal;  // of the first chart of the year the period ends in that sets one
};

struct SummaryOptions {
    PeriodKind by = PeriodKind::Month;
    std::optional<int> from, to;               // serials, both inclusive
    std::function<bool(const KindKey&)> keep;  // the kinds counted; empty: all
};

// The totals gathered so far. A date counts once among the days however many
// charts record it; every chart's entries of it count.
struct Summary {
    SummaryOptions options;
    std::map<int, Period> periods;  // by period key; only those with a record
    Period total;
    std::map<int, GoalWeight> goals;  // by year
    std::optional<int> first_seen, last_seen;
    std::vector<std::uint64_t> logged, exercised;  // a bit per serial
    std::vector<KindKey> kind_keys;
    std::vector<std::vector<std::uint64_t>> kind_days;  // a bit per serial, by kind_keys index
};

Summary start_summary(SummaryOptions options);
// One chart's records; a later record of a day replaces an earlier one, as
// when the chart is opened.
void add_chart(Summary& s, const chart::ChartHeader& h, std::span<const chart::DayEntry> records);
// The first and last day of the range: --from/--to, else the first and last
// day recorded; none when there is no such day (or --from is after --to).
std::optional<std::pair<int, int>> summary_range(const Summary& s);
// Every period from the range's first to its last in order, those without a
// record included. Then `total` holds the range's totals, its goal set.
void for_each_period(Summary& s, const std::function<void(const Period&)>& visit);
const KindTotals* find_kind(const Period& p, const KindKey& k);
}  // namespace report
