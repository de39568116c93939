// From a leg to its exercise entry: the kind from the sport table (or the
// command line), the measures the kind's dialog asks for, then the dialog's own
// computation of the stored entry and its points.
#include "activity/entry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "activity/sports.h"
#include "chart/calendar.h"
#include "exercise/catalogue.h"      // sideways: the kinds' measures decide what a file must give
#include "exercise/entry_dialogs.h"  // sideways: entries are made as the exercise dialog makes them
#include "platform/zone.h"

namespace activity {
namespace {
using exercise::Measures;
using exercise::PointsMethod;

std::string clock_text(double seconds) {
    const long s = static_cast<long>(std::min(seconds, 1e12));
    char t[32];
    std::snprintf(t, sizeof t, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return t;
}

// A measure as the dialog's float field keeps it; a value beyond any float (a
// damaged file's) becomes the largest, which the field's limits refuse.
float as_float(double v) {
    return static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// The local start date: the file's own offset, else the zone's at that moment.
std::optional<CivilDate> local_day(const Leg& leg, const std::string& zone) {
    std::optional<int> offset = leg.local_offset;
    if (!offset) offset = plat::utc_offset_at(leg.start_utc, zone);
    if (!offset) return std::nullopt;
    return civil_date(leg.start_utc + *offset);
}

// The measures of `code` from the leg into `e`, as the dialog's fields would
// hold them; `english` tells which distance unit they were "typed" in.
std::string fill_measures(const Leg& leg, const EntryOptions& o, chart::ExerciseEntry& e, bool& english,
                          std::vector<std::string>& warnings) {
    const int code = e.code;
    const std::string name = exercise::plain_name(exercise::exercise_name(code));
    const bool distance_scores = exercise::points_method(code) == PointsMethod::Distance;
    english = false;  // distances come in metres
    switch (exercise::measures(code)) {
        case Measures::Miles:
            if (leg.distance_m && *leg.distance_m > 0) e.dist_m = as_float(*leg.distance_m / 1000);
            else if (distance_scores) return "the file gives no distance, and " + name + " needs one";
            break;
        case Measures::Yards:
            if (leg.active_lengths && *leg.active_lengths > 0 && leg.pool_length_m > 0) {
                // Lengths of the pool in its own unit, as a swimmer counts them.
                const double length =
                    leg.pool_in_yards ? leg.pool_length_m / chart::M_PER_YARD : leg.pool_length_m;
                const double total = std::round(*leg.active_lengths * length * 10) / 10;
                english = leg.pool_in_yards;
                (english ? e.dist : e.dist_m) = static_cast<float>(total);
            } else if (leg.distance_m && *leg.distance_m > 0) {
                e.dist_m = as_float(*leg.distance_m);
            } else {
                return "the file gives no distance and no pool lengths, and Swimming needs them";
            }
            break;
        case Measures::SpeedElevation: {
            if (!leg.distance_m || *leg.distance_m <= 0 || leg.timer_seconds <= 0)
                return "the file gives no distance, and " + name + " needs one for its speed";
            const double mph = *leg.distance_m / 1000 * chart::MILES_PER_KM / (leg.timer_seconds / 3600);
            e.rate = as_float(std::round(mph * 10) / 10);  // the speed field's one decimal
            if (o.grade) {
                e.dist = static_cast<float>(*o.grade);
            } else if (leg.avg_grade) {
                e.dist = as_float(std::trunc(*leg.avg_grade));
            } else {
                e.dist = 0;
                warnings.push_back("no grade in the file: 0 % taken (--grade sets it)");
            }
            break;
        }
        case Measures::Holes:
        case Measures::Steps:
        case Measures::RoundTrips: {
            const char* what = exercise::measures(code) == Measures::Holes   ? "the holes played"
                               : exercise::measures(code) == Measures::Steps ? "the steps a minute"
                                                                             : "the round trips a minute";
            if (!o.rate)
                return name + " needs " + what + ", which the file does not hold (--rate gives them)";
            e.rate = static_cast<float>(std::trunc(*o.rate));
            break;
        }
        case Measures::OwnUnits: return "the Personal Option's points are typed in: enter it in FitLedger";
        case Measures::None: break;
    }
    return "";
}
}  // namespace

PlannedEntry plan_entry(const Leg& leg, const EntryOptions& o) {
    PlannedEntry p;
    p.start_utc = leg.start_utc;
    const SportKind sport = kind_of_sport(leg);
    if (sport.transition) {
        p.transition = true;
        return p;
    }
    const int code = o.kind ? o.kind : sport.code;
    p.kind_name = code ? exercise::plain_name(exercise::exercise_name(code)) : sport.name;
    const std::optional<CivilDate> day = local_day(leg, o.zone);
    if (!day) {
        p.error = "the time zone " + o.zone + " is not known";
        return p;
    }
    p.day = *day;
    if (code == 0) {
        p.error = sport.name == "no sport" ? "the file names no sport; --kind names one"
                                           : sport.name + " has no aerobic kind; --kind names one";
        return p;
    }
    if (p.day.year < 1900 || p.day.year > 2099) {
        p.error = "its year " + std::to_string(p.day.year) + " is outside the charts' 1900 to 2099";
        return p;
    }
    if (leg.timer_seconds < 1) {
        p.error = "the file gives no moving time";
        return p;
    }
    chart::ExerciseEntry e;
    e.code = static_cast<std::int16_t>(code);
    bool english = false;
    p.error = fill_measures(leg, o, e, english, p.warnings);
    if (!p.error.empty()) return p;
    if (leg.timer_seconds >= 65536) {
        p.error =
            "its moving time " + clock_text(leg.timer_seconds) + " is over 18:12:15, the most an entry holds";
        return p;
    }
    const long seconds = static_cast<long>(leg.timer_seconds);
    const std::string refused = exercise::entry_from_values(e, seconds, english);
    if (!refused.empty()) {
        p.error = "the exercise dialog refuses it: " + refused;
        return p;
    }
    p.entry = e;
    return p;
}
}  // namespace activity
