// fitledger plot: arguments, the chart, the drawing and the picture file.
#include "cli/plot.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "chart/calendar.h"
#include "chart/files.h"
#include "chart/format.h"
#include "chart/model.h"
#include "cli/locate.h"
#include "graph/picture.h"
#include "graph/views.h"
#include "graph/year_views.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/png.h"

namespace cli {

const char* const PLOT_SUMMARY = "Save a graph of a chart as a PNG picture.";
// command_arguments in cli/manual.cpp reads a synopsis like this by dropping the brackets, the
// first two words and the options with their values, which leaves VIEW and CHART here.
const char* const PLOT_USAGE = "fitledger plot VIEW [CHART] [--first-day DAY] [--scale K] -o FILE.png";
// The layout matters: page_options takes an option from a line under OPTIONS whose dash stands at
// column 7, so "-o FILE, --output FILE" gives two names and the value FILE. The limits 331 and 8
// are repeated in the constants below and in parse's messages, and must change together.
const char* const PLOT_DETAILS =
    "DESCRIPTION\n"
    "       Draws one of the graphs of the views menu exactly as FitLedger shows it\n"
    "       on the screen, and saves it as a PNG picture of 640 x 350 pixels (or K\n"
    "       times as wide and as high).\n"
    "\n"
    "       VIEW is one of:\n"
    "         detailed      the 35 detailed days: strategies, activity, exercise and\n"
    "                       weight of 36 days side by side\n"
    "         weekly        the weekly summary: the year's weights, a column a week\n"
    "                       (a text chart, drawn in the 8 x 14 screen font)\n"
    "         big-picture   the big picture: the year's weights, a pixel column a day\n"
    "\n"
    "       CHART is the chart's number as the chart lists show it (1 to 20), its\n"
    "       title or the start of it, or a chart file; see fitledger --help.\n"
    "       Without CHART, the Current Chart. The options of the settings, when\n"
    "       they are there, set the labels' units, the grid and the exercise display.\n"
    "\n"
    "       A chart with password protection asks for its password on the terminal.\n"
    "\n"
    "OPTIONS\n"
    "       -o FILE, --output FILE\n"
    "                 the picture to write (created readable by you only), or -\n"
    "                 for standard output; required\n"
    "       --first-day DAY\n"
    "                 detailed only: the first column's day, as a day of the year\n"
    "                 (1 to 331) or a date YYYY-MM-DD of the chart's year; default\n"
    "                 35 days before the day the daily entry screen opens on, as in\n"
    "                 the views menu\n"
    "       --scale K\n"
    "                 every pixel drawn as K x K pixels, K from 1 to 8; default 1\n"
    "\n"
    "EXIT STATUS\n"
    "       0   the picture was written\n"
    "       1   bad arguments or input: an unknown view or option, a number out of\n"
    "           range, no such chart, a chart without values, a wrong password\n"
    "       2   a file problem: the settings, directory or chart file missing,\n"
    "           unreadable or damaged, or the picture not writable\n"
    "\n"
    "EXAMPLES\n"
    "       fitledger plot big-picture -o year.png\n"
    "       fitledger plot detailed 2 --first-day 100 --scale 2 -o spring.png\n"
    "       fitledger plot detailed Running --first-day 2026-06-01 -o june.png\n"
    "       fitledger plot weekly CHARTS/FITLEDGR.000 -o weeks.png\n";

namespace {
constexpr int MAX_SCALE = 8;
// The detailed view spans 36 days, so a start on day 331 ends on day 331 + 35 = 366, the last day
// of a leap year.
constexpr int LAST_FIRST_DAY = 331;

// All views share one signature so that run can draw through the pointer; takes_first_day lets
// parse refuse --first-day for a view that would ignore it.
struct PlotView {
    const char* name;
    bool takes_first_day;
    void (*draw)(int first_day);
};

// The weekly summary is a text screen, while run takes its picture from the framebuffer, hence the
// second step. In the 8 x 14 font, 640 x 350 pixels hold 80 columns by 25 rows.
void draw_weekly(int) {
    graph::draw_weekly_summary();
    graph::text_screen_to_framebuffer();
}
void draw_big(int) { graph::draw_big_picture(); }
void draw_detailed(int first_day) { graph::draw_sliding_view(true, first_day); }

constexpr PlotView VIEWS[] = {
    {"detailed", true, &draw_detailed},
    {"weekly", false, &draw_weekly},
    {"big-picture", false, &draw_big},
};

// After a successful parse, view points into VIEWS and output is not empty. An empty chart means
// the Current Chart, and "-" as output means standard output.
struct Options {
    const PlotView* view = nullptr;
    std::string chart, output;
    std::optional<int> first_day;
    std::optional<plat::Date> first_date;  // --first-day YYYY-MM-DD, checked against the chart's year
    int scale = 1;
};

struct Failure {
    int code;
    std::string message;
};

// Digits alone pass, so signs and blanks are refused. The limit of six digits keeps std::stoi from
// overflowing: 999999 is read, 1000000 is not.
std::optional<int> whole_number(const std::string& s) {
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(s);
}

// An engaged optional means failure throughout parse, first_day_of and run, so a check can end
// with "return bad(...)" and success is nullopt.
std::optional<Failure> bad(std::string message) { return Failure{cli::EXIT_USAGE, std::move(message)}; }

// "2026-06-01" as a date (not yet checked against a calendar).
std::optional<plat::Date> iso_date(const std::string& s) {
    // The fixed length and dash positions leave four, two and two characters for the numbers.
    // "2026-13-45" still passes here and is refused later by first_day_of, once the chart's year
    // is known.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    std::optional<int> y = whole_number(s.substr(0, 4)), m = whole_number(s.substr(5, 2)),
                       d = whole_number(s.substr(8, 2));
    if (!y || !m || !d) return std::nullopt;
    return plat::Date{*y, *m, *d};
}

// Fills `o` from the words as the command line checked them (only the page's
// options, each with its value); the failure when they are wrong.
std::optional<Failure> parse(const std::vector<std::string>& args, Options& o) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--output") {
            o.output = option_value(args, i).value_or("");
            if (o.output.empty()) return bad(a + " needs a file name");
        } else if (a == "--first-day") {
            const std::string v = option_value(args, i).value_or("");
            // Text that is no number becomes 0, which falls below the range, so "abc" and "0" end
            // in the same message unless the value is a date.
            const int n = whole_number(v).value_or(0);
            // Assigned even when the value is no date, so a later "--first-day 100" clears an
            // earlier date. In the opposite order both fields are set and run lets the date win;
            // either way the last one given counts.
            o.first_date = iso_date(v);
            if (!o.first_date && (n < 1 || n > LAST_FIRST_DAY))
                return bad("--first-day needs a day of the year from 1 to 331 or a date YYYY-MM-DD");
            if (!o.first_date) o.first_day = n;
        } else if (a == "--scale") {
            std::optional<int> n = whole_number(option_value(args, i).value_or(""));
            if (!n || *n < 1 || *n > MAX_SCALE) return bad("--scale needs a whole number from 1 to 8");
            o.scale = *n;
        } else {
            words.push_back(a);
        }
    }
    if (words.empty()) return bad("which view? detailed, weekly or big-picture");
    for (const PlotView& v : VIEWS)
        if (words[0] == v.name) o.view = &v;
    if (!o.view) return bad("unknown view " + words[0] + " (detailed, weekly or big-picture)");
    if (words.size() > 2) return bad("unexpected argument " + words[2]);
    if (words.size() == 2) o.chart = words[1];
    // Checked after the loop because --first-day may come before the view on the command line.
    if ((o.first_day || o.first_date) && !o.view->takes_first_day)
        return bad("--first-day applies to the detailed view only");
    if (o.output.empty()) return bad("the picture to write is missing: -o FILE.png");
    return std::nullopt;
}

// --first-day as a date: a day of the chart's year that can start the view.
std::optional<Failure> first_day_of(const plat::Date& d, int& day) {
    // Needs the chart already loaded into chart::current, which is why run calls this after
    // load_chart_quietly and not while parsing.
    const int year = chart::current.header.year;
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    if (d.year != year || !chart::valid_date(d.month, d.day, year))
        return bad("--first-day " + std::string(text) + " is not a date of the chart's year " +
                   std::to_string(year));
    // In 2026, June 1 is day 31 + 28 + 31 + 30 + 31 + 1 = 152. The latest start, day 331, is
    // November 27 in a common year and November 26 in a leap year.
    day = chart::date_to_day(d.month, d.day, year);
    if (day > LAST_FIRST_DAY)
        return bad("--first-day " + std::string(text) + " is day " + std::to_string(day) +
                   "; the view can start on day 331 at the latest");
    return std::nullopt;
}

std::optional<Failure> run(const Options& o) {
    const bool to_standard_output = o.output == "-";
    // This and the own-file check come before the chart is looked for, so a refused output costs
    // no password prompt.
    if (to_standard_output && plat::standard_output_is_terminal())
        return bad("standard output is a terminal; redirect it, or give -o FILE.png");
    if (!to_standard_output) {
        if (std::optional<std::string> own = cli::own_file_at(o.output))
            return Failure{cli::EXIT_FILE, "refusing to write over FitLedger's own file " + *own};
    }
    cli::LocateResult where = cli::locate_chart(o.chart);
    if (where.code != cli::EXIT_DONE) return Failure{where.code, where.error};
    // A path equal to the argument means the chart was named as a file, which does not depend on
    // the settings. Their units and graph options are fetched here, before drawing; without
    // settings nothing changes.
    if (!o.chart.empty() && where.path == o.chart) read_settings_if_any();
    std::string error;
    int code = cli::load_chart_quietly(where.path, error);
    if (code != cli::EXIT_DONE) return Failure{code, error};
    if (chart::count_records(chart::current.days) == 0) return bad("the chart has no values to graph");

    // Opening day 120 gives a start on day 85; day 20 would give -15 and is raised to 1. Day 366
    // gives 331, so the default needs no upper limit.
    int first_day = o.first_day.value_or(std::max(1, chart::cal.current_day - 35));
    if (o.first_date)
        if (std::optional<Failure> f = first_day_of(*o.first_date, first_day)) return f;
    // The order matters: draw, take the image from the framebuffer, then restore the mode. Views
    // that take no first day ignore the argument.
    o.view->draw(first_day);
    plat::IndexedImage image = graph::framebuffer_image();
    gfx::restore_mode();
    // The whole picture is encoded in memory before any output, so a failure here leaves an
    // existing file as it was. Scale 2 gives 1280 x 700 pixels.
    std::optional<std::vector<std::uint8_t>> png = plat::encode_png(image, o.scale, error);
    if (!png) return Failure{cli::EXIT_FILE, "cannot make the picture: " + error};
    if (to_standard_output) {
        if (!plat::write_standard_output(*png))
            return Failure{cli::EXIT_FILE, std::string("cannot write the picture to standard output (") +
                                               cli::last_error_text() + ")"};
        return std::nullopt;
    }
    // last_error_text tells of the last failed file operation, so nothing that touches files may
    // come between the failed write and that call.
    if (!plat::write_file_atomic(o.output, *png))
        return Failure{cli::EXIT_FILE, "cannot write " + o.output + " (" + cli::last_error_text() + ")"};
    return std::nullopt;
}
}  // namespace

std::vector<std::string> plot_views() {
    std::vector<std::string> names;
    for (const PlotView& v : VIEWS) names.push_back(v.name);
    return names;
}

// Bad arguments go through usage_error, whose result becomes the exit code; failures in run are
// printed here and carry their own code, for input or for files.
int plot_command(const std::vector<std::string>& args) {
    Options o;
    if (std::optional<Failure> f = parse(args, o)) return usage_error("plot", f->message);
    if (std::optional<Failure> f = run(o)) {
        std::fprintf(stderr, "fitledger plot: %s\n", f->message.c_str());
        return f->code;
    }
    return cli::EXIT_DONE;
}
}  // namespace cli
