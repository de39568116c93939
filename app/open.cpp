// Opening the Current Chart: the first run with the sample chart, a blank chart
// when the settings name none, or the chart the settings name.
#include "app/open.h"

#include "app/program.h"
#include "chart/create.h"
#include "chart/datadir.h"
#include "chart/files.h"
#include "chart/format.h"
#include "chart/manager.h"
#include "chart/model.h"
#include "chart/title.h"
#include "goals/display.h"
#include "platform/dos.h"
#include "platform/progdir.h"
#include "platform/window.h"
#include "ui/colours.h"
#include "ui/menu.h"
#include "ui/messages.h"

namespace app {
namespace {
constexpr const char* NO_NAME_TITLE = "*** CHART WITH NO NAME ***";

[[noreturn]] void end_program(int code) {
    app::shutdown_screen();
    throw ui::ProgramExit{code};
}

// The window the goal display is shown in while the chart's days are read.
plat::WindowHandle open_goal_window() {
    plat::WindowHandle w =
        plat::wn_open(plat::WinKind::Grow, 0, 0, 78, 23,
                      static_cast<std::uint8_t>(ui::colours.screen_hue * 16 + 7), ui::colours.value);
    if (!w) ui::memory_problem(ui::MemoryFor::Window);
    return w;
}

void load_with_busy_box() {
    ui::busy_box(ui::Busy::Show);
    chart::load_chart();
    ui::busy_box(ui::Busy::Remove);
}

void close_goal_window(plat::WindowHandle w) {
    if (!w) return;
    ui::press_any_key(w);
    plat::wn_close(w);
}

void set_title(int n, const char* title) {
    chart::set_text(chart::directory.titles[static_cast<std::size_t>(n)], title);
    chart::current.title = title;
}

// The settings name no chart: a blank one for `year`. When the directory is
// full (only a damaged file says so) its first chart is opened instead.
bool blank_chart(int year) {
    if (!chart::create_chart(chart::BLANK_CHART_TITLE, year)) {
        chart::settings.current_chart = 0;
        return false;
    }
    return true;
}

// The sample whole as chart 0, then the directory listing it, the settings
// naming it last: a kill or a failure on the way leaves a first run to do
// again, never a listed chart without its days.
void install_sample() {
    chart::release_days();
    chart::current.file_name = chart::chart_file_name(0);
    // A direct copy: no command line goes through a shell.
    const std::string sample = plat::program_file(chart::SAMPLE_FILE);
    if (!plat::copy_file(sample, chart::current.file_name, chart::format::CHART_MAX_BYTES)) {
        ui::show_message(ui::Tone::Caution, ui::MessageCode::CantLoadSample);
        end_program(2);
    }
    chart::directory.last_index = 0;
    set_title(0, chart::SAMPLE_TITLE);
    chart::settings.current_chart = 0;
    // Message 12 has said why.
    if (!chart::write_directory() || !chart::write_settings()) end_program(1);
}

int first_run(int year) {
    if (!chart::init_data_directory()) end_program(1);
    if (!chart::lock_data_directory()) return CHARTS_IN_USE;
    // A directory taken over from a first run killed half-way may hold its
    // temporary files.
    plat::remove_stale_temp_files(chart::data_directory(), "FITLEDGR.");
    if (!plat::file_exists(plat::program_file(chart::SAMPLE_FILE))) {
        ui::show_message(ui::Tone::Caution, ui::MessageCode::NoSample);
        // Written as every new chart is: its file, the directory, the settings.
        blank_chart(year);
        return 0;
    }
    install_sample();
    plat::WindowHandle w = open_goal_window();
    chart::read_chart_head();
    goals::show_goal_display(w);
    load_with_busy_box();
    set_title(0, chart::SAMPLE_TITLE);
    close_goal_window(w);
    return 0;
}

void open_named_chart() {
    int n = chart::settings.current_chart;
    chart::current.file_name = chart::chart_file_name(n);
    bool listed = n >= 0 && n < chart::MAX_CHARTS && chart::directory.titles[static_cast<std::size_t>(n)][0];
    chart::current.title =
        listed ? chart::text_of(chart::directory.titles[static_cast<std::size_t>(n)]) : NO_NAME_TITLE;
    chart::read_chart_head();
    if (!chart::unlock_or_pick_chart()) chart::read_chart_head();
    plat::WindowHandle w = nullptr;
    if (chart::current.header.show_goals) {
        w = open_goal_window();
        goals::show_goal_display(w);
    }
    load_with_busy_box();
    close_goal_window(w);
    chart::offer_recovery();
    chart::show_chart_title();
}

// A chart the settings name that the directory does not list and that has no
// file: a creation whose chart file could not be written (a full disk), whose
// settings were written all the same (Save Changes of the options).
bool unfinished_chart(int n) {
    if (n < 0 || n >= chart::MAX_CHARTS) return false;
    bool listed = n <= chart::directory.last_index && chart::directory.titles[static_cast<std::size_t>(n)][0];
    return !listed && !plat::file_exists(chart::chart_file_name(n));
}
}  // namespace

int open_current_chart(int year) {
    if (!chart::settings_exist()) return first_run(year);
    chart::read_settings();
    if (!chart::lock_data_directory()) return CHARTS_IN_USE;
    chart::read_directory();
    // Rather than the file problem box at every start: the first chart listed,
    // or a blank one when the directory lists none.
    if (unfinished_chart(chart::settings.current_chart))
        chart::settings.current_chart =
            static_cast<std::int16_t>(chart::directory.last_index >= 0 ? 0 : chart::NO_CHART);
    if (chart::settings.current_chart == chart::NO_CHART && blank_chart(year)) return 0;
    open_named_chart();
    return 0;
}
}  // namespace app
