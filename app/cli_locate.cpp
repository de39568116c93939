// Finding and loading a chart for the command-line companions: every problem
// becomes a message and an exit code, never a box on the screen.
#include "app/cli_locate.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "app/chart_csv.h"
#include "chart/files.h"
#include "chart/format.h"
#include "chart/model.h"
#include "daily/calendar.h"
#include "exercise/catalogue.h"
#include "platform/dos.h"
#include "platform/secret.h"

namespace app {
namespace {
// Empty text is not a number: without the first test all_of would return true for it.
bool all_digits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

LocateResult problem(int code, std::string error) {
    LocateResult r;
    r.code = code;
    r.error = std::move(error);
    return r;
}
}  // namespace

// Digits alone are read as a chart number, so a file named "12" has to be given as "./12". A path
// is returned as it stands; whether it can be read shows only in load_chart_quietly.
LocateResult locate_chart(const std::string& arg) {
    if (!arg.empty() && !all_digits(arg)) {
        LocateResult r;
        r.path = arg;
        return r;
    }
    auto sys = plat::read_file(chart::SETTINGS_FILE);
    if (!sys)
        return problem(EXIT_FILE, std::string("cannot read ") + chart::SETTINGS_FILE +
                                      " in the current directory (give a chart file instead)");
    // The settings are decoded first because they name the directory read next. Both replace the
    // global chart state, even when the lookup fails later.
    chart::settings = chart::format::decode_settings(*sys);
    std::string dir_name = chart::directory_file_name();
    auto dir = plat::read_file(dir_name);
    if (!dir) return problem(EXIT_FILE, "cannot read the chart directory " + dir_name);
    chart::directory = chart::format::decode_directory(*dir);
    // last_index is 0-based: 4 means five charts, -1 none. The clamp keeps a damaged file from
    // widening the range.
    const int charts = std::clamp<int>(chart::directory.last_index + 1, 0, chart::MAX_CHARTS);

    int number;  // 0-based
    if (arg.empty()) {
        number = chart::settings.current_chart;
        if (number < 0 || number >= charts)
            return problem(EXIT_USAGE, "the Data Directory has no Current Chart; name a chart");
    } else {
        // The length test comes first because std::stoi throws on a number too big for int. "0"
        // becomes -1 and is refused below, "007" becomes 6.
        number = arg.size() > 3 ? -1 : std::stoi(arg) - 1;
        if (number < 0 || number >= charts)
            return problem(EXIT_USAGE,
                           "no chart " + arg + " in the Data Directory" +
                               (charts ? " (charts 1 to " + std::to_string(charts) + ")" : " (it has none)"));
    }
    LocateResult r;
    r.path = chart::chart_file_name(number);
    return r;
}

int load_chart_quietly(const std::string& path, std::string& error) {
    auto bytes = plat::read_file(path);
    if (!bytes) {
        error = "cannot read the chart file " + path;
        return EXIT_FILE;
    }
    // From here on the chart held before is gone, whatever is returned; only an unreadable file
    // leaves it untouched.
    chart::release_days();
    chart::ChartState& c = chart::current;
    std::vector<chart::DayEntry> records;
    chart::format::ReadReport rep =
        chart::format::decode_chart(*bytes, c.header, c.goals, c.strategies, records);
    if (bytes->size() < chart::format::RECORDS_AT || c.header.year < 1900 || c.header.year > 2099) {
        error = path + " is not a FitLedger chart";
        return EXIT_FILE;
    }
    // A partly readable chart is refused, not loaded with gaps.
    if (!rep.complete || rep.skipped > 0) {
        error = path + " is damaged (cut short, or records of no day); open it in FitLedger and "
                       "save it to keep what can be read";
        return EXIT_FILE;
    }
    // Asked before any record reaches c.days, so a refused password leaves no days loaded, though
    // the header, goals and strategies are already decoded.
    if (c.header.password_on) {
        auto ask = cli_hooks.ask_password ? cli_hooks.ask_password : &plat::read_secret;
        std::optional<std::string> typed =
            ask("Password for chart \"" + csv::cp437_to_utf8(chart::text_of(c.header.title)) + "\": ");
        if (!typed) {
            error = "the chart is password protected, and there is no terminal to ask on";
            return EXIT_USAGE;
        }
        std::string cp;
        // The comparison is made in code page 437, so typed text that cannot be converted counts
        // as a wrong password.
        if (!csv::utf8_to_cp437(*typed, cp) || cp != chart::text_of(c.header.password)) {
            error = "wrong password";
            return EXIT_USAGE;
        }
    }
    for (const chart::DayEntry& rec : records)  // a later record of a day wins
        c.days[static_cast<std::size_t>(rec.day)] = std::make_unique<chart::DayEntry>(rec);
    // Counted from the filled days, not from records: two records of one day make one.
    c.header.day_count = static_cast<std::int16_t>(chart::count_records(c.days));
    c.title = chart::text_of(c.header.title);
    c.file_name = path;
    exercise::apply_personal_option(c.header);
    chart::compute_chart_stats();
    daily::choose_opening_day();
    return EXIT_DONE;
}
}  // namespace app
