// The settings file in the program directory, and the directory file and chart
// files of the Data Directory: their names, reading, writing and the save offer.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "chart/model.h"

namespace chart {

inline constexpr const char* SETTINGS_FILE = "fitledgr.sys";
inline constexpr const char* SAMPLE_FILE = "sample.cht";
// The sample's title in the directory once the first run has installed it.
inline constexpr const char* SAMPLE_TITLE = "*** From SAMPLE.CHT ***";

// `dir` and `name` joined with "/" (none added when `dir` already ends with one).
std::string join_path(std::string_view dir, std::string_view name);
// The settings file, in the program directory.
std::string settings_file_name();
// The Data Directory of the settings as a path to open: a relative data_path
// lies below the program directory.
std::string data_directory();
// "<data_dir>/FITLEDGR.DIR" and "<data_dir>/FITLEDGR.%03d" of any Data Directory,
// and the two of the Data Directory of the current settings.
std::string directory_file_in(std::string_view data_dir);
std::string chart_file_in(std::string_view data_dir, int number);
std::string directory_file_name();
std::string chart_file_name(int number);

bool settings_exist();

// A file that cannot be opened (missing, unreadable, or read-only) ends the
// program through the file problem box. Every file is written whole to a
// temporary file and renamed over the old one; the write functions return false
// after a failed write (message 12 shown, the old file intact).
void read_settings();
bool write_settings();
// A deletion cut short in the directory is finished first (a record of it that
// cannot be carried out ends the program through the file problem box). With
// `current_chart_here` the settings' Current Chart is of this directory and
// follows the charts that the deletion moves.
void read_directory(bool current_chart_here = true);
bool write_directory();
// Twenty empty titles, last_index -1, written at once.
bool reset_directory();

// The Current Chart's header and goal texts only.
void read_chart_head();
// The whole Current Chart file into memory, replacing the records held.
void load_chart();
// Writes the whole Current Chart; with `ask` it first offers "Save Changes?".
void save_chart(bool ask);
// save_chart with the question, when the chart has changed. False when changes
// are still unsaved after it (the save failed): the caller must then keep the
// chart rather than release it.
bool save_if_changed();
// The first save of a chart just made current: its file first, then the directory
// file that lists it, then the settings that name it, so that a kill or failure
// in between never leaves a file naming one that does not exist. When the chart
// file cannot be written, the other two follow its first save that succeeds.
void save_new_chart();
// The Current Chart is a new one whose file has not been written yet (a full
// disk): no directory file lists it until its first save succeeds.
bool new_chart_unwritten();
// Such a chart given up (the user said no to saving it) leaves the directory
// in memory too, so its number is free again and nothing lists it later.
void forget_unwritten_chart();
// `d` as its file lists it: without the entry of such a chart.
ChartDirectory listed_directory(ChartDirectory d);

// "<chart_file>.unsaved": where the changes of that chart are kept when the
// terminal goes away before the user could answer "Save Changes?" (never the
// chart itself).
std::string recovery_file_name(const std::string& chart_file);
// "<chart_file>.imported": the workouts imported into that chart from activity
// files (cli import-activity), so that importing them again adds nothing.
std::string import_record_file_name(const std::string& chart_file);
// Such a record holds a line of some 30 bytes for each workout of the chart, at
// most three a day: a larger one is damaged.
inline constexpr std::size_t IMPORT_RECORD_MAX_BYTES = 64 * 1024;
// Writes the changed Current Chart to its recovery file; true when there was
// nothing to keep or it was kept.
bool keep_unsaved_chart();
// After a chart has been loaded: when changes of it were kept, asks "Recover
// unsaved changes?"; yes puts them in memory (still to be saved), no removes them.
void offer_recovery();

// While a chart of the Data Directory in data_path is open, this program holds
// the directory's lock, so a second FitLedger cannot overwrite its saves. False,
// after the message box "Charts in use by another FitLedger.", when another holds it
// (a lock held on another directory is kept then). Call it again whenever
// data_path changes; a directory that cannot be opened is left to the file reads.
bool lock_data_directory();
void unlock_data_directory();
// No lock held and nothing remembered of earlier reads (tests).
void reset_file_state();
}  // namespace chart
