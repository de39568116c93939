// A chart's days as CSV (RFC 4180, UTF-8, a header row) and back: the text
// forms only, no files. Numbers are written exactly as stored (the shortest
// text that reads back as the same value), so a round trip loses nothing.
#pragma once
#include <cstddef>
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

// Reads an import's CSV (RFC 4180; a UTF-8 byte-order mark and blank lines are
// skipped) from pieces of any size, checking each row as it completes, so
// memory stays bounded whatever the input. `year` 0 takes the chart year from
// the first row; otherwise every date must lie in it. Points left empty are
// computed from the entry's measures.
struct CsvImport {
    explicit CsvImport(int year);
    // False once the input is refused as a whole (a header problem, a quote
    // never closed, a row too long, more rows than a year holds): read no more.
    bool feed(std::string_view piece);
    // The end of the input. The problems found, "line N: what is wrong" each,
    // those of the first BAD_ROWS_SHOWN bad rows and then "… and N more bad
    // rows"; empty when every row is good.
    std::vector<std::string> finish();
    ImportData data;

  private:
    void end_field();
    void end_record();
    void take_header();
    void take_row();
    void refuse(int line, const std::string& why);
    bool take(std::string_view piece);

    int year_;
    std::map<std::string, int> columns_;
    std::size_t header_fields_ = 0;
    std::set<int> seen_;
    std::vector<std::string> problems_;
    int bad_rows_ = 0, data_rows_ = 0;
    bool refused_ = false, header_done_ = false;
    // The record being read.
    std::vector<std::string> fields_;
    std::string field_;
    int line_ = 1, record_line_ = 1;
    std::size_t bytes_ = 0, record_bytes_ = 0;
    bool quoted_ = false, quote_seen_ = false, closed_ = false, after_cr_ = false;
    bool pending_ = false;  // a record has begun
    // The first bytes, until they are known to be a byte-order mark or not.
    static constexpr std::string_view BOM = "\xEF\xBB\xBF";
    std::string head_;
    bool head_checked_ = false;
};

// Plain-text helpers shared with the command line.
// UTF-8 to code page 437; false when a character has no CP437 form or the
// bytes are not UTF-8.
bool utf8_to_cp437(std::string_view utf8, std::string& out);
std::string cp437_to_utf8(std::string_view cp437);
}  // namespace cli::csv
