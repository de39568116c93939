// Two machines, one Data Directory (a synchronised folder): what this program
// last read or wrote of the chart, directory and settings files, and what
// another machine changed in them since, merged in before a file is replaced.
// On one machine the disk always holds what was read, and nothing here acts.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "chart/format.h"
#include "chart/model.h"

namespace chart {

// The text days kept aside are written in: the export's CSV. Its writer needs
// the exercise catalogue, a floor above, so the program installs it at start.
// Without one a save that has days to keep aside fails as a failed write does.
using DaysText = std::string (*)(const ChartHeader& header, const DayTable& days);
void set_days_text(DaysText writer);

// ---- the Current Chart -------------------------------------------------------

// What the Current Chart's file held when it was read or last saved: the base
// of the merges of its saves and of its recovery file.
void note_chart_read(const format::Bytes& file);
void note_chart_written(const format::Bytes& file);

// Where the chart being saved goes, once the directory has followed the other
// machine's changes (which may have moved it to another number).
enum class Placed {
    AsBefore,  // its own file
    Relisted,  // deleted elsewhere, or its number now holds another chart:
               // listed again at the end, to be written as a new chart
    Nowhere,   // it was to be listed again, but twenty charts are listed (message 4)
};
// `on_disk` gets what the chart's file holds now, when it stays AsBefore and
// this program has read that file: the one read the save plans with.
Placed place_current_chart(std::optional<format::Bytes>& on_disk);
// The Current Chart was deleted on the other machine while this one held it:
// its changes, when it has any, are saved as a new chart.
bool deleted_elsewhere();

// The file a save writes: the chart held, or, when the file changed on disk
// since it was read, the merge of the two (see chart/merge.h). A file on disk
// that does not read whole is damaged, not changed: the chart held replaces it.
struct ChartSave {
    format::Bytes file;
    bool merged = false;
    std::vector<DayEntry> theirs_aside;
    ChartHeader theirs_header;
};
ChartSave plan_chart_save(const std::optional<format::Bytes>& on_disk);
// The merged chart the save wrote becomes the chart in memory; the date the
// daily entry screen shows stays.
void take_merged_chart(const format::Bytes& file);

// The recovery file of the Current Chart: the chart held, followed by the file
// it was read from (the base a later merge needs).
format::Bytes recovery_image();
inline constexpr std::size_t RECOVERY_MAX_BYTES = 2 * format::CHART_MAX_BYTES;
// What a recovery file comes back as over the chart file just read: itself
// when that file still holds what it was made from, otherwise the merge.
// Nullopt when it belongs with another chart (its base is of another chart).
std::optional<ChartSave> plan_recovery(const format::Bytes& kept);

// Writes `days` beside the chart file `chart_file` as "<chart_file>.theirs-
// YYYYMMDD-HHMMSS.csv"; the file's name, or nullopt after message 12.
std::optional<std::string> keep_days_aside(const std::string& chart_file, const ChartHeader& header,
                                           const std::vector<DayEntry>& days);
// The one box that ends a save or recovery that kept days aside.
void tell_days_kept_aside(std::size_t count, const std::string& file);

// ---- the directory file -----------------------------------------------------

void note_directory_read(const ChartDirectory& d);
void note_directory_written(const ChartDirectory& written);
// Brings the directory file's changes since this program last read or wrote it
// into `directory`: charts created, renamed or deleted elsewhere; a new chart
// this program has not written yet goes after the charts listed there; the
// Current Chart follows its chart to its new number. Returns where each chart
// of the directory held before now stands (-1: deleted elsewhere).
std::vector<int> refresh_directory();
// Chart `n` of the list before a refresh, in the list after it (-1: gone).
int follow_chart(const std::vector<int>& where, int n);
// Before chart `n` is deleted here: when another machine changed it since this
// program read it, its days are kept aside first (and the user told). False
// when they could not be written: the chart must stay.
bool keep_days_changed_elsewhere(int n);

// ---- the settings file ------------------------------------------------------

void note_settings_read(const SystemSettings& s);
// The record to write: `settings`, with the options another machine changed
// since they were read (those come into memory too; the Current Chart and the
// Data Directory stay this program's when it changed them).
SystemSettings settings_to_write();
void note_settings_written(const SystemSettings& written);

// Nothing remembered, and no writer of days kept aside (tests, and a fresh run).
void reset_sync_state();
}  // namespace chart
