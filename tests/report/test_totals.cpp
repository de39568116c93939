// Totals by period: the day numbers and ISO weeks, what a chart adds (a day
// counted once, a later record of a day winning), ranges that cut periods,
// and the sample chart's points against the monthly exercise report's.
#include <gtest/gtest.h>

#include <cstdio>

#include "chart/calendar.h"
#include "chart/format.h"
#include "chart/model.h"
#include "cli/locate.h"
#include "platform/dos.h"
#include "report/run.h"
#include "report/totals.h"
#include "tests/report_fixture.h"

namespace {
chart::DayEntry record(int year, int month, int mday) {
    chart::DayEntry d;
    d.day = static_cast<std::int16_t>(chart::date_to_day(month, mday, year));
    d.month = static_cast<std::int16_t>(month);
    d.mday = static_cast<std::int16_t>(mday);
    return d;
}
chart::ChartHeader header(int year) {
    chart::ChartHeader h;
    h.year = static_cast<std::int16_t>(year);
    chart::set_year_fields(h);
    return h;
}
std::vector<report::Period> periods_of(report::Summary& s) {
    std::vector<report::Period> out;
    report::for_each_period(s, [&](const report::Period& p) { out.push_back(p); });
    return out;
}
// The label of the one period of `by` that holds the date.
std::string label(report::PeriodKind by, int y, int m, int d) {
    const int serial = report::serial_of(y, m, d);
    report::Summary s = report::start_summary({by, serial, serial, nullptr});
    std::vector<report::Period> p = periods_of(s);
    return p.size() == 1 ? p[0].label : "?";
}
}  // namespace

TEST(Totals, DayNumbersAndIsoWeeks) {
    // Every day of 1900..2099 comes back as itself, one after the other.
    int y = 0, m = 0, d = 0;
    report::date_of(0, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 19000101);
    report::date_of(report::LAST_SERIAL, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20991231);
    for (int serial = 0; serial <= report::LAST_SERIAL; ++serial) {
        report::date_of(serial, y, m, d);
        ASSERT_EQ(report::serial_of(y, m, d), serial) << y << "-" << m << "-" << d;
    }
    EXPECT_EQ(report::serial_of(2024, 3, 1) - report::serial_of(2024, 2, 28), 2) << "a leap year";
    EXPECT_EQ(report::iso_date(report::serial_of(2026, 2, 9)), "2026-02-09");

    using report::PeriodKind;
    struct Case {
        int y, m, d;
        const char* week;
    } cases[] = {
        {2026, 2, 9, "2026-W07"},   {2026, 2, 8, "2026-W06"},   {2026, 1, 1, "2026-W01"},
        {2025, 12, 29, "2026-W01"}, {2024, 12, 30, "2025-W01"}, {2021, 1, 3, "2020-W53"},
        {2020, 12, 31, "2020-W53"}, {2016, 1, 3, "2015-W53"},   {1900, 1, 1, "1900-W01"},
        {2099, 12, 31, "2099-W53"}, {1992, 2, 29, "1992-W09"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(label(PeriodKind::Week, c.y, c.m, c.d), c.week) << c.y << c.m << c.d;
    EXPECT_EQ(label(PeriodKind::Month, 2024, 2, 29), "2024-02");
    EXPECT_EQ(label(PeriodKind::Year, 2099, 12, 31), "2099");
}

// Two charts of one year record the same date: it is one day logged, and both
// charts' entries count. A file with two records of a day keeps the later.
TEST(Totals, ADateCountsOnceAndTheLaterRecordOfADayWins) {
    chart::DayEntry early = record(2026, 3, 2), late = early, other = early;
    chart::write_exercise_entry(early, 1, {3, 1800, 3, 4.83f, 17, 0});
    chart::write_exercise_entry(late, 1, {24, 1800, 0, 0, 6, 0});
    chart::write_exercise_entry(other, 1, {24, 600, 0, 0, 2, 0});
    other.weight_lb = 150;
    other.weight_kg = 68.04f;
    chart::DayEntry empty = record(2026, 3, 3);  // a record cleared again: nothing logged
    report::Summary s =
        report::start_summary({report::PeriodKind::Week, std::nullopt, std::nullopt, nullptr});
    const chart::DayEntry first[] = {early, late, empty};
    const chart::DayEntry second[] = {other};
    report::add_chart(s, header(2026), first);
    report::add_chart(s, header(2026), second);
    std::vector<report::Period> p = periods_of(s);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].days_logged, 1);
    EXPECT_EQ(p[0].exercise.days, 1);
    EXPECT_EQ(p[0].exercise.exercises, 2);
    EXPECT_DOUBLE_EQ(p[0].exercise.points, 8.0) << "Aerobic Dancing twice, the Running replaced";
    ASSERT_EQ(p[0].kinds.size(), 1u);
    EXPECT_EQ(p[0].kinds[0].totals.days, 1);
    EXPECT_EQ(p[0].kinds[0].totals.exercises, 2);
    EXPECT_EQ(p[0].weight.first_lb, 150);
    EXPECT_EQ(s.total.days_logged, 1);
    EXPECT_EQ(p[0].exercise.calories, 160);

    // Calories as the reviews show them: each entry's points x 20, truncated.
    chart::DayEntry two = record(2026, 4, 1);
    chart::write_exercise_entry(two, 1, {24, 600, 0, 0, 2.53f, 0});
    chart::write_exercise_entry(two, 2, {24, 600, 0, 0, 2.53f, 0});
    report::Summary c =
        report::start_summary({report::PeriodKind::Year, std::nullopt, std::nullopt, nullptr});
    report::add_chart(c, header(2026), std::span(&two, 1));
    periods_of(c);
    EXPECT_EQ(c.total.exercise.calories, 100) << "50 and 50, not 5.06 x 20";

    // A day past the end of a common year and a code no kind has are left alone.
    chart::DayEntry beyond = record(2024, 12, 31);
    chart::write_exercise_entry(beyond, 1, {3, 1800, 3, 4.83f, 17, 0});
    chart::DayEntry unknown = record(2025, 5, 5);
    chart::write_exercise_entry(unknown, 1, {46, 1800, 3, 4.83f, 17, 0});
    report::Summary t =
        report::start_summary({report::PeriodKind::Year, std::nullopt, std::nullopt, nullptr});
    const chart::DayEntry records[] = {beyond, unknown};
    report::add_chart(t, header(2025), records);
    p = periods_of(t);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].days_logged, 1);
    EXPECT_EQ(p[0].exercise.exercises, 0);
}

// The sample chart through the monthly exercise report: each of its four 7-day
// point totals is the summary's points of the same seven days, and so their
// sum the month's points of days 1 to 28 (the report counts no later day).
class SampleTotals : public testing_support::ReportTest {};

TEST_F(SampleTotals, PointsAreTheExerciseReportsTotals) {
    const std::string sample = std::string(FITLEDGER_BUILD_DIR) + "/progfiles/sample.cht";
    std::string error;
    ASSERT_EQ(cli::load_chart_quietly(sample, error), 0) << error;
    print(1, 12, report::EXERCISE_REPORTS);
    ASSERT_EQ(printer().jobs.size(), 1u) << dump();

    cli::ChartFile file;
    ASSERT_EQ(cli::read_chart_quietly(sample, file, error), 0) << error;
    auto points = [&](int month, int first, int last) {
        report::Summary s =
            report::start_summary({report::PeriodKind::Month, report::serial_of(1992, month, first),
                                   report::serial_of(1992, month, last), nullptr});
        report::add_chart(s, file.header, file.records);
        periods_of(s);
        return s.total.exercise.points;
    };
    report::Summary by_month =
        report::start_summary({report::PeriodKind::Month, std::nullopt, std::nullopt, nullptr});
    report::add_chart(by_month, file.header, file.records);
    const std::vector<report::Period> monthly = periods_of(by_month);
    ASSERT_EQ(monthly.size(), 12u);

    int months = 0;
    for (const std::string& page : pages_of(plain(printer().jobs[0]))) {
        std::vector<std::string> lines = lines_of(page);
        ASSERT_GT(lines.size(), 7u);
        int month = 0;
        for (int m = 1; m <= 12; ++m)
            if (lines[0].find(" " + std::string(chart::month_name(m)) + " 1992") != std::string::npos)
                month = m;
        ASSERT_NE(month, 0) << lines[0];
        if (month <= months) continue;  // a further page of the same month
        months = month;
        float weeks[4];
        ASSERT_EQ(std::sscanf(lines[7].c_str(), " %f pts %f pts %f pts %f pts", &weeks[0], &weeks[1],
                              &weeks[2], &weeks[3]),
                  4)
            << lines[7];
        double report_total = 0;
        for (int w = 0; w < 4; ++w) {
            EXPECT_NEAR(points(month, 1 + 7 * w, 7 + 7 * w), weeks[w], 0.05 + 1e-4) << month << " week " << w;
            report_total += weeks[w];
        }
        const int days = chart::days_in_month(month, 1992);
        const double after_28 = days > 28 ? points(month, 29, days) : 0;
        EXPECT_GT(monthly[static_cast<std::size_t>(month - 1)].exercise.points, 0) << month;
        EXPECT_NEAR(monthly[static_cast<std::size_t>(month - 1)].exercise.points, report_total + after_28,
                    0.2 + 1e-4)
            << month;
    }
    EXPECT_EQ(months, 12);
}
