// The menu engine, the status line and the message boxes, on the headless screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/program.h"
#include "platform/screen.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "ui/colours.h"
#include "ui/menu.h"
#include "ui/messages.h"

using namespace ui;
using plat::Step;
using testing_support::HeadlessTest;
using testing_support::STATUS_ROW;

namespace {
// Six entries: a title, three choices that return 1, 2 and 3 and carry their own status texts, a
// label that is drawn but never gets the bar, and an end entry whose text goes into the bottom
// border. It returns a new table each time because run_menu keeps the window and the current item
// in it.
ui::MenuTable sample_menu() {
    return ui::MenuTable{nullptr,
                         0,
                         -1,
                         1,
                         3,
                         {{0, 1, "- TEST -", "", 0},
                          {2, 1, "A. Alpha ", "first", 1},
                          {3, 1, "B. Bravo ", "second", 2},
                          {4, 1, "C. Charlie", "third", 3},
                          {6, 1, "label", "", 0},
                          {ui::MENU_END, ui::MENU_END, " END TEXT ", "", ui::MENU_END}}};
}

// Indices of the sample menu's items in its table.
constexpr int ALPHA = 1, BRAVO = 2, LABEL = 4;

// Screen row of item i for a bordered window framed at row 2, column 10.
int item_row(const ui::MenuTable& t, int i) { return 3 + t.items[static_cast<std::size_t>(i)].row; }

// Unless close is set, a choice leaves the window open and the next call with the same table
// carries on in it. The size is the inside, 20 by 8, so the frame covers columns 10 to 31 and rows
// 2 to 11.
std::int16_t run(ui::MenuTable& t, bool close = false) {
    return run_menu(plat::WinKind::Bordered, 2, 10, 20, 8, 0x70, 0x71, t, close);
}

class Menu : public HeadlessTest {};
}  // namespace

TEST_F(Menu, HotKeyMovesTheBarWithoutChoosing) {
    ui::MenuTable t = sample_menu();
    // If the letter chose at once, Return would still be in the queue and would answer the next
    // run. Lower and upper case both find their item.
    keys({"c", key::RET});
    EXPECT_EQ(run(t), 3);
    keys({"B", key::RET});
    EXPECT_EQ(run(t), 2);
}

TEST_F(Menu, BarWrapsAtBothEndsAndShowsStatus) {
    // From Alpha, Up and Del step back and wrap to Charlie, Space and Right step forward, and two
    // Lefts go over Charlie to Bravo. The label after Charlie is skipped when the bar wraps.
    struct Case {
        std::vector<KeyCode> moves;
        std::int16_t result;
    } cases[] = {
        {{key::UP}, 3},                          // first wraps to last
        {{key::DOWN, key::DOWN, key::DOWN}, 1},  // last wraps to first
        {{key::SPACE, key::RIGHT}, 3},
        {{key::DEL}, 3},
        {{key::LEFT, key::LEFT}, 2},
    };
    for (const Case& c : cases) {
        // A new table makes each case start on the first item; with a shared one the bar would
        // begin where the last case left it.
        ui::MenuTable t = sample_menu();
        for (KeyCode k : c.moves) headless().add(Step(k));
        headless().add(Step(key::RET));
        EXPECT_EQ(run(t), c.result);
        // Return leaves the window open, so it is closed here before the next case opens its own.
        plat::wn_close(t.menu_window);
    }
}

TEST_F(Menu, HighlightAndLabelsAndEndText) {
    ui::MenuTable t = sample_menu();
    keys({key::DOWN, key::ESC});
    plat::ScreenCells before = plat::save_screen();
    EXPECT_EQ(run(t), ui::MENU_ESC);
    plat::ScreenCells after = plat::save_screen();
    // Compares the first 24 rows, 1920 cells. What lies below them is left out, as the test claims
    // nothing about it after Esc.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 24 * 80, after.begin()))
        << "ESC closes the window and gives back what was beneath\n"
        << dump();
    EXPECT_EQ(t.is_open, 0);

    keys({key::DOWN, key::RET});
    EXPECT_EQ(run(t), 2);
    // Bravo has table row 3, so it stands on screen row 3 + 3 = 6. Column 12 is the frame's 10,
    // one for the border and the item's own column 1. The bar is 0x70 with its colours swapped.
    EXPECT_EQ(plat::attr_at(item_row(t, BRAVO), 12), 0x07) << dump();
    EXPECT_EQ(plat::attr_at(item_row(t, ALPHA), 12), 0x70);
    EXPECT_EQ(plat::screen_text(item_row(t, LABEL), 12, 5), "label");
    EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 6), "second");
    // End text right-aligned in the bottom border (frame 22 wide from column 10).
    EXPECT_EQ(plat::screen_text(11, 31 - 10, 10), " END TEXT ") << dump();
}

TEST_F(Menu, CurrentIsKeptWhileOpenAndResetWhenReopened) {
    ui::MenuTable t = sample_menu();
    // One queue serves two runs: the first takes "C" and Return, the second the remaining Return
    // alone, so its result shows where the bar started.
    keys({"C", key::RET, key::RET});
    EXPECT_EQ(run(t), 3);
    EXPECT_EQ(run(t), 3) << "the bar comes back on the item chosen last";
    keys({key::ESC, key::RET});
    EXPECT_EQ(run(t), ui::MENU_ESC);
    EXPECT_EQ(run(t), 1) << "a reopened menu starts on its first item";
}

TEST_F(Menu, ChangedTextsAreRedrawnWhenFlagged) {
    ui::MenuTable t = sample_menu();
    keys({key::RET, key::RET});
    run(t);
    t.items[BRAVO].text = "B. Beta!  ";
    // The window is still open from the first run, and the flag is what makes the next run draw
    // the item texts again.
    ui::menus_changed = true;
    run(t);
    EXPECT_EQ(plat::screen_text(item_row(t, BRAVO), 12, 10), "B. Beta!  ");
}

TEST_F(Menu, RefusedWindowReturnsEscape) {
    ui::MenuTable t = sample_menu();
    // No keys are queued: without a window the menu returns at once as if Esc had been pressed,
    // and the table stays marked as closed.
    plat::kit_refuse_windows(true);
    EXPECT_EQ(run(t), ui::MENU_ESC);
    EXPECT_EQ(t.is_open, 0);
}

TEST_F(Menu, StatusLineAlwaysRewritesSixtyThreeColumns) {
    // Fills the row with x so that both edges show: columns 0 to 62 are rewritten, blanks
    // included, and the last 17 keep their x.
    plat::put_text(STATUS_ROW, 0, std::string(80, 'x'), 0x07);
    ui::show_status("short");
    EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 63), "short" + std::string(58, ' '));
    EXPECT_EQ(plat::screen_text(STATUS_ROW, 63, 17), std::string(17, 'x'));
    ui::show_status(std::string(63, 'z'));
    EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 63), std::string(63, 'z'));
    EXPECT_EQ(plat::attr_at(STATUS_ROW, 62), ui::colours.bar);
}

TEST_F(Menu, ConfirmationKindsAndEscape) {
    // Return alone takes the first choice, which counts as true. "n" moves the bar to the second
    // one, which is false, and Esc is false too.
    keys({key::RET});
    EXPECT_TRUE(ui::ask_confirm(ui::Question::SaveChanges));
    keys({"n", key::RET});
    EXPECT_FALSE(ui::ask_confirm(ui::Question::OkToDelete));
    keys({key::ESC});
    EXPECT_FALSE(ui::ask_confirm(ui::Question::Destination));
    keys({destination_menu::PRINTER_ITEM, key::RET});
    EXPECT_FALSE(ui::ask_confirm(ui::Question::Destination)) << "Printer is the second choice";
}

class Messages : public HeadlessTest {};

TEST_F(Messages, ShortMessageBoxHasNoKeyPromptButWaits) {
    // "Data entry error." is 17 characters: frame at row 8, column 31, 21 inside.
    keys({"x"});
    plat::ScreenCells before = plat::save_screen();
    ui::show_message(ui::Tone::Caution, ui::MessageCode::DataEntry);
    // The scripted key must be gone when the call returns; a box that closed without waiting would
    // leave it in the queue.
    EXPECT_EQ(headless().keys_left(), 0u) << "the box waited for the key";
    EXPECT_EQ(plat::save_screen(), before);
}

TEST_F(Messages, BoxGeometryTitleAndKeyPrompt) {
    // Inspect the box while it waits: run it with no keys and catch the empty script.
    try {
        // The exception unwinds before the box is taken off, so the checks after the handler see
        // it as the user would.
        ui::show_message(ui::Tone::Caution, ui::MessageCode::DataEntry);
        FAIL() << "the box must wait for a key";
    } catch (const plat::KeysExhausted&) {}
    const std::string edge(6, '\xCD');
    // The top edge is 1 + 6 + 9 + 6 + 1 = 23 cells, which is the text's 17, two blanks on either
    // side and the two corners.
    EXPECT_EQ(plat::screen_text(8, 31, 23), "\xC9" + edge + " CAUTION " + edge + "\xBB") << dump();
    EXPECT_EQ(plat::screen_text(10, 34, 17), "Data entry error.");
    // The prompt is 27 characters long and this box has 21 inside, so the bottom border carries
    // none.
    EXPECT_EQ(plat::screen_text(12, 31, 23).find("Press"), std::string::npos);
    EXPECT_EQ(plat::attr_at(10, 34), ui::colours.alert);
    EXPECT_EQ(plat::attr_at(8, 31), ui::colours.alert_border);

    // The first box is still on the screen. The kit is reset and started again so that the second
    // one is checked on a fresh screen.
    plat::kit_reset();
    plat::kit_start();
    try {
        ui::show_message(ui::Tone::Plain, ui::MessageCode::NotChanged);  // 30 characters, no title
    } catch (const plat::KeysExhausted&) {}
    EXPECT_EQ(plat::screen_text(8, 25, 34).find("CAUTION"), std::string::npos);
    EXPECT_NE(plat::screen_text(12, 25, 36).find(" Press Any Key to Continue "), std::string::npos) << dump();
}

TEST_F(Messages, EntryHelpBoxIsAtLeastTwentySevenWide) {
    try {
        ui::entry_help_box("0123456789");
    } catch (const plat::KeysExhausted&) {}
    // W = 27: frame at column (80-27)/2 = 26, 31 inside, text at column 10 inside.
    EXPECT_EQ(plat::get_cell(8, 26).ch, 0xC9) << dump();
    EXPECT_EQ(plat::get_cell(8, 26 + 32).ch, 0xBB);
    EXPECT_EQ(plat::screen_text(10, 27 + 10, 10), "0123456789");
    EXPECT_EQ(plat::attr_at(10, 37), ui::colours.bar);
    EXPECT_EQ(plat::attr_at(8, 26), ui::colours.bright_bar);
    // No key is scripted, so neither call may wait for one: an empty text gives 1 and one of 71
    // characters gives 0.
    EXPECT_EQ(ui::entry_error_box(""), 1);
    EXPECT_EQ(ui::entry_error_box(std::string(71, 'e')), 0);
}

TEST_F(Messages, BusyBoxCoversAndGivesBackTheStatusLine) {
    ui::show_status("Record or edit daily information in the Current Chart.");
    plat::ScreenCells before = plat::save_screen();
    ui::busy_box(ui::Busy::Show);
    EXPECT_EQ(plat::screen_text(STATUS_ROW, 4, 24), " Busy bit shuffling ... ");
    ui::busy_box(ui::Busy::Dim);
    // The box is 35 cells wide and its text takes columns 4 to 27. Dimming changes those 24 cells
    // and leaves the rest in the alert colour; column 35 still belongs to the status line.
    for (int c = 0; c < 35; ++c)
        EXPECT_EQ(plat::attr_at(STATUS_ROW, c),
                  c >= 4 && c < 28 ? ui::colours.alert_border : ui::colours.alert)
            << c;
    EXPECT_EQ(plat::attr_at(STATUS_ROW, 35), ui::colours.bar);
    ui::busy_box(ui::Busy::Brighten);
    EXPECT_EQ(plat::attr_at(STATUS_ROW, 10), ui::colours.alert);
    ui::busy_box(ui::Busy::Remove);
    // The whole screen is compared, so the status text beneath the box has to come back as well.
    EXPECT_EQ(plat::save_screen(), before);
}

TEST_F(Messages, MonochromeColours) {
    headless().set_monochrome(true);
    // Goes back to the default colours first, so that the values checked below do not depend on an
    // earlier set-up.
    ui::colours = ui::Colours{};
    ui::set_colours();
    EXPECT_EQ(ui::colours.desktop, 0x00);
    EXPECT_EQ(ui::colours.bar, 0x70);
    EXPECT_EQ(ui::colours.bright_bar, 0x7F);
    EXPECT_EQ(ui::colours.title, 0x7E);
    EXPECT_EQ(ui::colours.bar_on_black, 0x07);
    EXPECT_EQ(ui::highlight_attr(ui::colours.bar), 0x07);
    // 0x9F is blink, background 1, intensity, foreground 7. Swapping the two colours and keeping
    // both flags gives 0xF9.
    EXPECT_EQ(ui::highlight_attr(0x9F), 0xF9) << "intensity and blink stay";
}

TEST_F(Messages, MemoryMessagesOfBothKinds) {
    struct Case {
        ui::MemoryFor kind;
        const char* text;
    } cases[] = {{ui::MemoryFor::Window, "*Not enough system memory to continue!"},
                 {ui::MemoryFor::DayRecord, "Not enough memory to create Chart Entry Day."}};
    for (const Case& c : cases) {
        // The check step runs while the box waits, just before the key that closes it. Afterwards
        // the text would no longer be there to read.
        keys({Step::check([&] { EXPECT_EQ(plat::screen_text(12, 36, 44).find(c.text), 0u) << dump(); }),
              ANY_KEY});
        ui::memory_problem(c.kind);
        EXPECT_EQ(headless().keys_left(), 0u);
    }
}

TEST_F(Messages, MemoryMessageFallsBackToStatusLineAndConsole) {
    // With windows refused the message cannot have a box. It goes to the status line, the console
    // gets a line with the memory figures, and a key is still awaited.
    plat::kit_refuse_windows(true);
    keys({ANY_KEY});
    ui::memory_problem(ui::MemoryFor::Window);
    EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 38), "*Not enough system memory to continue!");
    EXPECT_NE(headless().console().find("bytes available.  Need at least 1032 to open window."),
              std::string::npos);
    EXPECT_EQ(headless().keys_left(), 0u) << "it waits for a key";
}

TEST_F(Messages, CodedBoxThatCannotOpenShowsTheMemoryMessageInstead) {
    plat::kit_refuse_after(0);  // the coded box is refused, and so is the memory box
    // One key is enough: the coded box that failed to open does not wait, the memory message does.
    keys({ANY_KEY});
    ui::show_message(ui::Tone::Caution, ui::MessageCode::WriteFailed);
    EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 38), "*Not enough system memory to continue!");
}

TEST_F(Messages, FileProblemShowsTheNameThenEndsWithCodeOne) {
    // Frame at row 6, column 20: window row r, column c at screen 7 + r, 21 + c.
    keys({Step::check([&] {
              EXPECT_NE(plat::screen_row(6).find(" File Problem! "), std::string::npos) << dump();
              EXPECT_EQ(plat::screen_text(8, 25, 34), "Missing file or directory in path:");
              EXPECT_EQ(plat::screen_text(10, 23, 25), "/data/CHARTS/FITLEDGR.DIR");
              EXPECT_EQ(plat::screen_text(12, 28, 35), "Please restore file(s) and restart.");
              EXPECT_EQ(plat::screen_text(14, 25, 41), "delete FITLEDGR.SYS.  At DOS prompt type:");
              EXPECT_EQ(plat::screen_text(16, 39, 16), "DEL FITLEDGR.SYS");
              EXPECT_EQ(plat::attr_at(8, 25), ui::colours.alert);
          }),
          ANY_KEY});
    // The end of the program reaches the test as an exception. The kit has been stopped by then,
    // and the 25 cells that held the path are blank in 0x07.
    try {
        ui::file_problem("/data/CHARTS/FITLEDGR.DIR");
    } catch (const ui::ProgramExit& e) {
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_FALSE(plat::kit_running());
    EXPECT_EQ(plat::screen_text(10, 23, 25), std::string(25, ' '));
    EXPECT_EQ(plat::attr_at(10, 23), 0x07);
}

TEST_F(Menu, TextTableWritesEveryItemAndNothingElse) {
    ui::MenuTable t = sample_menu();
    ui::show_status("kept");
    // The same table as for a menu, but drawn once without a bar, a border text or any status
    // output. The caller gets the window and has to close it.
    plat::WindowHandle w = ui::show_text_table(plat::WinKind::Bordered, 2, 10, 20, 8, 0x1F, 0x1E, t);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(plat::screen_text(item_row(t, ALPHA), 12, 9), "A. Alpha ");
    EXPECT_EQ(plat::attr_at(item_row(t, ALPHA), 12), 0x1F) << "nothing is highlighted";
    EXPECT_EQ(plat::screen_text(item_row(t, LABEL), 12, 5), "label");
    EXPECT_EQ(plat::screen_text(11, 21, 10).find("END"), std::string::npos) << "no border text";
    EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 4), "kept");
    plat::wn_close(w);
    // After a refusal the result is null, so a caller must test it before using the window.
    plat::kit_refuse_windows(true);
    EXPECT_EQ(show_text_table(plat::WinKind::Plain, 0, 0, 5, 5, 0x07, 0x07, t), nullptr);
}
