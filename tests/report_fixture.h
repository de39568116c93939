// The fixture of the report tests: a chart of 1992 in memory, records made to
// measure, the selection form driven by keys and the printed text taken apart.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chart/calendar.h"
#include "chart/model.h"
#include "platform/fields.h"
#include "platform/screen.h"
#include "report/run.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "ui/messages.h"

namespace testing_support {
class ReportTest : public HeadlessTest {
  protected:
    // The screen row of the line a report showed last, just above the report window's cursor line.
    static constexpr int LAST_LINE_ROW = 22;
    void SetUp() override {
        HeadlessTest::SetUp();
        plat::kit_set_entry_hooks(&ui::entry_error_box, &ui::entry_help_box);
        use_year(1992);
    }
    static void use_year(int year) {
        chart::setup_new_chart("Test Chart", year);
        chart::current.title = "Test Chart";
        chart::set_current_date(3, 1);
    }
    static chart::DayEntry& day(int month, int mday, int lb = 0) {
        int d = chart::date_to_day(month, mday, chart::current.header.year);
        auto& slot = chart::current.days[static_cast<std::size_t>(d)];
        if (!slot) slot = std::make_unique<chart::DayEntry>();
        slot->day = static_cast<std::int16_t>(d);
        slot->month = static_cast<std::int16_t>(month);
        slot->mday = static_cast<std::int16_t>(mday);
        if (lb) {
            slot->weight_lb = static_cast<std::uint16_t>(lb);
            slot->weight_kg = static_cast<float>(lb * 0.4536);
        }
        return *slot;
    }
    // The months typed into the selection form and the form accepted.
    static plat::Step months(int first, int last) {
        return plat::Step(std::to_string(first) + "\r" + std::to_string(last) + "\r\r");
    }
    // Printer chosen, "Begin Printing ", no key while printing.
    void print(int first, int last, int kind = report::WEIGHT_REPORTS) {
        keys({months(first, last), destination_menu::PRINTER_ITEM, key::RET, next_menu::BEGIN_PRINTING_ITEM,
              key::RET, plat::Step::quiet()});
        report::run_monthly_reports(kind);
    }
    // The job without its carriage returns, after checking each one stands before a line feed.
    static std::string plain(const std::string& job) {
        std::string out;
        for (std::size_t i = 0; i < job.size(); ++i) {
            if (job[i] == '\r') {
                EXPECT_TRUE(i + 1 < job.size() && job[i + 1] == '\n') << "a CR at " << i;
                continue;
            }
            if (job[i] == '\n') {
                EXPECT_TRUE(i > 0 && job[i - 1] == '\r') << "an LF without CR at " << i;
            }
            out.push_back(job[i]);
        }
        return out;
    }
    // The text's lines, and the line number of the (first) footer.
    static std::vector<std::string> lines_of(const std::string& text) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') {
                out.push_back(text.substr(start, i - start));
                start = i + 1;
            }
        if (start < text.size()) out.push_back(text.substr(start));
        return out;
    }
    static int footer_line_of(const std::string& text) {
        std::vector<std::string> lines = lines_of(text);
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == " FitLedger:  Aerobic Log Book") return static_cast<int>(i) + 1;
        return 0;
    }
    // The text's pages, each without its closing form feed.
    static std::vector<std::string> pages_of(const std::string& text) {
        std::vector<std::string> out;
        std::size_t start = 0, ff;
        while ((ff = text.find('\f', start)) != std::string::npos) {
            out.push_back(text.substr(start, ff - start));
            start = ff + 1;
        }
        if (start < text.size()) out.push_back(text.substr(start));
        return out;
    }
    // A weight report row of a day without a record.
    static std::string empty_weight_row(int mday) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%3d                      ........       ", mday);
        return buf;
    }
    // A window row of the selection form (framed at row 4, column 12).
    static std::string form_text(int row, int col, int len) {
        return plat::screen_text(5 + row, 13 + col, len);
    }
};
}  // namespace testing_support
