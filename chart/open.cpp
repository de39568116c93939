// Opening the Current Chart: the first run with the sample chart, a blank chart
// when the settings name none, or the chart the settings name.
#include "chart/open.h"

#include "app/colours.h"
#include "app/menu.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/shell.h"
#include "chart/create.h"
#include "chart/datadir.h"
#include "chart/files.h"
#include "chart/manager.h"
#include "chart/model.h"
#include "goals/display.h"
#include "platform/dos.h"
#include "platform/window.h"

namespace chart {
namespace {
constexpr const char* SAMPLE_TITLE = "*** From SAMPLE.CHT ***";
constexpr const char* NO_NAME_TITLE = "*** CHART WITH NO NAME ***";

[[noreturn]] void end_program(int code) {
    app::shutdown_screen();
    throw app::ProgramExit{code};
}

// The window the goal display is shown in while the chart's days are read.
plat::WindowHandle open_goal_window() {
    plat::WindowHandle w =
        plat::wn_open(plat::WinKind::Grow, 0, 0, 78, 23,
                      static_cast<std::uint8_t>(app::colours.screen_hue * 16 + 7), app::colours.value);
    if (!w) app::memory_problem(1);
    return w;
}

void load_with_busy_box() {
    app::busy_box(1);
    load_chart();
    app::busy_box(0);
}

void close_goal_window(plat::WindowHandle w) {
    if (!w) return;
    app::press_any_key(w);
    plat::wn_close(w);
}

void set_title(int n, const char* title) {
    set_text(directory.titles[static_cast<std::size_t>(n)], title);
    current.title = title;
}

int first_run() {
    if (!init_data_directory()) end_program(1);
    if (!lock_data_directory()) return CHARTS_IN_USE;
    // A directory taken over from a first run killed half-way may hold its
    // temporary files.
    plat::remove_stale_temp_files(text_of(settings.data_path), "FITLEDGR.");
    if (!plat::file_exists(SAMPLE_FILE)) {
        app::show_message(true, app::MSG_NO_SAMPLE);
        return 1;
    }
    create_chart(SAMPLE_TITLE, 1992);
    // A direct copy: no command line goes through a shell.
    if (!plat::copy_file(SAMPLE_FILE, current.file_name)) {
        app::show_message(true, app::MSG_CANT_LOAD_SAMPLE);
        end_program(2);
    }
    plat::WindowHandle w = open_goal_window();
    set_title(0, SAMPLE_TITLE);
    read_chart_head();
    goals::show_goal_display(w);
    load_with_busy_box();
    set_title(0, SAMPLE_TITLE);
    close_goal_window(w);
    return 0;
}

// The settings name no chart: a blank one for `year`. When the directory is
// full (only a damaged file says so) its first chart is opened instead.
bool blank_chart(int year) {
    if (!create_chart(BLANK_CHART_TITLE, year)) {
        settings.current_chart = 0;
        return false;
    }
    return true;
}

void open_named_chart() {
    int n = settings.current_chart;
    current.file_name = chart_file_name(n);
    bool listed = n >= 0 && n < MAX_CHARTS && directory.titles[static_cast<std::size_t>(n)][0];
    current.title = listed ? text_of(directory.titles[static_cast<std::size_t>(n)]) : NO_NAME_TITLE;
    read_chart_head();
    if (!unlock_or_pick_chart()) read_chart_head();
    plat::WindowHandle w = nullptr;
    if (current.header.show_goals) {
        w = open_goal_window();
        goals::show_goal_display(w);
    }
    load_with_busy_box();
    close_goal_window(w);
    offer_recovery();
    app::show_chart_title();
}

// A chart the settings name that the directory does not list and that has no
// file: a creation whose chart file could not be written (a full disk), whose
// settings were written all the same (Save Changes of the options).
bool unfinished_chart(int n) {
    if (n < 0 || n >= MAX_CHARTS) return false;
    bool listed = n <= directory.last_index && directory.titles[static_cast<std::size_t>(n)][0];
    return !listed && !plat::file_exists(chart_file_name(n));
}
}  // namespace

int open_current_chart(int year) {
    if (!settings_exist()) return first_run();
    read_settings();
    if (!lock_data_directory()) return CHARTS_IN_USE;
    read_directory();
    // Rather than the file problem box at every start: the first chart listed,
    // or a blank one when the directory lists none.
    if (unfinished_chart(settings.current_chart))
        settings.current_chart = static_cast<std::int16_t>(directory.last_index >= 0 ? 0 : NO_CHART);
    if (settings.current_chart == NO_CHART && blank_chart(year)) return 0;
    open_named_chart();
    return 0;
}
}  // namespace chart
