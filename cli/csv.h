// A chart's days as CSV (RFC 4180, UTF-8, a header row) and back: the text
// forms only, no files. Numbers are written exactly as stored (the shortest
// text that reads back as the same value), so a round trip loses nothing.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "chart/model.h"

namespace cli::csv {

// The columns, in the order export writes them: date, weight_lb, weight_kg,
// activity, note, strategy_1..strategy_8, then for each exercise entry N (1..3)
// exN_kind, exN_duration, exN_miles, exN_km, exN_rate, exN_elevation,
// exN_units, exN_points and exN_calories.
std::vector<std::string> column_names();

// The CSV of the recorded days of a chart of `header.year`, in day order.
std::string write_chart(const chart::ChartHeader& header, const chart::DayTable& days);

// One CSV record: its fields and the line on which it starts (1-based).
struct Record {
    int line = 0;
    std::vector<std::string> fields;
};
// RFC 4180 records; a UTF-8 byte-order mark and blank lines are skipped. False
// with `error` (naming the line) for a quote that is never closed or a character
// after a closing quote.
bool split_records(std::string_view text, std::vector<Record>& records, std::string& error);

// What an import reads from the CSV: the days with their records, the chart
// year and the Personal Option's name when the rows give it one.
struct ImportData {
    int year = 0;
    std::vector<chart::DayEntry> days;  // in the CSV's order
    std::string personal_name;          // empty: the default Personal Option
};

// Checks every row; each bad row gives "line N: what is wrong" in `errors`.
// `year` 0 takes the chart year from the first row; otherwise every date must lie
// in it. Points left empty are computed from the entry's measures.
ImportData read_chart(std::string_view text, int year, std::vector<std::string>& errors);

// One CSV record of `fields`, quoted where they need it, ended by CR LF.
void add_row(std::string& out, const std::vector<std::string>& fields);

// A kind's name as export writes it, in UTF-8: a fixed kind's name without
// its padding; the Personal Option's as "NAME (Personal Option)" with the name
// a chart gives it (code page 437), or "<Personal Option>" without one.
std::string kind_name(int code, std::string_view personal);
// The code such a name (in any case) gives; 0 for none. A Personal Option
// named "NAME (Personal Option)" gives NAME in `personal`.
int kind_code(const std::string& text, std::string& personal);
// A name in lower case with its blank runs made one blank, for comparing names.
std::string name_key(std::string_view s);
// The kind a name gives, as the exN_kind column takes it (case and blanks
// aside); 0 for none.
int kind_of_name(const std::string& text);

// Plain-text helpers shared with the command line.
// UTF-8 to code page 437; false when a character has no CP437 form or the
// bytes are not UTF-8.
bool utf8_to_cp437(std::string_view utf8, std::string& out);
std::string cp437_to_utf8(std::string_view cp437);
}  // namespace cli::csv
