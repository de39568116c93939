// Data-entry field and form driver tests: typing and editing, limits and refusals,
// what each kind stores, the help and error hooks, ESC, and the form's closing prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/headless.h"

namespace {
using namespace plat;

// The hooks below append the texts they are given here. Being globals, the lists outlive a test:
// start_kit empties both, and the table loops that count refusals empty g_errors again before each
// row.
std::vector<std::string> g_errors, g_helps;
int record_error(std::string_view t) {
    g_errors.emplace_back(t);
    return 1;
}
int record_help(std::string_view t) {
    g_helps.emplace_back(t);
    return 1;
}

// Steps are added behind whatever is still queued, so a row that ends early would hand its
// leftover keys to the next row. That is why most loops check keys_left() after each run.
void script(const std::vector<Step>& steps) {
    for (const Step& s : steps) default_headless().add(s);
}

// Takes n characters by count and does not stop at a terminator, so a test can compare the '\0'
// itself and the bytes behind it. n must not exceed N.
template <std::size_t N>
std::string chars_of(const std::array<char, N>& a, int n) {
    return std::string(a.data(), n);
}

// A fresh kit on the headless backend, with the boxes recorded.
void start_kit(std::uint8_t screen_attr) {
    set_backend(&default_headless());
    default_headless().reset();
    kit_reset();
    clear_screen(screen_attr);
    g_errors.clear();
    g_helps.clear();
    // Set again for each test, because UnsetHooksRefuseWithoutABox leaves both hooks null.
    kit_set_entry_hooks(record_error, record_help);
}

// A window whose inside starts at screen row 6, column 11.
constexpr int TOP = 6, LEFT = 11;

// Fields are placed relative to the inside of this window, one cell in from its frame. A field at
// (3, 6) therefore starts at screen row 6 + 3 = 9, column 11 + 6 = 17, which is why the screen
// checks add TOP and LEFT.
class Fields : public ::testing::Test {
  protected:
    void SetUp() override {
        start_kit(0x07);
        win = wn_open(WinKind::Bordered, TOP - 1, LEFT - 1, 60, 6, 0x1F, 0x1E);
        // A fatal failure in SetUp keeps the test body from running, so no test works on a window
        // that did not open.
        ASSERT_TRUE(win);
    }
    WindowHandle win = nullptr;
};

struct IntCase {
    const char* name;
    const char* start;  // null: the field keeps its own text
    std::vector<Step> keys;
    long lo, hi;
    std::string error;
    int value;  // -1: not stored
    std::string text;
    int errors;
    bool escaped;
};

// Each row runs one number field from its first key to the Return or ESC that ends it. A refused
// Return does not end the field: the box text is recorded, the text stays, and the next typed key
// replaces it, so "79" refused and then "700" gives 700, not 79700.
TEST_F(Fields, IntFieldTypingLimitsAndRefusals) {
    const std::string err = "80 - 700 Lbs";
    // Typing at once replaces the start text, while an editing key keeps it: from "150", End and
    // Backspace leave "15", and "8" makes 158. The width counts characters, so with width 3 the 4
    // of "1234" is dropped. A minus is taken only where the lower limit is below zero; otherwise
    // "-5" reads as 5.
    const IntCase cases[] = {
        {"first key replaces", " 80", {"150", key::RET}, 80, 700, err, 150, "150", 0, false},
        {"start accepted, blanks dropped", " 80", {key::RET}, 80, 700, err, 80, "80", 0, false},
        {"below limit refused", "150", {"79", key::RET, "700", key::RET}, 80, 700, err, 700, "700", 1, false},
        {"above limit refused, ESC", "150", {"701", key::RET, key::ESC}, 80, 700, err, -1, "701", 1, true},
        {"empty error text: silent",
         "150",
         {"79", key::RET, "80", key::RET},
         80,
         700,
         "",
         80,
         "80",
         0,
         false},
        {"empty is no number", nullptr, {key::RET, "90", key::RET}, 80, 700, err, 90, "90", 1, false},
        {"no minus at lo >= 0", "1", {"-5", key::RET}, 0, 99, err, 5, "5", 0, false},
        {"minus at lo < 0", "1", {"-5", key::RET}, -10, 10, err, -5, "-5", 0, false},
        {"at most width digits", "1", {"1234", key::RET}, 0, 999, err, 123, "123", 0, false},
        {"letters ignored", "1", {"1a.2", key::RET}, 0, 999, err, 12, "12", 0, false},
        {"editing keeps the start",
         "150",
         {key::END, key::BKSP, "8", key::RET},
         0,
         999,
         err,
         158,
         "158",
         0,
         false},
        {"home del", "150", {key::HOME, key::DEL, key::RET}, 0, 999, err, 50, "50", 0, false},
        {"ESC stores no number", "150", {"12", key::ESC}, 0, 999, err, -1, "12", 0, true},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_errors.clear();
        // No row stores -1, so finding it afterwards means that the field wrote nothing to its
        // target.
        int value = -1;
        std::string text = c.start ? c.start : "";
        script(c.keys);
        // With a null text pointer the field starts empty, which the "empty is no number" row
        // relies on: its first Return is refused and "90" is then taken.
        Field f = wn_gint(1, 2, "Pounds:  ", &value, 3, c.lo, c.hi, c.start ? &text : nullptr, "", c.error);
        // The result is 1 for a field left by ESC as well. Only kit_escaped() tells the two
        // endings apart.
        EXPECT_EQ(wn_run(win, f), 1);
        EXPECT_EQ(value, c.value);
        if (c.start) {
            EXPECT_EQ(text, c.text);
        }
        // Compares both the number of boxes and their wording. The row with an empty error text
        // expects none although 79 is refused there: the refusal still holds, only the box is left
        // out.
        EXPECT_EQ(g_errors, std::vector<std::string>(c.errors, c.error));
        EXPECT_EQ(kit_escaped(), c.escaped);
        EXPECT_EQ(default_headless().keys_left(), 0u);
    }
}

// One script feeds three fields in turn, each reading up to its own Return. 65535 is the largest
// value a 16-bit unsigned target holds, -300 needs the signed one, and the last run shows a
// whole-number field storing into a float.
TEST_F(Fields, IntFieldStoresIntoEachTargetType) {
    std::uint16_t u = 0;
    std::int16_t s = 0;
    float fl = 0;
    script({"65535", key::RET, "-300", key::RET, "150", key::RET});
    wn_run(win, wn_gint(0, 0, "", &u, 5, 0, 65535, nullptr));
    wn_run(win, wn_gint(0, 0, "", &s, 5, -999, 999, nullptr));
    wn_run(win, wn_gint(0, 0, "", &fl, 3, 80, 700, nullptr));
    EXPECT_EQ(u, 65535);
    EXPECT_EQ(s, -300);
    EXPECT_FLOAT_EQ(fl, 150.0f);
}

struct FloatCase {
    const char* name;
    std::vector<Step> keys;
    // The tested range starts at 20, so -1 can never be a stored weight.
    float value;  // -1: not stored
    std::string text;
    int errors;
};

TEST_F(Fields, FloatFieldTypingLimitsAndRefusals) {
    // The field takes one decimal and one point: the 4 of "68.04" is dropped and gives 68.0, and
    // the second point of "68..5" is dropped and gives 68.5. Both limits belong to the range, so
    // 555 passes and 555.1 does not. A lone point can be typed but is refused on Return.
    const FloatCase cases[] = {
        {"start accepted", {key::RET}, 68.0f, "68.0", 0},
        {"19.9 below 20", {"19.9", key::RET, "20", key::RET}, 20.0f, "20", 1},
        {"555.1 above 555, ESC", {"555.1", key::RET, key::ESC}, -1, "555.1", 1},
        {"555 itself", {"555", key::RET}, 555.0f, "555", 0},
        {"one decimal only", {"68.04", key::RET}, 68.0f, "68.0", 0},
        {"one point only", {"68..5", key::RET}, 68.5f, "68.5", 0},
        {"no minus at lo >= 0", {"-30", key::RET}, 30.0f, "30", 0},
        {"a point is no number", {".", key::RET, "21.5", key::RET}, 21.5f, "21.5", 1},
        {"trailing point", {"100.", key::RET}, 100.0f, "100.", 0},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_errors.clear();
        float kg = -1;
        std::string text = " 68.0";
        script(c.keys);
        wn_run(win, wn_gfloat(1, 4, "Kilos:  ", &kg, 5, 1, 20, 555, &text, "", "20 - 555 Kilos"));
        EXPECT_FLOAT_EQ(kg, c.value);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(static_cast<int>(g_errors.size()), c.errors);
        EXPECT_EQ(default_headless().keys_left(), 0u);
    }
}

// With a lower limit of -10 the minus is accepted, and with two decimals both digits after the
// point stay. "-1.25" takes five of the six places, sign and point included.
TEST_F(Fields, FloatFieldWithNegativeRangeAndDecimalLimit) {
    float v = 0;
    script({"-1.25", key::RET});
    wn_run(win, wn_gfloat(0, 0, "", &v, 6, 2, -10, 10, nullptr));
    EXPECT_FLOAT_EQ(v, -1.25f);
}

// Shared by the time and date tests. The text has eight characters: three pairs with a blank where
// the screen shows a separator, and a blank for each place not typed. "1  30   " is thus "1 ",
// "30" and an empty pair, and the empty pair stores as 0.
struct PlacesCase {
    const char* name;
    const char* start;
    std::vector<Step> keys;
    std::array<int, 3> parts;  // {-1,-1,-1}: not stored
    std::string text;
    int errors;
};

TEST_F(Fields, TimeFieldDigitsInPlaces) {
    const std::array<int, 3> none{-1, -1, -1};
    // Digits go into fixed places and overwrite what stands there. In "00 45 10", Right twice
    // moves from the first hour digit to the second and then past the separator to the 4, so
    // typing 3 gives 35 minutes. Backspace crosses separators too: after "013", two of them remove
    // the 3 and then the 1, and "2" makes "02".
    const PlacesCase cases[] = {
        {"typed over the start", "00 00 00", {"010900", key::RET}, {1, 9, 0}, "01 09 00", 0},
        {"25 hours refused", "00 00 00", {"250000", key::RET, key::ESC}, none, "25 00 00", 1},
        {"24 hours allowed", "00 00 00", {"240000", key::RET}, {24, 0, 0}, "24 00 00", 0},
        {"60 minutes refused",
         "00 00 00",
         {"006000", key::RET, "003000", key::RET},
         {0, 30, 0},
         "00 30 00",
         1},
        {"colon steps to the next number", "00 00 00", {"1:30", key::RET}, {1, 30, 0}, "1  30   ", 0},
        {"typed colons are stepped over", "", {"01:09:00", key::RET}, {1, 9, 0}, "01 09 00", 0},
        {"start kept", "00 45 10", {key::RET}, {0, 45, 10}, "00 45 10", 0},
        {"right steps over a separator",
         "00 45 10",
         {key::RIGHT, key::RIGHT, "3", key::RET},
         {0, 35, 10},
         "00 35 10",
         0},
        {"backspace from the end",
         "",
         {"013000", key::BKSP, key::BKSP, "45", key::RET},
         {1, 30, 45},
         "01 30 45",
         0},
        {"backspace over a separator",
         "",
         {"013", key::BKSP, key::BKSP, "2", key::RET},
         {2, 0, 0},
         "02      ",
         0},
        {"ESC stores nothing", "00 45 10", {"0130", key::ESC}, none, "01 30   ", 0},
    };
    for (const PlacesCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_errors.clear();
        std::array<int, 3> p = none;
        std::string text = c.start;
        script(c.keys);
        Field f = wn_gtime(2, 28, "", &p[0], &p[1], &p[2], &text, "", "Hrs : Mins : Secs   ex. 01:09:00");
        wn_run(win, f);
        EXPECT_EQ(p, c.parts);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(static_cast<int>(g_errors.size()), c.errors);
        EXPECT_EQ(default_headless().keys_left(), 0u);
    }
}

// Backspace or Del that delete nothing leave a field as it was, its next typed key
// still replacing the text; a key the field cannot take rings the bell and changes
// nothing else. Typing into the create dialog's year, a goal weight refused before,
// a kilogram weight, a title and a time.
TEST_F(Fields, DeletingNothingKeepsTypingReplacesAndRefusedKeysRing) {
    enum class Kind { Year, Pounds, Kilos, Title, Time };
    struct Case {
        // A row picks one of five field kinds and gives the text expected when the field is left,
        // how many refusals reached the error hook, and how often the bell rang.
        const char* what;
        Kind kind;
        const char* start;
        std::vector<Step> keys;
        std::string text;  // the field's text when left
        int errors, beeps;
    };
    const Step BS = key::BKSP, DEL = key::DEL, RET = key::RET, ESC = key::ESC;
    // After a refusal the cursor is at the start, so Backspace deletes nothing and the next key
    // still replaces. Del does delete there: "79" becomes "9", typing now inserts, 1 and 7 make
    // "179", and the 0 finds the three places full and rings. A full title of six takes the "s"
    // and rings for each of the four characters of " Own".
    const Case cases[] = {
        {"year: four backspaces, then typed",
         Kind::Year,
         "2026",
         {BS, BS, BS, BS, "1900", RET},
         "1900",
         0,
         0},
        {"year: one backspace, then typed", Kind::Year, "2026", {BS, "1999", RET}, "1999", 0, 0},
        {"year: typed at once", Kind::Year, "2026", {"1900", RET}, "1900", 0, 0},
        {"year: a fifth digit rings", Kind::Year, "2026", {"19001", RET}, "1900", 0, 1},
        {"year: a letter rings", Kind::Year, "2026", {"19x00", RET}, "1900", 0, 1},
        {"year: edited, backspaces delete", Kind::Year, "2026", {key::END, BS, BS, "30", RET}, "2030", 0, 0},
        {"year: emptied, backspace at the start",
         Kind::Year,
         "2026",
         {key::END, BS, BS, BS, BS, BS, "1950", RET},
         "1950",
         0,
         0},
        {"weight refused, backspace, typed again",
         Kind::Pounds,
         "150",
         {"79", RET, BS, "701", RET, ESC},
         "701",
         2,
         0},
        {"weight refused, backspace, then taken",
         Kind::Pounds,
         "150",
         {"79", RET, BS, "170", RET},
         "170",
         1,
         0},
        {"weight refused, del deletes, then inserted",
         Kind::Pounds,
         "150",
         {"79", RET, DEL, "170", RET},
         "179",
         1,
         1},
        {"weight: del at the end deletes nothing",
         Kind::Pounds,
         "150",
         {key::END, DEL, "5", RET},
         "150",
         0,
         1},
        {"kilos: backspace, then typed", Kind::Kilos, "68.0", {BS, "70.5", RET}, "70.5", 0, 0},
        {"kilos: a second decimal rings", Kind::Kilos, "68.0", {"70.55", RET}, "70.5", 0, 1},
        {"title: backspace, then typed", Kind::Title, "Tobin", {BS, "Ann", RET}, "Ann", 0, 0},
        {"title: full, a letter more rings", Kind::Title, "Tobin", {key::END, "s Own", RET}, "Tobins", 0, 4},
        {"time: backspace, then typed", Kind::Time, "00 45 10", {BS, "013000", RET}, "01 30 00", 0, 0},
        {"time: del on an empty place, then typed",
         Kind::Time,
         "   45 10",
         {DEL, "01", RET},
         "01      ",
         0,
         0},
        {"time: a colon at the start rings", Kind::Time, "", {":01:30", RET}, "01 30   ", 0, 1},
        {"time: a letter rings", Kind::Time, "", {"01x30", RET}, "01 30   ", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_errors.clear();
        // The bell counter runs on from row to row, so each row compares the difference.
        const int beeps = default_headless().beeps();
        std::string text = c.start;
        int number = 0, h = 0, m = 0, sec = 0;
        float kg = 0;
        std::array<char, 7> title{};  // six places and the terminator
        // copy() writes no terminator. The array starts zeroed and at most six characters are
        // copied, so the seventh byte stays '\0' even for the longer time texts.
        text.copy(title.data(), title.size() - 1);
        script(c.keys);
        // The number, weight and time fields work on text through its pointer. The title field
        // works on the character array, so its result is copied back to text for the common check
        // below.
        switch (c.kind) {
            case Kind::Year: wn_run(win, wn_gint(3, 5, "", &number, 4, 1900, 2099, &text, "", "year")); break;
            case Kind::Pounds:
                wn_run(win, wn_gint(1, 2, "", &number, 3, 80, 700, &text, "", "80 - 700"));
                break;
            case Kind::Kilos:
                wn_run(win, wn_gfloat(1, 4, "", &kg, 5, 1, 36.4, 318.2, &text, "", "kg"));
                break;
            case Kind::Title:
                wn_run(win, wn_gtext(1, 5, "", title, 6));
                text = std::string(title.data(), 6);
                // The field leaves its six places blank-filled, so the blanks are cut before
                // comparing. For an all-blank title find_last_not_of gives npos, npos + 1 wraps to
                // 0, and the whole string is erased.
                text.erase(text.find_last_not_of(' ') + 1);
                break;
            case Kind::Time: wn_run(win, wn_gtime(2, 28, "", &h, &m, &sec, &text, "", "time")); break;
        }
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(static_cast<int>(g_errors.size()), c.errors);
        EXPECT_EQ(default_headless().beeps() - beeps, c.beeps);
        EXPECT_EQ(default_headless().keys_left(), 0u);
    }
}

// Return on an empty time is accepted, so the first run ends at the first key and the second run
// gets "0109". On screen the empty places show as '_' and the separators as ':', while the text
// handed back in the other tests has blanks for both.
TEST_F(Fields, TimeFieldShowsSeparatorsAndFill) {
    int h = 0, m = 0, s = 0;
    script({key::RET, "0109", key::RET});
    wn_run(win, wn_gtime(2, 3, "", &h, &m, &s, nullptr));
    EXPECT_EQ(screen_text(TOP + 2, LEFT + 3, 8), "__:__:__");
    wn_run(win, wn_gtime(2, 3, "", &h, &m, &s, nullptr));
    EXPECT_EQ(screen_text(TOP + 2, LEFT + 3, 8), "01:09:__");
}

TEST_F(Fields, DateFieldLimitsPerNumber) {
    const std::array<int, 3> none{-1, -1, -1};
    // Each number is held against its own pair of limits, 1 to 31, 1 to 12 and 0 to 99. "1225" is
    // refused because the second number is 25. A last number left empty counts as 0, which its
    // limit allows, but 0 as the first number is below 1 and is refused.
    const PlacesCase cases[] = {
        {"25/12 accepted", "19 12 92", {"2512", key::RET}, {25, 12, 0}, "25 12   ", 0},
        {"12/25 refused", "19 12 92", {"1225", key::RET, key::ESC}, none, "12 25   ", 1},
        {"typed slashes", "", {"25/12/92", key::RET}, {25, 12, 92}, "25 12 92", 0},
        {"one-digit numbers", "", {"5/6", key::RET}, {5, 6, 0}, "5  6    ", 0},
        {"a three-digit year keeps its last two", "25 12 126", {key::RET}, {25, 12, 26}, "25 12 26", 0},
        {"day 0 refused", "", {"0012", key::RET, "0112", key::RET}, {1, 12, 0}, "01 12   ", 1},
    };
    for (const PlacesCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_errors.clear();
        std::array<int, 3> p = none;
        std::string text = c.start;
        script(c.keys);
        wn_run(win, wn_gdate(1, 4, "Enter dd/mm: ", &p[0], &p[1], &p[2], {1, 1, 0}, {31, 12, 99}, &text, "",
                             "bad date"));
        EXPECT_EQ(p, c.parts);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(static_cast<int>(g_errors.size()), c.errors);
        EXPECT_EQ(default_headless().keys_left(), 0u);
    }
}

TEST_F(Fields, DateFieldShowsItsStartText) {
    int a = 0, b = 0, c = 0;
    std::string text = "25 12 126";
    script({});
    // With no keys queued the field is drawn and its first read throws KeysExhausted. This is how
    // the tests look at the screen while a field is still being edited.
    EXPECT_THROW(wn_run(win, wn_gdate(1, 4, "Enter dd/mm: ", &a, &b, &c, {1, 1, 0}, {31, 12, 99}, &text)),
                 KeysExhausted);
    EXPECT_EQ(screen_text(TOP + 1, LEFT + 4, 21), "Enter dd/mm: 25/12/26");
}

struct TextCase {
    const char* name;
    std::vector<Step> keys;
    std::string result;  // the six field characters
};

TEST_F(Fields, TextFieldEditingKeys) {
    // Left at the first place does not move but counts as editing, so "x" is inserted before
    // "abcd". Ins switches to overwriting: from Home, "xy" replaces "ab" and leaves "cd". Of "xyz"
    // typed at the end, only two characters fit the six places. Unlike a number field, a text
    // field left by ESC has already changed its buffer.
    const TextCase cases[] = {
        {"first key replaces", {"x", key::RET}, "x     "},
        {"end appends", {key::END, "x", key::RET}, "abcdx "},
        {"home inserts", {key::HOME, "x", key::RET}, "xabcd "},
        {"right then insert", {key::RIGHT, key::RIGHT, "x", key::RET}, "abxcd "},
        {"left stops at the start", {key::LEFT, "x", key::RET}, "xabcd "},
        {"backspace", {key::END, key::BKSP, key::RET}, "abc   "},
        {"del", {key::HOME, key::DEL, key::RET}, "bcd   "},
        {"at most width characters", {key::END, "xyz", key::RET}, "abcdxy"},
        {"ins overwrites", {key::HOME, key::INS, "xy", key::RET}, "xycd  "},
        {"cp437 characters", {key::END, Step(static_cast<KeyCode>(0x00E1)), key::RET}, "abcd\xE1 "},
        {"typed fill characters stay", {"a_b", key::RET}, "a_b   "},
        {"ESC keeps what was typed", {"zz", key::ESC}, "zz    "},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer needs the field's width plus one byte. Here the terminator goes to index 6,
        // over the first Q, and the Q at index 7 shows whether anything was written beyond it.
        std::array<char, 8> buf{'a', 'b', 'c', 'd', '\0', 'Q', 'Q', 'Q'};
        script(c.keys);
        EXPECT_EQ(wn_run(win, wn_gtext(1, 3, "", buf, 6)), 1);
        EXPECT_EQ(chars_of(buf, 6), c.result);
        EXPECT_EQ(buf[6], '\0');
        EXPECT_EQ(buf[7], 'Q');  // nothing past the terminator
        EXPECT_EQ(default_headless().keys_left(), 0u);
    }
}

TEST_F(Fields, TextFieldDrawsPromptAndFillInTheirAttributes) {
    std::array<char, 28> title{};
    std::string old = "My Chart";
    std::copy(old.begin(), old.end(), title.begin());
    // The prompt has six characters, so the field's 27 cells start at LEFT + 12 and the last one
    // is at LEFT + 12 + 26. "My Chart!" fills nine of them, which leaves 18 fill characters and
    // puts the cursor at offset 9.
    Field f = wn_gtext(3, 6, "New:  ", title, 27);
    f.prompt_attr = 0x3F;
    f.field_attr = 0x3E;
    script({key::END, "!"});
    EXPECT_THROW(wn_run(win, f), KeysExhausted);
    EXPECT_EQ(screen_text(TOP + 3, LEFT + 6, 6 + 27), "New:  My Chart!" + std::string(18, '_'));
    EXPECT_EQ(attr_at(TOP + 3, LEFT + 6), 0x3F);
    EXPECT_EQ(attr_at(TOP + 3, LEFT + 12), 0x3E);
    EXPECT_EQ(attr_at(TOP + 3, LEFT + 12 + 26), 0x3E);
    EXPECT_EQ(attr_at(TOP + 3, LEFT + 12 + 27), 0x1F);  // the window goes on after the field
    EXPECT_TRUE(screen().cursor_visible);
    EXPECT_EQ(screen().cursor_row, TOP + 3);
    EXPECT_EQ(screen().cursor_col, LEFT + 12 + 9);
}

// No attributes are set on this field, so prompt and field both take the window's 0x1F. Leaving by
// Return hides the cursor, whereas the test before stops in the middle of editing and still finds
// it visible.
TEST_F(Fields, TextFieldWithAttributeZeroUsesTheWindowsAndHidesTheCursorWhenLeft) {
    std::array<char, 4> buf{};
    script({"ab", key::RET});
    wn_run(win, wn_gtext(0, 0, "P: ", buf, 3));
    EXPECT_EQ(screen_text(TOP, LEFT, 6), "P: ab_");
    EXPECT_EQ(attr_at(TOP, LEFT), 0x1F);
    EXPECT_EQ(attr_at(TOP, LEFT + 5), 0x1F);
    EXPECT_FALSE(screen().cursor_visible);
}

TEST_F(Fields, TextFieldLeftWithTrailingBlanksCanBeAppendedTo) {
    // A buffer that already holds the field's width, blank-filled, as after a visit.
    std::array<char, 7> buf{'a', 'b', 'c', ' ', ' ', ' ', '\0'};
    // End goes behind the last letter, not behind the stored blanks, so "d" lands at index 3.
    // Otherwise a blank-filled buffer would count as full and could not be added to on a second
    // visit.
    script({key::END, "d", key::RET});
    wn_run(win, wn_gtext(0, 0, "", buf, 6));
    EXPECT_EQ(chars_of(buf, 7), std::string("abcd  \0", 7));
}

TEST_F(Fields, TextFieldStartsFromAtMostWidthCharacters) {
    std::array<char, 9> buf{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', '\0'};
    script({key::RET});
    wn_run(win, wn_gtext(0, 0, "", buf, 4));
    EXPECT_EQ(screen_text(TOP, LEFT, 5), "abcd ");
    // The terminator is written at index 4, over the "e", and the "f" behind it is untouched. The
    // length is passed because a plain literal would end at the embedded '\0'.
    EXPECT_EQ(chars_of(buf, 6), std::string("abcd\0f", 6));
}

// ESC does not bring back the old answer: "n" and then ESC leaves 'n' in the buffer. A caller has
// to check kit_escaped() before it trusts the character.
TEST_F(Fields, OneCharacterExitQuestion) {
    struct Case {
        std::vector<Step> keys;
        char answer;
        bool escaped;
    } cases[] = {
        {{key::RET}, 'y', false},     {{key::ESC}, 'y', true},       {{"n", key::RET}, 'n', false},
        {{"n", key::ESC}, 'n', true}, {{"Y", key::RET}, 'Y', false},
    };
    for (const Case& c : cases) {
        std::array<char, 2> answer{'y', '\0'};
        script(c.keys);
        wn_run(win, wn_gtext(1, 4, " Exit Program? [YES/No] ", answer, 1));
        EXPECT_EQ(answer[0], c.answer);
        EXPECT_EQ(answer[1], '\0');
        EXPECT_EQ(kit_escaped(), c.escaped);
    }
}

TEST_F(Fields, PasswordShowsNoTypedCharacter) {
    std::array<char, 10> pw{};
    Field f = wn_gpword(1, 3, "Password: ", pw, 9);
    script({"secret"});
    EXPECT_THROW(wn_run(win, f), KeysExhausted);
    EXPECT_EQ(screen_text(TOP + 1, LEFT + 3, 19), "Password: _________");
    EXPECT_EQ(screen().cursor_col, LEFT + 3 + 10 + 6);  // the cursor moves on all the same
    script({"secret", key::RET});
    wn_run(win, f);
    // The typed characters stay hidden after the field is left too, while the buffer receives them
    // in plain form, blank-filled to nine places.
    EXPECT_EQ(screen_text(TOP + 1, LEFT + 13, 9), "_________");
    EXPECT_EQ(chars_of(pw, 10), std::string("secret   \0", 10));
}

TEST_F(Fields, F1ShowsTheHelpTextAndEditingGoesOn) {
    int v = 0;
    std::string text = "3";
    // F1 in the middle of typing neither ends the field nor makes the next key start over: "1"
    // replaces the "3", the help text is recorded, and "2" is added to give 12.
    script({"1", key::F1, "2", key::RET});
    wn_run(win, wn_gint(0, 0, "Top Margin: ", &v, 2, 0, 20, &text, "Lines between top of page and body.",
                        "Margin:  0 thru 20 lines"));
    EXPECT_EQ(g_helps, std::vector<std::string>{"Lines between top of page and body."});
    EXPECT_EQ(v, 12);
    // Without a help text F1 shows nothing.
    script({key::F1, key::RET});
    wn_run(win, wn_gint(0, 0, "", &v, 2, 0, 20, &text));
    EXPECT_EQ(g_helps.size(), 1u);
}

// The hooks only show boxes. Without them F1 does nothing, and 79 is still refused, so the field
// goes on to take 80.
TEST_F(Fields, UnsetHooksRefuseWithoutABox) {
    kit_set_entry_hooks(nullptr, nullptr);
    int v = 0;
    script({key::F1, "79", key::RET, "80", key::RET});
    wn_run(win, wn_gint(0, 0, "", &v, 3, 80, 700, nullptr, "help", "80 - 700 Lbs"));
    EXPECT_EQ(v, 80);
    EXPECT_TRUE(g_errors.empty());
}

TEST_F(Fields, EscapeIndicatorHoldsForTheLastFieldOnly) {
    int v = 5;
    script({key::ESC, key::RET});
    wn_run(win, wn_gint(0, 0, "", &v, 2, 0, 20, nullptr));
    EXPECT_TRUE(kit_escaped());
    std::string text = "7";
    // Each run sets the escape flag anew, so it has to be read before the next field runs. The 7
    // comes from the start text, which Return accepts as it stands.
    wn_run(win, wn_gint(0, 0, "", &v, 2, 0, 20, &text));
    EXPECT_FALSE(kit_escaped());
    EXPECT_EQ(v, 7);
}

TEST_F(Fields, NullWindowRunsNothing) {
    int v = 5;
    std::array<char, 4> buf{'a', '\0'};
    script({"9", key::RET});
    EXPECT_EQ(wn_run(nullptr, wn_gint(0, 0, "", &v, 2, 0, 20, nullptr)), 0);
    EXPECT_EQ(wn_run(nullptr, wn_gtext(0, 0, "", buf, 3)), 0);
    Form form{{wn_gtext(0, 0, "", buf, 3)}};
    // Both drivers return 0 for a null window before reading a key or touching a target, so both
    // queued steps are still there at the end.
    EXPECT_EQ(wm_frmget(nullptr, form), 0);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(buf[0], 'a');
    EXPECT_FALSE(kit_escaped());
    EXPECT_EQ(default_headless().keys_left(), 2u);
}

// The create-chart form: a title and a year, in a window whose inside starts at (5, 21).
class FormDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        start_kit(0x17);
        win = wn_open(WinKind::Shadow, 4, 20, 45, 4, 0x30, 0x3B);
        ASSERT_TRUE(win);
        // The fields write into title, year and year_text, so these are members of the fixture and
        // live as long as the form that refers to them.
        form.fields.push_back(
            wn_gtext(1, 5, "Title:  ", title, 27, " Example:  Tobin's Own (1991 personal) "));
        form.fields.push_back(wn_gint(3, 5, "For The Year:  ", &year, 4, 1900, 1999, &year_text,
                                      " Lose 2 lbs a week and that's 104 lbs for the year! ",
                                      " Year can range from 1900 thru 1999. "));
    }
    std::string title_text() const { return std::string(title.data(), 27); }
    // s may have at most 27 characters; beyond that the unsigned subtraction wraps round to a huge
    // length.
    static std::string padded(std::string s) { return s + std::string(27 - s.size(), ' '); }

    WindowHandle win = nullptr;
    std::array<char, 28> title{};
    int year = 0;
    std::string year_text = "1992";
    Form form;
};

TEST_F(FormDriver, DrawsEveryFieldAndStartsAtTheFirst) {
    // The script is empty, so both fields must already be on the screen before the first key is
    // read. The title starts at column 21 + 5 = 26, and its eight-character prompt puts the cursor
    // at column 34.
    EXPECT_THROW(wm_frmget(win, form), KeysExhausted);
    EXPECT_EQ(screen_text(6, 26, 8 + 27), "Title:  " + std::string(27, '_'));
    EXPECT_EQ(screen_text(8, 26, 15 + 4), "For The Year:  1992");
    EXPECT_EQ(screen().cursor_row, 6);
    EXPECT_EQ(screen().cursor_col, 34);
}

TEST_F(FormDriver, ClosingPromptBoxAfterTheLastField) {
    const ScreenCells before = save_screen();
    script({"My Chart", key::RET, key::RET});
    EXPECT_THROW(wm_frmget(win, form), KeysExhausted);
    // Frame rows 16..20, columns 15..64, text at row 18 column 18, shadow below and right.
    EXPECT_EQ(screen_text(18, 18, 44), std::string(FORM_PROMPT));
    EXPECT_EQ(attr_at(18, 18), 0x30);
    EXPECT_EQ(get_cell(16, 15).ch, 201);
    EXPECT_EQ(get_cell(20, 64).ch, 188);
    EXPECT_EQ(attr_at(16, 15), 0x3B);
    // The mask 0x70 keeps the background bits of the attribute, so a result of 0 means black: the
    // shadow below the box and to its right.
    EXPECT_EQ(attr_at(21, 40) & 0x70, 0);
    EXPECT_EQ(attr_at(19, 66) & 0x70, 0);
    EXPECT_FALSE(screen().cursor_visible);
    EXPECT_TRUE(get_cell(15, 15) == before[15 * COLS + 15]);
}

TEST_F(FormDriver, EnterAtThePromptConfirms) {
    script({"My Chart", key::RET, "1991", key::RET, key::RET});
    // Taken before the form runs. Row 18 lies below the form's window, so it can change only while
    // the prompt box is open and must be the same again once the box is closed.
    const std::string row18 = screen_row(18);
    EXPECT_EQ(wm_frmget(win, form), 1);
    EXPECT_EQ(title_text(), padded("My Chart"));
    EXPECT_EQ(title[27], '\0');
    EXPECT_EQ(year, 1991);
    EXPECT_EQ(year_text, "1991");
    EXPECT_FALSE(kit_escaped());
    EXPECT_EQ(screen_row(18), row18);  // the prompt box is gone
    EXPECT_EQ(kit_open_windows(), 1);
}

TEST_F(FormDriver, AnyOtherKeyAtThePromptEditsFromTheFirstField) {
    // The "x" is used up by the prompt and does not reach the title. The title is then entered as
    // on a first visit, so "B" replaces "A", and the year keeps its start text.
    script({"A", key::RET, key::RET, "x", "B", key::RET, key::RET, key::RET});
    EXPECT_EQ(wm_frmget(win, form), 1);
    EXPECT_EQ(title_text(), padded("B"));
    EXPECT_EQ(year, 1992);
}

// A result of 0 does not mean that nothing was stored. The title is kept in each row, and the year
// is stored once Return has left its field, so ESC at the prompt still finds 1990 there. Callers
// must go by the result, not by the targets.
TEST_F(FormDriver, EscapeEndsTheFormUnconfirmed) {
    struct Case {
        const char* name;
        std::vector<Step> keys;
        std::string title;
        int year;
    } cases[] = {
        {"at the prompt", {"A", key::RET, "1990", key::RET, key::ESC}, padded("A"), 1990},
        {"in the title field", {"A", key::ESC}, padded("A"), 0},
        {"in the year field", {"A", key::RET, "1990", key::ESC}, padded("A"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The targets are fixture members and would carry the previous row's values into this one.
        year = 0;
        year_text = "1992";
        title.fill('\0');
        script(c.keys);
        EXPECT_EQ(wm_frmget(win, form), 0);
        EXPECT_TRUE(kit_escaped());
        EXPECT_EQ(title_text(), c.title);  // a text field keeps what was typed
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(kit_open_windows(), 1);
    }
    // The last row left the year field by ESC: the number was not stored, but the field's text
    // still holds what was typed.
    EXPECT_EQ(year_text, "1990");
}

TEST_F(FormDriver, MovingBetweenFields) {
    struct Case {
        const char* name;
        std::vector<Step> keys;
        std::string title;
    } cases[] = {
        {"up goes back", {"A", key::RET, key::UP, "B", key::RET, key::RET, key::RET}, padded("B")},
        {"shift-tab goes back",
         {"A", key::RET, key::SHIFT_TAB, "B", key::RET, key::RET, key::RET},
         padded("B")},
        {"up on the first field stays", {key::UP, "C", key::RET, key::RET, key::RET}, padded("C")},
        {"tab and down go on", {"D", key::TAB, key::DOWN, key::RET}, padded("D")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script(c.keys);
        EXPECT_EQ(wm_frmget(win, form), 1);
        EXPECT_EQ(title_text(), c.title);
        EXPECT_EQ(default_headless().keys_left(), 0u);
    }
}

TEST_F(FormDriver, RefusedFieldIsEditedAgainBeforeMovingOn) {
    // Up checks the value too, so no field is left behind with a refused one.
    script({key::RET, "2050", key::RET, "2051", key::UP, "1950", key::UP, key::RET, key::RET, key::RET});
    EXPECT_EQ(wm_frmget(win, form), 1);
    EXPECT_EQ(g_errors, std::vector<std::string>(2, " Year can range from 1900 thru 1999. "));
    EXPECT_EQ(year, 1950);
}

TEST_F(FormDriver, FieldWithoutTextKeepsWhatWasTypedBetweenVisits) {
    int month = 0;
    Form months{{wn_gint(1, 13, "First Month: ", &month, 2, 1, 12, nullptr)}};
    // "12" is typed on the first visit, and "x" at the prompt leads back to the field. The next
    // Return is accepted only because the form's field still holds "12"; an empty number field
    // would refuse it.
    script({"12", key::RET, "x", key::RET, key::RET});
    EXPECT_EQ(wm_frmget(win, months), 1);
    EXPECT_EQ(month, 12);
}
}  // namespace
