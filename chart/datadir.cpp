// The Data Directory dialogs (the first run's set-up, Make Data Directory,
// Change Data Path) and the free-space test that guards making directories and
// charts.
#include "chart/datadir.h"

#include <optional>
#include <span>
#include <string_view>

#include "chart/calendar.h"
#include "chart/create.h"
#include "chart/deletion.h"
#include "chart/files.h"
#include "chart/format.h"
#include "chart/manager.h"
#include "chart/model.h"
#include "chart/title.h"
#include "platform/dos.h"
#include "platform/fields.h"
#include "platform/progdir.h"
#include "platform/window.h"
#include "ui/colours.h"
#include "ui/menu.h"
#include "ui/messages.h"

namespace chart {
namespace {
// The text of the path windows, at column 5.
struct Line {
    int row;
    const char* text;
};
constexpr Line MAKE_TEXT[] = {
    {1, "Pathname for new Personal Chart Directory can"},
    {2, "include drive specification, root directory and"},
    {3, "subdirectory names.  Because program can create"},
    {4, "only one directory at a time all but the last"},
    {5, "subdirectory must previously exist."},
    {7, "Enter full legal DOS pathname: "},
};
constexpr const char* CANCEL_HELP = " RET: Ok   ESC: Cancel ";

constexpr Line INIT_TEXT[] = {
    {1, "Your Personal Charts will be stored in the Data"},
    {2, "Directory named here.  FitLedger features multiple"},
    {3, "Directories with twenty Personal Charts per"},
    {4, "Directory.  If you need to maintain portability,"},
    {5, "store your charts on a floppy by entering a path"},
    {6, "like \"A:\\\"."},
    {8, "Enter full legal DOS pathname or accept default:"},
};

void trim_right(std::span<char> buf) {
    std::size_t n = 0;
    while (n < buf.size() && buf[n]) ++n;
    while (n > 0 && buf[n - 1] == ' ') buf[--n] = 0;
}

// A leading "~" names the user's home directory, as a shell would have it.
std::string expand_home(const std::string& path) {
    if (path != "~" && path.rfind("~/", 0) != 0) return path;
    auto home = plat::home_directory();
    return home ? *home + path.substr(1) : path;
}

// Lets the user edit the path in place (47 characters, alert colour, '_' fill);
// nullopt for ESC, or when the field could not run. The path comes back with
// "~" expanded; it may then be longer than a stored path can be.
std::optional<std::string> edit_path(plat::WindowHandle w, int row, std::array<char, 50>& path) {
    plat::Field f = plat::wn_gtext(row, 5, "", std::span<char>(path.data(), DATA_PATH_WIDTH + 1),
                                   static_cast<int>(DATA_PATH_WIDTH));
    f.field_attr = ui::colours.alert;
    f.fill = '_';
    if (!plat::wn_run(w, f)) return std::nullopt;  // no window to edit in
    trim_right(path);
    path.back() = 0;
    if (plat::kit_escaped()) return std::nullopt;
    return expand_home(text_of(path));
}

bool fits(const std::string& path) { return path.size() <= DATA_PATH_WIDTH; }

// What became of an attempt to take the typed path as the Data Directory.
enum class PathUse { Taken, Again, Fail };

// Where a path is typed: the first run, or Make Data Directory (which says
// "Previously created!" and refuses a directory it cannot make files in; at the
// first run that directory ends in the file problem box, before any settings).
enum class PathDialog { FirstRun, Make };

// The first run's own chart 0 in `path`, as the first run wrote it: the sample
// byte for byte, or a blank chart with nothing in it.
bool first_run_chart_untouched(const std::string& path, const std::string& title) {
    auto chart = plat::read_file(chart_file_in(path, 0), format::CHART_MAX_BYTES);
    if (!chart) return false;
    if (title == SAMPLE_TITLE) {
        auto sample = plat::read_file(plat::program_file(SAMPLE_FILE), format::CHART_MAX_BYTES);
        return sample && *sample == *chart;
    }
    ChartHeader h;
    GoalTexts goals;
    format::decode_chart_head(*chart, h, goals);
    return title == BLANK_CHART_TITLE && *chart == fresh_chart_image(BLANK_CHART_TITLE, h.year);
}

// A directory file that lists a chart of the user's. An empty one is what a
// first run killed before it wrote the settings leaves, and at the first run
// so is one listing only that run's own chart untouched: nothing there to
// protect, so it is reused.
bool lists_charts(const std::string& path, PathDialog dialog) {
    std::string name = directory_file_in(path);
    if (!plat::path_exists(name)) return false;
    auto bytes = plat::read_file(name, format::DIRECTORY_BYTES);
    if (!bytes) return true;
    ChartDirectory d = format::decode_directory(*bytes);
    if (d.last_index < 0) return false;
    return !(dialog == PathDialog::FirstRun && d.last_index == 0 &&
             first_run_chart_untouched(path, text_of(d.titles[0])));
}

PathUse take_path(const std::string& typed, PathDialog dialog) {
    if (!fits(typed)) {
        ui::show_message(ui::Tone::Caution, ui::MessageCode::CantMakeDir);
        return PathUse::Again;
    }
    const std::string path = plat::program_file(typed);
    if (!enough_space(DATA_DIRECTORY_SPACE, path)) {
        ui::show_message(ui::Tone::Caution, ui::MessageCode::NeedSpace);
        return PathUse::Fail;
    }
    if (lists_charts(path, dialog)) {
        // The charts listed there stay untouched.
        if (dialog == PathDialog::Make) ui::show_status("       Previously created!");
        ui::show_message(ui::Tone::Caution, ui::MessageCode::DirExists);
        return PathUse::Again;
    }
    // Any failure to make it lets the user type another path (a missing
    // parent is the usual one, or a file of that name); an existing directory
    // is used as it is.
    bool made = plat::make_directory(path) == plat::DosError::Ok;
    if (!made || (dialog == PathDialog::Make && !plat::directory_writable(path))) {
        ui::show_message(ui::Tone::Caution, ui::MessageCode::CantMakeDir);
        return PathUse::Again;
    }
    return PathUse::Taken;
}

// The alert-coloured window of the three path dialogs, with its title and the
// key help; the memory message when it cannot be opened.
plat::WindowHandle open_path_window(int row, int height, const char* title) {
    plat::WindowHandle w = plat::wn_open(plat::WinKind::Shadow, row, 15, 57, height, ui::colours.alert,
                                         ui::colours.alert_border);
    if (!w) ui::memory_problem(ui::MemoryFor::Window);
    plat::wn_title(w, title);
    plat::wn_bordertext(w, CANCEL_HELP, plat::BorderPos::BottomRight);
    return w;
}

// A Data Directory to change to: its directory file and first chart can be
// read and written, and files can be made there. Anything less would end the
// program at the first file it could not open, so it is refused at once.
bool usable_data_directory(const std::string& typed) {
    if (!fits(typed)) return false;
    const std::string path = plat::program_file(typed);
    // A deletion cut short there is finished first, under the directory's lock
    // (one running in another FitLedger is its own to finish); one that cannot
    // be finished (its record damaged) would end the program at the reading.
    int fd = -1;
    if (plat::path_exists(deletion_file_name(path)) &&
        plat::lock_directory(path, fd) == plat::LockResult::Taken) {
        const bool finished = finish_interrupted_deletion(path, false);
        plat::unlock_directory(fd);
        if (!finished) return false;
    }
    const std::string dir_file = directory_file_in(path);
    if (!plat::directory_writable(path) || !plat::file_exists(dir_file) || !plat::file_writable(dir_file))
        return false;
    auto bytes = plat::read_file(dir_file, format::DIRECTORY_BYTES);
    if (!bytes || format::decode_directory(*bytes).last_index < 0) return false;
    const std::string first = chart_file_in(path, 0);
    return plat::file_exists(first) && plat::file_writable(first);
}

// The new directory becomes the Data Directory with one blank chart of today's
// year. The chart held is offered for saving first, into its old file. The
// settings are written last (by the creation), so a failure or a kill on the
// way leaves them naming the old directory.
void start_new_directory(const std::string& path) {
    if (!save_if_changed()) return;  // it could not be saved: nothing moves
    const SystemSettings old_settings = settings;
    const ChartDirectory old_directory = directory;
    set_text(settings.data_path, path);
    ui::show_status("       Initializing Path.");
    bool made = lock_data_directory();
    if (made) {
        ui::show_status("       Creating Directory.");
        made = reset_directory();
    }
    if (made) {
        ui::show_status("       Creating Chart.");
        made = create_chart(BLANK_CHART_TITLE, chart::cal.today.year);
    }
    if (!made) {  // the chart held before stays current, in its own directory
        settings = old_settings;
        directory = old_directory;
        lock_data_directory();
    }
}

// An empty directory file. The settings file completes the first run, so the
// caller writes it last, after the chart and the directory listing it.
bool write_first_files() {
    ui::show_status("       Initializing Path.");
    ui::show_status("       Creating Directory.");
    if (!reset_directory()) return false;
    ui::show_status("       Creating Chart.");
    return true;
}
}  // namespace

std::uint64_t free_space(const std::string& path) {
    auto bytes = plat::free_bytes(path);
    if (bytes) return *bytes;
    ui::show_message(ui::Tone::Caution, ui::MessageCode::FreeSpaceUnknown);
    return 1;
}

bool enough_space(std::uint64_t bytes, const std::string& path) { return free_space(path) > bytes; }

bool init_data_directory() {
    settings = SystemSettings{};  // the first-run values
    auto home = plat::program_directory();
    if (!home || home->size() > CURRENT_DIR_WIDTH) {
        ui::show_message(ui::Tone::Caution, ui::MessageCode::DirectoryPath);
        return false;
    }
    set_text(settings.data_path, join_path(*home, "CHARTS"));

    plat::WindowHandle w = open_path_window(4, 12, " Initialize Chart Data Directory ");
    for (const Line& l : INIT_TEXT) plat::wn_puts(w, l.row, 5, l.text);

    PathUse use = PathUse::Again;
    while (use == PathUse::Again) {
        auto path = edit_path(w, 10, settings.data_path);
        if (!path) {
            use = PathUse::Fail;
            break;
        }
        use = take_path(*path, PathDialog::FirstRun);
        if (use == PathUse::Taken) set_text(settings.data_path, *path);
    }
    bool ok = use == PathUse::Taken && write_first_files();
    plat::wn_close(w);
    return ok;
}

void make_data_directory() {
    plat::WindowHandle w = open_path_window(4, 11, " Define New Data Directory ");
    for (const Line& l : MAKE_TEXT) plat::wn_puts(w, l.row, 5, l.text);
    std::array<char, 50> typed = settings.data_path;
    for (;;) {
        auto path = edit_path(w, 9, typed);
        if (!path) break;
        PathUse use = take_path(*path, PathDialog::Make);
        if (use == PathUse::Again) continue;
        if (use == PathUse::Taken) start_new_directory(*path);
        break;
    }
    plat::wn_close(w);
}

void change_data_path() {
    plat::WindowHandle w = open_path_window(7, 5, " Change Chart Data Path ");
    plat::wn_puts(w, 1, 5, "Enter full legal DOS pathname: ");
    std::array<char, 50> typed = settings.data_path;
    std::optional<std::string> path;
    for (;;) {
        path = edit_path(w, 3, typed);
        if (!path || usable_data_directory(*path)) break;
        ui::show_message(ui::Tone::Caution, ui::MessageCode::BadPath);
    }
    // The chart held is saved into its own directory, under that directory's lock;
    // the new directory's lock is taken before anything of it is read.
    const auto old_path = settings.data_path;
    if (path && save_if_changed()) {
        set_text(settings.data_path, *path);
        if (!lock_data_directory()) {
            settings.data_path = old_path;
            path.reset();
        }
    } else {
        path.reset();
    }
    if (!path) {  // ESC, a chart that could not be saved, or charts in use elsewhere
        plat::wn_close(w);
        return;
    }
    ui::show_status("       Reading Directory. ");
    read_directory(false);  // the Current Chart is still the old directory's
    ui::show_status("       Reading Chart.     ");
    current.file_name = chart_file_name(0);
    current.title = text_of(directory.titles[0]);
    clear_goal_texts();
    load_chart();
    settings.current_chart = 0;
    compute_chart_stats();
    // A protected chart 0 refused: the user picks charts of the new directory.
    unlock_or_pick_chart();
    offer_recovery();
    write_settings();
    plat::wn_close(w);
    chart::show_chart_title_direct();
}
}  // namespace chart
