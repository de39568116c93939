// Start-up, the main menu loop, the exit confirmation and the shutdown.
#include "app/program.h"

#include "app/charts.h"
#include "app/screens.h"
#include "chart/calendar.h"
#include "chart/files.h"
#include "chart/model.h"
#include "chart/sync.h"
#include "cli/csv.h"  // sideways: days a save keeps aside are written in the export's CSV
#include "daily/entry_screen.h"
#include "exercise/catalogue.h"
#include "exercise/field_texts.h"
#include "platform/dos.h"
#include "platform/fields.h"
#include "platform/hangup.h"
#include "platform/progdir.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "platform/window.h"
#include "report/output.h"
#include "review/reviews.h"
#include "ui/areas.h"
#include "ui/colours.h"
#include "ui/companion.h"
#include "ui/list_rows.h"
#include "ui/menu.h"
#include "ui/messages.h"

namespace app {
namespace {
// Results of the main menu.
enum class MainChoice { Charts = 1, Help = 5, Guide = 6, Exit = 7, Esc = ui::MENU_ESC };

// clang-format off
ui::MenuTable main_menu{
    nullptr, 0, -1, 1, 4,
    {
        {1, 5, "- MAIN MENU -", "", 0},
        {3, 1, "P. Personal Charts    ", "Analyze, update and manage charts.  Configure program options.", MainChoice::Charts},
        {7, 1, "H.  Help & Information", "Screen help.  Plus, the benefits of Aerobic Exercise.", MainChoice::Help},
        {8, 1, "U.    User Guide      ", "Topical details.  Factoids.  Navigational help.", MainChoice::Guide},
        {9, 1, "E.    Exit to DOS     ", "Quit Program", MainChoice::Exit},
        {13, 2, "Position Cursor With", "", 0},
        {14, 3, "Arrow Keys Or Menu", "", 0},
        {15, 3, "Item Number/Letter", "", 0},
        {17, 2, "Return Selects Item", "", 0},
        {19, 2, "ESC to Exit Program", "", 0},
        {ui::MENU_END, ui::MENU_END, "", "", ui::MENU_END},
    }};
// clang-format on

// " Exit Program? [YES/No] ": true when the user keeps the "y".
bool confirm_exit() {
    ui::show_status("Quit Program");
    return ui::confirm_box(10, 20, 35, " Exit Program? [YES/No] ");
}

void main_menu_loop() {
    for (;;) {
        plat::wn_puts(ui::areas.title, 0, 30, "     The Personal Aerobic Exercise Log Book");
        const auto choice =
            static_cast<MainChoice>(ui::run_menu(plat::WinKind::Bordered, 1, 0, 24, 21, ui::colours.menu,
                                                 ui::colours.menu_border, main_menu, false));
        switch (choice) {
            case MainChoice::Charts: open_charts(); break;
            case MainChoice::Help: help_screens(); break;
            case MainChoice::Guide: ui::run_user_guide(); break;
            case MainChoice::Exit:
            case MainChoice::Esc:
                if (confirm_exit()) return;
                break;
        }
    }
}
}  // namespace

void shutdown_screen() {
    daily::entry.scratch_day.reset();
    close_screen_areas(ui::areas);
    plat::kit_stop();
    plat::clear_screen(0x07);
}

int run_program() {
    ui::menus_changed = false;
    for (auto& slot : chart::current.days) slot.reset();
    plat::kit_set_delay(100);
    daily::entry.scratch_day = std::make_unique<chart::DayEntry>();
    plat::clear_screen(0x07);
    plat::kit_start();
    plat::kit_set_entry_hooks(&ui::entry_error_box, &ui::entry_help_box);
    chart::set_days_text(&cli::csv::write_chart);
    ui::set_colours();
    splash_screen();
    chart::cal.today = plat::today();
    // Temporary files of a settings save that was killed half-way.
    plat::remove_stale_temp_files(plat::program_file("."), chart::SETTINGS_FILE);
    ui::areas = ui::open_screen_areas(" FitLedger v1.00 ");
    main_menu_loop();
    shutdown_screen();
    exit_screen();
    return 0;
}

void reset_program_state() {
    plat::places = plat::ProgramPlaces{};
    plat::kit_reset();
    ui::reset_menus();
    ui::areas = ui::ScreenAreas{};
    ui::colours = ui::Colours{};
    ui::reset_message_state();
    chart::reset_chart_state();
    chart::reset_file_state();
    reset_chart_menus();
    chart::reset_calendar();
    exercise::reset_catalogue();
    exercise::reset_field_texts();
    ui::reset_list_rows();
    review::reset_reviews();
    daily::reset_entry_state();
    report::reset_report_state();
}

namespace {
// The program ends before the user could answer "Save Changes?": the changed
// chart goes to its recovery file, never over the chart itself.
void keep_work() {
    daily::hang_day_in_progress();
    chart::keep_unsaved_chart();
}
}  // namespace

int run_guarded() {
    try {
        return run_program();
    } catch (const ui::ProgramExit& e) {
        keep_work();
        plat::kit_stop();
        return e.code;
    } catch (const plat::TerminalGone& gone) {
        keep_work();
        plat::kit_stop();
        return 128 + gone.signal;
    } catch (...) {
        // The terminal's input ended (a window closed before its signal came) or
        // another fault: the terminal layer reports it once the chart is kept.
        keep_work();
        throw;
    }
}

int main_entry() {
    return plat::run_on_terminal(
        &run_guarded,
        "fitledger: needs a terminal (standard input and output must be a terminal); "
        "see fitledger --help for the commands that work without one");
}
}  // namespace app
