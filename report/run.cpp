// The report run: the selection form, the destination, the page layout and the
// reports month by month. A printer problem anywhere in a report comes back to
// the selection form as a PrintAborted exception.
#include "report/run.h"

#include <string>

#include "chart/calendar.h"
#include "platform/fields.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "report/exercise.h"
#include "report/output.h"
#include "report/weight.h"
#include "ui/colours.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/text.h"

namespace report {
namespace {
using Report = std::int16_t (*)(int month, plat::WindowHandle w, std::int16_t to_screen);

struct RunKind {
    const char* title;
    Report report;
};
const RunKind KINDS[] = {
    {" Monthly Weight Reports ", &weight_report},
    {" Monthly Exercise Reports ", &exercise_report},
};

constexpr const char* HINT = "Select month by entering number associated with it.";

// Results of the "What's next?" menu.
enum class NextChoice { Print = 1, PageLayout = 2, Cancel = 3, Esc = ui::MENU_ESC };

// clang-format off
ui::MenuTable next_table{
    nullptr, 0, -1, 1, 3,
    {
        {1, 5, "What's next?", "", 0},
        {3, 3, "Begin Printing ", "Start Printing Monthly Reports.", NextChoice::Print},
        {4, 3, "Set Page Layout", "Adjust lines per page, top and bottom margins.", NextChoice::PageLayout},
        {5, 3, "Cancel Printing", "Do not print reports.", NextChoice::Cancel},
        {ui::MENU_END, ui::MENU_END, "", "", ui::MENU_END},
    }};
// clang-format on

// Drops the run's print job on every way out that did not submit it, so no
// spooler is left waiting for text.
struct PrintJob {
    ~PrintJob() { plat::printer().end_job(false); }
};

plat::Field month_field(int col, const char* prompt, std::int16_t* value, std::string* text) {
    plat::Field f = plat::wn_gint(8, col, prompt, value, 2, 1, 12, text);
    f.field_attr = ui::colours.bright_bar;
    f.fill = '_';
    return f;
}

void set_page_layout() {
    plat::WindowHandle w = ui::open_dialog(6, 15, 60, 13);
    plat::wn_title(w, " Set Page Layout ");
    plat::wn_bordertext(w, " F1: Help   ESC: Cancel ", plat::BorderPos::BottomRight);
    plat::wn_puts(w, 1, 11, "Common Paper Sizes Using 6 Lines/Inch");
    plat::wn_puts(w, 3, 9, "  Lettter:  66 lines    Legal:  84 lines");
    plat::wn_puts(w, 4, 9, "Executive:  63 lines       A4:  70 lines");
    plat::wn_puts(w, 6, 5, "Laser printer may require footer line set to 59.");
    PageLayout& layout = reports.layout;
    PageLayout edited = layout;
    std::string top = std::to_string(layout.top_margin), margin = std::to_string(layout.footer_margin),
                line = std::to_string(layout.footer_line);
    const std::string margin_help = "Margin:  0 thru 20 lines";
    plat::Form form;
    form.fields = {
        plat::wn_gint(9, 13, "Top Margin: ", &edited.top_margin, 2, 0, 20, &top,
                      "Lines between top of page and body.", margin_help),
        plat::wn_gint(9, 31, "Footer Margin: ", &edited.footer_margin, 2, 0, 20, &margin,
                      "Lines between body and footer.", margin_help),
        plat::wn_gint(10, 13, "Place Footer On Line Number: ", &edited.footer_line, 3, 56, 127, &line,
                      "Footer:  the \"FitLedger\" printed on bottom of each page.", "Lines:  56 thru 127"),
    };
    for (plat::Field& f : form.fields) {
        f.field_attr = ui::colours.bright_bar;
        f.fill = '_';
    }
    if (plat::wm_frmget(w, form) == 1) layout = edited;
    plat::wn_close(w);
}

// Screen: one report window for all the months, each month's lines after the last's.
void reports_to_screen(const RunKind& k, int first, int last) {
    plat::WindowHandle w =
        ui::open_window(plat::WinKind::Plain, 1, 0, 80, 23, ui::colours.menu, ui::colours.menu_border);
    for (int m = first; m <= last; ++m) k.report(m, w, 1);
    plat::wn_close(w);
}

// Printer: every month in one job, submitted at the end. False when the job
// failed (its message has been shown).
bool reports_to_printer(const RunKind& k, int first, int last, plat::WindowHandle w) {
    PrintJob job;
    try {
        for (int m = first; m <= last; ++m) k.report(m, w, 0);
    } catch (const PrintAborted&) {
        return false;
    }
    if (plat::printer().end_job(true)) return true;
    // The spooler refused the job: the same message as a printer off line.
    abandon_printing(PrinterStatus::IoError);
    return false;
}
}  // namespace

bool choose_page_layout() {
    for (;;) {
        const auto choice =
            static_cast<NextChoice>(ui::run_menu(plat::WinKind::Shadow, 6, 35, 20, 7, ui::colours.menu,
                                                 ui::colours.menu_border, next_table, true));
        if (choice == NextChoice::Print) return true;
        if (choice != NextChoice::PageLayout) return false;
        set_page_layout();
    }
}

void run_monthly_reports(int kind) {
    if (kind < 0 || kind > 1) return;
    const RunKind& k = KINDS[kind];
    std::int16_t first = chart::cal.current_month, last = first;
    std::string first_text = std::to_string(first), last_text = first_text;

    plat::WindowHandle w = ui::open_dialog(4, 12, 60, 13);
    plat::wn_title(w, k.title);
    plat::wn_bordertext(w, " RET: Ok   ESC: Cancel ", plat::BorderPos::BottomRight);
    plat::wn_puts(w, 2, 16, "Select Month(s) To Report.");
    plat::wn_puts(w, 4, 10, "1. Jan     2. Feb     3. Mar     4. Apr");
    plat::wn_puts(w, 5, 10, "5. May     6. Jun     7. July    8. Aug");
    plat::wn_puts(w, 6, 10, "9. Sept   10. Oct    11. Nov    12. Dec");
    plat::Form form;
    form.fields = {month_field(13, "First Month: ", &first, &first_text),
                   month_field(31, "Last Month: ", &last, &last_text)};

    // A failed print comes back here, with the months last entered.
    for (;;) {
        ui::show_status("Select and print monthly report(s).");
        plat::wn_putsa(w, 11, 5, HINT, ui::colours.bright_bar);
        if (plat::wm_frmget(w, form) != 1) break;
        release_graph_lines();
        if (last < first) {
            plat::wn_putsa(w, 11, 5, "First Month must be earlier or same as Last Month. ",
                           ui::colours.red_on_bar);
            plat::wn_putsa(w, 12, 16, " Press Any Key to Continue ", ui::colours.red_on_bar);
            plat::wait_key();
            plat::wn_puts(w, 12, 16, ABORT_HINT);
            continue;
        }
        if (ui::ask_confirm(ui::Question::Destination)) {  // the screen
            reports_to_screen(k, first, last);
            break;
        }
        if (!choose_page_layout()) break;
        if (reports_to_printer(k, first, last, w)) break;
    }
    release_graph_lines();
    plat::wn_close(w);
}
}  // namespace report
