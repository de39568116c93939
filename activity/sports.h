// Which kind of exercise of the catalogue a recorded sport is: one table from
// the FIT protocol's sport and sub-sport numbers, which also holds the words
// TCX and GPX files use for them.
#pragma once
#include <string>

#include "activity/activity.h"

namespace activity {

struct SportKind {
    int code = 0;             // ExerciseCode; 0 when the sport has no aerobic kind
    std::string name;         // the sport's name, for messages ("trail running")
    bool transition = false;  // a multisport transition: no entry, no report
};

// The kind of a leg's sport (`leg.sport`, `leg.sub_sport`).
SportKind kind_of_sport(const Leg& leg);

// Sets `leg.sport` and `leg.sub_sport` from `leg.sport_text` (a TCX Sport or a
// GPX type, in any case, or one of the numbers apps write); a ride without any
// position is a ride on a stationary bike. Unknown words leave the sport generic.
void sport_from_text(Leg& leg);
}  // namespace activity
