// The goals menu and its editors: goal weight in both units, strategy lines,
// goal statements, the goal display switch and the goals help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "chart/calendar.h"
#include "chart/files.h"
#include "chart/format.h"
#include "chart/model.h"
#include "daily/entry_screen.h"
#include "goals/display.h"
#include "goals/editors.h"
#include "platform/dos.h"
#include "platform/fields.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "review/reviews.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "ui/colours.h"
#include "ui/menu.h"
#include "ui/messages.h"

using plat::Step;
using testing_support::HeadlessTest;
using testing_support::screen_has;
using testing_support::submenu_item;

namespace {
// Rows of goals menu items in its table.
constexpr int GOAL_WEIGHT_ROW = 3, GOAL_DISPLAY_ROW = 6;

// Drives the goals menu with scripted keys on the headless screen and checks both the screen and
// the chart in memory. Each test starts from a fresh 1992 chart with its changed flag cleared.
// Steps are queued before the menu is called; check steps between the keys look at the screen at
// that moment. Tests that build their script as a vector add the steps to the headless queue
// themselves, in place of run().
class Goals : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        plat::kit_set_entry_hooks(&ui::entry_error_box, &ui::entry_help_box);
        daily::entry.scratch_day = std::make_unique<chart::DayEntry>();
        chart::setup_new_chart("Goal Chart", 1992);
        // Cleared after the chart is set up, so a flag found set later comes from what the test
        // did.
        chart::current.chart_changed = false;
        chart::set_current_date(6, 15);
    }
    // Runs the goals menu on the keys, which leave it with ESC.
    void run(std::initializer_list<Step> steps) {
        // The script must be complete before the call, because the menu takes its keys from it and
        // returns when the last ESC closes it.
        keys(steps);
        goals::goals_menu();
        // Leftover keys mean that the menu closed early and the later checks in the script did not
        // run.
        EXPECT_EQ(headless().keys_left(), 0u) << "the menu ended before the script";
        // Catches an editor or message that left its window open behind it.
        EXPECT_EQ(plat::kit_open_windows(), 0);
    }
    // The goal display's weight line as the chart would open with it.
    static std::string goal_display_weight_line() {
        // The window starts at the screen's corner and has a border, so its first inside line is
        // screen row 1 from column 1, 78 characters wide.
        plat::WindowHandle w = plat::wn_open(plat::WinKind::Bordered, 0, 0, 78, 23, 0x17, 0x1e);
        goals::show_goal_display(w);
        // Read before the window is closed, while the display is still on screen.
        std::string line = plat::screen_text(1, 1, 78);
        plat::wn_close(w);
        return line;
    }
    struct Snapshot {
        chart::ChartHeader header;
        chart::GoalTexts goals;
        chart::StrategyLines strategies;
        bool operator==(const Snapshot& o) const {
            // Compares the encoded charts, so a difference counts when it would show in the
            // encoded bytes. The last argument is empty on both sides and plays no part.
            return chart::format::encode_chart(header, goals, strategies, {}) ==
                   chart::format::encode_chart(o.header, o.goals, o.strategies, {});
        }
    };
    static Snapshot snapshot() {
        return {chart::current.header, chart::current.goals, chart::current.strategies};
    }
};

// Switches the display off and on again within one visit to the menu, then checks that a new visit
// reads the flag afresh.
TEST_F(Goals, MenuOfANewChartAndTheDisplaySwitch) {
    run({Step::check([] {
             EXPECT_EQ(plat::screen_text(3, 8, 14), "- GOALS MENU -") << plat::screen_dump();
             EXPECT_EQ(submenu_item(GOAL_WEIGHT_ROW), "1. Declare Goal Weight");
             // Both wordings are filled to 22 characters, so the comparison also shows that no
             // letter of the other wording is left behind.
             EXPECT_EQ(submenu_item(GOAL_DISPLAY_ROW), "4. Hide Goal Display  ")
                 << "a new chart shows its goals";
             EXPECT_EQ(plat::screen_text(17, 11, 9), "Get There");
         }),
         goals_menu::GOAL_DISPLAY_ITEM, key::RET, Step::check([] {
             EXPECT_EQ(submenu_item(GOAL_DISPLAY_ROW), "4. Auto Display Goals ") << plat::screen_dump();
             EXPECT_EQ(chart::current.header.show_goals, 0);
             EXPECT_TRUE(chart::current.chart_changed);
             // Cleared in the middle of the script, so that the second switch has to set it again
             // by itself.
             chart::current.chart_changed = false;
         }),
         key::RET, Step::check([] {
             EXPECT_EQ(submenu_item(GOAL_DISPLAY_ROW), "4. Hide Goal Display  ");
             EXPECT_EQ(chart::current.header.show_goals, 1);
             EXPECT_TRUE(chart::current.chart_changed) << "switching back is a change too";
         }),
         key::ESC});
    // The item follows the chart's flag when the menu opens again.
    chart::current.header.show_goals = 0;
    // The flag was set directly, not through the menu, so the wording must come from the chart and
    // not from the last key press.
    run({Step::check([] { EXPECT_EQ(submenu_item(GOAL_DISPLAY_ROW), "4. Auto Display Goals "); }), key::ESC});
}

// Types a weight in one unit and expects both to be stored. 150 lb gives 68.04 kg at 0.4536 kg a
// pound. 68.0 kg is about 149.9 lb and is expected as 149, so the fraction is dropped, not
// rounded.
TEST_F(Goals, GoalWeightInEitherUnitDerivesTheOther) {
    struct Case {
        int english;
        const char* prompt;
        const char* typed;
        std::uint16_t lb;
        float kg;
        const char* line;
    } cases[] = {
        {1, "My goal weight (lbs) is: ", "150", 150, 68.04f, "  I Will Weigh 150 Pounds  "},
        {0, "My goal weight (kg) is: ", "68.0", 149, 68.0f, "  I Will Weigh  68.0 Kilos  "},
    };
    for (const Case& c : cases) {
        // A new chart for each case brings the goal back to 0, which the check after the refused
        // weight depends on.
        chart::setup_new_chart("Goal Chart", 1992);
        chart::current.chart_changed = false;
        // Selects the unit the dialog asks in, so it has to be set before the menu runs.
        chart::settings.weight_english = static_cast<std::uint8_t>(c.english);
        const std::string prompt = c.prompt;
        // One script tries a weight just outside the range and then a good one in the same dialog.
        // Both check steps refer to the local prompt, which outlives the run.
        run({goals_menu::GOAL_WEIGHT_ITEM, key::RET, Step::check([&] {
                 // Window framed at row 6, column 13: the field's row 6, column 13 on screen 13, 27.
                 EXPECT_EQ(plat::screen_text(13, 27, static_cast<int>(prompt.size())), prompt)
                     << plat::screen_dump();
                 EXPECT_TRUE(screen_has(" Goal Weight "));
                 EXPECT_TRUE(screen_has("Most people tend to equate a particular weight"));
                 EXPECT_EQ(plat::attr_at(13, 27 + static_cast<int>(prompt.size())), ui::colours.title);
             }),
             // Below the range: refused, the field stays open.
             c.english ? "79" : "19.9", key::RET, Step::check([&] {
                 EXPECT_TRUE(screen_has(prompt)) << plat::screen_dump();
                 // The refused number must not have reached the chart, even for a moment.
                 EXPECT_EQ(chart::current.header.goal_lb, 0);
             }),
             c.typed, key::RET, key::ESC});
        EXPECT_EQ(chart::current.header.goal_lb, c.lb) << c.prompt;
        EXPECT_FLOAT_EQ(chart::current.header.goal_kg, c.kg) << c.prompt;
        EXPECT_TRUE(chart::current.chart_changed);
        const std::string line = c.line;
        // The line is centred in 78 columns: the pounds text has 27 characters and the kilos text
        // 28, and both start at offset 25.
        EXPECT_EQ(goal_display_weight_line().substr((78 - line.size()) / 2, line.size()), line);

        // A weight taken marks the chart even when it is the same one.
        chart::current.chart_changed = false;
        // Enters the same weight a second time with the flag cleared, so the values stay equal and
        // just the flag can show that it was taken.
        run({goals_menu::GOAL_WEIGHT_ITEM, key::RET, c.typed, key::RET, key::ESC});
        EXPECT_TRUE(chart::current.chart_changed) << c.prompt;
    }
}

// Tries each limit and its nearest neighbour outside: 80 to 700 lb and 20.0 to 555.0 kg. The two
// ranges are not conversions of each other, as 700 lb is about 317.5 kg, so each unit needs its
// own cases. Refused cases expect 0, the goal of a new chart.
TEST_F(Goals, GoalWeightLimitsHoldAtBothEdgesInBothUnits) {
    struct Case {
        int english;
        const char* typed;
        bool taken;
        float value;  // pounds or kilograms, as typed
    } cases[] = {
        {1, "80", true, 80},      {1, "700", true, 700},      {1, "79", false, 0},   {1, "701", false, 0},
        {0, "20.0", true, 20.0f}, {0, "555.0", true, 555.0f}, {0, "19.9", false, 0}, {0, "555.1", false, 0},
    };
    for (const Case& c : cases) {
        chart::setup_new_chart("Goal Chart", 1992);
        chart::current.chart_changed = false;
        chart::settings.weight_english = static_cast<std::uint8_t>(c.english);
        // Filled in by the check step while the dialog is up, since after run() the screen no
        // longer shows it.
        bool still_open = false;
        if (c.taken) {
            run({"1", key::RET, c.typed, key::RET, key::ESC});
        } else {
            // A refused weight leaves the dialog open, so this script needs two ESC keys: one for
            // the dialog and one for the menu.
            run({"1", key::RET, c.typed, key::RET,
                 Step::check([&] { still_open = screen_has(" Goal Weight "); }), key::ESC, key::ESC});
        }
        // Reads the goal in the unit that was typed; the derived unit is covered by the test
        // before this one.
        const float got = c.english ? chart::current.header.goal_lb : chart::current.header.goal_kg;
        EXPECT_FLOAT_EQ(got, c.value) << c.typed;
        EXPECT_EQ(chart::current.chart_changed, c.taken) << c.typed;
        if (!c.taken) {
            EXPECT_TRUE(still_open) << c.typed << ": refused, the field stays open";
        }
    }
}

TEST_F(Goals, GoalWeightWithoutAWindowSaysSoAndKeepsTheWeights) {
    // Starting from weights other than 0 makes it visible if the failed dialog clears them.
    chart::current.header.goal_lb = 150;
    chart::current.header.goal_kg = 68.04f;
    // Windows are refused after the menu has opened, so just the dialog and the box reporting its
    // failure are hit. They are allowed again before the first "x", which lets the data entry
    // error appear in a window of its own; the second "x" dismisses it.
    run({goals_menu::GOAL_WEIGHT_ITEM, Step::check([] { plat::kit_refuse_windows(true); }), key::RET,
         // No window for the dialog, nor for the memory box: the console line.
         Step::check([] { plat::kit_refuse_windows(false); }), "x",
         Step::check([] { EXPECT_TRUE(screen_has("Data entry error.")) << plat::screen_dump(); }), "x",
         key::ESC});
    EXPECT_EQ(chart::current.header.goal_lb, 150);
    EXPECT_FLOAT_EQ(chart::current.header.goal_kg, 68.04f);
    EXPECT_FALSE(chart::current.chart_changed);
}

// Leaves each editor by ESC at a different depth, after typing something new, and expects the
// whole chart head to stay as it was.
TEST_F(Goals, EscapeInEveryEditorChangesNothing) {
    // A pair that does not convert back: 149 lb would be about 67.6 kg. Recomputing one weight
    // from the other on the way out would therefore show up.
    chart::current.header.goal_lb = 149;  // entered as 68.0 kg
    chart::current.header.goal_kg = 68.0f;
    // Gives the statement editor an existing text that the last way types over before it escapes.
    chart::set_text(chart::current.goals.plan_1, "Ride to work");
    const Snapshot before = snapshot();
    // Way 2 goes through the eight strategy fields and way 4 through the nine statements, so their
    // ESC falls on the form's closing prompt. Ways 1 and 3 leave from the second field.
    const std::vector<std::vector<Step>> ways = {
        {goals_menu::GOAL_WEIGHT_ITEM, key::RET, "160", key::ESC},
        // Strategies: a changed first line, ESC in the second field or at the prompt.
        {goals_menu::STRATEGIES_ITEM, key::RET, "Walk more", key::RET, "x", key::ESC},
        {goals_menu::STRATEGIES_ITEM, key::RET, "Walk more", key::RET, key::RET, key::RET, key::RET, key::RET,
         key::RET, key::RET, key::RET, key::ESC},
        {goals_menu::GOAL_STATEMENT_ITEM, key::RET, "Be fit", key::RET, "Stay fit", key::ESC},
        {goals_menu::GOAL_STATEMENT_ITEM, key::RET, "Be fit", key::RET, key::RET, key::RET, key::RET,
         "Bus to work", key::RET, key::RET, key::RET, key::RET, key::RET, key::ESC},
    };
    for (const std::vector<Step>& way : ways) {
        for (const Step& s : way) headless().add(s);
        // The way's own ESC closes the editor; this one closes the menu.
        headless().add(key::ESC);
        goals::goals_menu();
        EXPECT_EQ(headless().keys_left(), 0u);
        // The chart is not set up again between ways, so the printed index tells which way was the
        // first to change it.
        EXPECT_TRUE(snapshot() == before) << "after the way " << &way - ways.data();
        EXPECT_FALSE(chart::current.chart_changed) << "after the way " << &way - ways.data();
    }
}

TEST_F(Goals, AConfirmedFormMarksTheChartEvenUnchanged) {
    // After the Enter that opens the form, nine more pass the eight strategy lines and the prompt,
    // and ten pass the nine statements and the prompt. A change in the number of fields needs a
    // change here.
    const std::vector<std::vector<Step>> ways = {
        {goals_menu::STRATEGIES_ITEM, key::RET, key::RET, key::RET, key::RET, key::RET, key::RET, key::RET,
         key::RET, key::RET, key::RET},
        {goals_menu::GOAL_STATEMENT_ITEM, key::RET, key::RET, key::RET, key::RET, key::RET, key::RET,
         key::RET, key::RET, key::RET, key::RET, key::RET},
    };
    for (const std::vector<Step>& way : ways) {
        // The first way sets the flag, so without this the second would pass whatever it did.
        chart::current.chart_changed = false;
        for (const Step& s : way) headless().add(s);
        headless().add(key::ESC);
        goals::goals_menu();
        EXPECT_EQ(headless().keys_left(), 0u);
        EXPECT_TRUE(chart::current.chart_changed) << "after the way " << &way - ways.data();
    }
}

// Edits the third strategy line, then looks for it on two other screens that run on the same chart
// in memory, with no save between.
TEST_F(Goals, StrategyLineShowsOnTheDailyScreenAndInTheReview) {
    run({goals_menu::STRATEGIES_ITEM, key::RET, Step::check([] {
             EXPECT_TRUE(screen_has(" Fitness Goals & Strategies ")) << plat::screen_dump();
             // Field k at window row 3 + k, column 23: screen row 5 + k, column 24.
             EXPECT_EQ(plat::screen_text(6, 24, 33), std::string(chart::DEFAULT_STRATEGIES[0], 33));
             EXPECT_EQ(plat::attr_at(6, 24), ui::colours.title);
         }),
         key::RET, key::RET, "Walk the dog after dinner", key::RET, key::RET, key::RET, key::RET, key::RET,
         key::RET,
         Step::check([] { EXPECT_TRUE(screen_has(std::string(plat::FORM_PROMPT))) << plat::screen_dump(); }),
         key::RET, key::ESC});
    EXPECT_TRUE(chart::current.chart_changed);
    // Index 2 is the third line: two Enters pass the first two fields before the text is typed.
    const std::string third = chart::text_of(chart::current.strategies[2]);
    EXPECT_EQ(third, "Walk the dog after dinner        ") << "33 characters, blank-filled";
    // Passing a field with Enter stores what it shows, so a longer default would be cut to 33
    // characters by confirming the form.
    EXPECT_EQ(chart::text_of(chart::current.strategies[0]), std::string(chart::DEFAULT_STRATEGIES[0], 33))
        << "a default line keeps the 33 characters the field shows";

    // Queued before the call, since the screen takes its keys from the script and returns after
    // ESC.
    keys({Step::check([] { EXPECT_TRUE(screen_has("Walk the dog after dinner")) << plat::screen_dump(); }),
          key::ESC});
    daily::daily_entry_screen(0, false, nullptr, 0);

    // The text is checked after F10, and the two keys that follow let the review return.
    keys({key::F10,
          Step::check([] { EXPECT_TRUE(screen_has("Walk the dog after dinner")) << plat::screen_dump(); }),
          "x", key::ESC});
    review::review_show(review::ReviewKind::StrategyChecks);
}

// Follows nine statements from the keyboard to the chart, to a saved file and back, and to the
// goal display. The list mixes short, empty, exactly full and overlong texts.
TEST_F(Goals, NineStatementsSavedAndReadBackByteExact) {
    // 67 characters is the length that just fits the wide field checked on the display further
    // down.
    const std::string full(67, 'f');
    const std::vector<std::string> typed = {
        "Get down to 150 pounds and stay there.",
        full,
        "",
        "Lose a pound a week",
        std::string(34, 'p') + "XYZ",  // typed past the field: the field takes 34
        "Walk at lunch",
        "Ride on weekends",
        full + "OVER",
        "New shoes",
    };
    // The underscores checked here are the empty fields of a new chart, one right after the first
    // prompt and one for the first plan.
    std::vector<Step> steps = {goals_menu::GOAL_STATEMENT_ITEM, key::RET, Step::check([] {
                                   EXPECT_TRUE(screen_has(" Goal Statements ")) << plat::screen_dump();
                                   // Field 1 right after its prompt: window column 22.
                                   EXPECT_EQ(plat::screen_text(6, 6, 17), "Long Term Goals: ");
                                   EXPECT_EQ(plat::screen_text(6, 23, 5), "_____");
                                   EXPECT_EQ(plat::screen_text(13, 39, 3), "___") << "plan 1 at column 37";
                               })};
    for (const std::string& t : typed) {
        // An empty statement sends Enter alone, which still moves on to the next field.
        if (!t.empty()) steps.emplace_back(t);
        steps.emplace_back(key::RET);
    }
    // This Enter answers the prompt after the ninth field and confirms the form; the ESC after it
    // leaves the menu.
    steps.emplace_back(key::RET);
    steps.emplace_back(key::ESC);
    for (const Step& s : steps) headless().add(s);
    goals::goals_menu();
    // Stops the test here, as texts typed out of step would make the later comparisons
    // meaningless.
    ASSERT_EQ(headless().keys_left(), 0u);
    EXPECT_TRUE(chart::current.chart_changed);

    std::vector<std::string> expected;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        // Builds what the chart should hold: the text cut to the field's width and filled with
        // blanks. The 37 characters ending in XYZ become 34 letters p, and the empty text becomes
        // blanks alone. Characters past the end must not spill into the next field.
        std::string e = typed[i].substr(0, static_cast<std::size_t>(goals::GOAL_FIELD_WIDTHS[i]));
        e.resize(static_cast<std::size_t>(goals::GOAL_FIELD_WIDTHS[i]), ' ');
        expected.push_back(e);
    }
    // Lists the texts in slot order, which has to match the order of the fields on the form for
    // the comparison to hold.
    auto texts = [](const chart::GoalTexts& g) {
        std::vector<std::string> out;
        for (const chart::GoalText* t : chart::goal_slots(g)) out.push_back(chart::text_of(*t));
        return out;
    };
    EXPECT_EQ(texts(chart::current.goals), expected);

    testing_support::TempDir dir;
    // Points the chart at the temporary directory before saving, so the file goes there.
    chart::current.file_name = dir.file("FITLEDGR.000");
    chart::save_chart(false);
    auto file = plat::read_file(chart::current.file_name, testing_support::ANY_SIZE);
    ASSERT_TRUE(file.has_value());
    // Decoding into fresh objects makes sure that the texts compared come from the file and not
    // from the chart in memory.
    chart::ChartHeader h;
    chart::GoalTexts g;
    EXPECT_TRUE(chart::format::decode_chart_head(*file, h, g).complete);
    EXPECT_EQ(texts(g), expected);

    // Shown as typed on the goal display.
    plat::WindowHandle w = plat::wn_open(plat::WinKind::Bordered, 0, 0, 78, 23, 0x17, 0x1e);
    goals::show_goal_display(w);
    // The text starts at screen column 6 and ends at column 72, inside the 78 columns of the
    // window.
    EXPECT_EQ(plat::screen_text(17, 6, 67), full) << "67 characters at column 5 fit the window";
    EXPECT_EQ(plat::screen_text(10, 38, 34), std::string(34, 'p'));
    plat::wn_close(w);
}

// The page must leave the menu visible beside it, and a key press must close the page but not the
// menu; the final ESC still has a menu to close.
TEST_F(Goals, HelpPageBesideTheMenu) {
    run({goals_menu::HELP_ITEM, key::RET, Step::check([] {
             // Borderless at row 3, column 33.
             EXPECT_EQ(plat::screen_text(3, 33, 40), "These techniques bring fuzzy and far off")
                 << plat::screen_dump();
             EXPECT_EQ(plat::screen_text(20, 33, 16), "bathroom mirror.");
             EXPECT_EQ(plat::screen_text(22, 41, 27), " Press Any Key to Continue ");
             EXPECT_EQ(plat::attr_at(3, 33), ui::colours.label);
             EXPECT_EQ(plat::screen_text(3, 8, 14), "- GOALS MENU -") << "the menu stays";
         }),
         "x", Step::check([] { EXPECT_FALSE(screen_has("These techniques")); }), key::ESC});
}

// The display switch as the user meets it: from the goals menu to the next opening.
class GoalsAtOpening : public testing_support::ProgramTest {};

// Opens the same chart three times in one run of the program: with goals, without them after
// switching off, and with them again after switching on. Each change is saved with Enter before
// the next opening. The openings with a goal display need an extra key to pass it; the second does
// not, so an unexpected display would put the script out of step.
TEST_F(GoalsAtOpening, SwitchedOffTheChartOpensWithoutGoalDisplay) {
    // The test depends on the sample chart being in the program's directory, so it stops if the
    // copy fails.
    ASSERT_TRUE(testing_support::copy_program_file("sample.cht", dir->path()));
    // Recognises the display by its window title, so the same test serves for shown and not shown.
    auto goal_display = [] { return testing_support::goal_display_title() == " Goal Statements "; };
    // First run: the sample's goals are shown; switch them off and save.
    keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, key::RET,
          Step::check([&] { EXPECT_TRUE(goal_display()) << plat::screen_dump(); }), ANY_KEY,
          chart_menu::GOALS_ITEM, key::RET, goals_menu::GOAL_DISPLAY_ITEM, key::RET, key::ESC, key::ESC,
          Step::check([] { EXPECT_TRUE(screen_has("Save Changes?")) << plat::screen_dump(); }), key::RET,
          // The next opening goes straight to the chart menu; the item tells how to get them back.
          main_menu::PERSONAL_CHARTS_ITEM, key::RET, Step::check([&] {
              EXPECT_FALSE(goal_display()) << plat::screen_dump();
              // The heading confirms that the chart really opened, since a missing goal display
              // alone would also be true of a chart that did not.
              EXPECT_EQ(testing_support::chart_menu_heading(), "- CHART MENU -");
          }),
          chart_menu::GOALS_ITEM, key::RET, Step::check([] {
              EXPECT_EQ(submenu_item(GOAL_DISPLAY_ROW), "4. Auto Display Goals ") << plat::screen_dump();
          }),
          goals_menu::GOAL_DISPLAY_ITEM, key::RET, key::ESC, key::ESC, key::RET,
          main_menu::PERSONAL_CHARTS_ITEM, key::RET,
          Step::check([&] { EXPECT_TRUE(goal_display()) << "switched on again\n"
                                                        << plat::screen_dump(); }),
          ANY_KEY, key::ESC, key::ESC, key::RET});
    // Runs the whole program on the script queued above, so the check steps take effect during
    // this call.
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(headless().keys_left(), 0u);
}
}  // namespace
