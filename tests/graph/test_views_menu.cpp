// The views menu: its items, the caution on entry, the first day of the views,
// the items that need pixels, the help screen, and the screen given back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chart/calendar.h"
#include "chart/model.h"
#include "graph/views.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "ui/colours.h"
#include "ui/menu.h"

using plat::Step;
using testing_support::HeadlessTest;
using testing_support::ProgramTest;
using testing_support::screen_has;
using testing_support::STATUS_ROW;
using testing_support::submenu_item;

namespace {
// Rows of views menu items in its table.
constexpr int DETAILED_DAYS_ROW = 5, BIG_PICTURE_ROW = 6;

// Fixture that gives each test an empty chart for 1992 with day 100 as the current day, and
// graphics in their starting state. A test queues keys and Step::check lambdas with keys(), then
// calls graph::views_menu(); the checks run between the keys while the menu or a view is up, so
// the script has to end with the ESC that leaves the menu.
class ViewsMenu : public HeadlessTest {
  protected:
    // The base class sets up first and, in TearDown, cleans up last, so both resets run inside the
    // base class's headless setting.
    void SetUp() override {
        HeadlessTest::SetUp();
        gfx::reset();
        chart::reset_chart_state();
        // The year goes in before set_year_fields, which is handed the header. 1992 is a leap
        // year, so day 65 is March 5 and not March 6.
        chart::current.header.year = 1992;
        chart::set_year_fields(chart::current.header);
        chart::cal.current_day = 100;
    }
    void TearDown() override {
        gfx::reset();
        chart::reset_chart_state();
        HeadlessTest::TearDown();
    }
    // Sets the weights of one day, creating its entry when the slot is empty and otherwise
    // changing the existing one. A kg of 0 means "take it from the pounds": 150 lb becomes 150 /
    // 2.2, about 68.2 kg. Pass kg where the two units must disagree, as the caution test does.
    static void weigh(int day, int lb, float kg = 0) {
        auto& slot = chart::current.days[static_cast<std::size_t>(day)];
        if (!slot) slot = std::make_unique<chart::DayEntry>();
        slot->weight_lb = static_cast<std::uint16_t>(lb);
        slot->weight_kg = kg ? kg : static_cast<float>(lb / 2.2);
    }
};
}  // namespace

// Screen rows and columns are 0-based here, while the row constants and submenu_item count within
// the menu's own table. Item labels are compared with their trailing blanks, so a change in
// padding fails too.
TEST_F(ViewsMenu, ItemsStatusAndFixedLines) {
    weigh(90, 150);
    keys({Step::check([] {
              EXPECT_EQ(plat::screen_text(3, 8, 14), "- VIEWS MENU -") << plat::screen_dump();
              EXPECT_EQ(submenu_item(3), "1. 35 Day Sliding View");
              EXPECT_EQ(submenu_item(4), "2. Weekly Summary     ");
              EXPECT_EQ(submenu_item(5), "3. 35 Detailed Days   ");
              EXPECT_EQ(submenu_item(6), "4. The Big Picture    ");
              EXPECT_EQ(submenu_item(8), "H.  Help & Information");
              EXPECT_EQ(submenu_item(9), "U.    User Guide      ");
              EXPECT_EQ(plat::screen_text(15, 7, 17), "Views Of Progress");
              EXPECT_EQ(plat::screen_text(16, 7, 17), "The Current Chart");
              EXPECT_EQ(plat::screen_text(17, 9, 13), "Daily Entries");
              EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 35), "Plots 35 days of the Current Chart.");
              // The bar starts on the first item, which is also why the status line above
              // describes the 35 day view.
              EXPECT_EQ(plat::attr_at(5, 4), ui::highlight_attr(ui::colours.menu));
          }),
          key::ESC});
    graph::views_menu();
    // SetUp reset the graphics, so a known kind at this point comes from the menu's own query.
    EXPECT_EQ(gfx::display_kind(), gfx::DisplayKind::Braille) << "the display was asked on entry";
}

// The first day is the current day less 35, but not below 1: 100 gives 65, 37 gives 2, and both 36
// and 20 give 1. The first date label is the day after it, so day 65 (March 5) shows "Mar   6" and
// day 1 shows "Jan   2".
TEST_F(ViewsMenu, ViewsStartThirtyFiveDaysBeforeTheCurrentDay) {
    weigh(90, 150);
    struct Case {
        int current_day;
        const char* labels;  // row 25 from column 4: the month, then the first date label
    } cases[] = {{100, "Mar   6"}, {20, "Jan   2"}, {36, "Jan   2"}, {37, "Jan   3"}};
    // Every case runs the whole menu again; the first ESC leaves the view and the second leaves
    // the menu.
    for (const Case& c : cases) {
        chart::cal.current_day = static_cast<std::int16_t>(c.current_day);
        keys({views_menu::SLIDING_VIEW_ITEM, key::RET, Step::check([&c] {
                  EXPECT_EQ(plat::screen_text(24, 3, 7), c.labels) << c.current_day << "\n"
                                                                   << plat::screen_dump();
              }),
              key::ESC, key::ESC});
        graph::views_menu();
    }
}

TEST_F(ViewsMenu, LeavingAViewGivesTheMenuScreenBackExactly) {
    weigh(90, 150);
    // One snapshot serves both views. It is taken after the item key has moved the bar and just
    // before RETURN, so the comparison also covers the bar's position; taken any earlier, it would
    // differ from the screen that comes back.
    plat::ScreenCells menu{};
    auto keep = [&menu] { menu = plat::save_screen(); };
    keys({views_menu::SLIDING_VIEW_ITEM, Step::check(keep), key::RET,
          Step::check([] { EXPECT_FALSE(screen_has("VIEWS MENU")); }), key::LEFT, key::ESC,
          Step::check([&menu] { EXPECT_TRUE(plat::save_screen() == menu) << plat::screen_dump(); }),
          views_menu::DETAILED_DAYS_ITEM, Step::check(keep), key::RET,
          Step::check([] { EXPECT_EQ(gfx::mode(), gfx::Mode::Ega); }), key::ESC, Step::check([&menu] {
              EXPECT_EQ(gfx::mode(), gfx::Mode::Text);
              EXPECT_TRUE(plat::save_screen() == menu) << plat::screen_dump();
          }),
          key::ESC});
    graph::views_menu();
    // Two views were opened, but the graphics display ended once: the sliding view is drawn in
    // text, and only the detailed view switched to Ega.
    EXPECT_EQ(gfx::headless_display().ended, 1);
}

// Compares the weights on the first and the 37th day of the stretch, in the unit that
// graph_measures selects. In pounds a loss of 10 brings the caution and 9 does not; in kilograms
// 80.0 to 73.9 (6.1) does and 80.0 to 74.0 does not. The third case loses 20 pounds without a
// caution, which shows that Metric ignores the pounds.
TEST_F(ViewsMenu, RapidChangeCautionBeforeTheMenu) {
    struct Case {
        int measures;
        int lb_a, lb_b;
        float kg_a, kg_b;
        bool caution;
    } cases[] = {
        {0, 160, 150, 0, 0, true},  // English: 10 pounds
        {0, 160, 151, 0, 0, false},
        {1, 160, 140, 80.0f, 74.0f, false},  // Metric: kilograms, 6.0 is not more than 6.0
        {1, 160, 158, 80.0f, 73.9f, true},
        {2, 160, 158, 80.0f, 73.9f, true},  // Mixed counts kilograms too
    };
    for (const Case& c : cases) {
        // Drops the entries of the previous case, so the three weights set below are the whole
        // chart.
        chart::release_days();
        chart::settings.graph_measures = static_cast<std::uint8_t>(c.measures);
        // Days 65 and 101: the first and the 37th day from the view's first day.
        weigh(65, c.lb_a, c.kg_a);
        weigh(101, c.lb_b, c.kg_b);
        // If this day counted, the loss would be 60 pounds or about 40 kilograms, and the two
        // cases that expect no caution would fail.
        weigh(102, 100, 40.0f);  // one day past the stretch does not count
        bool shown = false;
        // The check runs at the first wait for a key, which is the caution if there is one and the
        // menu itself if not. It records what it saw, and the comparison follows after the menu
        // has returned.
        keys({Step::check([&shown] {
                  shown = screen_has("Possible Rapid Weight Loss!  More than 10 lbs. in 35 days.");
                  if (shown) {
                      EXPECT_TRUE(screen_has(" CAUTION "));
                  }
              }),
              key::ESC});
        // Adds a second ESC to the script: the caution takes the first, the menu the second.
        if (c.caution) keys({key::ESC});
        graph::views_menu();
        EXPECT_EQ(shown, c.caution) << "measures " << c.measures << " " << c.lb_a << "/" << c.lb_b;
        // A key left over would mean that a caution expected to take an ESC never came up.
        EXPECT_EQ(headless().keys_left(), 0u);
    }
    // The loop changed the global settings, so they go back to their defaults here.
    chart::settings = chart::SystemSettings{};
}

TEST_F(ViewsMenu, WithoutPixelsItemsThreeAndFourCannotDisplayAndDoNothing) {
    weigh(90, 150);
    // Two separate reasons for having no pixels: a monochrome screen although the display kind
    // could draw, then a colour screen with no graphics display at all. Either one alone must
    // disable both items.
    for (bool mono : {true, false}) {
        headless().set_monochrome(mono);
        gfx::headless_display().kind = mono ? gfx::DisplayKind::Kitty : gfx::DisplayKind::None;
        keys({Step::check([] {
                  EXPECT_EQ(submenu_item(DETAILED_DAYS_ROW), "   (Can't Display EGA)") << plat::screen_dump();
                  EXPECT_EQ(submenu_item(BIG_PICTURE_ROW), "   (Can't Display EGA)");
              }),
              key::DOWN, key::DOWN, key::RET, key::DOWN, key::RET, Step::check([] {
                  EXPECT_EQ(plat::screen_text(3, 8, 14), "- VIEWS MENU -") << plat::screen_dump();
                  EXPECT_EQ(gfx::frames_shown(), 0);
              }),
              key::ESC});
        graph::views_menu();
    }
    // With pixels again the items come back.
    headless().set_monochrome(false);
    // The availability of the items is worked out on each entry to the menu, so a new display kind
    // takes effect at the next call.
    gfx::headless_display().kind = gfx::DisplayKind::Sixel;
    keys({Step::check([] {
              EXPECT_EQ(submenu_item(DETAILED_DAYS_ROW), "3. 35 Detailed Days   ") << plat::screen_dump();
          }),
          key::ESC});
    graph::views_menu();
}

// Help is opened twice: first normally, where any key must bring back the exact menu screen, then
// with windows refused, where the message takes its place.
TEST_F(ViewsMenu, HelpScreenAndItsMemoryMessage) {
    weigh(90, 150);
    plat::ScreenCells menu{};
    keys({views_menu::HELP_ITEM, Step::check([&menu] { menu = plat::save_screen(); }), key::RET,
          Step::check([] {
              // Borderless at row 2, column 30.
              EXPECT_EQ(plat::screen_text(2, 30, 47), "Strategies are plotted at the top of the graph,")
                  << plat::screen_dump();
              EXPECT_EQ(plat::screen_text(5, 30, 46), "active you have been:  * Comatose   ** Slacker");
              EXPECT_EQ(plat::screen_text(6, 30, 50), "**** In Training  ***** Super Star.  Exercise days")
                  << "the longest line whole";
              // A blank row inside the help text, compared over the full 50 columns so that
              // nothing of the menu shows through.
              EXPECT_EQ(plat::screen_text(10, 30, 50), std::string(50, ' '));
              EXPECT_EQ(plat::screen_text(15, 30, 14), "it is in view.");
              EXPECT_EQ(plat::screen_text(21, 30, 25), "current exercise display.");
              EXPECT_EQ(plat::screen_text(23, 38, 27), " Press Any Key to Continue ");
              EXPECT_EQ(plat::attr_at(2, 30), ui::colours.label);
          }),
          "x", Step::check([&menu] { EXPECT_TRUE(plat::save_screen() == menu) << plat::screen_dump(); }),
          key::ESC});
    graph::views_menu();

    // A refused help window brings the memory message (on the status line, its
    // own box being refused too); the menu then goes on.
    keys({views_menu::HELP_ITEM, Step::check([] { plat::kit_refuse_windows(true); }), key::RET,
          Step::check([] {
              EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 38), "*Not enough system memory to continue!");
              EXPECT_FALSE(screen_has("Strategies are plotted"));
              // Windows are allowed again while the message still waits for its key, so the
              // refusal ends before the menu goes on.
              plat::kit_refuse_windows(false);
          }),
          key::RET, Step::check([] { EXPECT_TRUE(screen_has("- VIEWS MENU -")); }), key::ESC});
    graph::views_menu();
    EXPECT_EQ(headless().keys_left(), 0u);
}

namespace {
// Runs the whole program from its splash screen, where the fixture above calls the views menu
// directly.
class ViewsFromChartMenu : public ProgramTest {};
}  // namespace

// The same item is chosen twice, before and after a weight is entered, so the weight is the only
// thing that can open the menu. The two RETURNs and ANY_KEY after the main menu item lead through
// the first run to the chart menu.
TEST_F(ViewsFromChartMenu, ItemThreeOpensTheViewsMenuOnceTheChartHasValues) {
    // First run without a sample: a blank chart; item 3 then does nothing (the bar
    // stays on item 1, whose daily entry screen RETURN opens).
    keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, key::RET, ANY_KEY, chart_menu::PLOT_ITEM,
          key::RET, Step::check([] { EXPECT_FALSE(screen_has("- VIEWS MENU -")) << plat::screen_dump(); }),
          // A weight for the opening day, back to the chart menu, then the views.
          daily_menu::WEIGHT_ITEM, key::RET, "150", key::RET, key::ESC, chart_menu::PLOT_ITEM, key::RET,
          Step::check([] { EXPECT_TRUE(screen_has("- VIEWS MENU -")) << plat::screen_dump(); }),
          views_menu::SLIDING_VIEW_ITEM, key::RET,
          Step::check([] { EXPECT_TRUE(screen_has("Year's High: 150")) << plat::screen_dump(); })});
    // The script stops inside the sliding view without an ESC, so this call ends with the script
    // and not with the program's own exit.
    run_until_script_ends();
}
