// Byte images of the three files: the 128-byte day record, the 128-byte chart
// header, the 116-byte settings record, the 562-byte directory record and the
// whole chart file. Pure conversions between bytes and records, no file access.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "chart/model.h"

namespace chart::format {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

constexpr std::size_t DAY_BYTES = 128;
constexpr std::size_t HEADER_BYTES = 128;
constexpr std::size_t SETTINGS_BYTES = 116;
constexpr std::size_t DIRECTORY_BYTES = 562;

// Chart file: header, nine goal slots, eight strategy lines, then the records.
constexpr std::size_t GOALS_AT = 128;
constexpr std::array<std::size_t, 9> GOAL_WIDTHS = {50, 67, 67, 50, 34, 67, 67, 67, 67};
constexpr std::size_t STRATEGIES_AT = 664;
constexpr std::size_t STRATEGY_BYTES = 33;
constexpr std::size_t RECORDS_AT = 928;
// The largest chart file: a record for every day of a leap year. A recovery
// file of unsaved changes is a chart file too, followed by the chart file it
// was read from.
constexpr std::size_t CHART_MAX_BYTES = RECORDS_AT + MAX_DAY * DAY_BYTES;

// Every text field is written as its text followed by zeros; a text that fills
// its slot has no terminator in the file.
Bytes encode_day(const DayEntry& d);
Bytes encode_header(const ChartHeader& h);
Bytes encode_settings(const SystemSettings& s);
Bytes encode_directory(const ChartDirectory& d);

// Decoders take what there is: bytes missing at the end keep the value of a
// fresh record (zeros for a day; the first-run defaults for the others). Texts
// always end within their buffers; an option setting outside its values takes
// its first-run value.
DayEntry decode_day(ByteView bytes);
ChartHeader decode_header(ByteView bytes);
SystemSettings decode_settings(ByteView bytes);
ChartDirectory decode_directory(ByteView bytes);

// The chart file of a chart: the records of slots 1..366 in day order, and the
// header with day_count set to the number written.
Bytes encode_chart(const ChartHeader& h, const GoalTexts& goals, const StrategyLines& strategies,
                   const DayTable& days);

// What decoding a chart file found wrong with it.
struct ReadReport {
    bool complete = true;  // false: the file was shorter than it says, or its count absurd
    int skipped = 0;       // records whose day lies outside 1..366
};

// Header (with leap_year and days_in_year set from year) and the nine goal texts.
ReadReport decode_chart_head(ByteView file, ChartHeader& h, GoalTexts& goals);

// The whole chart file. Each strategy line read overwrites the first 33
// characters of its buffer, the rest stays. `records` gets the records whose
// day lies in 1..366, in file order. A day_count outside 0..366 is not trusted:
// every record the file holds is read instead.
ReadReport decode_chart(ByteView file, ChartHeader& h, GoalTexts& goals, StrategyLines& strategies,
                        std::vector<DayEntry>& records);
}  // namespace chart::format
