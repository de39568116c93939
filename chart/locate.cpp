// Finding and loading a chart for the command-line companions: every problem
// becomes a message and an exit code, never a box on the screen.
#include "chart/locate.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "chart/files.h"
#include "chart/format.h"
#include "chart/model.h"
#include "daily/calendar.h"
#include "exercise/catalogue.h"
#include "platform/dos.h"
#include "platform/secret.h"

namespace chart {
namespace {
// Turns a command-line argument into a chart file path, then loads that file into the shared
// Current Chart. An empty or numeric argument is resolved through the settings and directory
// files, which also replaces the global settings and directory; a path is passed on without
// touching either. Loading checks the file, asks for a password if needed and only then fills the
// day table. Callers check the result code of the first step before using its path in the second.
PasswordReader g_reader;

bool terminal_password(const std::string& title, std::string& typed) {
    return plat::read_secret("Chart password for \"" + title + "\": ", typed);
}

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

LocateResult locate_chart(const std::string& arg) {
    // Anything with a non-digit counts as a path, so "-3" and "12a" do too; whether the file
    // exists only shows when it is loaded.
    if (!arg.empty() && !all_digits(arg)) {
        LocateResult r;
        r.path = arg;
        return r;
    }
    auto sys = plat::read_file(SETTINGS_FILE);
    if (!sys)
        return problem(EXIT_FILE_PROBLEM, std::string("cannot read ") + SETTINGS_FILE +
                                              " in the current directory (give a chart file instead)");
    settings = format::decode_settings(*sys);
    std::string dir_name = directory_file_name();
    auto dir = plat::read_file(dir_name);
    if (!dir) return problem(EXIT_FILE_PROBLEM, "cannot read the chart directory " + dir_name);
    directory = format::decode_directory(*dir);
    // last_index is 0-based: -1 gives 0 charts, 4 gives 5, and a stray 500 is held to MAX_CHARTS.
    const int charts = std::clamp<int>(directory.last_index + 1, 0, MAX_CHARTS);

    int number;  // 0-based
    if (arg.empty()) {
        number = settings.current_chart;
        if (number < 0 || number >= charts)
            return problem(EXIT_BAD_INPUT, "the Data Directory has no Current Chart; name a chart");
    } else {
        // More than three digits becomes -1 without reaching std::stoi, which throws on overflow.
        // "0" also ends as -1 and is refused below, while "007" gives 6.
        number = arg.size() > 3 ? -1 : std::stoi(arg) - 1;
        if (number < 0 || number >= charts)
            return problem(EXIT_BAD_INPUT,
                           "no chart " + arg + " in the Data Directory" +
                               (charts ? " (charts 1 to " + std::to_string(charts) + ")" : " (it has none)"));
    }
    LocateResult r;
    r.path = chart_file_name(number);
    return r;
}

void set_password_reader(PasswordReader reader) { g_reader = std::move(reader); }

int load_chart_quietly(const std::string& path, std::string& error) {
    auto bytes = plat::read_file(path);
    if (!bytes) {
        error = "cannot read the chart file " + path;
        return EXIT_FILE_PROBLEM;
    }
    if (bytes->size() < format::RECORDS_AT) {
        error = path + " is not a chart file (too short)";
        return EXIT_BAD_INPUT;
    }
    // From here the previous chart is being replaced: a later failure leaves its days released and
    // the header, goals and strategies already overwritten, so current is usable only after
    // EXIT_DONE.
    release_days();
    std::vector<DayEntry> records;
    format::ReadReport rep = format::decode_chart(*bytes, current.header, current.goals,
                                                  current.strategies, records);
    if (!rep.complete || rep.skipped > 0) {
        error = path + " is damaged: open it in FitLedger and save it again";
        return EXIT_BAD_INPUT;
    }
    // Asked before the records enter current.days, so a refused password leaves the day table
    // empty.
    if (current.header.password_on) {
        std::string typed;
        const std::string title = text_of(current.header.title);
        bool asked = g_reader ? g_reader(title, typed) : terminal_password(title, typed);
        if (!asked) {
            error = "the chart is password-protected and no password could be asked for";
            return EXIT_BAD_INPUT;
        }
        if (typed != text_of(current.header.password)) {
            error = "wrong password";
            return EXIT_BAD_INPUT;
        }
    }
    for (const DayEntry& rec : records)  // a later record of a day wins
        current.days[static_cast<std::size_t>(rec.day)] = std::make_unique<DayEntry>(rec);
    // Recounted because repeated days share one slot: records for days 5, 5 and 9 give 2, not 3.
    current.header.day_count = static_cast<std::int16_t>(count_records(current.days));
    current.title = text_of(current.header.title);
    current.file_name = path;
    exercise::apply_personal_option(current.header);
    // Needs the filled day table and the header's days_in_year, so it must follow the loop above.
    compute_chart_stats();
    daily::choose_opening_day();
    return EXIT_DONE;
}
}  // namespace chart
