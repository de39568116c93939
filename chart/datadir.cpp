// The Data Directory set-up of the first run and the free-space test that
// guards making directories and charts.
#include "chart/datadir.h"

#include <span>
#include <string_view>

#include "app/colours.h"
#include "app/menu.h"
#include "app/messages.h"
#include "chart/files.h"
#include "chart/format.h"
#include "chart/model.h"
#include "platform/dos.h"
#include "platform/fields.h"
#include "platform/window.h"

namespace chart {
namespace {
// The first-run window's text, at column 5. The example is a path of this
// system: a drive letter here would name a directory "A:\" below the current one.
struct Line {
    int row;
    const char* text;
};
constexpr Line kInitText[] = {
    {1, "Your Personal Charts will be stored in the Data"},
    {2, "Directory named here.  FitLedger features multiple"},
    {3, "Directories with twenty Personal Charts per"},
    {4, "Directory.  If you need to maintain portability,"},
    {5, "store your charts on a floppy by entering a path"},
    {6, "like \"/media/floppy\"."},
    {8, "Enter full legal DOS pathname or accept default:"},
};

void trim_right(std::span<char> buf) {
    std::size_t n = 0;
    while (n < buf.size() && buf[n]) ++n;
    while (n > 0 && buf[n - 1] == ' ') buf[--n] = 0;
}

// Lets the user edit the path in place (47 characters, alert colour, '_' fill);
// false for ESC, or when the field could not run.
bool edit_path(plat::WindowHandle w, int row, std::array<char, 50>& path) {
    plat::Field f = plat::wn_gtext(row, 5, "", std::span<char>(path.data(), DATA_PATH_WIDTH + 1),
                                   static_cast<int>(DATA_PATH_WIDTH));
    f.field_attr = app::colours.alert;
    f.fill = '_';
    if (!plat::wn_run(w, f)) return false;  // no window to edit in
    trim_right(path);
    path.back() = 0;
    return !plat::kit_escaped();
}

// What became of an attempt to take the typed path as the Data Directory.
enum class PathUse { Taken, Again, Fail };

// A directory file that lists a chart. An empty one is what a first run killed
// before it wrote the settings leaves: nothing there to protect, so it is reused.
bool lists_charts(const std::string& path) {
    std::string name = join_path(path, "FITLEDGR.DIR");
    if (!plat::file_exists(name)) return false;
    auto bytes = plat::read_file(name);
    return !bytes || format::decode_directory(*bytes).last_index >= 0;
}

PathUse take_path(const std::string& path) {
    if (!enough_space(DATA_DIRECTORY_SPACE, path)) {
        app::show_message(true, app::MSG_NEED_SPACE);
        return PathUse::Fail;
    }
    if (lists_charts(path)) {
        // The charts listed there stay untouched.
        app::show_message(true, app::MSG_DIR_EXISTS);
        return PathUse::Again;
    }
    // Any failure to make it lets the user type another path (a missing
    // parent is the usual one); an existing directory is used as it is.
    if (plat::make_directory(path) != plat::DOS_OK) {
        app::show_message(true, app::MSG_CANT_MAKE_DIR);
        return PathUse::Again;
    }
    return PathUse::Taken;
}

// An empty directory file, then the settings: the settings file completes the
// first run, so it is written last. A set-up that cannot write them leaves no
// settings file (nor its own empty directory file) behind: the next start asks again.
bool write_first_files() {
    app::show_status("       Initializing Path.");
    app::show_status("       Creating Directory.");
    if (!reset_directory()) return false;
    if (!write_settings()) {
        plat::remove_file(directory_file_name());
        return false;
    }
    app::show_status("       Creating Chart.");
    return true;
}
}  // namespace

std::uint64_t free_space(const std::string& path) {
    auto bytes = plat::free_bytes(path);
    if (bytes) return *bytes;
    app::show_message(true, app::MSG_FREE_SPACE_UNKNOWN);
    return 1;
}

bool enough_space(std::uint64_t bytes, const std::string& path) { return free_space(path) > bytes; }

bool init_data_directory() {
    settings = SystemSettings{};  // the first-run values
    auto cwd = plat::current_directory();
    if (!cwd || cwd->size() > CURRENT_DIR_WIDTH) {
        app::show_message(true, app::MSG_DIRECTORY_PATH);
        return false;
    }
    set_text(settings.data_path, join_path(*cwd, "CHARTS"));

    plat::WindowHandle w = plat::wn_open(plat::WinKind::Shadow, 4, 15, 57, 12, app::colours.alert,
                                         app::colours.alert_border);
    if (!w) app::memory_problem(1);
    plat::wn_title(w, " Initialize Chart Data Directory ");
    plat::wn_bordertext(w, " RET: Ok   ESC: Cancel ", plat::BOTTOM_RIGHT);
    for (const Line& l : kInitText) plat::wn_puts(w, l.row, 5, l.text);

    PathUse use = PathUse::Again;
    while (use == PathUse::Again) {
        if (!edit_path(w, 10, settings.data_path)) {
            use = PathUse::Fail;
            break;
        }
        use = take_path(text_of(settings.data_path));
    }
    bool ok = use == PathUse::Taken && write_first_files();
    plat::wn_close(w);
    return ok;
}
}  // namespace chart
