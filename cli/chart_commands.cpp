// fitledger export and fitledger import: a chart's days to CSV and a CSV file
// into a new chart of the Data Directory, through the program's own chart
// files and encoders.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/datadir.h"
#include "chart/files.h"
#include "chart/format.h"
#include "chart/model.h"
#include "cli/commands.h"
#include "cli/csv.h"
#include "cli/locate.h"
#include "exercise/catalogue.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/screen.h"
#include "ui/messages.h"

namespace cli {
namespace {

void error(const char* command, const std::string& text) {
    std::fprintf(stderr, "fitledger %s: %s\n", command, text.c_str());
}

// The chart files' write paths can show a message box (a failed write); here no
// one is at the screen, so every key wait is answered with ESC and the caller
// looks at the results instead.
struct QuietBackend : plat::Backend {
    void present(const plat::Screen&) override {}
    KeyCode read_key() override { return key::ESC; }
    bool key_waiting() override { return false; }
    void discard_keys() override {}
    bool monochrome() const override { return true; }
    void pause_ms(int) override {}
    void console_write(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stderr); }
    void show_final(const plat::Screen&, int) override {}
};

struct ExportArgs {
    std::optional<std::string> chart, output;
};

// The words as the command line checked them: only the page's options, each
// with its value.
int parse_export(const std::vector<std::string>& args, ExportArgs& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--output") {
            if (out.output) return usage_error("export", "one output file at a time");
            out.output = option_value(args, i);
        } else {
            if (out.chart) return usage_error("export", "one chart at a time");
            out.chart = a;
        }
    }
    return EXIT_DONE;
}

bool write_output(const char* command, const std::string& file, const std::string& text) {
    if (plat::write_file_atomic(file, std::vector<std::uint8_t>(text.begin(), text.end()))) return true;
    error(command, "cannot write " + file + " (" + last_error_text() + ")");
    return false;
}

// "import -" reads the CSV from standard input; its chart's title then defaults to this.
constexpr const char* STANDARD_INPUT = "-";
constexpr const char* DEFAULT_TITLE = "Imported Chart";

struct ImportArgs {
    std::string file;
    std::optional<std::string> title;
    int year = 0;
};

int parse_import(const std::vector<std::string>& args, ImportArgs& out) {
    auto bad = [](const std::string& what) { return usage_error("import", what); };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--title") {
            out.title = option_value(args, i);
        } else if (a == "--year") {
            const std::string v = option_value(args, i).value_or("");
            bool digits = v.size() == 4 && v.find_first_not_of("0123456789") == std::string::npos;
            out.year = digits ? std::stoi(v) : 0;
            if (out.year < 1900 || out.year > 2099)
                return bad("--year " + v + " is not a year from 1900 to 2099");
        } else if (!out.file.empty()) {
            return bad("one CSV file at a time");
        } else {
            out.file = a;
        }
    }
    if (out.file.empty()) return bad("no CSV file given");
    return EXIT_DONE;
}

// The title: as given, or the CSV file's name without directory and extension.
bool chart_title(const ImportArgs& a, std::string& title) {
    std::string t = a.title.value_or(a.file == STANDARD_INPUT ? DEFAULT_TITLE : a.file);
    if (!a.title) {
        if (auto slash = t.rfind('/'); slash != std::string::npos) t.erase(0, slash + 1);
        if (auto dot = t.rfind('.'); dot != std::string::npos && dot > 0) t.erase(dot);
    }
    if (!csv::utf8_to_cp437(t, title)) {
        if (a.title) error("import", "the title holds a character FitLedger cannot show");
        if (a.title) return false;
        title = DEFAULT_TITLE;
    }
    constexpr std::size_t TITLE_LEN = 27;
    if (title.size() > TITLE_LEN) {
        if (a.title) {
            error("import", "a title has at most 27 characters");
            return false;
        }
        title.resize(TITLE_LEN);
    }
    return true;
}

// Writes the chart, then its directory entry, then makes it current: a failure
// on the way leaves the Data Directory as it was (or, at the last step, a
// complete chart that is simply not current).
int write_new_chart(const std::string& title, const csv::ImportData& data, int year) {
    const int n = chart::directory.last_index + 1;
    const std::string data_path = chart::text_of(chart::settings.data_path);
    if (n >= chart::MAX_CHARTS) {
        error("import", "the Data Directory " + data_path + " holds 20 charts already");
        return EXIT_FILE;
    }
    std::optional<std::uint64_t> free = plat::free_bytes(chart::data_directory());
    if (free && *free <= chart::NEW_CHART_SPACE) {
        error("import", "not enough free disk space for a chart in " + data_path);
        return EXIT_FILE;
    }
    for (const std::string& f : {chart::settings_file_name(), chart::directory_file_name()})
        if (!plat::file_writable(f)) {
            error("import", "cannot write " + f);
            return EXIT_FILE;
        }

    chart::setup_new_chart(title, year);
    chart::current.title = title;
    chart::current.file_name = chart::chart_file_name(n);
    for (const chart::DayEntry& d : data.days)
        chart::current.days[static_cast<std::size_t>(d.day)] = std::make_unique<chart::DayEntry>(d);
    if (!data.personal_name.empty())
        chart::store_personal_option(chart::current.header, data.personal_name,
                                     data.personal_name.substr(0, exercise::SHORT_NAME_LEN),
                                     chart::DEFAULT_PO_UNITS);
    chart::compute_chart_stats();

    QuietBackend quiet;
    plat::Backend& before = plat::backend();
    plat::set_backend(&quiet);
    bool written = false;
    try {
        chart::current.chart_changed = true;
        chart::save_chart(false);
        written = !chart::current.chart_changed;
        if (written) {
            chart::directory.last_index = static_cast<std::int16_t>(n);
            chart::set_text(chart::directory.titles[static_cast<std::size_t>(n)], title);
            if (!chart::write_directory()) {
                plat::remove_file(chart::current.file_name);
                written = false;
            }
        }
    } catch (const ui::ProgramExit&) {
        written = false;  // a file that could not be opened; the box said which
    }
    if (!written) {
        plat::set_backend(&before);
        error("import", "cannot write the chart " + chart::current.file_name + " (" + last_error_text() +
                            "); nothing was changed");
        return EXIT_FILE;
    }
    chart::settings.current_chart = static_cast<std::int16_t>(n);
    bool current = chart::write_settings();
    plat::set_backend(&before);
    std::printf("Imported %zu days into chart %d \"%s\" of %s.\n", data.days.size(), n + 1,
                csv::cp437_to_utf8(title).c_str(), data_path.c_str());
    if (!current) {
        error("import", "cannot write " + chart::settings_file_name() +
                            ": the chart is there, but the Current Chart stays the one before");
        return EXIT_FILE;
    }
    return EXIT_DONE;
}
}  // namespace

int export_command(const std::vector<std::string>& args) {
    ExportArgs a;
    if (int code = parse_export(args, a); code != EXIT_DONE) return code;
    if (a.output && *a.output != "-") {
        if (std::optional<std::string> own = own_file_at(*a.output)) {
            error("export", "refusing to write over FitLedger's own file " + *own);
            return EXIT_FILE;
        }
    }
    LocateResult where = locate_chart(a.chart.value_or(""));
    if (where.code != EXIT_DONE) {
        error("export", where.error);
        return where.code;
    }
    ChartFile chart_file;
    std::string problem;
    if (int code = read_chart_quietly(where.path, chart_file, problem); code != EXIT_DONE) {
        error("export", problem);
        return code;
    }
    chart::DayTable days;
    for (const chart::DayEntry& d : chart_file.records)
        days[static_cast<std::size_t>(d.day)] = std::make_unique<chart::DayEntry>(d);
    std::string text = csv::write_chart(chart_file.header, days);
    if (!a.output || *a.output == "-") {
        if (plat::write_standard_output(std::vector<std::uint8_t>(text.begin(), text.end())))
            return EXIT_DONE;
        error("export", "cannot write to standard output (" + last_error_text() + ")");
        return EXIT_FILE;
    }
    return write_output("export", *a.output, text) ? EXIT_DONE : EXIT_FILE;
}

int import_command(const std::vector<std::string>& args) {
    ImportArgs a;
    if (int code = parse_import(args, a); code != EXIT_DONE) return code;
    std::string title;
    if (!chart_title(a, title)) return EXIT_USAGE;

    // Streamed: however large the input, only a row at a time is held, and a file
    // that cannot be a year of rows is refused as soon as that shows.
    const bool from_input = a.file == STANDARD_INPUT;
    const std::string source = from_input ? "standard input" : a.file;
    csv::CsvImport reader(a.year);
    auto feed = [&](std::string_view piece) { return reader.feed(piece); };
    if (!(from_input ? plat::read_standard_input_in_pieces(feed) : plat::read_in_pieces(a.file, feed))) {
        error("import", "cannot read " + source + " (" + last_error_text() + ")");
        return EXIT_FILE;
    }
    std::vector<std::string> problems = reader.finish();
    if (!problems.empty()) {
        for (const std::string& p : problems) error("import", source + ": " + p);
        error("import", "nothing was written");
        return EXIT_USAGE;
    }
    const csv::ImportData& data = reader.data;
    int year = a.year ? a.year : data.year ? data.year : plat::today().year;
    std::string problem;
    if (!read_data_directory(problem)) {
        error("import", problem);
        return EXIT_FILE;
    }
    // A FitLedger with a chart of this directory open holds its lock: its saves
    // would undo the new directory entry.
    DirectoryHold hold;
    if (plat::lock_directory(chart::data_directory(), hold.fd) == plat::LockResult::Busy) {
        error("import", "charts in use by another FitLedger; leave its charts and import again");
        return EXIT_FILE;
    }
    // Read again now that nobody else can write them.
    if (!read_data_directory(problem)) {
        error("import", problem);
        return EXIT_FILE;
    }
    return write_new_chart(title, data, year);
}
}  // namespace cli
