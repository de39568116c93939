// A chart's days as CSV (RFC 4180, UTF-8, a header row) and back: the text
// forms only, no files. Numbers are written exactly as stored (the shortest
// text that reads back as the same value), so a round trip loses nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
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

// What an import reads from the CSV: the days with their records, the chart
// year and the Personal Option's name when the rows give it one.
struct ImportData {
    int year = 0;
    std::vector<chart::DayEntry> days;  // in the CSV's order
    std::string personal_name;          // empty: the default Personal Option
};

// Limits of an import's CSV: a year has at most 366 rows; a row of FitLedger's
// columns is well under 2 KiB, so one past MAX_ROW_BYTES (or a file past what
// a header and a year of such rows can fill) is no chart's.
constexpr int MAX_DATA_ROWS = chart::MAX_DAY;
constexpr std::size_t MAX_ROW_BYTES = 16 * 1024;
constexpr std::size_t MAX_CSV_BYTES = (MAX_DATA_ROWS + 1) * MAX_ROW_BYTES;
// Bad rows reported one by one; the rest are counted.
constexpr int BAD_ROWS_SHOWN = 20;

// One CSV record: its fields and the line on which it starts (1-based).
struct Record {
    int line = 0;
    std::vector<std::string> fields;
};

// RFC 4180 records from text handed in pieces of any size; a UTF-8 byte-order
// mark and blank lines are skipped. Each record goes to `take` once complete
// (false from it stops the reading). A quote never closed, a character after a
// closing quote, a record past `max_record_bytes` or an input past
// `max_bytes` refuse the rest, with `error` naming the line.
struct RecordReader {
    std::function<bool(Record&&)> take;
    std::size_t max_record_bytes = SIZE_MAX, max_bytes = SIZE_MAX;
    std::string error;
    // False once the reading has stopped.
    bool feed(std::string_view piece);
    // The end of the input; false when it was refused.
    bool finish();

  private:
    bool split(std::string_view piece);
    void end_field();
    bool end_record();
    bool refuse(int line, const std::string& why);

    std::vector<std::string> fields_;
    std::string field_;
    int line_ = 1, record_line_ = 1;
    std::size_t bytes_ = 0, record_bytes_ = 0;
    bool quoted_ = false, quote_seen_ = false, closed_ = false, after_cr_ = false;
    bool pending_ = false;  // a record has begun
    bool stopped_ = false;
    // The first bytes, until they are known to be a byte-order mark or not.
    static constexpr std::string_view BOM = "\xEF\xBB\xBF";
    std::string head_;
    bool head_checked_ = false;
};
// The whole text's records; false with `error` as RecordReader refuses.
bool split_records(std::string_view text, std::vector<Record>& records, std::string& error);

// Reads an import's CSV piece by piece, checking each row as it completes, so
// memory stays bounded whatever the input. `year` 0 takes the chart year from
// the first row; otherwise every date must lie in it. Points left empty are
// computed from the entry's measures.
struct CsvImport {
    explicit CsvImport(int year);
    // False once the input is refused as a whole (a header problem, a quote
    // never closed, a row too long, more rows than a year holds): read no more.
    bool feed(std::string_view piece);
    // The end of the input. The problems found, "line N: what is wrong" each,
    // those of the first BAD_ROWS_SHOWN bad rows and then "\u2026 and N more bad
    // rows"; empty when every row is good.
    std::vector<std::string> finish();
    ImportData data;

  private:
    bool take_record(Record&& rec);
    void take_header(const Record& rec);
    void take_row(Record&& rec);

    RecordReader records_;
    int year_;
    std::map<std::string, int> columns_;
    std::size_t header_fields_ = 0;
    std::set<int> seen_;
    std::vector<std::string> problems_;
    int bad_rows_ = 0, data_rows_ = 0;
    bool refused_ = false, header_done_ = false;
};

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
