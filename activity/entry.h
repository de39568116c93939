// The exercise entry a recorded leg makes: its kind, its local day, and the
// values the exercise dialog would take for it, stored as the dialog stores them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "activity/activity.h"
#include "chart/model.h"

namespace activity {

// What the command line says for every file of a run.
struct EntryOptions {
    int kind = 0;                // an ExerciseCode for every leg; 0: each leg's sport decides
    std::optional<int> grade;    // treadmill grade in percent
    std::optional<double> rate;  // holes, steps or round trips a minute
    std::string zone;            // for files that name no local time: "" the system's
};

struct PlannedEntry {
    bool transition = false;  // a multisport transition: nothing to enter, nothing to say
    std::string kind_name;    // the kind (or the sport when it has none), for the report
    chart::ExerciseEntry entry;
    CivilDate day;  // the local start date
    std::int64_t start_utc = 0;
    std::string error;  // why it cannot be entered; empty when it can
    std::vector<std::string> warnings;
};

PlannedEntry plan_entry(const Leg& leg, const EntryOptions& options);
}  // namespace activity
