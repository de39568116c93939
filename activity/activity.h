// Recorded workouts read from the files watches, bike computers and phone apps
// write (FIT, TCX, GPX): each activity leg with its sport, start, moving time
// and distance, as the readers find them. Every file is read in pieces and
// bounded, so no file, however made, takes more than a few megabytes.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace activity {

// No file larger than this is read.
constexpr std::uint64_t MAX_FILE_BYTES = 64ull * 1024 * 1024;

enum class Format { Fit, Tcx, Gpx };

// Sports and sub-sports are kept as the FIT protocol numbers them; TCX and GPX
// names are turned into the same numbers (activity/sports.h).
constexpr int SPORT_GENERIC = 0, SPORT_TRANSITION = 3;
constexpr int SUB_SPORT_GENERIC = 0, SUB_SPORT_INDOOR_CYCLING = 6;

// One recorded activity: a whole workout, or one leg of a multisport file.
struct Leg {
    int sport = SPORT_GENERIC, sub_sport = SUB_SPORT_GENERIC;
    std::string sport_text;            // the file's own word for it (TCX, GPX), for messages
    std::int64_t start_utc = 0;        // seconds since 1970, UTC
    std::optional<int> local_offset;   // seconds east of UTC, when the file says
    double timer_seconds = 0;          // moving time, pauses left out
    std::optional<double> distance_m;  // metres
    std::optional<double> avg_grade;   // percent
    // Pool swims: active lengths and the pool's length.
    std::optional<int> active_lengths;
    double pool_length_m = 0;
    bool pool_in_yards = false;
    bool has_positions = false;  // any point with a position (TCX, GPX)
};

// What reading one file gave: its legs, or why it was refused.
struct ReadResult {
    Format format = Format::Fit;
    std::vector<Leg> legs;
    std::string error;      // empty when read
    bool io_error = false;  // the file could not be read at all (not a fault of its contents)
};

// Bytes in order from a file or from memory: `read` fills up to n bytes and
// gives the count, 0 at the end, -1 for a read error; `rewind` starts again.
struct Source {
    std::function<long(std::uint8_t*, std::size_t)> read;
    std::function<bool()> rewind;
};
// A source over bytes the caller keeps alive.
Source memory_source(std::span<const std::uint8_t> bytes);

// Reads a file of any of the three formats, known by its contents.
ReadResult read_activity_file(const std::string& path);
// The same from a source (tests, the fuzz harness).
ReadResult read_activity(Source& source);

// Seconds since 1970 of a calendar date and time (UTC), and back to the date.
std::int64_t unix_seconds(int year, int month, int day, int hour, int minute, int second);
using CivilDate = plat::Date;
CivilDate civil_date(std::int64_t unix_seconds);

// Great-circle distance in metres between two points in degrees.
double great_circle_m(double lat1, double lon1, double lat2, double lon2);
}  // namespace activity
