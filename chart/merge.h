// Three-way merges of a file that two machines share: what this program read
// (the base), what it holds now (ours) and what the disk holds now (theirs).
// Each record or field is taken from the side that changed it; changed on both
// sides to different values, ours is kept. Pure work on records, no files.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chart/format.h"
#include "chart/model.h"

namespace chart::merge {

// A chart as its file holds it: the header (Personal Option units as a load
// makes them), goal texts, the first 33 characters of each strategy line and
// the records by day.
struct ChartImage {
    ChartHeader header;
    GoalTexts goals;
    StrategyLines strategies{};
    DayTable days;
};
// `report`, when given, hears what decoding found wrong with the file.
ChartImage decode_image(format::ByteView file, format::ReadReport* report = nullptr);
format::Bytes encode_image(const ChartImage& image);

// Both files hold one chart: the same year and the title it was created with
// (a rename changes only the directory).
bool same_chart(format::ByteView a, format::ByteView b);

struct ChartMerge {
    ChartImage merged;  // statistics and day count recomputed
    // Days both sides changed to different values: theirs, in day order, and
    // the header they belong with (its year and Personal Option name them).
    std::vector<DayEntry> theirs_aside;
    ChartHeader theirs_header;
};
// Per day record, goal text, strategy line and the header fields a user
// changes: the goal weight, the password, its switch, the goal display switch
// and the Personal Option. Everything else of the header is ours.
ChartMerge merge_chart(const ChartImage& base, const ChartImage& ours, const ChartImage& theirs);

// Each option of the settings by the same rule, the Current Chart and the Data
// Directory too: the caller keeps its own when it holds them open.
SystemSettings merge_settings(const SystemSettings& base, const SystemSettings& ours,
                              const SystemSettings& theirs);

// What tells one chart of a directory from another: its title there, and of its
// file the content, the year and the title it was created with.
struct ChartKey {
    std::string title;
    bool has_file = false;
    std::uint64_t content = 0;
    std::int16_t year = 0;
    std::string created_as;
};
ChartKey chart_key(const std::string& title, const std::optional<format::Bytes>& file);
// Where each chart of `before` stands in `after`, or -1 when it is gone. Charts
// are deleted anywhere (the ones above move down) and created at the end; a
// chart may be renamed or changed on the way.
std::vector<int> align_charts(std::span<const ChartKey> before, std::span<const ChartKey> after);
}  // namespace chart::merge
