// fitledger import-activity: workouts recorded by watches, bike computers and
// phones (FIT, TCX and GPX files) entered into the charts of their years. Every
// file is read and checked first; then each chart touched is written once,
// under the Data Directory's lock, with its record of what was imported.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "activity/activity.h"
#include "activity/entry.h"
#include "chart/calendar.h"
#include "chart/files.h"
#include "chart/format.h"
#include "chart/model.h"
#include "cli/commands.h"
#include "cli/csv.h"
#include "cli/locate.h"
#include "exercise/catalogue.h"
#include "platform/dos.h"
#include "platform/input.h"
#include "platform/zone.h"

namespace cli {

// Turns activity files into exercise entries in stages: plan, decide, write, report. The command
// parses its words into Args, collects the inputs and plans every leg of every file before it
// looks at a chart. Each planned entry is then settled against a ChartSlot held in memory, and its
// Outcome points back at that slot, so a failed write can still turn an added workout into a
// skipped one; the report comes last for that reason. The shared chart::directory and
// chart::settings must be loaded before the charts are found, and outside a dry run they are
// loaded again under the directory's lock.
const char* const IMPORT_ACTIVITY_SUMMARY = "Enter workouts from FIT, TCX and GPX files.";
const char* const IMPORT_ACTIVITY_USAGE =
    "fitledger import-activity [--chart CHART] [--create] [--dry-run]\n"
    "                 [--kind KIND] [--tz ZONE] [--grade PCT] [--rate N] [-r]\n"
    "                 FILE|DIR...";
const char* const IMPORT_ACTIVITY_DETAILS =
    "DESCRIPTION\n"
    "       Reads the workouts that watches, bike computers and phone apps record\n"
    "       (FIT, TCX and GPX files, known by their contents) and enters each as an\n"
    "       exercise entry on its day in the chart of its year, in the Data Directory\n"
    "       named by fitledgr.sys in the program directory (see fitledger --help). A\n"
    "       directory given brings its .fit, .tcx and .gpx files (with -r those below\n"
    "       it too, each directory once).\n"
    "\n"
    "       The kind comes from the file's sport (running, treadmill, walking,\n"
    "       hiking, cycling, indoor cycling, swimming, rowing, skiing, ball, racket\n"
    "       and skating sports, ...); a multisport file gives an entry per leg. The\n"
    "       duration is the moving time, the distance the file's (a pool swim: its\n"
    "       lengths), and the points are computed as the exercise dialog computes\n"
    "       them, within its limits. The day is the local start date: the file's own\n"
    "       time offset, else --tz, else this system's time zone at that moment.\n"
    "\n"
    "       A day holds three entries; a workout that does not fit is reported and\n"
    "       skipped, and no entry is ever replaced. A workout imported before (from\n"
    "       this file or another format of it), or an entry of its kind that day\n"
    "       within 2 seconds and 1 % of distance, is a duplicate and adds nothing;\n"
    "       each chart keeps the record of its imports in FITLEDGR.nnn.imported.\n"
    "\n"
    "       Every file is read first; then each chart concerned is written once,\n"
    "       while no FitLedger has the charts open, unless its file changed on disk\n"
    "       meanwhile (another machine's save). A chart with password protection\n"
    "       asks for its password on the terminal. Each workout gets a line:\n"
    "         added  2026-07-01  Running  8.10 km  41:10  28.6 pts  run-0701.fit\n"
    "       or \"duplicate ...\", or \"skipped  ...: why\", then a summary line.\n"
    "\n"
    "OPTIONS\n"
    "       --chart CHART\n"
    "                 the chart for the workouts of its year (its number 1 to 20 as\n"
    "                 the pick list shows it, or its title); needed when the Data\n"
    "                 Directory holds several charts of a year\n"
    "       --create  make a chart for a year that has none (else such workouts are\n"
    "                 skipped)\n"
    "       --dry-run\n"
    "                 print the same lines, write nothing\n"
    "       --kind KIND\n"
    "                 every workout of the run as this kind: a name as the exercise\n"
    "                 list shows it (\"Tennis (doubles)\") or its code 1 to 45\n"
    "       --tz ZONE\n"
    "                 the time zone of files that name no local time: a zone such\n"
    "                 as Europe/Paris, UTC, or an offset such as +02:00\n"
    "       --grade PCT\n"
    "                 the treadmill grade, 0 to 20 (default: the file's, else 0)\n"
    "       --rate N  holes played, steps or round trips a minute (0 to 999), for\n"
    "                 golf, rope skipping and stair climbing, which files do not hold\n"
    "       -r, --recursive\n"
    "                 read the directories below the ones given too\n"
    "\n"
    "EXIT STATUS\n"
    "       0   every workout was added or was a duplicate\n"
    "       1   some were refused (bad arguments, a bad or unsupported file, no\n"
    "           chart of its year, a full day, a wrong password); the others were\n"
    "           still added\n"
    "       2   a file problem: a file or the charts could not be read or written,\n"
    "           or another FitLedger has the charts open\n";

namespace {
constexpr const char* COMMAND = "import-activity";
// A second stop beside the set of walked directories: when a directory's resolved path comes back
// empty, collect cannot recognise it, and this depth is what ends a loop of links. The directories
// given are at depth 0, so those at depths 1 to 31 are walked and one at depth 32 is not.
constexpr int MAX_DIRECTORY_DEPTH = 32;
// A progress bar is shown for runs longer than this many files.
constexpr std::size_t PROGRESS_FROM = 20;

void error(const std::string& text) { std::fprintf(stderr, "fitledger %s: %s\n", COMMAND, text.c_str()); }

// What parse fills from the words. A repeated option overwrites the value before it, while paths
// add up in the order given. The entry options go unchanged to activity::plan_entry for every leg
// of the run.
struct Args {
    std::optional<std::string> chart;
    bool create = false, dry_run = false, recursive = false;
    activity::EntryOptions entry;
    std::vector<std::string> paths;
};

// Takes plain digits only, so a sign, a blank or a decimal point gives nothing: "-5" and "2.5" are
// refused, "007" is 7. The limit of six characters is checked before std::stol runs, so the
// conversion can neither throw nor overflow.
std::optional<long> whole_number(const std::string& s, long lo, long hi) {
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long v = std::stol(s);
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

// The words after the command's name, whose options the command line has
// checked: each one known, each with its value.
int parse(const std::vector<std::string>& args, Args& a) {
    auto bad = [](const std::string& what) {
        error(what + "; see fitledger import-activity --help");
        return EXIT_USAGE;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& o = args[i];
        // A missing value becomes an empty string, which whole_number refuses, so --grade and
        // --rate need no check of their own for it.
        auto value = [&] { return option_value(args, i).value_or(std::string()); };
        if (o == "--create") {
            a.create = true;
        } else if (o == "--dry-run") {
            a.dry_run = true;
        } else if (o == "-r" || o == "--recursive") {
            a.recursive = true;
        } else if (o == "--chart") {
            a.chart = value();
        } else if (o == "--kind") {
            const std::string v = value();
            // The value is tried as a code first and as a name second. A number out of range is no
            // code either, so it goes on to the name lookup and is refused there unless a kind
            // bears that name.
            const std::optional<long> number = whole_number(v, 1, exercise::KIND_COUNT);
            const int code = number ? static_cast<int>(*number) : csv::kind_of_name(v);
            if (code == 0) return bad("--kind " + v + " is no kind of exercise");
            // A Personal Option has no formula to compute points from a file's measures, so it is
            // turned away here, before any file is read, whether it was given by code or by name.
            if (code == exercise::PERSONAL_CODE)
                return bad("the Personal Option's points are typed in: enter it in FitLedger");
            a.entry.kind = code;
        } else if (o == "--tz") {
            const std::string v = value();
            if (!plat::zone_known(v))
                return bad("--tz " + v + " is not a time zone (say Europe/Paris, UTC or +02:00)");
            a.entry.zone = v;
        } else if (o == "--grade") {
            const std::optional<long> g = whole_number(value(), 0, 20);
            if (!g) return bad("--grade takes a whole percent from 0 to 20");
            a.entry.grade = static_cast<int>(*g);
        } else if (o == "--rate") {
            const std::optional<long> r = whole_number(value(), 0, 999);
            if (!r) return bad("--rate takes a whole number from 0 to 999");
            a.entry.rate = static_cast<double>(*r);
        } else {
            a.paths.push_back(o);
        }
    }
    if (a.paths.empty()) return bad("no file or directory given");
    return EXIT_DONE;
}

// ---- The files of the run ----

struct Input {
    // One path to report on. With a problem set the file is never opened: the path goes straight
    // to a skipped line that gives this text, and counts as a file problem in the exit status.
    std::string path;
    std::string problem;  // a path that could not be read at all
};

// Looks at the text after the last dot, with ASCII capitals lowered: "RUN.FIT" passes,
// "run.fit.bak" does not. A dot in a directory's name does no harm: "a.fit/run" yields "fit/run",
// which matches nothing.
bool activity_name(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return ext == "fit" || ext == "tcx" || ext == "gpx";
}

// The files of `path`, and of the directories below it with `recursive`, where
// a directory already walked (reached again through a link) brings nothing.
void collect(const std::string& path, bool given, bool recursive, int depth, std::set<std::string>& walked,
             std::vector<Input>& out) {
    // A path the user gave must show up in the report, so a missing or odd one becomes an Input
    // with a problem. The same thing met inside a directory is passed over in silence. A given
    // file is taken whatever its name, since its contents decide its format.
    switch (plat::path_kind(path)) {
        case plat::PathKind::Missing:
            if (given)
                out.push_back(
                    {path, std::string("cannot be read (") + std::strerror(plat::input_error()) + ")"});
            return;
        case plat::PathKind::File:
            if (given || activity_name(path)) out.push_back({path, ""});
            return;
        case plat::PathKind::Other:
            if (given) out.push_back({path, "not a file"});
            return;
        case plat::PathKind::Directory: break;
    }
    // Without -r a given directory still brings its own files; only the directories inside it are
    // left alone.
    if (!given && (!recursive || depth >= MAX_DIRECTORY_DEPTH)) return;
    if (recursive) {
        // The resolved path is the identity of a directory, so one reached by two routes, or given
        // twice, is walked once. An empty result cannot be compared, so such a directory is walked
        // and only the depth limit holds it. Without -r there is no such check.
        const std::string real = plat::resolved_path(path);
        if (!real.empty() && !walked.insert(real).second) return;
    }
    const auto names = plat::list_directory(path);
    if (!names) {
        out.push_back({path, std::string("cannot be read (") + std::strerror(plat::input_error()) + ")"});
        return;
    }
    for (const std::string& name : *names) {
        // Skips hidden files and directories, and "." and ".." should the listing hold them. A
        // hidden path given by the user is still read, as this test applies to listed names only.
        if (name.starts_with(".")) continue;
        collect(chart::join_path(path, name), false, recursive, depth + 1, walked, out);
    }
}

// A bar on standard error while files are read, for a person watching a long run.
struct Progress {
    bool on = false;
    std::size_t total = 0;
    int shown = -1;
    // Redraws only when the count of filled cells changes, and once more at the end so the last
    // count is exact. With 25 files, 5 done gives 5 * 40 / 25 = 8 cells filled and 32 dots. The
    // total must not be zero while the bar is on, which PROGRESS_FROM ensures.
    void step(std::size_t done) {
        if (!on) return;
        const int width = 40, filled = static_cast<int>(done * width / total);
        if (filled == shown && done != total) return;
        shown = filled;
        std::fprintf(stderr, "\rreading [%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                     std::string(width - filled, '.').c_str(), done, total);
        std::fflush(stderr);
    }
    // Overwrites the bar with 70 blanks and returns to the start of the line, so the next message
    // begins on a clean line.
    void finish() {
        if (!on) return;
        std::fprintf(stderr, "\r%*s\r", 70, "");
        std::fflush(stderr);
    }
};

// ---- The record of imports beside each chart ----

struct ImportMark {
    std::int64_t utc = 0;
    int code = 0, day = 0;
};

std::string utc_text(std::int64_t t) {
    const activity::CivilDate d = activity::civil_date(t);
    // In C++ the remainder of a negative number is negative, so a day is added and the remainder
    // taken again. For t = -1 this gives -1, then 86399, which prints as 23:59:59; a time after
    // 1970 is unchanged by it.
    const std::int64_t s = ((t % 86400) + 86400) % 86400;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", d.year, d.month, d.day,
                  static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return buf;
}

// One line a workout: its UTC start, its kind, its day of the chart year. Lines
// that do not read so are left out. False, with `error` set, when the record is
// there but cannot be read: writing it again would forget what it holds.
bool read_marks(const std::string& chart_file, std::vector<ImportMark>& marks, std::string& error) {
    const std::string name = chart::import_record_file_name(chart_file);
    // A chart with no record yet is an ordinary case: marks stays empty and the caller goes on.
    if (!plat::file_exists(name)) return true;
    auto bytes = plat::read_file(name, chart::IMPORT_RECORD_MAX_BYTES);
    if (!bytes) {
        error = read_failure(name, "record of imports", chart::IMPORT_RECORD_MAX_BYTES);
        return false;
    }
    const std::string text(bytes->begin(), bytes->end());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        int y, mo, d, h, mi, se, code, day;
        char z;
        // All nine items must be read and the zone letter must be Z. The title line that
        // write_marks puts first starts with "#", fails at the first number and is passed over by
        // this same test.
        if (std::sscanf(line.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c %d %d", &y, &mo, &d, &h, &mi, &se, &z, &code,
                        &day) == 9 &&
            z == 'Z')
            marks.push_back({activity::unix_seconds(y, mo, d, h, mi, se), code, day});
    }
    return true;
}

// Replaces the whole record, so marks must hold the lines read earlier as well as the new ones;
// open_slot loads them for that. For a path without a slash, rfind gives npos and adding 1 wraps
// to 0, so the whole name is used in the title line.
bool write_marks(const std::string& chart_file, const std::vector<ImportMark>& marks) {
    std::string text = "# Workouts imported into " + chart_file.substr(chart_file.rfind('/') + 1) +
                       " from activity files: UTC start, kind, day of the year\n";
    for (const ImportMark& m : marks)
        text += utc_text(m.utc) + " " + std::to_string(m.code) + " " + std::to_string(m.day) + "\n";
    return plat::write_file_atomic(chart::import_record_file_name(chart_file),
                                   std::vector<std::uint8_t>(text.begin(), text.end()));
}

// ---- The charts of the Data Directory ----

struct ChartSlot {
    int number = -1;
    std::string path;
    bool is_new = false;
    int year = 0;  // 0: its header could not be read
    bool opened = false;
    int open_code = EXIT_DONE;  // why it cannot take entries, when not EXIT_DONE
    std::string open_error;
    ChartFile file;
    std::optional<std::vector<std::uint8_t>> as_read;  // the file's bytes before it was read
    chart::DayTable days;
    std::vector<ImportMark> marks;
    bool changed = false;
};

struct Charts {
    // Slots are held by pointer because chart_for may append one while outcomes already hold a
    // ChartSlot*, and a growing vector would move the slots themselves. A slot's number equals its
    // index here, which is what lets the chosen number pick its slot directly.
    std::vector<std::unique_ptr<ChartSlot>> slots;
    std::optional<int> chosen;  // --chart
    bool create = false;
    std::string data_path;
};

// Reads chart `s` for writing: its password, its records, its imports; a
// chart whose record of imports cannot be read takes no workouts.
void open_slot(ChartSlot& s) {
    if (s.opened) return;
    // Set before anything can fail, so a chart is tried once in a run. If it fails, open_code and
    // open_error stay in the slot and every later workout for it is refused with the same reason,
    // with no second attempt to read it.
    s.opened = true;
    if (s.is_new) return;
    // Taken before the chart is decoded, so the comparison in write_charts also catches a save
    // that lands between these two reads. In the other order that save would look like the chart's
    // known state and be overwritten.
    s.as_read = plat::read_file(s.path, chart::format::CHART_MAX_BYTES);
    s.open_code = read_chart_quietly(s.path, s.file, s.open_error);
    if (s.open_code != EXIT_DONE) return;
    for (const chart::DayEntry& d : s.file.records)  // a later record of a day wins
        s.days[static_cast<std::size_t>(d.day)] = std::make_unique<chart::DayEntry>(d);
    if (!read_marks(s.path, s.marks, s.open_error)) s.open_code = EXIT_FILE;
}

// The chart for workouts of `year`, or why there is none (with its exit code).
ChartSlot* chart_for(Charts& c, int year, std::string& why, int& code) {
    // The chosen chart counts only for its own year. With --chart naming a chart of 2026, a
    // workout of 2025 falls through to the search below and goes to the single chart of 2025, if
    // there is just one.
    if (c.chosen && c.slots[static_cast<std::size_t>(*c.chosen)]->year == year)
        return c.slots[static_cast<std::size_t>(*c.chosen)].get();
    std::vector<ChartSlot*> found;
    for (auto& s : c.slots)
        if (s->year == year) found.push_back(s.get());
    // The default for both refusals that the user can cure with an option; the full directory
    // below replaces it with a file problem. On success the caller does not use the code.
    code = EXIT_USAGE;
    if (found.size() == 1) return found[0];
    if (found.size() > 1) {
        why = std::to_string(found.size()) + " charts of " + std::to_string(year) + " in " + c.data_path +
              ": --chart says which";
        return nullptr;
    }
    if (!c.create) {
        why = "no chart of " + std::to_string(year) + " in " + c.data_path + " (--create makes one)";
        return nullptr;
    }
    if (c.slots.size() >= static_cast<std::size_t>(chart::MAX_CHARTS)) {
        why = "no chart of " + std::to_string(year) + ", and the Data Directory holds 20 charts already";
        code = EXIT_FILE;
        return nullptr;
    }
    auto s = std::make_unique<ChartSlot>();
    // The next free index is also the new chart's number and so fixes its file name. Nothing is
    // written to disk here, which lets a dry run go through the same path. Once the slot is in the
    // list, later workouts of that year find it and no second chart is made.
    s->number = static_cast<int>(c.slots.size());
    s->path = chart::chart_file_name(s->number);
    s->is_new = true;
    s->year = year;
    // The new chart is built in the shared chart::current, so its header, goals and strategies are
    // copied into the slot at once; the next new chart of the run uses the same place.
    chart::setup_new_chart("Workouts " + std::to_string(year), year);
    s->file.header = chart::current.header;
    s->file.goals = chart::current.goals;
    s->file.strategies = chart::current.strategies;
    chart::release_days();
    c.slots.push_back(std::move(s));
    return c.slots.back().get();
}

// ---- What becomes of each workout ----

enum class Status { Added, Duplicate, Skipped };

// One line of the report. The chart is set only when it was found and could be opened, and
// write_charts uses it to find the workouts that a failed write takes down with it.
struct Outcome {
    Status status = Status::Skipped;
    std::string facts;  // date, kind, measures, as far as known
    std::string file;
    std::string reason;  // for a skipped one
    ChartSlot* chart = nullptr;
};

// Hours appear only from 3600 seconds on: 2470 gives "41:10" and 3725 gives "1:02:05".
std::string clock_text(int seconds) {
    char t[32];
    if (seconds >= 3600)
        std::snprintf(t, sizeof t, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else std::snprintf(t, sizeof t, "%d:%02d", seconds / 60, seconds % 60);
    return t;
}

// The measure of an entry for the report, in the units of the chart options.
std::string measure_text(const chart::ExerciseEntry& e, bool english) {
    // Stays empty for a kind without a measure, and facts_of then leaves that column out.
    char t[48] = "";
    switch (exercise::measures(e.code)) {
        case exercise::Measures::Miles:
            std::snprintf(t, sizeof t, english ? "%.2f mi" : "%.2f km", english ? e.dist : e.dist_m);
            break;
        case exercise::Measures::Yards:
            std::snprintf(t, sizeof t, english ? "%.0f yd" : "%.0f m", english ? e.dist : e.dist_m);
            break;
        case exercise::Measures::SpeedElevation:
            // For a kind measured by speed and elevation, rate holds the speed and dist holds the
            // grade in percent, not a distance. The unit setting does not apply to it.
            std::snprintf(t, sizeof t, "%.1f mph %.0f %%", e.rate, e.dist);
            break;
        case exercise::Measures::Holes: std::snprintf(t, sizeof t, "%.0f holes", e.rate); break;
        case exercise::Measures::Steps: std::snprintf(t, sizeof t, "%.0f steps/min", e.rate); break;
        case exercise::Measures::RoundTrips: std::snprintf(t, sizeof t, "%.0f trips/min", e.rate); break;
        default: break;
    }
    return t;
}

std::string facts_of(const activity::PlannedEntry& p, bool english) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", p.day.year, p.day.month, p.day.day);
    std::string f = date + std::string("  ") + p.kind_name;
    // A plan that carries an error is reported by its date and kind alone; its measures and points
    // are left out of the line.
    if (!p.error.empty()) return f;
    const std::string m = measure_text(p.entry, english);
    if (!m.empty()) f += "  " + m;
    char points[24];
    std::snprintf(points, sizeof points, "%.1f pts", p.entry.points);
    return f + "  " + clock_text(p.entry.time) + "  " + points;
}

// The same workout as an entry already there: its kind, its duration within 2
// seconds and its distance (a treadmill's speed) within 1 %.
bool same_workout(const chart::ExerciseEntry& a, const chart::ExerciseEntry& b) {
    if (a.code != b.code || std::abs(static_cast<int>(a.time) - static_cast<int>(b.time)) > 2) return false;
    auto measure = [](const chart::ExerciseEntry& e) -> double {
        switch (exercise::measures(e.code)) {
            case exercise::Measures::Miles:
            case exercise::Measures::Yards: return e.dist_m;
            case exercise::Measures::SpeedElevation: return e.rate;
            default: return 0;
        }
    };
    const double x = measure(a), y = measure(b);
    // The margin is taken from the larger value, so the order of the two entries does not matter.
    // For 8.10 and 8.02 km the difference 0.08 is within 0.081; for 8.10 and 8.01 it is 0.09 and
    // they differ. Kinds without a distance or speed compare 0 with 0, so kind and duration settle
    // it.
    return std::fabs(x - y) <= 0.01 * std::max(x, y);
}

// Enters one planned workout into its chart in memory, or says why not.
void decide(const activity::PlannedEntry& p, Charts& charts, Outcome& o, int& worst) {
    auto refuse = [&](const std::string& why, int code) {
        o.status = Status::Skipped;
        o.reason = why;
        // Exit codes grow with severity, so the maximum keeps a file problem (2) from being hidden
        // by a later refusal (1).
        worst = std::max(worst, code);
    };
    if (!p.error.empty()) return refuse(p.error, EXIT_USAGE);
    std::string why;
    int code = EXIT_USAGE;
    ChartSlot* s = chart_for(charts, p.day.year, why, code);
    if (!s) return refuse(why, code);
    open_slot(*s);
    if (s->open_code != EXIT_DONE) return refuse(s->open_error, s->open_code);
    o.chart = s;
    const int day = chart::date_to_day(p.day.month, p.day.day, p.day.year);
    for (const ImportMark& m : s->marks)
        if (m.utc == p.start_utc && m.code == p.entry.code) {
            o.status = Status::Duplicate;
            return;
        }
    // A reference into the slot's table, so a day created below is stored in the chart at once. It
    // is null for a day without a record.
    std::unique_ptr<chart::DayEntry>& record = s->days[static_cast<std::size_t>(day)];
    int free_entry = 0;
    // The loop goes through all three entries even after it has found a free one. With entry 1
    // empty and the same workout in entry 2, stopping early would enter it twice.
    for (int n = 1; record && n <= 3; ++n) {
        chart::ExerciseEntry there;
        chart::read_exercise_entry(*record, n, there);
        if (there.code == 0) {
            if (!free_entry) free_entry = n;
        } else if (same_workout(there, p.entry)) {
            o.status = Status::Duplicate;
            return;
        }
    }
    if (!record) {
        // A new day needs its day of the year, month and day of the month set before it can be
        // encoded; its first entry is free by definition.
        record = std::make_unique<chart::DayEntry>();
        record->day = static_cast<std::int16_t>(day);
        record->month = static_cast<std::int16_t>(p.day.month);
        record->mday = static_cast<std::int16_t>(p.day.day);
        free_entry = 1;
    }
    if (!free_entry) return refuse("the day holds three entries already", EXIT_USAGE);
    chart::write_exercise_entry(*record, free_entry, p.entry);
    // Recorded at once, so a second file of the same workout later in this run is found by the
    // check of marks above. A refused workout never gets here and can be imported again once there
    // is room.
    s->marks.push_back({p.start_utc, p.entry.code, day});
    s->changed = true;
    o.status = Status::Added;
}

// Writes the changed charts, then the directory that lists new ones, then the
// records of imports. A chart that cannot be written, or whose file changed
// since it was read, turns its workouts into skipped ones.
void write_charts(Charts& charts, std::vector<Outcome>& outcomes, int& worst) {
    // Only added workouts are turned into skipped ones; a duplicate stays one, as it did not
    // depend on this write. Clearing changed keeps the later steps from writing a record of
    // imports for entries that never reached the chart.
    auto failed = [&](ChartSlot* s, const std::string& why) {
        for (Outcome& o : outcomes)
            if (o.chart == s && o.status == Status::Added) {
                o.status = Status::Skipped;
                o.reason = why;
            }
        s->changed = false;
        worst = std::max(worst, EXIT_FILE);
    };
    bool listed_new = false;
    for (auto& s : charts.slots) {
        if (!s->changed) continue;
        // Another machine's save a sync tool brought meanwhile is not undone.
        if (!s->is_new && plat::read_file(s->path, chart::format::CHART_MAX_BYTES) != s->as_read) {
            failed(s.get(),
                   "the chart " + s->path + " changed on disk meanwhile; nothing written, import again");
            continue;
        }
        const chart::format::Bytes image =
            chart::format::encode_chart(s->file.header, s->file.goals, s->file.strategies, s->days);
        if (!plat::write_file_atomic(s->path, image)) {
            failed(s.get(), "cannot write the chart " + s->path + " (" + last_error_text() + ")");
            continue;
        }
        if (s->is_new) {
            chart::set_text(chart::directory.titles[static_cast<std::size_t>(s->number)],
                            chart::text_of(s->file.header.title));
            // The index only grows: with charts 0 to 4 listed and number 5 new, it goes from 4 to
            // 5. This changes the directory in memory; the file follows after the loop, so it is
            // written once however many charts are new.
            chart::directory.last_index =
                static_cast<std::int16_t>(std::max<int>(chart::directory.last_index, s->number));
            listed_new = true;
        }
    }
    if (listed_new && !plat::write_file_atomic(chart::directory_file_name(),
                                               chart::format::encode_directory(chart::directory))) {
        const std::string why =
            "cannot write " + chart::directory_file_name() + " (" + last_error_text() + ")";
        // A chart that the directory does not list would be out of reach, so the new files are
        // removed and their workouts reported as skipped. Charts that existed before keep their
        // entries, as they were listed already.
        for (auto& s : charts.slots)
            if (s->is_new && s->changed) {
                plat::remove_file(s->path);
                failed(s.get(), why);
            }
    }
    // The records come last, after failed has cleared changed where a write went wrong. Written
    // earlier, a record could name workouts that are in no chart, and importing them again would
    // call them duplicates.
    for (auto& s : charts.slots) {
        if (s->is_new && s->changed)
            plat::remove_file(chart::import_record_file_name(s->path));  // a stale one
        if (s->changed && !write_marks(s->path, s->marks)) {
            error("cannot write " + chart::import_record_file_name(s->path) + " (" + last_error_text() +
                  "): the workouts are in the chart, but importing them again may add them twice");
            worst = std::max(worst, EXIT_FILE);
        }
    }
}

// The charts of the Data Directory by their headers, and the one --chart names.
int find_charts(const Args& a, Charts& charts, int& worst) {
    charts.data_path = chart::text_of(chart::settings.data_path);
    charts.create = a.create;
    // The directory keeps the last index, not a count: -1 means no chart and 0 means one. The
    // clamp bounds the loop whatever the file held.
    const int count = std::clamp<int>(chart::directory.last_index + 1, 0, chart::MAX_CHARTS);
    for (int n = 0; n < count; ++n) {
        auto s = std::make_unique<ChartSlot>();
        s->number = n;
        s->path = chart::chart_file_name(n);
        auto bytes = plat::read_file(s->path, chart::format::CHART_MAX_BYTES);
        chart::GoalTexts goals;
        // The file must reach at least to where the day records begin, or the head would be
        // decoded from missing bytes. Only the head is read here, so a chart that gets no workout
        // is never opened in full.
        if (bytes && bytes->size() >= chart::format::RECORDS_AT) {
            chart::format::decode_chart_head(*bytes, s->file.header, goals);
            s->year = s->file.header.year;
        } else {
            error("chart " + std::to_string(n + 1) + " (" + s->path +
                  ") cannot be read: its workouts go nowhere");
            worst = std::max(worst, EXIT_FILE);
        }
        // An unreadable chart is added too, with year 0. Leaving it out would shift the later ones
        // and break the match between number and index, and a new chart could then take the number
        // of an existing file.
        charts.slots.push_back(std::move(s));
    }
    if (!a.chart) return EXIT_DONE;
    LocateResult where = locate_chart(*a.chart);
    if (where.code != EXIT_DONE) {
        error(where.error);
        return where.code;
    }
    for (auto& s : charts.slots)
        if (s->path == where.path) charts.chosen = s->number;
    if (!charts.chosen) {
        error("--chart " + *a.chart + " is not a chart of the Data Directory " + charts.data_path);
        return EXIT_USAGE;
    }
    return EXIT_DONE;
}

int import_activities(const Args& a) {
    // Every file read and checked first, before any chart is touched.
    std::vector<Input> inputs;
    std::set<std::string> walked;
    for (const std::string& p : a.paths) collect(p, true, a.recursive, 0, walked, inputs);
    struct FileWork {
        Input input;
        std::string error;
        bool io_error = false;
        std::vector<activity::PlannedEntry> planned;
    };
    std::vector<FileWork> work;
    Progress progress;
    progress.total = inputs.size();
    progress.on = inputs.size() > PROGRESS_FROM && plat::standard_error_is_terminal();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // A path that collect could not read starts with its error set and is marked as a file
        // problem, so it skips the reading below and still gets its line in the report.
        FileWork w{inputs[i], inputs[i].problem, !inputs[i].problem.empty(), {}};
        if (w.error.empty()) {
            activity::ReadResult r = activity::read_activity_file(w.input.path);
            w.error = r.error;
            w.io_error = r.io_error;
            for (const activity::Leg& leg : r.legs) {
                activity::PlannedEntry p = activity::plan_entry(leg, a.entry);
                // The changeover between the legs of a multisport file is no workout and gets no
                // line. A file that holds nothing else ends up with an empty plan and is reported
                // as having no workout in it.
                if (p.transition) continue;
                for (const std::string& warning : p.warnings) error(w.input.path + ": " + warning);
                w.planned.push_back(std::move(p));
            }
        }
        work.push_back(std::move(w));
        progress.step(i + 1);
    }
    progress.finish();

    std::string problem;
    if (!read_data_directory(problem)) {
        error(problem);
        return EXIT_FILE;
    }
    // A FitLedger with a chart of this directory open holds its lock: its saves
    // would undo these entries. A dry run writes nothing and needs no lock.
    DirectoryHold hold;
    if (!a.dry_run) {
        if (plat::lock_directory(chart::data_directory(), hold.fd) == plat::LockResult::Busy) {
            error("charts in use by another FitLedger; leave its charts and import again");
            return EXIT_FILE;
        }
        if (!read_data_directory(problem)) {  // again, now that nobody else writes there
            error(problem);
            return EXIT_FILE;
        }
    }
    int worst = EXIT_DONE;
    Charts charts;
    if (int code = find_charts(a, charts, worst); code != EXIT_DONE) return code;

    const bool english = chart::settings.distance_english != 0;
    std::vector<Outcome> outcomes;
    for (const FileWork& w : work) {
        // A file with an error gets a single skipped line, and none of its legs are entered even
        // if some were planned.
        if (!w.error.empty() || w.planned.empty()) {
            Outcome o;
            o.file = w.input.path;
            o.reason = w.error.empty() ? "no workout in it" : w.error;
            worst = std::max(worst, w.io_error ? EXIT_FILE : EXIT_USAGE);
            outcomes.push_back(std::move(o));
            continue;
        }
        for (const activity::PlannedEntry& p : w.planned) {
            Outcome o;
            o.file = w.input.path;
            o.facts = facts_of(p, english);
            decide(p, charts, o, worst);
            outcomes.push_back(std::move(o));
        }
    }
    // A dry run stops short here. Its decisions were made in memory as in a real run, so
    // duplicates and full days are reported the same way, but a failure that only writing would
    // reveal does not show.
    if (!a.dry_run) write_charts(charts, outcomes, worst);

    int added = 0, duplicates = 0, skipped = 0;
    for (const Outcome& o : outcomes) {
        const char* word = o.status == Status::Added       ? "added"
                           : o.status == Status::Duplicate ? "duplicate"
                                                           : "skipped";
        (o.status == Status::Added ? added : o.status == Status::Duplicate ? duplicates : skipped) += 1;
        std::string line = std::string(word) + "  ";
        if (!o.facts.empty()) line += o.facts + "  ";
        line += o.file;
        if (o.status == Status::Skipped) line += ": " + o.reason;
        std::printf("%s\n", line.c_str());
    }
    std::printf("%zu file%s: %d added, %d duplicate%s, %d skipped%s\n", work.size(),
                work.size() == 1 ? "" : "s", added, duplicates, duplicates == 1 ? "" : "s", skipped,
                a.dry_run ? " (dry run: nothing written)" : "");
    return worst;
}
}  // namespace

int import_activity_command(const std::vector<std::string>& args) {
    Args a;
    if (int code = parse(args, a); code != EXIT_DONE) return code;
    return import_activities(a);
}
}  // namespace cli
