// Deleting a chart from the files of a Data Directory. The charts above it move
// down one number each, their kept unsaved changes and records of imported
// workouts with them, then the directory and the settings follow. A small
// record of the deletion beside the directory file, written before the first
// file is touched and removed after the last, says how far it has come, so a
// deletion cut short by a kill is finished the next time that directory is
// read, before any chart of it is shown.
#pragma once
#include <string>

namespace chart {

// "<data_path>/FITLEDGR.DEL".
std::string deletion_file_name(const std::string& data_path);

enum class DeletionResult {
    Done,
    NothingChanged,  // its record could not be written: no file was touched
    CutShort,        // a write failed on the way: the record stays, for the next reading
};
// Deletes chart n of the Current Chart's Data Directory from its files, and from
// the directory and settings in memory; the Current Chart's file name follows
// its chart, and options another machine changed in the settings file stay. No
// message boxes.
DeletionResult delete_chart_files(int n);

// Finishes a deletion that a killed program left in `data_path`, without a word.
// With `current_chart_here` the settings in memory name that directory: their
// Current Chart follows its chart and they are written. True when there was
// none or it is finished; false when it could not be (its record is damaged, or
// a write failed), and the directory must then not be read as it stands.
bool finish_interrupted_deletion(const std::string& data_path, bool current_chart_here);
}  // namespace chart
