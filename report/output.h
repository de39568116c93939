// What the monthly reports share: the page layout, the line writer for the screen
// and the printer, the printer's statuses and their messages, the graph lines of
// the weight report, and the page, progress and pause texts.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "chart/model.h"
#include "platform/window.h"

namespace report {

struct PageLayout {
    std::int16_t top_margin = 0;     // blank lines before every page's first text line
    std::int16_t footer_margin = 4;  // least blank lines between the body and the footer
    std::int16_t footer_line = 64;   // page line (from 1) that carries the footer
};

constexpr int GRAPH_LINE_COUNT = 11;
constexpr int GRAPH_LINE_BYTES = 95;
using GraphLine = std::array<char, GRAPH_LINE_BYTES>;

// Program-wide report state: the layout lives until the program ends; the graph
// lines only while a weight report builds its graph.
struct ReportState {
    PageLayout layout;
    std::array<std::unique_ptr<GraphLine>, GRAPH_LINE_COUNT> graph_lines;
    int refuse_graph_lines = 0;  // tests: graph line requests still to refuse
};
inline ReportState reports;
void reset_report_state();

// What became of text sent to the printer; the status bits read from it
// (plat::PRN_*) come down to one of these. The numbers index the messages.
enum class PrinterStatus : std::int16_t {
    Sent = 0,
    Key = 1,      // a key was pressed
    NoPaper = 2,  // out of paper
    Timeout = 3,
    IoError = 4,  // I/O error, or the printer is not selected
};

// Thrown by report_line after a printer problem has been shown; the report run
// catches it and offers its selection form again.
struct PrintAborted {};

// Screen: the text into the window through its formatted print (1 when written,
// 0 for no window). Printer: 0 when sent; any other status drops the run's print
// job, releases the graph lines, empties the keyboard, shows the problem and
// throws PrintAborted.
std::int16_t report_line(std::string_view text, std::int16_t to_screen, plat::WindowHandle w);
// Copies `text` into `line` with its first character at the 1-based column; the
// line keeps its length (what would pass its end is cut).
void put_at_column(std::string& line, std::string_view text, int column);
// Each character to the printer once it is ready, a carriage return before every
// line feed; a key waiting or a printer problem stops it with its status.
PrinterStatus print_to_lpt1(std::string_view text);
// The message box of a status other than Sent, with a beep.
void show_printer_problem(PrinterStatus status);
// After a printer problem: drops the run's print job (if still open), releases
// the graph lines, empties the keyboard and shows the problem.
void abandon_printing(PrinterStatus status);
const char* printer_message(PrinterStatus status);

// Frees every held graph line; may be repeated.
void release_graph_lines();
// Eleven zero-filled graph lines; after a refusal the memory message is shown and
// they are asked for once more. False when they could not be had.
bool obtain_graph_lines();

// The text centred in n characters, the odd blank on the right; a text of n or
// more characters is returned unchanged.
std::string centred(std::string_view text, int n);

inline constexpr std::string_view FOOTER_TEXT = " FitLedger:  Aerobic Log Book\n";
inline constexpr std::string_view ABORT_HINT = "   Press Any Key To Abort  ";
// The weekday letters of `days` days from `weekday` (0 Sunday), one blank after
// each: "S M T W T F S S M ...".
std::string weekday_initials(int weekday, int days);

// The month's place in the chart year (February follows the chart's leap flag).
struct MonthInfo {
    int first_day = 1;  // day of year of the 1st
    int weekday = 0;    // of the 1st, 0 Sunday
    int days = 31;
};
MonthInfo month_info(int month);
bool month_has_entries(const MonthInfo& m);
// The record of day i (from 0) of the month beginning on day of year `first_day`;
// null for none.
const chart::DayEntry* month_record(int first_day, int i);
// A day row's weight at column 5, in the chart's unit; nothing when it has none.
void put_weight(std::string& line, const chart::DayEntry& d, bool english);

// "Printing <Month> Report." and the pause text after it.
std::string progress_text(int month);
std::string pause_text(int month);
// Printer: the 54 blanks over the selection window's hint.
void clear_hint(std::int16_t to_screen, plat::WindowHandle w);
// The progress on the status line and, on the printer, in the selection window.
void show_progress(int month, std::int16_t to_screen, plat::WindowHandle w);
// Screen pause: the pause text and a key; false when it was Escape.
bool report_pause(int month);
// The month-without-entries notice; returns 2.
std::int16_t no_entries_notice(int month, std::int16_t to_screen, plat::WindowHandle w);
// The top margin's line feeds as one output.
void write_top_margin(std::int16_t to_screen, plat::WindowHandle w);
// The footer text, and on the printer a form feed after it.
void write_footer(std::int16_t to_screen, plat::WindowHandle w);
}  // namespace report
