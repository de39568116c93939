// Report lines to the screen or the printer, the printer's statuses, the graph
// lines and the texts both monthly reports share.
#include "report/output.h"

#include <new>

#include "chart/calendar.h"
#include "chart/model.h"
#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "ui/colours.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/text.h"

namespace report {
namespace {
// Carries report text to a window or, character by character, to the printer, and supplies the
// month data and texts the reports build their lines from. Page text goes out through report_line;
// on the printer that leads through print_to_lpt1 and wait_ready, and a status other than Sent
// ends the run by abandon_printing and a thrown PrintAborted. The page layout and the graph lines
// are held in the shared reports object, while month data is read from the current chart.
constexpr const char* PRINTER_MESSAGES[] = {
    "",
    "Report printing process has been aborted.",
    "Printer (LPT1) trouble:  check paper, power, cables, etc.",
    "Printer (LPT1) is not ready!",
    "Trouble printing (LPT1).  Is the printer on-line?",
};
// Six weeks, 83 characters. A 31-day month beginning on Saturday takes 62 of them from position
// 12, so the text suffices.
constexpr std::string_view INITIALS =
    "S M T W T F S S M T W T F S S M T W T F S S M T W T F S S M T W T F S S M T W T F S";

// A status with a message: any but Sent.
bool is_problem(PrinterStatus status) {
    const int n = static_cast<int>(status);
    return n >= 1 && n <= 4;
}

// Waits until the printer takes a character; the status of why it will not.
PrinterStatus wait_ready() {
    plat::Printer& p = plat::printer();
    for (;;) {
        // Bits 1 and 2 are dropped, as the comparison with PRN_READY below is exact.
        std::uint8_t st = p.status() & 0xF9;
        // Tested before the printer's bits, so a key stops the run whether the printer is ready or
        // in trouble.
        if (plat::key_waiting()) return PrinterStatus::Key;  // the key stays for the caller to discard
        if (st & plat::PRN_TIMEOUT) return PrinterStatus::Timeout;
        if (st & plat::PRN_IO_ERROR) return PrinterStatus::IoError;
        if (st & plat::PRN_OUT_OF_PAPER) return PrinterStatus::NoPaper;
        if (!(st & plat::PRN_SELECTED)) return PrinterStatus::IoError;
        if (st == plat::PRN_READY) return PrinterStatus::Sent;
        // Selected and without an error but not ready yet: ask again, with no limit on the number
        // of tries.
        plat::idle();
    }
}
}  // namespace

void reset_report_state() {
    release_graph_lines();
    reports = ReportState{};
}

std::int16_t report_line(std::string_view text, std::int16_t to_screen, plat::WindowHandle w) {
    // The text goes in as an argument with its length, so a percent sign in it ("5% Elv") prints
    // as it is and no closing null is needed.
    if (to_screen)
        return static_cast<std::int16_t>(
            plat::wn_printf(w, "%.*s", static_cast<int>(text.size()), text.data()));
    const PrinterStatus status = print_to_lpt1(text);
    if (status == PrinterStatus::Sent) return 0;
    abandon_printing(status);
    throw PrintAborted{};
}

// Overwrites in place, a line feed within the line included; a column below 1 writes nothing.
void put_at_column(std::string& line, std::string_view text, int column) {
    if (column < 1) return;
    std::size_t at = static_cast<std::size_t>(column - 1);
    for (std::size_t i = 0; i < text.size() && at + i < line.size(); ++i) line[at + i] = text[i];
}

// An empty text returns Sent without asking the printer. When a problem stops the text, the
// characters before it have already been sent.
PrinterStatus print_to_lpt1(std::string_view text) {
    plat::Printer& p = plat::printer();
    for (char ch : text) {
        const PrinterStatus status = wait_ready();
        if (status != PrinterStatus::Sent) return status;
        if (ch == '\n') p.send('\r');
        p.send(static_cast<std::uint8_t>(ch));
    }
    return PrinterStatus::Sent;
}

const char* printer_message(PrinterStatus status) {
    return is_problem(status) ? PRINTER_MESSAGES[static_cast<int>(status)] : "";
}

void show_printer_problem(PrinterStatus status) {
    if (!is_problem(status)) return;
    plat::backend().beep();
    ui::show_alert(printer_message(status));
}

void abandon_printing(PrinterStatus status) {
    // Nothing of the run reaches the printer once it has failed.
    plat::printer().end_job(false);
    release_graph_lines();
    // wait_ready leaves the pressed key waiting, so the keyboard is emptied before the message box
    // comes up.
    plat::discard_keys();
    show_printer_problem(status);
}

void release_graph_lines() {
    for (auto& slot : reports.graph_lines) slot.reset();
}

bool obtain_graph_lines() {
    // One more try after the memory message; a report that cannot have them ends.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool all = true;
        for (auto& slot : reports.graph_lines) {
            // A count of 1 spoils the first try and the second can succeed; a count of 2 spoils
            // both, and the memory message is shown twice.
            if (reports.refuse_graph_lines > 0) {
                --reports.refuse_graph_lines;
                all = false;
                break;
            }
            slot.reset(new (std::nothrow) GraphLine{});
            if (!slot) {
                all = false;
                break;
            }
        }
        if (all) return true;
        // Lines already obtained in this try are given back before the message.
        release_graph_lines();
        ui::memory_problem(ui::MemoryFor::Window);
    }
    return false;
}

std::string centred(std::string_view text, int n) {
    int len = static_cast<int>(text.size());
    if (len >= n) return std::string(text);
    // "Printing January Report." has 24 characters: in 27 it gets 1 blank on the left and 2 on the
    // right.
    int left = (n - len) / 2;
    return std::string(static_cast<std::size_t>(left), ' ') + std::string(text) +
           std::string(static_cast<std::size_t>(n - len - left), ' ');
}

// weekday has to be 0 to 6. Each day takes two characters, so the result ends in a blank.
std::string weekday_initials(int weekday, int days) {
    return std::string(
        INITIALS.substr(static_cast<std::size_t>(2 * weekday), static_cast<std::size_t>(2 * days)));
}

MonthInfo month_info(int month) {
    const chart::ChartHeader& h = chart::current.header;
    auto length = [&](int m) { return plat::month_length(m, h.leap_year != 0); };
    MonthInfo m;
    // A month outside 1 to 12 keeps the defaults of MonthInfo.
    if (month < 1 || month > 12) return m;
    m.first_day = 1;
    // For March with the leap flag set: 1 + 31 + 29 = 61.
    for (int i = 1; i < month; ++i) m.first_day += length(i);
    m.days = length(month);
    m.weekday = chart::weekday_of_date(month, 1, h.year - 1900);
    return m;
}

// The chart's days are indexed by day of year, from 1; the chart keeps ownership of the record
// returned.
const chart::DayEntry* month_record(int first_day, int i) {
    int day = first_day + i;
    return day >= 1 && day <= chart::MAX_DAY ? chart::current.days[static_cast<std::size_t>(day)].get()
                                             : nullptr;
}

// A record of any kind counts, so a month with weights but no exercise is still reported.
bool month_has_entries(const MonthInfo& m) {
    for (int i = 0; i < m.days; ++i)
        if (month_record(m.first_day, i)) return true;
    return false;
}

// Either unit fills columns 5 to 9; a weight of 0 counts as none and leaves them blank.
void put_weight(std::string& line, const chart::DayEntry& d, bool english) {
    if (english && d.weight_lb != 0) put_at_column(line, ui::format("%5d", d.weight_lb), 5);
    if (!english && d.weight_kg > 0.0f)
        put_at_column(line, ui::format("%5.1f", static_cast<double>(d.weight_kg)), 5);
}

std::string progress_text(int month) {
    return "Printing " + std::string(chart::month_name(month)) + " Report.";
}

std::string pause_text(int month) { return progress_text(month) + "  " + " Press Any Key to Continue "; }

void clear_hint(std::int16_t to_screen, plat::WindowHandle w) {
    if (!to_screen) plat::wn_puts(w, 11, 5, std::string(54, ' '));
}

void show_progress(int month, std::int16_t to_screen, plat::WindowHandle w) {
    if (!to_screen) {
        plat::wn_putsa(w, 11, 17, centred(progress_text(month), 27), ui::colours.bright_bar);
        plat::wn_puts(w, 12, 16, ABORT_HINT);
    }
    ui::show_status(progress_text(month));
}

bool report_pause(int month) {
    ui::show_status(pause_text(month));
    if (plat::wait_key() == key::ESC) return false;
    ui::show_status(progress_text(month));
    return true;
}

// On the printer the notice stays in the selection window and nothing waits; on the screen a key
// is awaited and the window cleared.
std::int16_t no_entries_notice(int month, std::int16_t to_screen, plat::WindowHandle w) {
    plat::wn_putsa(w, 11, 15,
                   ui::format("No Chart Entries for %s.", std::string(chart::month_name(month)).c_str()),
                   ui::colours.red_on_bar);
    if (to_screen) {
        ui::show_status(" Press Any Key to Continue ");
        plat::wait_key();
        plat::wn_clr(w);
    }
    return 2;
}

void write_top_margin(std::int16_t to_screen, plat::WindowHandle w) {
    int n = reports.layout.top_margin > 0 ? reports.layout.top_margin : 0;
    report_line(std::string(static_cast<std::size_t>(n), '\n'), to_screen, w);
}

void write_footer(std::int16_t to_screen, plat::WindowHandle w) {
    report_line(FOOTER_TEXT, to_screen, w);
    // Ends the sheet, so that the next page's top margin is counted from a fresh one.
    if (!to_screen) report_line("\f", to_screen, w);
}
}  // namespace report
