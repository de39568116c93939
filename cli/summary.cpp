// fitledger summary: its arguments, the charts it reads, and the totals by
// period as an aligned table, CSV or JSON.
#include "cli/summary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "chart/files.h"
#include "chart/format.h"
#include "chart/model.h"
#include "cli/commands.h"
#include "cli/csv.h"
#include "cli/locate.h"
#include "exercise/catalogue.h"
#include "platform/dos.h"
#include "report/totals.h"

namespace cli {

// Turns the command's words into Options, resolves the chart files, feeds each readable chart to a
// report::Summary and writes its periods in one of three forms. summary_command drives it all:
// parse, then chart_paths, then one add_chart per file, then the begin, period and end functions
// of the Form picked from FORMS. CSV and JSON share Row, one text per Column, while the table
// formats its figures straight from the totals. The forms share a Writing, whose Output gathers
// text and must be flushed at the end. Order matters: chart_paths loads the settings that later
// give the units.
const char* const SUMMARY_SUMMARY = "Totals by week, month or year across charts.";
const char* const SUMMARY_USAGE =
    "fitledger summary [--by week|month|year] [--from DATE] [--to DATE]\n"
    "                         [--kind NAME]... [--format table|csv|json] [CHART...]";
const char* const SUMMARY_DETAILS =
    "DESCRIPTION\n"
    "       Adds up the days of every chart of the Data Directory named by the\n"
    "       settings, or of the CHARTs named (a number 1 to 20 as the chart lists\n"
    "       show it, a title or its start, or a chart file; see fitledger --help), by\n"
    "       ISO week (Monday first, labelled 2026-W07), calendar month (2026-02)\n"
    "       or year (2026). A week across New Year is one week, whichever charts\n"
    "       hold its days. For each period: the days logged (whose record holds\n"
    "       anything), the days with exercise, the exercise entries, their\n"
    "       aerobic points as the charts store them, duration, distance and\n"
    "       calories (each entry's points x 20, as the reviews show them); the\n"
    "       weights (first, last, lowest, highest and the change, in pounds and\n"
    "       kilograms); the goal weight of the chart of the year the period ends\n"
    "       in, and how far the last weight is from it. The same exercise totals\n"
    "       are given for each kind.\n"
    "\n"
    "       Distances are in miles or kilometres as the distance option of\n"
    "       fitledgr.sys says, Swimming in yards or metres, the Personal Option\n"
    "       in its own units; treadmill entries hold no distance. A date that two\n"
    "       charts record counts once among the days; the entries of both count.\n"
    "       A chart named twice is read once.\n"
    "\n"
    "       The charts are only read, while FitLedger may have them open. A chart\n"
    "       that cannot be read or is damaged is named on standard error and left\n"
    "       out; the others are summed. A chart with password protection asks for\n"
    "       its password on the terminal.\n"
    "\n"
    "OPTIONS\n"
    "       --by week|month|year\n"
    "                 the periods; default month. By year, each year after the\n"
    "                 first also shows each total's change from the year before.\n"
    "       --from DATE, --to DATE\n"
    "                 the first and the last day counted, YYYY-MM-DD, both\n"
    "                 included; default the first and the last day recorded.\n"
    "                 Every period of the range is listed, those without a\n"
    "                 record too.\n"
    "       --kind NAME\n"
    "                 counts only this kind of exercise, named as export names\n"
    "                 it (Running, \"Walking (flats)\", \"Kayak (Personal\n"
    "                 Option)\"; \"<Personal Option>\" takes every Personal\n"
    "                 Option); given again, more kinds\n"
    "       --format table|csv|json\n"
    "                 default table on a terminal, csv otherwise\n"
    "\n"
    "TABLE\n"
    "       A line per period (only its label when it has no record), a totals\n"
    "       line, the totals of each kind, and the goal weight. Weight is the\n"
    "       period's last, in the unit of the weight option, Change its change\n"
    "       within the period; by year, a line \"vs YYYY\" under each year after\n"
    "       the first holds the changes from the year before.\n"
    "\n"
    "CSV AND JSON\n"
    "       CSV is RFC 4180, UTF-8, lines ending in CR LF, with a header row, then\n"
    "       for each period a row of all kinds (kind empty) and a row for each\n"
    "       kind done in it. JSON is one object {\"by\", \"from\", \"to\", \"charts\",\n"
    "       \"periods\": [...], \"totals\": {...}}, an object per period, each with\n"
    "       \"kinds\": [...]. Numbers are numbers; a value that does not apply is\n"
    "       null in JSON, empty in CSV. The names, the same in both:\n"
    "         period               2026-W07, 2026-02 or 2026 (\"total\": totals)\n"
    "         start, end           its first and last day in the range, YYYY-MM-DD\n"
    "         kind                 the kind, as export names it\n"
    "         days_logged          days whose record holds anything\n"
    "         days_exercised       days with an entry (of the kind)\n"
    "         exercises            exercise entries\n"
    "         points               aerobic points\n"
    "         duration_s           duration in seconds\n"
    "         distance             in distance_unit: mi or km\n"
    "         swim_distance        Swimming, in swim_unit: yd or m\n"
    "         units, units_label   the Personal Option's units and their label\n"
    "         calories             points x 20 of each entry, added up\n"
    "         weight_first_lb, weight_first_kg, weight_last_lb, weight_last_kg,\n"
    "         weight_lowest_lb, weight_lowest_kg, weight_highest_lb,\n"
    "         weight_highest_kg, weight_change_lb, weight_change_kg\n"
    "                              the period's weights; change: last - first\n"
    "         goal_lb, goal_kg     the goal weight\n"
    "         to_goal_lb, to_goal_kg\n"
    "                              the last weight less the goal weight\n"
    "         change_days_logged, change_days_exercised, change_exercises,\n"
    "         change_points, change_duration_s, change_distance,\n"
    "         change_swim_distance, change_units, change_calories\n"
    "                              by year: the change from the year before (in\n"
    "                              JSON \"change\": {\"days_logged\", ...}, null for\n"
    "                              the first year)\n"
    "\n"
    "EXIT STATUS\n"
    "       0   done\n"
    "       1   bad arguments or input: an unknown option, period, kind or date,\n"
    "           no such chart, a wrong password (that chart is left out)\n"
    "       2   a file problem: the settings or directory file unreadable, a chart\n"
    "           missing or damaged (that chart is left out)\n"
    "\n"
    "EXAMPLES\n"
    "       fitledger summary --by week --from 2026-01-01\n"
    "       fitledger summary --by year --kind Running 1 2 3\n"
    "       fitledger summary --format json > totals.json\n";

namespace {
using report::ExerciseTotals;
using report::KindTotals;
using report::Period;
using report::PeriodKind;

// The values index FORMS, so both must keep the same order.
enum class Format { Table, Csv, Json };

// What parse makes of the words. No `from` or `to` leaves that end open, no `kinds` means no
// filter, no `charts` means the whole Data Directory, and no `format` leaves the choice to
// summary_command, which looks at whether standard output is a terminal.
struct Options {
    PeriodKind by = PeriodKind::Month;
    std::optional<int> from, to;
    std::vector<std::string> kinds;
    std::optional<Format> format;
    std::vector<std::string> charts;
};

// Why the command must stop: `code` becomes the exit code and `message` goes to standard error.
// Functions return it in an optional, where nullopt means success.
struct Failure {
    int code;
    std::string message;
};

// clang-format off
struct Choice { const char* name; int value; };
// The enum values are held as int so that choice() can serve this table and FORMATS alike; parse
// casts the result back to the right enum.
constexpr Choice PERIODS[] = {{"week", static_cast<int>(PeriodKind::Week)},
                              {"month", static_cast<int>(PeriodKind::Month)},
                              {"year", static_cast<int>(PeriodKind::Year)}};
constexpr Choice FORMATS[] = {{"table", static_cast<int>(Format::Table)},
                              {"csv", static_cast<int>(Format::Csv)},
                              {"json", static_cast<int>(Format::Json)}};
// clang-format on

template <std::size_t N>
std::optional<int> choice(const std::string& word, const Choice (&choices)[N]) {
    // The match is exact and case-sensitive: "week" is found, "Week" and "weekly" are not.
    for (const Choice& c : choices)
        if (word == c.name) return c.value;
    return std::nullopt;
}

// A real date YYYY-MM-DD from 1900 to 2099 as a serial.
std::optional<int> parse_date(const std::string& s) {
    // The length is tested first, so the fixed positions read here and below are inside the
    // string.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    // Every position but the two dashes must be a digit. Without this std::stoi would throw on
    // letters, or accept a sign or a leading space such as " 7".
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
    const int y = std::stoi(s.substr(0, 4)), m = std::stoi(s.substr(5, 2)), d = std::stoi(s.substr(8, 2));
    // A first sieve that lets day 31 through for each month; the length of the month is settled by
    // the round trip below.
    if (y < 1900 || y > 2099 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    // The date goes to a serial and back. Only a real date returns with the same year, month and
    // day, so month lengths and leap years need no table here.
    const int serial = report::serial_of(y, m, d);
    int y2, m2, d2;
    report::date_of(serial, y2, m2, d2);
    if (y2 != y || m2 != m || d2 != d) return std::nullopt;  // 30 February and the like
    return serial;
}

// --kind names a kind as export names it.
bool names_a_kind(const std::string& name) {
    // Only filled because kind_code wants somewhere to put a Personal Option's name; the answer
    // rests on the code alone, 0 meaning no such kind.
    std::string personal;
    return csv::kind_code(name, personal) != 0;
}

std::optional<Failure> bad(std::string message) { return Failure{EXIT_USAGE, std::move(message)}; }

// The words after "summary", whose options the command line has checked:
// each one known, each with its value.
std::optional<Failure> parse(const std::vector<std::string>& args, Options& o) {
    // Later words override earlier ones for --by, --format, --from and --to, while --kind and the
    // charts accumulate. The first bad value ends the parse.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An absent value becomes an empty string, which matches no period or format and is too
        // short for a date, so the option's own message reports it.
        auto value = [&] { return option_value(args, i).value_or(std::string()); };
        if (a == "--by") {
            const std::optional<int> by = choice(value(), PERIODS);
            if (!by) return bad("--by needs week, month or year");
            o.by = static_cast<PeriodKind>(*by);
        } else if (a == "--format") {
            const std::optional<int> f = choice(value(), FORMATS);
            if (!f) return bad("--format needs table, csv or json");
            o.format = static_cast<Format>(*f);
        } else if (a == "--from" || a == "--to") {
            // Kept in a variable because the word is needed twice, for the parse and for the error
            // message, and value() should be called once per option.
            const std::string v = value();
            const std::optional<int> serial = parse_date(v);
            if (!serial) return bad(a + " needs a date YYYY-MM-DD from 1900 to 2099, not \"" + v + "\"");
            (a == "--from" ? o.from : o.to) = serial;
        } else if (a == "--kind") {
            const std::string v = value();
            if (!names_a_kind(v)) return bad("\"" + v + "\" is no kind of exercise");
            o.kinds.push_back(v);
        } else {
            // Whatever is not one of the options above is taken as a chart; chart_paths finds out
            // later whether it exists.
            o.charts.push_back(a);
        }
    }
    // Checked after the loop because the two options may come in either order. Equal dates pass
    // and give a range of one day.
    if (o.from && o.to && *o.from > *o.to) return bad("--from is after --to");
    return std::nullopt;
}

// ---- numbers -----------------------------------------------------------------

// `v` with at most `decimals` decimals and no trailing zeros: 12.5, 3, -0.25.
std::string number(double v, int decimals = 2) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // Zeros are trimmed only behind a decimal point; with `decimals` 0 the text "100" would
    // otherwise shrink to "1".
    if (s.find('.') != std::string::npos) {
        // The search stops at the point at the latest, so digits before it are kept: "12.50"
        // becomes "12.5", and "3.00" becomes "3." and then loses the point.
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    // A tiny negative value rounds to "-0.00" and is trimmed to "-0"; it is given as plain "0".
    return s == "-0" ? "0" : s;
}

// Fixed decimals with a sign, never "-0.0".
std::string signed_fixed(double v, int decimals) {
    // Rounding comes before printing so that the sign belongs to the rounded value: -0.04 with one
    // decimal rounds to zero and prints "+0.0".
    const double scale = std::pow(10.0, decimals);
    double r = std::round(v * scale) / scale;
    // Not idle: -0.0 compares equal to 0, and the assignment replaces it with positive zero, which
    // printf shows without a minus.
    if (r == 0) r = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%+.*f", decimals, r);
    return buf;
}

// Hours and minutes, h:mm, of a number of seconds (with a sign when asked).
std::string hours_minutes(std::int64_t seconds, bool sign = false) {
    // Works on the absolute value so that the remainder is not negative; the sign is put in front
    // separately. Seconds beyond the full minute are dropped: 3725 gives 1:02, and -5400 with
    // `sign` gives -1:30. Without `sign` a negative number loses its minus.
    const std::int64_t a = seconds < 0 ? -seconds : seconds;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%lld:%02lld", sign ? (seconds < 0 ? "-" : "+") : "",
                  static_cast<long long>(a / 3600), static_cast<long long>(a % 3600 / 60));
    return buf;
}

// ---- the rows of CSV and JSON ------------------------------------------------

enum class Column {
    // Each value is an index into Row::text and into COLUMNS, and the order is also that of the
    // CSV columns. A new column must go in at the same place here and in COLUMNS, with
    // COLUMN_COUNT raised.
    Period,
    Start,
    End,
    Kind,
    DaysLogged,
    DaysExercised,
    Exercises,
    Points,
    DurationS,
    Distance,
    DistanceUnit,
    SwimDistance,
    SwimUnit,
    Units,
    UnitsLabel,
    Calories,
    WeightFirstLb,
    WeightFirstKg,
    WeightLastLb,
    WeightLastKg,
    WeightLowestLb,
    WeightLowestKg,
    WeightHighestLb,
    WeightHighestKg,
    WeightChangeLb,
    WeightChangeKg,
    GoalLb,
    GoalKg,
    ToGoalLb,
    ToGoalKg,
};
// Must equal the number of Column values. Were it larger, the last entries of COLUMNS would have a
// null name, which the CSV header and the JSON keys read.
constexpr int COLUMN_COUNT = 30;

// Describes how a column is written. CSV writes every column in every row, so `text`, `of_period`
// and `of_kind` matter to JSON only; `changes` matters to both.
struct ColumnInfo {
    const char* name;
    bool text;       // a string in JSON
    bool of_period;  // a key of a period's JSON object
    bool of_kind;    // a key of a kind's JSON object
    bool changes;    // has a change_ column (and a key in "change")
};

// clang-format off
constexpr ColumnInfo COLUMNS[COLUMN_COUNT] = {
    {"period", true, true, false, false},       {"start", true, true, false, false},
    {"end", true, true, false, false},          {"kind", true, false, true, false},
    {"days_logged", false, true, false, true},  {"days_exercised", false, true, true, true},
    {"exercises", false, true, true, true},     {"points", false, true, true, true},
    {"duration_s", false, true, true, true},    {"distance", false, true, true, true},
    {"distance_unit", true, true, true, false}, {"swim_distance", false, true, true, true},
    {"swim_unit", true, true, true, false},     {"units", false, false, true, true},
    {"units_label", true, false, true, false},  {"calories", false, true, true, true},
    {"weight_first_lb", false, true, false, false},   {"weight_first_kg", false, true, false, false},
    {"weight_last_lb", false, true, false, false},    {"weight_last_kg", false, true, false, false},
    {"weight_lowest_lb", false, true, false, false},  {"weight_lowest_kg", false, true, false, false},
    {"weight_highest_lb", false, true, false, false}, {"weight_highest_kg", false, true, false, false},
    {"weight_change_lb", false, true, false, false},  {"weight_change_kg", false, true, false, false},
    {"goal_lb", false, true, false, false},     {"goal_kg", false, true, false, false},
    {"to_goal_lb", false, true, false, false},  {"to_goal_kg", false, true, false, false},
};
// clang-format on

// One text per column, "" where a value does not apply.
struct Row {
    // The strings start empty, so a column nobody sets already means "does not apply". CSV writes
    // it as an empty field and JSON as null.
    std::array<std::string, COLUMN_COUNT> text;
    // Writers set columns by name through this; the output loops read them by number through at().
    std::string& operator[](Column c) { return text[static_cast<std::size_t>(c)]; }
    const std::string& at(int c) const { return text[static_cast<std::size_t>(c)]; }
};

// One option decides both road and swimming distances, another the weights, so miles may go with
// kilograms. The flags pick between values the totals already hold in both units; nothing is
// converted here.
struct Units {
    bool english_distance = true, english_weight = true;
    const char* distance() const { return english_distance ? "mi" : "km"; }
    const char* swim() const { return english_distance ? "yd" : "m"; }
};

// The totals of all kinds (`kind` 0) or of one kind: a kind has only the
// measure it is kept in.
void put_totals(Row& r, const ExerciseTotals& t, const Units& u, int kind = 0) {
    // These columns apply to every kind. The measures below are set only where they fit, and the
    // rest stay empty.
    r[Column::DaysExercised] = std::to_string(t.days);
    r[Column::Exercises] = std::to_string(t.exercises);
    r[Column::Points] = number(t.points);
    r[Column::DurationS] = std::to_string(t.seconds);
    r[Column::Calories] = std::to_string(t.calories);
    // Kinds kept in yards are excluded here even if they have a distance, so a swim fills only the
    // swim columns. The row of all kinds fills both pairs.
    if (kind == 0 || (exercise::has_distance(kind) && !exercise::in_yards(kind))) {
        r[Column::Distance] = number(u.english_distance ? t.miles : t.km);
        r[Column::DistanceUnit] = u.distance();
    }
    if (kind == 0 || exercise::in_yards(kind)) {
        r[Column::SwimDistance] = number(u.english_distance ? t.yards : t.metres);
        r[Column::SwimUnit] = u.swim();
    }
    // The row of all kinds leaves its units empty; they are given only in a Personal Option's own
    // row.
    if (kind == exercise::PERSONAL_CODE) r[Column::Units] = number(t.units);
}

void put_period(Row& r, const Period& p) {
    r[Column::Period] = p.label;
    // A period whose first day is after its last keeps just its label, and start and end stay
    // empty.
    if (p.first > p.last) return;  // no day at all
    r[Column::Start] = report::iso_date(p.first);
    r[Column::End] = report::iso_date(p.last);
}

// The row of all kinds. It leaves Kind, Units and UnitsLabel empty, and the empty kind is what
// tells it from the kind rows in CSV.
Row period_row(const Period& p, const Units& u) {
    Row r;
    put_period(r, p);
    r[Column::DaysLogged] = std::to_string(p.days_logged);
    put_totals(r, p.exercise, u);
    const report::WeightRange& w = p.weight;
    // Without a weight in the period all ten weight columns stay empty, rather than showing 0.
    if (w.any) {
        r[Column::WeightFirstLb] = std::to_string(w.first_lb);
        r[Column::WeightFirstKg] = number(w.first_kg);
        r[Column::WeightLastLb] = std::to_string(w.last_lb);
        r[Column::WeightLastKg] = number(w.last_kg);
        r[Column::WeightLowestLb] = std::to_string(w.lowest_lb);
        r[Column::WeightLowestKg] = number(w.lowest_kg);
        r[Column::WeightHighestLb] = std::to_string(w.highest_lb);
        r[Column::WeightHighestKg] = number(w.highest_kg);
        r[Column::WeightChangeLb] = std::to_string(w.last_lb - w.first_lb);
        // The cast makes the subtraction run in double before number() rounds it to two decimals.
        r[Column::WeightChangeKg] = number(static_cast<double>(w.last_kg) - w.first_kg);
    }
    // A goal of 0 pounds means that no goal is set; kilograms are not asked.
    if (p.goal.lb) {
        r[Column::GoalLb] = std::to_string(p.goal.lb);
        r[Column::GoalKg] = number(p.goal.kg);
        // The distance to the goal needs both a goal and a weight, hence the test inside the other
        // one.
        if (w.any) {
            r[Column::ToGoalLb] = std::to_string(w.last_lb - p.goal.lb);
            r[Column::ToGoalKg] = number(static_cast<double>(w.last_kg) - p.goal.kg);
        }
    }
    return r;
}

std::string kind_name(const report::KindKey& k) { return csv::kind_name(k.code, k.personal); }

// A kind's row repeats the period's label and dates so that each CSV row can be read alone.
// DaysLogged stays empty, as a logged day belongs to no kind.
Row kind_row(const Period& p, const KindTotals& k, const Units& u) {
    Row r;
    put_period(r, p);
    r[Column::Kind] = kind_name(k.kind);
    put_totals(r, k.totals, u, k.kind.code);
    // The chart's own text is in code page 437, while the output is UTF-8.
    if (k.kind.code == exercise::PERSONAL_CODE) r[Column::UnitsLabel] = csv::cp437_to_utf8(k.units_text);
    return r;
}

// The change columns of `now` from `before` (a kind's, or the period's).
Row change_row(const ExerciseTotals& now, const ExerciseTotals& before, const Units& u, int kind,
               std::optional<int> days_logged) {
    Row r;
    // The differences go through put_totals like ordinary totals, so a change is filled in exactly
    // where the value itself applies. The unit columns get filled too, but are not written since
    // COLUMNS marks them as without a change.
    put_totals(r, report::difference(now, before), u, kind);
    // Passed apart because the days logged belong to the period and not to ExerciseTotals; a kind
    // passes none.
    if (days_logged) r[Column::DaysLogged] = std::to_string(*days_logged);
    return r;
}

// Output in pieces to standard output, so that memory stays small however
// many periods there are.
struct Output {
    // May be appended to directly, as the CSV and JSON writers do; they then call spill()
    // themselves. Whatever is left after the last period reaches standard output only through a
    // final flush().
    std::string text;
    void flush() {
        if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
        text.clear();
    }
    // Writes out what has gathered once it is a good piece.
    void spill() {
        // The shift binds tighter than the comparison, so the limit is 65536 bytes. A single long
        // append may go past it before it is written.
        if (text.size() > 1 << 16) flush();
    }
    void add(const std::string& s) {
        text += s;
        spill();
    }
};

// Appends `s` as a JSON string.
void add_json_string(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// Appends the members of a row that `of` says belong to its object (only those
// that change, for a "change" object), "key": value each.
void add_json_members(std::string& out, const Row& r, bool ColumnInfo::*of, bool changes_only = false) {
    // Tracks the first member written, not column 0, because the leading columns may be skipped;
    // in a "change" object they always are.
    bool first = true;
    for (int c = 0; c < COLUMN_COUNT; ++c) {
        // `of` points to one of the flags of ColumnInfo, so the same loop serves periods and
        // kinds.
        if (!(COLUMNS[c].*of) || (changes_only && !COLUMNS[c].changes)) continue;
        out += first ? "\"" : ", \"";
        first = false;
        out += COLUMNS[c].name;
        out += "\": ";
        const std::string& v = r.at(c);
        // Emptiness is tested before the type, so a text column without a value is null too, not
        // "".
        if (v.empty()) out += "null";
        else if (COLUMNS[c].text) add_json_string(out, v);
        else out += v;
    }
}

// Begins with a comma, so it must follow at least one member of the same object. Without a year
// before it, the key is still written, with null.
void add_json_change(std::string& out, const std::optional<Row>& change, bool ColumnInfo::*of) {
    out += ", \"change\": ";
    if (!change) {
        out += "null";
        return;
    }
    out += '{';
    add_json_members(out, *change, of, true);
    out += '}';
}

// ---- the three forms ---------------------------------------------------------

// What the forms share while they write: each is told the range, each period
// with the year before it when by year (for the changes), and last the totals.
struct Writing {
    // Settled by summary_command before begin() is called. Afterwards only `out` and `first`
    // change.
    Units units;
    PeriodKind by = PeriodKind::Month;
    std::optional<std::pair<int, int>> range;  // none: no period at all
    int charts = 0;
    // True until one period has been written; summary_command clears it. JSON uses it to place
    // commas and to close an empty list.
    bool first = true;
    Output out;
};

const char* by_name(PeriodKind by) {
    return by == PeriodKind::Week ? "week" : by == PeriodKind::Month ? "month" : "year";
}

std::optional<Row> period_change(const Period& p, const Period* before, const Units& u) {
    if (!before) return std::nullopt;
    // Kind 0 gives the change over all kinds, with both road and swim distance.
    return change_row(p.exercise, before->exercise, u, 0, p.days_logged - before->days_logged);
}
std::optional<Row> kind_change(const KindTotals& k, const Period* before, const Units& u) {
    if (!before) return std::nullopt;
    const KindTotals* b = report::find_kind(*before, k.kind);
    // A kind not done the year before is compared with zero totals, so 5 entries now give a change
    // of 5. A kind done only the year before gets no row, since the callers go through the kinds
    // of the current period.
    return change_row(k.totals, b ? b->totals : ExerciseTotals{}, u, k.kind.code, std::nullopt);
}

// CSV: the columns, then the change_ columns.
void csv_row(Writing& w, const Row& r, const std::optional<Row>& change) {
    std::vector<std::string> fields(r.text.begin(), r.text.end());
    // The nine change fields are added even when there is no change to show, so every row has the
    // same 39 fields as the header.
    for (int c = 0; c < COLUMN_COUNT; ++c)
        if (COLUMNS[c].changes) fields.push_back(change ? change->at(c) : "");
    csv::add_row(w.out.text, fields);
    w.out.spill();
}
void csv_begin(Writing& w) {
    // The header is written even if no period follows. Its two passes over COLUMNS must match the
    // order in csv_row: all columns first, then those with a change.
    std::vector<std::string> head;
    for (const ColumnInfo& c : COLUMNS) head.push_back(c.name);
    for (const ColumnInfo& c : COLUMNS)
        if (c.changes) head.push_back(std::string("change_") + c.name);
    std::string line;
    csv::add_row(line, head);
    w.out.add(line);
}
void csv_period(Writing& w, const Period& p, const Period* before) {
    csv_row(w, period_row(p, w.units), period_change(p, before, w.units));
    // Kind rows follow their period's row, in the order the period holds them.
    for (const KindTotals& k : p.kinds) csv_row(w, kind_row(p, k, w.units), kind_change(k, before, w.units));
}
// CSV ends with its last period and has no totals row. The empty function is needed because
// summary_command calls end() for whichever form is chosen.
void csv_end(Writing&, const Period&) {}

// JSON: "change" only by year, null for the first.
void add_json_object(std::string& out, const Writing& w, const Period& p, const Period* before) {
    // The totals object goes through here as well and is known by its label; it has no year before
    // it, so it gets no "change" key at all.
    const bool changes = w.by == PeriodKind::Year && p.label != "total";
    out += '{';
    add_json_members(out, period_row(p, w.units), &ColumnInfo::of_period);
    if (changes) add_json_change(out, period_change(p, before, w.units), &ColumnInfo::of_period);
    out += ", \"kinds\": [";
    for (std::size_t i = 0; i < p.kinds.size(); ++i) {
        const KindTotals& k = p.kinds[i];
        out += i ? ", {" : "{";
        add_json_members(out, kind_row(p, k, w.units), &ColumnInfo::of_kind);
        if (changes) add_json_change(out, kind_change(k, before, w.units), &ColumnInfo::of_kind);
        out += '}';
    }
    out += "]}";
}
// Leaves the "periods" list open; json_period fills it and json_end closes it, so the three only
// make valid JSON when called in that order.
void json_begin(Writing& w) {
    std::string& out = w.out.text;
    out += std::string("{\"by\": \"") + by_name(w.by) + "\", \"from\": ";
    if (w.range) add_json_string(out, report::iso_date(w.range->first));
    else out += "null";
    out += ", \"to\": ";
    if (w.range) add_json_string(out, report::iso_date(w.range->second));
    else out += "null";
    out += ", \"charts\": " + std::to_string(w.charts) + ",\n \"periods\": [";
}
void json_period(Writing& w, const Period& p, const Period* before) {
    // The comma goes before each period but the first, so nobody needs to know which one is last.
    w.out.text += w.first ? "\n  " : ",\n  ";
    add_json_object(w.out.text, w, p, before);
    w.out.spill();
}
void json_end(Writing& w, const Period& total) {
    // With no period the list closes at once as []; otherwise the bracket gets a line of its own.
    w.out.text += w.first ? "]" : "\n ]";
    w.out.text += ",\n \"totals\": ";
    add_json_object(w.out.text, w, total, nullptr);
    w.out.text += "}\n";
}

// The table: the label in 8 columns, then ten right-aligned figures.
constexpr int TABLE_WIDTH = 77;

std::string table_line(const std::string& label, const std::array<std::string, 10>& f) {
    char buf[256];
    // The widths add up to TABLE_WIDTH: 8 + 3 x 6 + 2 x 8 + 5 x 7 = 77. They are minimums, so a
    // longer figure pushes the rest of its line to the right and is not cut.
    std::snprintf(buf, sizeof buf, "%-8s%6s%6s%6s%8s%8s%7s%7s%7s%7s%7s", label.c_str(), f[0].c_str(),
                  f[1].c_str(), f[2].c_str(), f[3].c_str(), f[4].c_str(), f[5].c_str(), f[6].c_str(),
                  f[7].c_str(), f[8].c_str(), f[9].c_str());
    std::string s = buf;
    // Empty figures at the end, such as a missing weight, would leave trailing blanks. On an
    // all-blank line npos + 1 is 0, and the whole text goes.
    s.erase(s.find_last_not_of(' ') + 1);
    return s + "\n";
}
// Unlike number(), keeps trailing zeros, so that the decimals of a column line up.
std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
// A weight or a weight difference in the weight option's unit.
std::string weight_text(const Units& u, double lb, double kg, bool sign = false) {
    // Pounds are shown whole and kilograms with one decimal; callers pass both and the option
    // picks one.
    if (sign) return u.english_weight ? signed_fixed(lb, 0) : signed_fixed(kg, 1);
    return u.english_weight ? fixed(lb, 0) : fixed(kg, 1);
}
// Serves the periods and the "Total" line alike. Weight and Change stay blank when no weight was
// recorded.
std::string figures_line(const Writing& w, const std::string& label, const Period& p) {
    const ExerciseTotals& t = p.exercise;
    const Units& u = w.units;
    const report::WeightRange& wt = p.weight;
    return table_line(
        label, {std::to_string(p.days_logged), std::to_string(t.days), std::to_string(t.exercises),
                fixed(t.points, 1), hours_minutes(t.seconds), fixed(u.english_distance ? t.miles : t.km, 1),
                fixed(u.english_distance ? t.yards : t.metres, 0), std::to_string(t.calories),
                wt.any ? weight_text(u, wt.last_lb, wt.last_kg) : "",
                wt.any ? weight_text(u, wt.last_lb - wt.first_lb,
                                     static_cast<double>(wt.last_kg) - wt.first_kg, true)
                       : ""});
}
// The Weight column here compares the last weights of the two years: 180 after 185 shows -5. That
// differs from Change in figures_line, which is measured within one period, so the Change column
// is left blank here.
std::string change_line(const Writing& w, const Period& p, const Period& before) {
    const ExerciseTotals d = report::difference(p.exercise, before.exercise);
    const Units& u = w.units;
    const report::WeightRange &now = p.weight, &then = before.weight;
    return table_line(
        " vs " + before.label,
        {signed_fixed(p.days_logged - before.days_logged, 0), signed_fixed(d.days, 0),
         signed_fixed(d.exercises, 0), signed_fixed(d.points, 1), hours_minutes(d.seconds, true),
         signed_fixed(u.english_distance ? d.miles : d.km, 1),
         signed_fixed(u.english_distance ? d.yards : d.metres, 0),
         signed_fixed(static_cast<double>(d.calories), 0),
         now.any && then.any ? weight_text(u, now.last_lb - then.last_lb,
                                           static_cast<double>(now.last_kg) - then.last_kg, true)
                             : "",
         ""});
}
void table_begin(Writing& w) {
    const char* unit = w.units.english_weight ? "lb" : "kg";
    std::string title = std::string("Totals by ") + by_name(w.by);
    // Without a range there is no day to name, and the title gives only the period and the number
    // of charts.
    if (w.range)
        title += " from " + report::iso_date(w.range->first) + " to " + report::iso_date(w.range->second);
    w.out.add(title + ", " + std::to_string(w.charts) + (w.charts == 1 ? " chart" : " charts") + "\n\n");
    // The headings go through table_line too, so they share the widths of the figures below them.
    w.out.add(table_line(
        "Period", {"Days", "Days", "Exer-", "Points", "Time", "Dist", "Swim", "Calo-", "Weight", "Change"}));
    w.out.add(table_line("", {"logged", "exer.", "cises", "", "h:mm", w.units.distance(), w.units.swim(),
                              "ries", unit, unit}));
    w.out.add(std::string(TABLE_WIDTH, '-') + "\n");
}
void table_period(Writing& w, const Period& p, const Period* before) {
    // The test is on days logged, so a period without a record shows its label instead of a row of
    // zeros.
    w.out.add(p.days_logged == 0 ? p.label + "\n" : figures_line(w, p.label, p));
    // A year without a record still gets this line: after a year of 120 logged days it shows -120.
    if (before) w.out.add(change_line(w, p, *before));
}
// 23 columns: the Personal Option by the name the chart gives it, as the picker shows it.
std::string kind_label(const report::KindKey& k) {
    std::string name = k.code == exercise::PERSONAL_CODE && !k.personal.empty()
                           ? k.personal.substr(k.personal.find_first_not_of(' '))
                           : kind_name(k);  // plain ASCII
    // Padding and cutting happen while the name is in code page 437, where one byte is one
    // character. In UTF-8 an accented letter takes more bytes, and counting them would shift the
    // columns.
    name.resize(23, ' ');
    return csv::cp437_to_utf8(name);
}
std::string kind_line(const Writing& w, const KindTotals& k) {
    const ExerciseTotals& t = k.totals;
    const Units& u = w.units;
    std::string distance;
    // Yards are asked first, as in put_totals, so a swim is not shown in miles or kilometres. A
    // kind that fits none of the three cases leaves the column empty.
    if (exercise::in_yards(k.kind.code))
        distance = "  " + fixed(u.english_distance ? t.yards : t.metres, 0) + " " + u.swim();
    else if (exercise::has_distance(k.kind.code))
        distance = "  " + fixed(u.english_distance ? t.miles : t.km, 1) + " " + u.distance();
    else if (k.kind.code == exercise::PERSONAL_CODE)
        distance = "  " + fixed(t.units, 1) + " " + csv::cp437_to_utf8(k.units_text);
    char line[256];
    // The label has no width here because it is already 23 characters wide and printf would count
    // its bytes. The other widths must match the heading in table_end.
    std::snprintf(line, sizeof line, "%s%5d%6d%9.1f%9s%9lld%s\n", kind_label(k.kind).c_str(), t.days,
                  t.exercises, t.points, hours_minutes(t.seconds).c_str(), static_cast<long long>(t.calories),
                  distance.c_str());
    return line;
}
// Called only when a goal is set, since it prints the goal without asking.
std::string goal_line(const Writing& w, const Period& total) {
    const Units& u = w.units;
    const char* unit = u.english_weight ? " lb" : " kg";
    std::string line = "Goal weight " + weight_text(u, total.goal.lb, total.goal.kg) + unit + ".";
    const report::WeightRange& wt = total.weight;
    if (!wt.any) return line + "\n";
    // Kilograms are rounded to the one decimal that is printed, so the wording agrees with the
    // figures: 70.04 against a goal of 70 counts as at the goal, and 72.3 is 2.3 kg above it.
    const double to_go = u.english_weight
                             ? static_cast<double>(wt.last_lb) - total.goal.lb
                             : std::round((static_cast<double>(wt.last_kg) - total.goal.kg) * 10) / 10;
    line += " The last weight, " + weight_text(u, wt.last_lb, wt.last_kg) + unit + " on " +
            report::iso_date(wt.last_day) + ", is ";
    if (to_go == 0) return line + "at the goal.\n";
    // The same difference is passed for pounds and kilograms because it is already in the chosen
    // unit. The sign is dropped, as "above" or "below" carries it.
    return line + weight_text(u, std::fabs(to_go), std::fabs(to_go)) + unit +
           (to_go > 0 ? " above" : " below") + " it.\n";
}
void table_end(Writing& w, const Period& total) {
    w.out.add(std::string(TABLE_WIDTH, '-') + "\n");
    w.out.add(figures_line(w, "Total", total));
    // The heading and its table are left out when no exercise was counted.
    if (!total.kinds.empty()) {
        w.out.add("\nKind                    Days Exer.   Points     h:mm Calories  Distance\n");
        for (const KindTotals& k : total.kinds) w.out.add(kind_line(w, k));
    }
    if (total.goal.lb) w.out.add("\n" + goal_line(w, total));
}

// One way of writing the result. begin() is called once, period() for each period in turn and
// end() once with the totals; none of the pointers may be null, as they are called untested.
struct Form {
    void (*begin)(Writing&);
    void (*period)(Writing&, const Period&, const Period* before);  // before: by year only
    void (*end)(Writing&, const Period& total);
};
// By Format.
constexpr Form FORMS[] = {
    {&table_begin, &table_period, &table_end},
    {&csv_begin, &csv_period, &csv_end},
    {&json_begin, &json_period, &json_end},
};

// ---- reading the charts --------------------------------------------------------

// The chart files to read: the Data Directory's, or those named.
std::optional<Failure> chart_paths(const Options& o, std::vector<std::string>& paths) {
    if (o.charts.empty()) {
        std::string error;
        if (!read_data_directory(error)) return Failure{EXIT_FILE, error};
        // last_index counts from 0, so -1 gives no charts. The bounds keep an odd value in the
        // directory from asking for a negative number of charts or more than MAX_CHARTS.
        const int count = std::max(0, std::min<int>(chart::directory.last_index + 1, chart::MAX_CHARTS));
        for (int n = 0; n < count; ++n) paths.push_back(chart::chart_file_name(n));
        return std::nullopt;
    }
    // Needed for named charts too, because summary_command takes its units from chart::settings
    // afterwards.
    read_settings_if_any();
    std::vector<std::string> seen;  // a chart named twice is counted once
    for (const std::string& c : o.charts) {
        LocateResult where = locate_chart(c);
        // One name that cannot be found stops the whole command before anything is printed, while
        // a chart that is found but cannot be read is only left out.
        if (where.code != EXIT_DONE) return Failure{where.code, where.error};
        const std::string file = plat::resolved_path(where.path);
        // Compares resolved paths, so a chart given once by number and once by title is recognised
        // as the same file. A path that cannot be resolved is empty and never counts as a
        // duplicate; it is passed on for the reader to report.
        if (!file.empty() && std::find(seen.begin(), seen.end(), file) != seen.end()) continue;
        seen.push_back(file);
        paths.push_back(where.path);
    }
    return std::nullopt;
}

std::function<bool(const report::KindKey&)> kind_filter(const std::vector<std::string>& names) {
    // An empty function stands for no filter.
    if (names.empty()) return nullptr;
    std::vector<std::string> keys;
    bool every_personal = false;
    for (const std::string& n : names) {
        std::string personal;
        // A Personal Option without a name of its own asks for all of them; with a name, it only
        // matches through its key.
        if (csv::kind_code(n, personal) == exercise::PERSONAL_CODE && personal.empty()) every_personal = true;
        keys.push_back(csv::name_key(n));
    }
    // The keys are captured by value: the returned function is called after this one has ended,
    // when references to its locals would dangle.
    return [keys, every_personal](const report::KindKey& k) {
        if (every_personal && k.code == exercise::PERSONAL_CODE) return true;
        // Both sides go through name_key, so a wanted name and a chart's kind are compared in the
        // same form.
        const std::string key = csv::name_key(kind_name(k));
        for (const std::string& wanted : keys)
            if (key == wanted) return true;
        return false;
    };
}
}  // namespace

// Arguments and chart names are settled before the first output, so a failure there leaves
// standard output empty. From then on a bad chart only changes the exit code, and the command runs
// to its end.
int summary_command(const std::vector<std::string>& args) {
    Options o;
    if (std::optional<Failure> f = parse(args, o)) {
        std::fprintf(stderr, "fitledger summary: %s\nTry 'fitledger summary --help'.\n", f->message.c_str());
        return f->code;
    }
    std::vector<std::string> paths;
    if (std::optional<Failure> f = chart_paths(o, paths)) {
        std::fprintf(stderr, "fitledger summary: %s\n", f->message.c_str());
        return f->code;
    }

    report::Summary s = report::start_summary({o.by, o.from, o.to, kind_filter(o.kinds)});
    int code = EXIT_DONE, charts = 0;
    for (const std::string& path : paths) {
        ChartFile f;
        std::string error;
        const int read = read_chart_quietly(path, f, error);
        if (read != EXIT_DONE) {
            std::fprintf(stderr, "fitledger summary: %s; left out\n", error.c_str());
            // Keeps the highest code seen: a wrong password (1) followed by a damaged chart (2)
            // exits with 2, in either order.
            code = std::max(code, read);
            continue;
        }
        report::add_chart(s, f.header, f.records);
        // Counts only the charts that were added, so the number in the title or in "charts" leaves
        // out the failed ones.
        ++charts;
    }

    Writing w;
    w.units = {chart::settings.distance_english != 0, chart::settings.weight_english != 0};
    w.by = o.by;
    // Asked only after all charts are added, since without --from or --to the range depends on the
    // days recorded.
    w.range = report::summary_range(s);
    w.charts = charts;
    // The terminal is consulted only for the default; a format that was asked for holds in a pipe
    // as well.
    const Form& form = FORMS[static_cast<int>(
        o.format.value_or(plat::standard_output_is_terminal() ? Format::Table : Format::Csv))];
    form.begin(w);
    // A copy of the previous year, kept because `p` belongs to the callback. It stays empty by
    // week and by month, so those forms get a null `before`.
    std::optional<Period> before;
    report::for_each_period(s, [&](const Period& p) {
        // Must run before the two lines below it: the form still needs the old `first` and the
        // previous year.
        form.period(w, p, before ? &*before : nullptr);
        w.first = false;
        if (o.by == PeriodKind::Year) before = p;  // only years show changes
    });
    form.end(w, s.total);
    // Writes what spill() has held back; a short report goes out entirely here.
    w.out.flush();
    return code;
}
}  // namespace cli
