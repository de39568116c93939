// The item editors of the daily entry screen: weight, activity level, progress
// note, Strategy Check List, and the Change Date dialog.
#include "daily/editors.h"

#include <cstdio>
#include <string>

#include "chart/calendar.h"
#include "chart/model.h"
#include "daily/entry_screen.h"
#include "platform/fields.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "ui/colours.h"
#include "ui/menu.h"
#include "ui/messages.h"

namespace daily {
namespace {
using chart::KG_PER_LB;
using chart::LB_PER_KG;
// Lets the user change one item of the day being edited through a small dialog or menu, then
// repaints that item's place on the daily entry screen. The weight, activity, note and check list
// editors write to the record behind entry.record. They return 0 without touching it when there is
// no record or the user cancels, and 1 when a value was accepted, even if it equals the old one.
// The weight texts and check marks also live in entry, which the screen shares. The date dialog
// writes no record: it moves the chart's current date and leaves loading that day to its caller.
constexpr std::uint8_t CHECK_MARK = 251;

// A dialog window over the daily entry screen; null (after the memory message)
// when it cannot be opened.
plat::WindowHandle open_dialog(int row, int col, int width, int height, std::string_view title) {
    plat::WindowHandle w = ui::open_dialog(row, col, width, height);
    plat::wn_title(w, title);
    plat::wn_bordertext(w, " ESC: Cancel ", plat::BorderPos::BottomRight);
    return w;
}

// Pads to at least three places, so 95 becomes " 95"; a four-digit weight is not cut but takes
// four places.
std::string text_3u(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3u", v);
    return buf;
}

std::string text_3_1f(double v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%3.1f", v);
    return buf;
}

// The texts right-aligned in the places of the row 4 template, so a shorter
// number leaves no digit of a longer one behind. Pounds from kilograms may
// take a fourth place (555 kg are 1223 lbs), blanked again by a shorter one.
void show_weight_texts() {
    char kilos[24];
    std::snprintf(kilos, sizeof kilos, "%5s", entry.kilos_text.c_str());
    char pounds[16];
    std::snprintf(pounds, sizeof pounds, "%-4s", entry.pounds_text.c_str());
    ui::put_screen_text(4, 35, pounds, ui::colours.value);
    ui::put_screen_text(4, 45, kilos, ui::colours.value);
}

bool ask_pounds(plat::WindowHandle w, chart::DayEntry& r) {
    // The field edits local copies, so a cancelled dialog leaves both the record and the shared
    // texts as they were.
    std::uint16_t lb = r.weight_lb;
    std::string text = entry.pounds_text;
    plat::Field f = plat::wn_gint(1, 2, "Pounds:  ", &lb, 3, chart::MIN_WEIGHT_LB, chart::MAX_WEIGHT_LB,
                                  &text, "", "80 - 700 Lbs");
    if (!ui::run_entry_field(w, f)) return false;
    r.weight_lb = lb;
    r.weight_kg = static_cast<float>(lb * KG_PER_LB);
    entry.pounds_text = text_3u(lb);
    // Both texts are renewed whichever unit was typed, because show_weight_texts paints the pair
    // and the next weight dialog starts from one of them.
    entry.kilos_text = text_3_1f(r.weight_kg);
    return true;
}

bool ask_kilos(plat::WindowHandle w, chart::DayEntry& r) {
    float kg = r.weight_kg;
    std::string text = entry.kilos_text;
    plat::Field f = plat::wn_gfloat(1, 4, "Kilos:  ", &kg, 5, 1, chart::MIN_WEIGHT_KG, chart::MAX_WEIGHT_KG,
                                    &text, "", "20 - 555 Kilos");
    if (!ui::run_entry_field(w, f)) return false;
    r.weight_kg = kg;
    // The cast drops the fraction instead of rounding: 70 kg are about 154.3 lbs and are stored as
    // 154. The kilograms keep the value typed, so the two members need not convert back into each
    // other exactly.
    r.weight_lb = static_cast<std::uint16_t>(static_cast<double>(kg) * LB_PER_KG);
    entry.kilos_text = text_3_1f(kg);
    entry.pounds_text = text_3u(r.weight_lb);
    return true;
}

// Results of the activity menu: the levels the record stores.
enum class ActivityChoice {
    Comatose = 1,
    Slacker = 2,
    Active = 3,
    InTraining = 4,
    SuperStar = 5,
    Esc = ui::MENU_ESC,
};

ui::MenuTable& activity_menu() {
    static const char* const STATUS = "Select the best description of the day's activity level.";
    // clang-format off
    static ui::MenuTable menu{
        nullptr, 0, -1, 1, 5,
        {
            {0, 1, "Physical Style", "", 0},
            {2, 1, "1. Comatose   ", STATUS, ActivityChoice::Comatose},
            {3, 1, "2. Slacker    ", STATUS, ActivityChoice::Slacker},
            {4, 1, "3. Active     ", STATUS, ActivityChoice::Active},
            {5, 1, "4. In Training", STATUS, ActivityChoice::InTraining},
            {6, 1, "5. Super Star ", STATUS, ActivityChoice::SuperStar},
            {ui::MENU_END, ui::MENU_END, " ESC: Cancel ", "", ui::MENU_END},
        }};
    // clang-format on
    return menu;
}

// Check List keys that toggle the mark under the cursor: letters, digits,
// punctuation and the blank.
bool toggles(KeyCode k) {
    unsigned char c = key::char_of(k);
    return c >= 0x20 && c <= 0x7E;
}

void draw_mark(plat::WindowHandle w, int i, bool cursor) {
    std::uint8_t attr = cursor ? ui::highlight_attr(ui::colours.bar) : ui::colours.bar;
    char cell[2] = {static_cast<char>(entry.marks[static_cast<std::size_t>(i)] ? CHECK_MARK : ' '), 0};
    plat::wn_putsa(w, i + 1, 8, cell, attr);
}
}  // namespace

int edit_weight() {
    chart::DayEntry* r = entry.record;
    if (!r) return 0;
    plat::WindowHandle w = open_dialog(6, 35, 20, 3, " Weight ");
    if (!w) return 0;
    bool accepted = chart::settings.weight_english ? ask_pounds(w, *r) : ask_kilos(w, *r);
    plat::wn_close(w);
    if (!accepted) return 0;
    show_weight_texts();
    return 1;
}

int edit_activity() {
    chart::DayEntry* r = entry.record;
    if (!r) return 0;
    const auto choice = static_cast<ActivityChoice>(ui::run_menu(
        plat::WinKind::Shadow, 3, 41, 16, 8, ui::colours.bar, ui::colours.bright_bar, activity_menu(), true));
    int changed = 0;
    if (choice != ActivityChoice::Esc) {
        r->activity = static_cast<std::int16_t>(choice);
        changed = 1;
    }
    // Runs after ESC too, when it paints the level the record already had. The name is read back
    // from the record, so screen and record agree in both cases.
    ui::put_screen_text(4, 63, chart::activity_name(r->activity), ui::colours.value);
    return changed;
}

int edit_note() {
    chart::DayEntry* r = entry.record;
    if (!r) return 0;
    plat::WindowHandle w = open_dialog(9, 18, 45, 3, " Progress Note ");
    if (!w) return 0;
    // The field copies its text into its buffer even on ESC: it edits a copy.
    std::array<char, 40> note = r->note;
    // The last of the 40 places is kept for the terminating zero, here for the text handed to the
    // field and again below for the text it returns, which leaves 39 characters for the note.
    note.back() = 0;
    bool accepted = ui::run_entry_field(w, plat::wn_gtext(1, 3, "", note, 39));
    plat::wn_close(w);
    if (!accepted) return 0;
    note.back() = 0;
    r->note = note;
    std::string shown = chart::text_of(r->note);
    // Padding to the full 39 places wipes the tail of a longer note shown before.
    shown.resize(39, ' ');
    ui::put_screen_text(7, 35, shown, ui::colours.value);
    return 1;
}

int edit_check_list() {
    chart::DayEntry* r = entry.record;
    if (!r) return 0;
    plat::WindowHandle w = open_dialog(12, 20, 14, 9, " Check List ");
    if (!w) return 0;
    ui::show_status("  SPACE: marks or unmarks   RETURN: accepts   ESC: cancels");
    // Toggling works directly on the shared marks, so ESC needs this copy to put them back. The
    // record's bits are written only after RETURN.
    const std::array<bool, 8> before = entry.marks;
    for (int i = 0; i < 8; ++i) {
        char num[3] = {static_cast<char>('1' + i), '.', 0};
        plat::wn_puts(w, i + 1, 4, num);
        draw_mark(w, i, false);
    }
    int at = 0;
    for (;;) {
        draw_mark(w, at, true);
        const KeyCode k = plat::wait_key();
        if (k == key::RET) break;
        if (k == key::ESC) {
            plat::wn_close(w);
            entry.marks = before;
            return 0;
        }
        // The blank both toggles and, through the step below, moves down a row, so repeated
        // presses mark a run of rows. Other printable characters toggle and stay; the next pass of
        // the loop redraws the row.
        if (toggles(k))
            entry.marks[static_cast<std::size_t>(at)] = !entry.marks[static_cast<std::size_t>(at)];
        int step = 0;
        if (k == key::SPACE || k == key::DOWN || k == key::RIGHT) step = 1;
        if (k == key::UP || k == key::LEFT || k == key::DEL) step = -1;
        if (step) {
            draw_mark(w, at, false);
            // Adding 8 keeps the left side of the remainder from going negative: up from row 0
            // gives (0 - 1 + 8) % 8 = 7, and down from row 7 gives 16 % 8 = 0.
            at = (at + step + 8) % 8;
        }
    }
    plat::wn_close(w);
    std::uint32_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        const bool on = entry.marks[static_cast<std::size_t>(i)];
        // Bit i stands for strategy i, so marks on the first and third rows give 1 + 4 = 5.
        // show_day_values unpacks the bits in the same order.
        if (on) bits |= 1u << i;
        plat::put_cell(14 + i, 38, on ? CHECK_MARK : ' ', ui::colours.value);
    }
    r->strategies = bits;
    return 1;
}

void change_date() {
    plat::WindowHandle w = open_dialog(11, 25, 30, 3, " Change Date ");
    if (!w) return;
    const bool intl = chart::settings.date_intl != 0;
    const int year = chart::current.header.year;
    // The two number fields follow the order of the prompt, day first in the international setting
    // and month first otherwise. The upper limits below must follow the same order, or a day such
    // as 25 would be refused.
    int first = intl ? chart::cal.current_mday : chart::cal.current_month;
    int second = intl ? chart::cal.current_month : chart::cal.current_mday;
    int yy = year % 100;
    char start[40];
    std::snprintf(start, sizeof start, "%2.2d %2.2d %2.2d", first, second, yy);
    std::string text = start;
    const std::array<int, 3> lo{1, 1, 0};
    const std::array<int, 3> hi = intl ? std::array<int, 3>{31, 12, 99} : std::array<int, 3>{12, 31, 99};
    plat::Field f =
        plat::wn_gdate(1, 4, intl ? "Enter dd/mm: " : "Enter mm/dd: ", &first, &second, &yy, lo, hi, &text);
    const bool ran = plat::wn_run(w, f) != 0;
    const bool accepted = ran && !plat::kit_escaped();
    plat::wn_close(w);
    if (!accepted) return;
    // Undoes the swap made for the prompt. The year typed is not passed on, so the date stays
    // within the chart's year.
    const int month = intl ? second : first;
    const int mday = intl ? first : second;
    // Past the month's end (29 February of a common year, 31 April) the date
    // runs on into the next month: the current date stays a real date.
    chart::set_current_date(month, mday);
    show_date_line();
}
}  // namespace daily
