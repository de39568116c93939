// The Current Chart in memory: exercise entries of a day record, the chart-wide
// weight statistics, the creation values of a new chart and the resets.
#include "chart/model.h"

#include "chart/personal.h"

#include <algorithm>

namespace chart {

// Works on the shared current, settings, directory and personal objects, or on a header, record or
// table passed in. Reads and writes of exercise entries both go through with_entry, which alone
// knows where an entry's fields lie in a record. A new chart gets its header built apart, takes
// over the Personal Option fields and then replaces the current one, after which goals, strategies
// and days are reset. The statistics scan is bounded by days_in_year, so set_year_fields has to
// run on a header before compute_stats.
const char* const DEFAULT_STRATEGIES[STRATEGY_COUNT] = {
    "1. Stretching Routine ...........  ", "2. Strength Building Program ....  ",
    "3. Speed Drills .................  ", "4. Vitamins & Minerals...........  ",
    "5. Nutritional Supplements.......  ", "6. Stress Reduction / Meditation   ",
    "7. A Most Excellent Day .........  ", "8. Injury or Illness ............  ",
};

namespace {
// Calls f with references to the six fields of entry n, wherever the record keeps
// them; false for an entry number other than 1..3. D is DayEntry or const DayEntry.
template <class D, class F>
bool with_entry(D& d, int n, F f) {
    switch (n) {
        case 1: f(d.ex1_code, d.ex1_time, d.ex1_dist, d.ex1_dist_m, d.ex1_points, d.ex1_rate); return true;
        case 2: f(d.ex2_code, d.ex2_time, d.ex2_dist, d.ex2_dist_m, d.ex2_points, d.ex2_rate); return true;
        case 3: f(d.ex3_code, d.ex3_time, d.ex3_dist, d.ex3_dist_m, d.ex3_points, d.ex3_rate); return true;
        default: return false;
    }
}
}  // namespace

void read_exercise_entry(const DayEntry& d, int n, ExerciseEntry& out) {
    // The values arrive in the member order of ExerciseEntry, which the brace list relies on.
    with_entry(d, n, [&](auto code, auto time, auto dist, auto dist_m, auto points, auto rate) {
        out = {code, time, dist, dist_m, points, rate};
    });
}

void write_exercise_entry(DayEntry& d, int n, const ExerciseEntry& e) {
    // The parameters must be references: taken by value, the assignments would change copies and
    // leave the record as it was.
    with_entry(d, n, [&](auto& code, auto& time, auto& dist, auto& dist_m, auto& points, auto& rate) {
        code = e.code;
        time = e.time;
        dist = e.dist;
        dist_m = e.dist_m;
        points = e.points;
        rate = e.rate;
    });
}

void set_year_fields(ChartHeader& h) {
    bool leap = is_leap_year(h.year);
    h.leap_year = leap ? 1 : 0;
    h.days_in_year = leap ? 366 : 365;
}

void release_days() {
    for (auto& slot : current.days) slot.reset();
}

void clear_goal_texts() {
    for (GoalText* g : goal_slots(current.goals)) g->fill(0);
}

void compute_stats(ChartHeader& h, const DayTable& days) {
    // With no weights recorded these starting values remain, the same ones a fresh header has. 999
    // lies above both weight limits, so the first real weight replaces it.
    h.max_lb = 0;
    h.max_kg = 0.0f;
    h.min_lb = 999;
    h.min_kg = 999.0f;
    // The clamp keeps the index inside the table whatever days_in_year holds. In a 365-day year a
    // record in slot 366 is not counted.
    int last = std::clamp<int>(h.days_in_year, 0, MAX_DAY);
    for (int day = 0; day <= last; ++day) {
        const DayEntry* d = days[day].get();
        if (!d) continue;
        h.max_lb = static_cast<std::int16_t>(std::max<int>(h.max_lb, d->weight_lb));
        // A weight of 0 means none was entered. It can't raise the maximum, but it would become
        // the minimum, hence the test: weights 0, 180 and 175 give max 180 and min 175.
        if (d->weight_lb != 0 && d->weight_lb < h.min_lb) h.min_lb = static_cast<std::int16_t>(d->weight_lb);
        // Kilograms come from their own field, not converted from the pound results.
        h.max_kg = std::max(h.max_kg, d->weight_kg);
        if (d->weight_kg != 0.0f && d->weight_kg < h.min_kg) h.min_kg = d->weight_kg;
    }
}

void compute_chart_stats() { compute_stats(current.header, current.days); }

int count_records(const DayTable& days) {
    return static_cast<int>(
        std::count_if(days.begin() + 1, days.end(), [](const auto& p) { return p != nullptr; }));
}

std::array<GoalText*, 9> goal_slots(GoalTexts& g) {
    return {&g.long_goal_1, &g.long_goal_2, &g.long_goal_3, &g.short_goal, &g.plan_1,
            &g.plan_2,      &g.plan_3,      &g.first_step,  &g.reward};
}

std::array<const GoalText*, 9> goal_slots(const GoalTexts& g) {
    return {&g.long_goal_1, &g.long_goal_2, &g.long_goal_3, &g.short_goal, &g.plan_1,
            &g.plan_2,      &g.plan_3,      &g.first_step,  &g.reward};
}

ChartHeader new_chart_header(std::string_view title, int year) {
    ChartHeader h;  // the creation values are the record's defaults
    h.format_version = 1.0f;
    h.year = static_cast<std::int16_t>(year);
    set_text(h.title, title);
    h.show_goals = 1;
    h.password_on = 0;
    // Needs h.year, so it follows that assignment; 1992 gives 366 days, 1993 gives 365.
    set_year_fields(h);
    return h;
}

void setup_new_chart(std::string_view title, int year) {
    // A reference, not a copy: the Personal Option fields must be taken from it before
    // current.header is overwritten below.
    ChartHeader& old = current.header;
    ChartHeader h = new_chart_header(title, year);
    // A Personal Option once defined carries over to the charts created later.
    h.po_short = old.po_short;
    h.po_units = old.po_units;
    h.po_defined = old.po_defined;
    h.po_long = old.po_long;
    current.header = h;

    clear_goal_texts();
    for (int i = 0; i < STRATEGY_COUNT; ++i) set_text(current.strategies[i], DEFAULT_STRATEGIES[i]);
    release_days();
}

void reset_chart_state() {
    // Assigning a fresh state also frees the day records, which the table owns.
    current = ChartState{};
    settings = SystemSettings{};
    directory = ChartDirectory{};
    personal = PersonalOption{};
}

const char* activity_name(int level) {
    static constexpr const char* NAMES[] = {"Activities?", "Comatose   ", "Slacker    ",
                                            "Active     ", "In Training", "Super Star "};
    // Level 0 and anything outside 1..5 share the first name.
    return level >= 1 && level <= 5 ? NAMES[level] : NAMES[0];
}
}  // namespace chart
