// Totals by week, month and year across charts: the periods, what each chart
// adds to them, and the walk over every period of the range.
#include "report/totals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "chart/calendar.h"
#include "exercise/catalogue.h"  // sideways: kinds, their measures and picker order
#include "exercise/points.h"     // sideways: calories follow from points as everywhere
#include "platform/clock.h"

namespace report {
namespace {
// One bit per serial from 0 to LAST_SERIAL: 73048 / 64 + 1 gives 1142 words, and the last day sits
// in word 1141 at bit 24.
constexpr std::size_t BITMAP_WORDS = LAST_SERIAL / 64 + 1;

const long long SERIAL_BASE = plat::days_from_1970(1900, 1, 1);

// Returns whether the bit was already set, then leaves it set. The bitmap gets its full size on
// first use, so a kind costs that memory only once it has a day. The serial is not checked here:
// it must lie in 0 to LAST_SERIAL, which the year test in add_chart ensures.
bool test_and_set(std::vector<std::uint64_t>& bits, int serial) {
    if (bits.empty()) bits.assign(BITMAP_WORDS, 0);
    std::uint64_t& word = bits[static_cast<std::size_t>(serial) / 64];
    const std::uint64_t bit = std::uint64_t{1} << (serial % 64);
    const bool was = word & bit;
    word |= bit;
    return was;
}

// A value read from a file that may be damaged: a NaN or infinity adds nothing.
double finite(float v) { return std::isfinite(v) ? v : 0.0; }

// Periods by key: a week by the serial of its Monday, a month as
// year x 12 + month - 1, a year by itself.
int key_of(PeriodKind by, int serial) {
    int y, m, d;
    switch (by) {
        case PeriodKind::Week: return serial - serial % 7;  // serial 0 is a Monday
        // Month keys run on without a gap over a new year: December 2025 is 24311 and January 2026
        // is 24312, so adding 1 is enough to step.
        case PeriodKind::Month: date_of(serial, y, m, d); return y * 12 + m - 1;
        case PeriodKind::Year: date_of(serial, y, m, d); return y;
    }
    return 0;
}
// Inverse of key_of for the first day: month key 24313 gives 24313 / 12 = 2026 and 24313 % 12 + 1
// = 2, hence 1 February 2026.
int first_of(PeriodKind by, int key) {
    switch (by) {
        case PeriodKind::Week: return key;
        case PeriodKind::Month: return serial_of(key / 12, key % 12 + 1, 1);
        case PeriodKind::Year: return serial_of(key, 1, 1);
    }
    return 0;
}
int last_of(PeriodKind by, int key) {
    if (by == PeriodKind::Week) return key + 6;
    // The day before the next period begins, which spares any table of month lengths or leap
    // years. A week key is a serial, so key + 1 would not be the next week; that is why weeks are
    // answered above.
    return first_of(by, key + 1) - 1;
}
int next_key(PeriodKind by, int key) { return by == PeriodKind::Week ? key + 7 : key + 1; }

std::string label_of(PeriodKind by, int key) {
    char buf[32];
    switch (by) {
        case PeriodKind::Week: {
            // ISO 8601: the week belongs to the year of its Thursday.
            int y, m, d;
            // The week from Monday 29 December 2025 has its Thursday on 1 January 2026, so y is
            // 2026, the day offset is 0 and the label reads 2026-W01.
            date_of(key + 3, y, m, d);
            std::snprintf(buf, sizeof buf, "%04d-W%02d", y, (key + 3 - serial_of(y, 1, 1)) / 7 + 1);
            break;
        }
        case PeriodKind::Month: std::snprintf(buf, sizeof buf, "%04d-%02d", key / 12, key % 12 + 1); break;
        case PeriodKind::Year: std::snprintf(buf, sizeof buf, "%04d", key); break;
    }
    return buf;
}

int range_from(const Summary& s) { return s.options.from.value_or(0); }
int range_to(const Summary& s) { return s.options.to.value_or(LAST_SERIAL); }

// Bounds are those of the whole calendar period; for_each_period narrows them to the range later.
Period empty_period(const Summary& s, int key) {
    Period p;
    p.label = label_of(s.options.by, key);
    p.first = first_of(s.options.by, key);
    p.last = last_of(s.options.by, key);
    return p;
}

// Decides whether a record makes its day a logged one. The test on weight_kg is also true for a
// NaN, since NaN compares unequal to 0.
bool holds_anything(const chart::DayEntry& d) {
    return d.weight_lb || d.weight_kg != 0 || d.activity || d.note[0] || d.strategies || d.ex1_code ||
           d.ex2_code || d.ex3_code;
}

// Charts can arrive in any date order, so first and last are found by comparing serials. When two
// charts weigh the same day, the one added first keeps the first or last figure, but both count
// for lowest and highest.
void add_weight(WeightRange& w, int serial, const chart::DayEntry& d) {
    const float kg = static_cast<float>(finite(d.weight_kg));
    if (!w.any) {
        w = WeightRange{true,        serial, serial, d.weight_lb, d.weight_lb, d.weight_lb,
                        d.weight_lb, kg,     kg,     kg,          kg};
        return;
    }
    if (serial < w.first_day) {
        w.first_day = serial;
        w.first_lb = d.weight_lb;
        w.first_kg = kg;
    }
    if (serial > w.last_day) {
        w.last_day = serial;
        w.last_lb = d.weight_lb;
        w.last_kg = kg;
    }
    w.lowest_lb = std::min(w.lowest_lb, d.weight_lb);
    w.highest_lb = std::max(w.highest_lb, d.weight_lb);
    // Kilograms of 0 say nothing (a damaged record); the first one seen stands in.
    if (kg > 0) {
        // A lowest of 0 came from a first record without kilograms and gives way to any positive
        // figure: readings of 0, 80 and 79 leave 80, then 79.
        if (!(w.lowest_kg > 0) || kg < w.lowest_kg) w.lowest_kg = kg;
        w.highest_kg = std::max(w.highest_kg, kg);
    }
}

void add_entry(ExerciseTotals& t, const chart::ExerciseEntry& e, bool first_today) {
    // The flag adds 1 or 0, so three entries on one day raise exercises by 3 but days by 1.
    t.days += first_today;
    ++t.exercises;
    t.points += finite(e.points);
    t.seconds += e.time;
    t.calories += exercise::calories_from_points(e.points);
    // Only the kinds that ask for a distance hold one; others may keep what an
    // earlier kind of the entry left there.
    if (exercise::in_yards(e.code)) {
        t.yards += finite(e.dist);
        t.metres += finite(e.dist_m);
    } else if (exercise::has_distance(e.code)) {
        t.miles += finite(e.dist);
        t.km += finite(e.dist_m);
    } else if (e.code == exercise::PERSONAL_CODE) {
        t.units += finite(e.dist);
    }
}

bool picker_order(const KindTotals& a, const KindTotals& b) {
    const int pa = exercise::list_position(a.kind.code), pb = exercise::list_position(b.kind.code);
    return pa != pb ? pa < pb : a.kind.personal < b.kind.personal;
}

// Finds the kind's totals or inserts them at their sorted place. The units label stays that of the
// chart that first brought the kind. The reference holds only until the next insertion into
// p.kinds, so use it at once.
KindTotals& kind_in(Period& p, const KindKey& k, const std::string& units_text) {
    for (KindTotals& t : p.kinds)
        if (t.kind == k) return t;
    KindTotals made{k, units_text, {}};
    auto at = std::upper_bound(p.kinds.begin(), p.kinds.end(), made, picker_order);
    return *p.kinds.insert(at, made);
}

// kind_keys and kind_days grow together, because an index into one is used for the other. The new
// bitmap stays empty until test_and_set fills it.
std::size_t kind_index(Summary& s, const KindKey& k) {
    for (std::size_t i = 0; i < s.kind_keys.size(); ++i)
        if (s.kind_keys[i] == k) return i;
    s.kind_keys.push_back(k);
    s.kind_days.emplace_back();
    return s.kind_keys.size() - 1;
}

// Adds one day to its period and to the range total side by side. Whether the day was seen before
// is asked once for both, since a day belongs to exactly one period.
void add_day(Summary& s, const chart::ChartHeader& h, int serial, const chart::DayEntry& d) {
    auto [at, made] = s.periods.try_emplace(key_of(s.options.by, serial));
    Period& p = at->second;
    // try_emplace made a blank period; the label and bounds are worked out only for a new key.
    if (made) p = empty_period(s, at->first);
    if (!s.first_seen || serial < *s.first_seen) s.first_seen = serial;
    if (!s.last_seen || serial > *s.last_seen) s.last_seen = serial;
    if (!test_and_set(s.logged, serial)) {
        ++p.days_logged;
        ++s.total.days_logged;
    }
    if (d.weight_lb) {
        add_weight(p.weight, serial, d);
        add_weight(s.total.weight, serial, d);
    }
    // Charts without a defined Personal Option share the empty name, and so one kind.
    const std::string personal = h.po_defined ? chart::field_text(h.po_long) : std::string();
    const std::string units = chart::field_text(h.po_units);
    for (int n = 1; n <= 3; ++n) {
        chart::ExerciseEntry e;
        chart::read_exercise_entry(d, n, e);
        if (!exercise::valid_code(e.code)) continue;
        KindKey k{e.code, e.code == exercise::PERSONAL_CODE ? personal : std::string()};
        // A kind left out must be skipped before the bits are set, or its day would count as an
        // exercise day. Logged days and weights are already added and ignore this filter.
        if (s.options.keep && !s.options.keep(k)) continue;
        const bool first_exercise = !test_and_set(s.exercised, serial);
        const bool first_of_kind = !test_and_set(s.kind_days[kind_index(s, k)], serial);
        add_entry(p.exercise, e, first_exercise);
        add_entry(s.total.exercise, e, first_exercise);
        add_entry(kind_in(p, k, units).totals, e, first_of_kind);
        add_entry(kind_in(s.total, k, units).totals, e, first_of_kind);
    }
}
}  // namespace

int serial_of(int year, int month, int mday) {
    return static_cast<int>(plat::days_from_1970(year, month, mday) - SERIAL_BASE);
}

void date_of(int serial, int& year, int& month, int& mday) {
    const plat::Date d = plat::date_from_1970(serial + SERIAL_BASE);
    year = d.year;
    month = d.month;
    mday = d.day;
}

std::string iso_date(int serial) {
    int y, m, d;
    date_of(serial, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

// A figure added to ExerciseTotals needs a line here too, or it stays 0 in the result.
ExerciseTotals difference(const ExerciseTotals& now, const ExerciseTotals& before) {
    ExerciseTotals t;
    t.days = now.days - before.days;
    t.exercises = now.exercises - before.exercises;
    t.points = now.points - before.points;
    t.seconds = now.seconds - before.seconds;
    t.miles = now.miles - before.miles;
    t.km = now.km - before.km;
    t.yards = now.yards - before.yards;
    t.metres = now.metres - before.metres;
    t.units = now.units - before.units;
    t.calories = now.calories - before.calories;
    return t;
}

Summary start_summary(SummaryOptions options) {
    Summary s;
    s.options = std::move(options);
    s.total.label = "total";
    s.total.last = -1;  // no day until for_each_period finds the range
    return s;
}

void add_chart(Summary& s, const chart::ChartHeader& h, std::span<const chart::DayEntry> records) {
    const int year = h.year;
    // Keeps serials inside the bitmaps, which have no room for other years.
    if (year < 1900 || year > 2099) return;
    // The first chart added with a goal for the year wins, so the order of adding matters. The
    // goal is kept even if none of the chart's days fall in the range.
    if ((h.goal_lb || h.goal_kg > 0) && !s.goals.count(year))
        s.goals[year] = GoalWeight{h.goal_lb, static_cast<float>(finite(h.goal_kg))};
    // The record each day keeps: the last of the file's records for it.
    std::array<int, chart::MAX_DAY + 1> record_of;
    record_of.fill(-1);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int day = records[i].day;
        if (day >= 1 && day <= chart::days_in_year(year))
            record_of[static_cast<std::size_t>(day)] = static_cast<int>(i);
    }
    for (int day = 1; day <= chart::MAX_DAY; ++day) {
        const int i = record_of[static_cast<std::size_t>(day)];
        // The choice of record comes before the test for content, so a later blank record hides an
        // earlier filled one of the same day.
        if (i < 0 || !holds_anything(records[static_cast<std::size_t>(i)])) continue;
        int month, mday;
        chart::day_to_date(day, year, month, mday);
        const int serial = serial_of(year, month, mday);
        if (serial < range_from(s) || serial > range_to(s)) continue;
        add_day(s, h, serial, records[static_cast<std::size_t>(i)]);
    }
}

// A missing end falls back to the days seen, which are already limited by the other end. With both
// ends given there is a range even when no record was found.
std::optional<std::pair<int, int>> summary_range(const Summary& s) {
    std::optional<int> first = s.options.from ? s.options.from : s.first_seen;
    std::optional<int> last = s.options.to ? s.options.to : s.last_seen;
    if (!first || !last || *first > *last) return std::nullopt;
    return std::pair{*first, *last};
}

void for_each_period(Summary& s, const std::function<void(const Period&)>& visit) {
    const PeriodKind by = s.options.by;
    auto goal_at = [&](int serial) {
        int y, m, d;
        date_of(serial, y, m, d);
        auto g = s.goals.find(y);
        return g == s.goals.end() ? GoalWeight{} : g->second;
    };
    const std::optional<std::pair<int, int>> range = summary_range(s);
    if (!range) return;
    s.total.first = range->first;
    s.total.last = range->second;
    s.total.goal = goal_at(range->second);
    // Walks keys rather than stored periods, so that gaps are visited as empty periods.
    for (int key = key_of(by, range->first), end = key_of(by, range->second); key <= end;
         key = next_key(by, key)) {
        auto at = s.periods.find(key);
        // Works on a copy: the clipping below leaves the stored period whole, and the walk can be
        // repeated.
        Period p = at == s.periods.end() ? empty_period(s, key) : at->second;
        p.first = std::max(p.first, range->first);
        p.last = std::min(p.last, range->second);
        // Must follow the clipping. The week of 29 December 2025 takes the goal of 2026, but that
        // of 2025 if the range ends on 31 December.
        p.goal = goal_at(p.last);
        visit(p);
    }
}

// Null when the period lacks the kind. The pointer leads into p.kinds, so one taken from a visited
// period ends with that visit.
const KindTotals* find_kind(const Period& p, const KindKey& k) {
    for (const KindTotals& t : p.kinds)
        if (t.kind == k) return &t;
    return nullptr;
}
}  // namespace report
