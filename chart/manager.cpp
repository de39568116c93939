// The chart manager menu and its dialogs.
#include "chart/manager.h"

#include <array>
#include <cstdio>
#include <span>
#include <string>

#include "chart/calendar.h"
#include "chart/create.h"
#include "chart/datadir.h"
#include "chart/deletion.h"
#include "chart/files.h"
#include "chart/model.h"
#include "chart/password.h"
#include "chart/sync.h"
#include "chart/title.h"
#include "platform/dos.h"
#include "platform/fields.h"
#include "platform/window.h"
#include "ui/colours.h"
#include "ui/companion.h"
#include "ui/list_rows.h"
#include "ui/list_view.h"
#include "ui/menu.h"
#include "ui/messages.h"

namespace chart {
namespace {
constexpr const char* CANCEL_HELP = " RET: Ok   ESC: Cancel ";
constexpr const char* EMPTY_DIRECTORY_TITLE = "*EMPTY CHART DIRECTORY*";
constexpr const char* ENABLE_TEXT = "9. Enable Password    ";
constexpr const char* DISABLE_TEXT = "9. Disable Password   ";
constexpr int PICK_ROW_WIDTH = 33;
constexpr int TITLE_WIDTH = 27;

// Results of the manager menu.
enum class ManagerChoice {
    Save = 1,
    Create = 2,
    Select = 3,
    Rename = 4,
    Delete = 5,
    MakeDirectory = 6,
    ChangePath = 7,
    DefinePassword = 8,
    SwitchProtection = 9,
    Guide = 10,
    Esc = ui::MENU_ESC,
};

// clang-format off
ui::MenuTable manager_table{
    nullptr, 0, -1, 1, 10,
    {
        {1, 4, "- MANAGER MENU -", "", 0},
        {3, 1, "1. Save Current       ", "Save entries made to Current Chart.", ManagerChoice::Save},
        {4, 1, "2. Create New Chart   ", "Start a new Personal Entry Chart.", ManagerChoice::Create},
        {5, 1, "3. Change Current     ", "Make another chart the Current Chart.", ManagerChoice::Select},
        {6, 1, "4. Rename a Chart     ", "Change name of a Chart.", ManagerChoice::Rename},
        {7, 1, "5. Delete a Chart     ", "Select a Chart for removal.", ManagerChoice::Delete},
        {9, 1, "6. Make Data Directory", " Define DOS path to Current Chart Data Directory", ManagerChoice::MakeDirectory},
        {10, 1, "7. Change Data Path   ", " Change Current Chart Data Directory", ManagerChoice::ChangePath},
        {12, 1, "8. Define Password    ", " Create or Edit Current Chart's Password", ManagerChoice::DefinePassword},
        {13, 1, ENABLE_TEXT, " Switch Current Chart Password Protection ON or OFF", ManagerChoice::SwitchProtection},
        {15, 1, "U.    User Guide      ", "Topical details.  Factoids.  Navigational help.", ManagerChoice::Guide},
        {18, 3, "ESC to Exit Menu", "", 0},
        {ui::MENU_END, ui::MENU_END, "", "", ui::MENU_END},
    }};
// clang-format on

// Results of the delete question.
enum class DeleteChoice { Remove = 1, Cancel = 2, Esc = ui::MENU_ESC };
constexpr std::size_t DELETE_TITLE_LINE = 1;  // the label that shows the chart's title

// clang-format off
ui::MenuTable delete_question{
    nullptr, 0, -1, 2, 3,
    {
        {0, 7, "Ok to Delete Personal Chart?", "", 0},
        {2, 3, "123456789 123456789 1234567?", "", 0},
        {4, 3, "Y. Yes, Remove", " Remove Personal Chart from Directory. ", DeleteChoice::Remove},
        {4, 25, "N. No, Cancel", " Abort cancel operation and go back to Manager Menu. ", DeleteChoice::Cancel},
        {ui::MENU_END, ui::MENU_END, "", "", ui::MENU_END},
    }};
// clang-format on

std::string title_of(int n) { return text_of(directory.titles[static_cast<std::size_t>(n)]); }

bool listed(int n) { return n >= 0 && n <= directory.last_index; }

void set_protection_text() {
    ui::item_with(manager_table, ManagerChoice::SwitchProtection).text =
        current.header.password_on ? DISABLE_TEXT : ENABLE_TEXT;
}

void switch_protection() {
    current.header.password_on = current.header.password_on ? 0 : 1;
    current.chart_changed = true;
}

// Row n of the pick list: its number and the title, blanks to 33 characters.
bool build_pick_rows() {
    for (int n = 0; n < MAX_CHARTS; ++n) {
        char* row = ui::alloc_row(n);
        if (!row) {
            ui::memory_problem(ui::MemoryFor::DayRecord);
            ui::free_rows(0, MAX_CHARTS);
            return false;
        }
        std::string title = listed(n) ? title_of(n) : "";
        std::snprintf(row, ui::ROW_BYTES, "%2d.  %-*.*s", n + 1, PICK_ROW_WIDTH - 5, PICK_ROW_WIDTH - 5,
                      title.c_str());
    }
    return true;
}

// Removes chart n from the files and the directory. A deletion cut short by a
// failed write has moved some charts and not others: nothing of that directory
// may be shown or written until it is finished, which the next reading of the
// directory does, so the program ends (a changed Current Chart is kept beside
// its file, wherever that is now).
void remove_chart(int n) {
    switch (delete_chart_files(n)) {
        case DeletionResult::Done: break;
        case DeletionResult::NothingChanged:
            ui::show_message(ui::Tone::Caution, ui::MessageCode::WriteFailed);
            return;
        case DeletionResult::CutShort:
            ui::show_message(ui::Tone::Caution, ui::MessageCode::WriteFailed);
            ui::file_problem(deletion_file_name(data_directory()));
    }
    if (directory.last_index < 0) {
        current.title = EMPTY_DIRECTORY_TITLE;
        chart::show_chart_title_direct();
        // The chart held stays until the chart menu is left; it is deleted, so
        // there is nothing of it left to offer for saving, now or after more edits.
        current.chart_changed = false;
        current.file_name.clear();
    }
}
}  // namespace

int pick_chart(const std::string& title, const std::string& status) {
    refresh_directory();  // the charts as another machine may have left them
    plat::WindowHandle frame = ui::open_dialog(4, 22, 48, 9);
    plat::wn_title(frame, title);
    ui::show_status(status);
    plat::wn_puts(frame, 7, 1, text_of(settings.data_path));
    plat::wn_bordertext(frame, " RET: Ok    ESC: Cancel    F1: Help ", plat::BorderPos::BottomCentre);
    if (!build_pick_rows()) {
        plat::wn_close(frame);
        return ui::LIST_CANCELLED;
    }
    plat::WindowHandle list =
        ui::open_window(plat::WinKind::Plain, 6, 31, PICK_ROW_WIDTH, 5, ui::colours.menu, ui::colours.menu);
    int r = ui::list_view(0, MAX_CHARTS, ui::StartMode::AtTop, 5, ui::row_texts(MAX_CHARTS), list,
                          ui::colours.menu, nullptr, 0, 0, 0);
    plat::wn_close(list);
    plat::wn_close(frame);
    ui::free_rows(0, MAX_CHARTS);
    return r;
}

int select_chart() {
    int n = pick_chart(" Select Current Chart ", "PRESS RETURN TO MAKE CHART UNDER BAR THE CURRENT CHART");
    if (!listed(n)) return 0;
    // The chart picked may have moved (or gone) on another machine meanwhile.
    n = follow_chart(refresh_directory(), n);
    if (!listed(n)) return 0;
    const std::string old_title = current.title, old_file = current.file_name;
    ui::menus_changed = true;
    save_if_changed();
    if (current.chart_changed) return 0;  // its save failed: it stays current, edits and all
    if (new_chart_unwritten()) {
        if (n == settings.current_chart) return 0;  // nothing on disk to read it from
        forget_unwritten_chart();
    }
    release_days();
    clear_goal_texts();
    current.title = title_of(n);
    current.file_name = chart_file_name(n);
    load_chart();
    if (current.header.password_on && !ask_password()) {
        current.title = old_title;
        current.file_name = old_file;
        load_chart();
        return 0;
    }
    chart::show_chart_title_direct();
    settings.current_chart = static_cast<std::int16_t>(n);
    write_settings();
    compute_chart_stats();
    return 1;
}

bool unlock_or_pick_chart() {
    if (!current.header.password_on || ask_password()) return true;
    while (!select_chart()) {}
    return false;
}

void rename_chart() {
    int n = pick_chart(" Select for Renaming ", "PRESS RETURN TO RENAME CHART UNDER BAR");
    if (!listed(n)) return;
    plat::WindowHandle w = ui::open_dialog(4, 20, 45, 5);
    plat::wn_title(w, " Rename Chart ");
    plat::wn_bordertext(w, CANCEL_HELP, plat::BorderPos::BottomRight);
    const std::string old_title = title_of(n);
    plat::wn_puts(w, 1, 6, "Old:  " + old_title);
    std::array<char, TITLE_WIDTH + 1> typed{};
    set_text(typed, old_title);
    plat::Form form{{plat::wn_gtext(3, 6, "New:  ", typed, TITLE_WIDTH)}};
    form.fields[0].prompt_attr = ui::colours.bar;
    form.fields[0].fill = '_';
    int accepted = plat::wm_frmget(w, form);
    plat::wn_close(w);
    if (accepted != 1) return;
    // The chart picked may have moved (or gone) on another machine meanwhile.
    n = follow_chart(refresh_directory(), n);
    if (!listed(n)) return;
    const std::string new_title = field_text(typed);
    const ChartDirectory before = directory;
    set_text(directory.titles[static_cast<std::size_t>(n)], new_title);
    if (!write_directory()) {
        directory = before;  // the file keeps the old title, and so does the list
        return;
    }
    if (n == settings.current_chart) {
        current.title = new_title;
        chart::show_chart_title_direct();
    }
}

namespace {
// The Current Chart goes only when it is alone (message 5 otherwise).
bool may_delete(int n) {
    if (n != settings.current_chart || directory.last_index == 0) return true;
    ui::show_message(ui::Tone::Caution, ui::MessageCode::DeleteAlone);
    return false;
}
}  // namespace

void delete_chart() {
    int n = pick_chart(" Select for Deleting ", "PRESS RETURN TO DELETE CHART UNDER BAR");
    if (!may_delete(n) || !listed(n)) return;
    delete_question.items[DELETE_TITLE_LINE].text = title_of(n);
    const auto choice =
        static_cast<DeleteChoice>(ui::run_menu(plat::WinKind::Shadow, 7, 25, 40, 6, ui::colours.alert,
                                               ui::colours.alert_border, delete_question, true));
    if (choice != DeleteChoice::Remove) return;
    // Another machine may have moved it, deleted it or added a chart meanwhile;
    // what it wrote into this chart since it was read here is kept aside.
    n = follow_chart(refresh_directory(), n);
    if (!listed(n) || !may_delete(n) || !keep_days_changed_elsewhere(n)) return;
    remove_chart(n);
}

void create_chart_dialog() {
    if (directory.last_index >= MAX_CHARTS - 1) {
        ui::show_message(ui::Tone::Caution, ui::MessageCode::CantCreate);
        return;
    }
    // Too little room is refused without a word (message 7 speaks of the far
    // larger need of a Data Directory); only a free space that cannot be told
    // shows its message.
    if (!enough_space(NEW_CHART_SPACE, data_directory())) return;
    plat::WindowHandle w = ui::open_dialog(4, 20, 45, 4);
    plat::wn_title(w, " Create Personal Chart ");
    plat::wn_bordertext(w, CANCEL_HELP, plat::BorderPos::BottomRight);
    std::array<char, TITLE_WIDTH + 1> title{};
    int year = chart::cal.today.year;
    std::string year_text = std::to_string(year);
    // Charts of this century are made today: the calendar holds to 2099.
    plat::Form form{{
        plat::wn_gtext(1, 5, "Title:  ", title, TITLE_WIDTH, " Example:  Tobin's Own (1991 personal) "),
        plat::wn_gint(3, 5, "For The Year:  ", &year, 4, 1900, 2099, &year_text,
                      " Lose 2 lbs a week and that's 104 lbs for the year! ",
                      " Year can range from 1900 thru 2099. "),
    }};
    for (plat::Field& f : form.fields) {
        f.prompt_attr = ui::colours.bar;
        f.fill = '_';
    }
    int accepted = plat::wm_frmget(w, form);
    plat::wn_close(w);
    if (accepted != 1) return;
    create_chart(field_text(title), year);
}

void manager_menu() {
    ui::menus_changed = false;
    set_protection_text();
    for (;;) {
        const auto choice = static_cast<ManagerChoice>(ui::run_submenu(manager_table));
        ui::menus_changed = false;
        switch (choice) {
            case ManagerChoice::Esc: return;
            case ManagerChoice::Save:
                // The deleted only chart, still held, has no file to go to: nothing to save.
                if (current.chart_changed && !current.file_name.empty()) save_if_changed();
                else ui::show_message(ui::Tone::Plain, ui::MessageCode::NotChanged);
                break;
            case ManagerChoice::Create: create_chart_dialog(); break;
            case ManagerChoice::Select:
                if (select_chart()) offer_recovery();
                break;
            case ManagerChoice::Rename: rename_chart(); break;
            case ManagerChoice::Delete: delete_chart(); break;
            case ManagerChoice::MakeDirectory: make_data_directory(); break;
            case ManagerChoice::ChangePath: change_data_path(); break;
            case ManagerChoice::DefinePassword: edit_password(); break;
            case ManagerChoice::SwitchProtection: switch_protection(); break;
            case ManagerChoice::Guide: ui::run_user_guide(); break;
        }
        // The protection item follows the chart now current, whichever action made it so.
        set_protection_text();
        ui::menus_changed = true;
        chart::show_chart_title_direct();
    }
}
}  // namespace chart
