// The four fourteen-day reviews of the Current Chart: the whole year as text
// rows in the shared ListRows, shown fourteen at a time by the list viewer, with
// RETURN opening the day on the daily entry screen and the changed rows rebuilt.
#pragma once
#include <array>
#include <string>

#include "chart/model.h"

namespace review {

constexpr int ROW_WIDTH = 71;

// The numbers travel with the daily entry screen's review hooks.
enum class ReviewKind {
    DailyActivities = 1,  // weight, activity level, note
    AerobicOverview = 2,  // weight, which exercise, note
    AerobicDetails = 3,   // one row per exercise entry
    StrategyChecks = 4,   // weight, the eight strategy marks, note
};

// What the open review has built: the row count of the last gathering and the
// first row of every day of the year (entry 0 unused).
struct ReviewState {
    int review_row_count = 0;
    std::array<int, chart::MAX_DAY + 1> day_to_row{};
};
inline ReviewState reviews;

// Runs review `kind` until ESC; every ListRows slot is empty afterwards.
void review_show(ReviewKind kind);

// Builds every row of the year into ListRows from slot 0 with the progress
// window, fills `day_to_row` and sets review_row_count. On a row that cannot be
// allocated it reports so, frees what it built and returns false (count 0).
bool review_gather(int* day_to_row, ReviewKind kind);

// Writes the row or rows of one day into the slots from `first_row` on; an
// Aerobic Details day uses one more slot for each of its second and third
// entries in use.
// An exercise code outside the catalogue is set to 0 in the record here.
void review_build_day(int first_row, ReviewKind kind, int month, int day_of_month, int day_of_year);

// Frees the review's rows and sets the count to 0; three bells for every slot
// still holding a row afterwards.
void review_free_rows();

// The F10 action of the Strategy Check List review: the eight strategy lines.
void show_strategies();

// The text of one review row as the rows are built (71 characters), for the
// day's record `d` (null: no record) and, in Aerobic Details, its entry `entry`
// (1..3). `with_date` false gives the 5 blanks of an Aerobic Details follow-on row.
std::string review_row_text(ReviewKind kind, const chart::DayEntry* d, int month, int day_of_month,
                            int entry = 1, bool with_date = true);

// Forgets the review state (a fresh program run).
void reset_reviews();
}  // namespace review
