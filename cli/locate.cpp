// Finding and reading a chart for the command line.
#include "cli/locate.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>

#include "chart/calendar.h"
#include "chart/deletion.h"
#include "chart/files.h"
#include "chart/format.h"
#include "cli/csv.h"
#include "exercise/catalogue.h"
#include "guide/book.h"
#include "platform/dos.h"
#include "platform/progdir.h"
#include "platform/secret.h"
#include "ui/companion.h"

namespace cli {
namespace {
// An empty string is no number here, so locate_chart can tell a missing argument from a chart
// number. A sign or a space fails too: "-1" is taken as a name.
bool all_digits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

LocateResult problem(int code, std::string error) {
    LocateResult r;
    r.code = code;
    r.error = std::move(error);
    return r;
}

// A protected chart is read only with its password, as it is opened only with it.
int check_password(const chart::ChartHeader& h, std::string& error) {
    if (!h.password_on) return EXIT_DONE;
    // A hook, when set, stands in for the terminal prompt.
    auto ask = cli_hooks.ask_password ? cli_hooks.ask_password : &plat::read_secret;
    std::optional<std::string> typed =
        ask("Password for chart \"" + csv::cp437_to_utf8(chart::text_of(h.title)) + "\": ");
    // No value means nobody could be asked. An empty answer is still a value and goes on to the
    // comparison.
    if (!typed) {
        error = "the chart is password protected, and there is no terminal to ask on";
        return EXIT_USAGE;
    }
    std::string cp;
    // The chart holds its password in CP437, so the typed UTF-8 is converted before comparing.
    // Text without a CP437 form cannot match and counts as wrong.
    if (!csv::utf8_to_cp437(*typed, cp) || cp != chart::text_of(h.password)) {
        error = "wrong password";
        return EXIT_USAGE;
    }
    return EXIT_DONE;
}
// The charts whose title is `name` or, when none is, whose title starts so; in
// any case.
std::vector<int> charts_titled(const std::string& name) {
    // Only a to z are folded; accented letters must be typed in the title's own case.
    auto folded = [](std::string t) {
        for (char& c : t)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return t;
    };
    std::string wanted;
    // An empty name would be the start of every title, so it fits none.
    if (!csv::utf8_to_cp437(name, wanted) || wanted.empty()) return {};
    wanted = folded(wanted);
    std::vector<int> exact, starting;
    for (int n = 0; n < listed_charts(); ++n) {
        const std::string title =
            folded(chart::text_of(chart::directory.titles[static_cast<std::size_t>(n)]));
        if (title == wanted) exact.push_back(n);
        if (title.starts_with(wanted)) starting.push_back(n);
    }
    // With the titles "Run" and "Running", "run" gives only the first, "runn" the second, and "ru"
    // both, which by_title refuses as ambiguous.
    return exact.empty() ? starting : exact;
}

// Searches the directory already in memory, so read_data_directory must have succeeded first.
LocateResult by_title(const std::string& name) {
    const std::vector<int> fits = charts_titled(name);
    const std::string where = chart::text_of(chart::settings.data_path);
    if (fits.size() > 1) {
        std::string list;
        // Indexes are 0-based inside and shown from 1, as locate_chart expects them typed: index 4
        // is listed as 5.
        for (int n : fits)
            list += (list.empty() ? "" : ", ") + std::to_string(n + 1) + " \"" +
                    csv::cp437_to_utf8(chart::text_of(chart::directory.titles[static_cast<std::size_t>(n)])) +
                    "\"";
        return problem(EXIT_USAGE, "\"" + name + "\" fits more than one chart of " + where + ": " + list +
                                       "; give its number");
    }
    LocateResult r;
    if (fits.size() == 1) {
        r.path = chart::chart_file_name(fits[0]);
    } else if (name.find('.') != std::string::npos) {
        r.path = name;  // a name like a file's that is no title: that file is missing
    } else {
        return problem(EXIT_USAGE,
                       "no chart titled \"" + name + "\" in " + where + ", and no file of that name");
    }
    return r;
}
}  // namespace

std::string last_error_text() { return std::strerror(plat::last_error()); }

namespace {
// A chart deletion a killed FitLedger left in the Data Directory is finished
// before anything of it is read, under the directory's lock.
bool finish_deletion(std::string& error) {
    const std::string data_path = chart::data_directory();
    // Usually there is no deletion file, and then no lock is taken.
    if (!plat::path_exists(chart::deletion_file_name(data_path))) return true;
    int fd = -1;
    plat::LockResult lock = plat::lock_directory(data_path, fd);
    // The holder of the lock is at work on the directory, so this gives up at once instead of
    // waiting.
    if (lock == plat::LockResult::Busy) {
        error = "a chart of " + data_path + " is being deleted by another FitLedger; try again";
        return false;
    }
    bool done = chart::finish_interrupted_deletion(data_path, true);
    plat::unlock_directory(fd);
    if (!done)
        error = "a chart deletion cut short in " + data_path + " cannot be finished (" + last_error_text() +
                "): " + chart::deletion_file_name(data_path);
    return done;
}
}  // namespace

// Call this straight after a failed plat::read_file: the wording depends on the error number that
// call left. The limit given must be the one the read used, since the message quotes it.
std::string read_failure(const std::string& path, const std::string& what, std::size_t limit) {
    if (plat::last_error() == EFBIG)
        return path + " is damaged: larger than a " + what + " can be (" + std::to_string(limit) + " bytes)";
    if (plat::last_error() == EINVAL) return path + " is damaged: not a regular file";
    return "cannot read " + path + " (" + last_error_text() + ")";
}

// On failure chart::settings stays as it was and nothing is reported, unlike read_data_directory,
// which makes missing settings an error.
void read_settings_if_any() {
    if (auto sys = plat::read_file(chart::settings_file_name(), chart::format::SETTINGS_BYTES))
        chart::settings = chart::format::decode_settings(*sys);
}

// last_index is the 0-based index of the last chart, so 4 gives 5 and -1 gives 0. The clamp keeps
// loops over the titles within MAX_CHARTS whatever number the directory file holds.
int listed_charts() { return std::clamp<int>(chart::directory.last_index + 1, 0, chart::MAX_CHARTS); }

bool read_data_directory(std::string& error) {
    const std::string settings_file = chart::settings_file_name();
    auto s = plat::read_file(settings_file, chart::format::SETTINGS_BYTES);
    if (!s) {
        // In these two cases the settings file exists but is unusable, so the advice to set up a
        // Data Directory is left out.
        bool damaged = plat::last_error() == EFBIG || plat::last_error() == EINVAL;
        error = damaged ? read_failure(settings_file, "settings file", chart::format::SETTINGS_BYTES)
                        : "cannot read " + settings_file + " (" + last_error_text() +
                              "); start fitledger once to set up its Data Directory, or name another program "
                              "directory with --dir";
        return false;
    }
    // The settings go in before the deletion and directory steps, because they name the Data
    // Directory. They stay replaced even if a later step fails.
    chart::settings = chart::format::decode_settings(*s);
    if (!finish_deletion(error)) return false;
    std::string dir = chart::directory_file_name();
    auto d = plat::read_file(dir, chart::format::DIRECTORY_BYTES);
    // A short file was still read successfully, so there is no error number to explain and it gets
    // its own message.
    if (!d || d->size() < chart::format::DIRECTORY_BYTES) {
        error = d ? "cannot read the Data Directory's " + dir + ": the file is too short"
                  : read_failure(dir, "directory file", chart::format::DIRECTORY_BYTES);
        return false;
    }
    chart::directory = chart::format::decode_directory(*d);
    return true;
}

// Gives the resolved path when the output would land on one of the program's own files, otherwise
// nothing. The settings are decoded into a temporary, so chart::settings is not changed.
std::optional<std::string> own_file_at(const std::string& output) {
    const std::string target = plat::resolved_path(output);
    const auto slash = target.rfind('/');
    if (target.empty() || slash == std::string::npos) return std::nullopt;
    // A file directly under the root has its slash at 0, where the substring would be empty:
    // "/a.txt" splits into "/" and "a.txt".
    const std::string dir = slash == 0 ? "/" : target.substr(0, slash), name = target.substr(slash + 1);
    auto in = [&](const std::string& d, std::initializer_list<std::string> names) {
        return !d.empty() && plat::resolved_path(d) == dir &&
               std::find(names.begin(), names.end(), name) != names.end();
    };
    const std::string settings_file = chart::settings_file_name();
    // Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
    const std::string settings_name = settings_file.substr(settings_file.rfind('/') + 1);
    if (in(plat::program_directory().value_or("."),
           {settings_name, chart::SAMPLE_FILE, ui::GUIDE_PROGRAM, guide::WAY_FILE}))
        return target;
    auto s = plat::read_file(settings_file, chart::format::SETTINGS_BYTES);
    // Without settings the Data Directory is unknown, so only the program directory can be
    // checked.
    if (!s) return std::nullopt;
    const std::string data_path =
        plat::program_file(chart::text_of(chart::format::decode_settings(*s).data_path));
    if (in(data_path, {"FITLEDGR.DIR", "FITLEDGR.DEL"})) return target;
    // Every possible chart number is tried, not just the listed ones, as the directory file is not
    // read here. For n = 7 the name is "FITLEDGR.007", checked along with its recovery and import
    // record files.
    for (int n = 0; n < chart::MAX_CHARTS; ++n) {
        char chart_name[16];
        std::snprintf(chart_name, sizeof chart_name, "FITLEDGR.%03d", n);
        if (in(data_path, {chart_name, chart::recovery_file_name(chart_name),
                           chart::import_record_file_name(chart_name)}))
            return target;
    }
    return std::nullopt;
}

// An argument of digits is always a chart number, even if a file has that name; "./12" reaches a
// file called 12. Other names are tried as a path first and then as a title, and an empty argument
// means the Current Chart.
LocateResult locate_chart(const std::string& arg) {
    LocateResult as_path;
    as_path.path = arg;
    const bool number = all_digits(arg);
    if (!arg.empty() && !number && (arg.find('/') != std::string::npos || plat::file_exists(arg)))
        return as_path;
    std::string error;
    if (!read_data_directory(error)) {
        // Without a Data Directory there are no titles either: a name is a file's.
        if (!arg.empty() && !number) return as_path;
        return problem(EXIT_FILE, error);
    }
    if (!arg.empty() && !number) return by_title(arg);
    const int count = listed_charts();
    int n = chart::settings.current_chart;  // 0-based
    if (arg.empty()) {
        if (n < 0 || n >= count)
            return problem(EXIT_USAGE, "the settings name no Current Chart; give a chart number or file");
    } else {
        // The length test keeps std::stoi from overflowing on long input. "7" becomes 6; "0"
        // becomes -1 and is refused below, as is "007" for its length.
        n = arg.size() > 2 ? -1 : std::stoi(arg) - 1;
        if (n < 0 || n >= count)
            return problem(EXIT_USAGE, "no chart " + arg + " in " +
                                           chart::text_of(chart::settings.data_path) + " (it holds " +
                                           std::to_string(count) + ")");
    }
    LocateResult r;
    r.path = chart::chart_file_name(n);
    return r;
}

// Fills only the caller's ChartFile, never chart::current. On failure it may already hold decoded
// data, so use it only after EXIT_DONE.
int read_chart_quietly(const std::string& path, ChartFile& out, std::string& error) {
    auto bytes = plat::read_file(path, chart::format::CHART_MAX_BYTES);
    if (!bytes) {
        error = read_failure(path, "chart", chart::format::CHART_MAX_BYTES);
        return EXIT_FILE;
    }
    chart::format::ReadReport r =
        chart::format::decode_chart(*bytes, out.header, out.goals, out.strategies, out.records);
    // Tested before the damage check, so that a foreign file is called no chart rather than a
    // damaged one.
    if (bytes->size() < chart::format::RECORDS_AT || out.header.year < 1900 || out.header.year > 2099) {
        error = path + " is not a FitLedger chart";
        return EXIT_FILE;
    }
    if (!r.complete || r.skipped > 0) {
        error = path +
                " is damaged (cut short, or records of no day); open it in FitLedger and "
                "save it to keep what can be read";
        return EXIT_FILE;
    }
    // The password comes last, so nobody is asked for one for a file that would be refused anyway.
    return check_password(out.header, error);
}

int load_chart_quietly(const std::string& path, std::string& error) {
    // Reading into a local first leaves the chart in memory untouched when the file is refused or
    // the password is wrong.
    ChartFile f;
    if (int code = read_chart_quietly(path, f, error); code != EXIT_DONE) return code;
    // The old days must go first, or a day without a record in the new file would keep the
    // previous chart's entry.
    chart::release_days();
    chart::ChartState& c = chart::current;
    c.header = f.header;
    c.goals = f.goals;
    c.strategies = f.strategies;
    for (const chart::DayEntry& rec : f.records)  // a later record of a day wins
        c.days[static_cast<std::size_t>(rec.day)] = std::make_unique<chart::DayEntry>(rec);
    // Counted again from the days filled, since repeated records share one slot: three records,
    // two of them for the same day, give 2.
    c.header.day_count = static_cast<std::int16_t>(chart::count_records(c.days));
    c.title = chart::text_of(c.header.title);
    c.file_name = path;
    chart::apply_personal_option(c.header);
    // Takes no argument and works on the global chart, so it has to follow the copying above.
    chart::compute_chart_stats();
    chart::choose_opening_day();
    return EXIT_DONE;
}

// Ties the lock to the object's lifetime, so an early return releases it too.
DirectoryHold::~DirectoryHold() { plat::unlock_directory(fd); }

}  // namespace cli
