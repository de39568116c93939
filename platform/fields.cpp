// Data-entry fields and the form driver: editing a field's text in its window,
// checking numbers against their limits, and storing what was accepted.
#include "platform/fields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "platform/screen.h"

namespace plat {
namespace {

// Kit-wide state of the fields, owned here and forgotten by kit_reset.
struct EntryState {
    // Cleared when wn_run or wm_frmget starts and set when ESC ends a field or the closing
    // question, so it describes the latest run until the next one.
    bool escaped = false;
    MessageHook error_box = nullptr;
    MessageHook help_box = nullptr;
} g_entry;

enum class Leave { Next, Prev, Escape };

// Time and date fields: two digits, separator, two digits, separator, two digits.
constexpr int PLACES_WIDTH = 8;
// Index of the first digit of each number in the eight places, as in "hh:mm:ss"; the second digit
// follows directly.
constexpr int GROUP_START[3] = {0, 3, 6};

bool fixed_places(FieldKind k) { return k == FieldKind::Time || k == FieldKind::Date; }
bool textual(FieldKind k) { return k == FieldKind::Text || k == FieldKind::Password; }
// Tells digit places from the separators at 2 and 5. It doesn't check the range, so next_place and
// prev_place test the bounds before they call it.
bool is_place(int p) { return p != 2 && p != 5; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char separator_of(FieldKind k) { return k == FieldKind::Time ? ':' : '/'; }

// Time and date fields ignore the width they were given; other fields get at least one cell, which
// keeps place_cursor's width - 1 from going negative.
int field_width(const Field& f) { return fixed_places(f.kind) ? PLACES_WIDTH : std::max(1, f.width); }
// An attribute of 0 stands for "use the window's own colour", so a field can't ask for 0 itself.
std::uint8_t or_window(std::uint8_t attr, const Window& w) { return attr ? attr : w.attr; }

std::string trimmed(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

// The places of a time or date field from a text: "hh mm ss" as the field writes it
// (any non-digit at the separator places), otherwise up to three numbers of which
// each keeps its last two digits ("25 12 126" shows 25/12/26).
std::string places_from_text(const Field& f, std::string_view text) {
    std::string places = "  x  x  ";
    places[2] = places[5] = separator_of(f.kind);
    // The text must have eight characters with non-digits at both separator places. "1/2/1993" is
    // eight long too, but has a digit at index 2, so it goes to the number scan below and gives
    // 01/02/93.
    if (text.size() == PLACES_WIDTH && !is_digit(text[2]) && !is_digit(text[5])) {
        for (int p = 0; p < PLACES_WIDTH; ++p)
            if (is_place(p)) places[p] = is_digit(text[p]) ? text[p] : ' ';
        return places;
    }
    // Numbers fill the groups from the left and a fourth is ignored. Groups without a number stay
    // blank, so an empty text gives an empty field.
    int group = 0;
    for (std::size_t i = 0; i < text.size() && group < 3;) {
        if (!is_digit(text[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && is_digit(text[j])) ++j;
        std::string_view num = text.substr(i, j - i);
        int at = GROUP_START[group++];
        // A single digit gets a leading zero: "7" becomes "07", while "126" keeps "26".
        places[at] = num.size() >= 2 ? num[num.size() - 2] : '0';
        places[at + 1] = num.back();
        i = j;
    }
    return places;
}

// A field being edited: its text, the cursor and whether a key has changed it yet.
struct Editor {
    // Field and window are borrowed, not copied, so both must outlive the editor.
    const Field& f;
    Window& w;
    int width;
    std::string buf;  // time/date: all eight places, ' ' for an empty one
    // Index into buf, not a screen column. It may stand one past the last character, where the
    // next one would be appended.
    int pos = 0;
    // While false, the next typed character replaces the whole text. Cursor and deleting keys set
    // it too, so moving first keeps the old text for editing.
    bool edited = false;
    // Starts as true on every visit, because run_field builds a new editor each time. Time and
    // date fields overwrite their places whatever it says.
    bool insert = true;
};

std::string start_text(const Field& f, const std::string& kept) {
    int width = field_width(f);
    if (fixed_places(f.kind)) return places_from_text(f, kept);
    // Text and password fields start from the caller's character buffer and leave the kept string
    // unused; the number kinds do the reverse.
    if (textual(f.kind)) {
        std::size_t n = std::min(f.chars.size(), static_cast<std::size_t>(width));
        std::string_view s(f.chars.data(), n);
        // Stops at the first NUL if there is one. Without it find gives npos, and min falls back
        // to the whole span, so the buffer needs no terminator.
        s = s.substr(0, std::min(s.find('\0'), s.size()));
        // Trailing blanks are the empty places a previous visit left behind.
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return std::string(s);
    }
    std::string t = trimmed(kept);
    if (static_cast<int>(t.size()) > width) t.resize(width);
    return t;
}

// The text the caller's buffer receives: as typed, and for time and date the
// separators as blanks ("01 09 00").
std::string typed_text(const Editor& e) {
    std::string t = e.buf;
    // The blanks at 2 and 5 still count as non-digits, so places_from_text takes this form back
    // place by place, with half-filled numbers intact.
    if (fixed_places(e.f.kind)) t[2] = t[5] = ' ';
    return t;
}

// Clips to the window: a row outside it draws nothing, columns left of it are skipped while the
// rest still shows, and drawing stops at the right edge.
void put_clipped(const Window& w, int row, int col, std::string_view text, std::uint8_t attr) {
    if (row < 0 || row >= w.height) return;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int c = col + static_cast<int>(i);
        if (c >= w.width) break;
        if (c >= 0) put_cell(w.top() + row, w.left() + c, static_cast<std::uint8_t>(text[i]), attr);
    }
}

// The entry cells begin directly after the prompt, so a gap between the two has to be part of the
// prompt text.
int field_col(const Field& f) { return f.col + static_cast<int>(f.prompt.size()); }

void draw(const Editor& e) {
    const Field& f = e.f;
    if (!f.prompt.empty()) put_clipped(e.w, f.row, f.col, f.prompt, or_window(f.prompt_attr, e.w));
    // Starts with every cell as the fill character, then lays the text over it. Cells past the end
    // of the text, and erased places of a time or date, therefore show the fill.
    std::string cells(e.width, f.fill);
    for (int i = 0; i < e.width && i < static_cast<int>(e.buf.size()); ++i) {
        char c = e.buf[i];
        // Password characters are never copied to the cells, so the field looks empty and just the
        // cursor shows progress.
        if (f.kind == FieldKind::Password) continue;
        if (fixed_places(f.kind) && c == ' ') continue;
        cells[i] = c;
    }
    put_clipped(e.w, f.row, field_col(f), cells, or_window(f.field_attr, e.w));
}

void place_cursor(const Editor& e) {
    // After the last cell is filled pos equals the width; the cursor then rests on the last cell
    // instead of beyond the field.
    int c = field_col(e.f) + std::min(e.pos, e.width - 1);
    set_cursor(e.w.top() + e.f.row, e.w.left() + c);
}

// Could this text have been typed into the field (a number still being written)?
bool typable(const Field& f, const std::string& s, int width) {
    // Limits are left to accept, since a number on its way to a valid one may be out of range:
    // with a low limit of 10, typing "12" passes through "1".
    if (static_cast<int>(s.size()) > width) return false;
    if (textual(f.kind)) return true;
    std::size_t i = 0;
    if (!s.empty() && s[0] == '-') {
        // A minus sign can't lead to an accepted value when the low limit is 0 or more, so it is
        // refused at once.
        if (f.lo >= 0) return false;
        i = 1;
    }
    bool point = false;
    int decimals = 0;
    for (; i < s.size(); ++i) {
        if (is_digit(s[i])) {
            if (point) ++decimals;
        } else if (s[i] == '.' && f.kind == FieldKind::Float && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // With two decimals "1.25" passes and "1.255" doesn't. With none, even the point is refused.
    return !point || (f.decimals > 0 && decimals <= f.decimals);
}

void refuse_key() { backend().beep(); }

void type_char(Editor& e, char c) {
    // The change is tried on a copy, so a refused key leaves text, cursor and the edited flag as
    // they were. Before the first edit the copy is empty, which is how typing replaces the old
    // value.
    std::string cand = e.edited ? e.buf : std::string();
    int p = e.edited ? e.pos : 0;
    if (e.insert || p >= static_cast<int>(cand.size())) cand.insert(cand.begin() + p, c);
    else cand[p] = c;
    if (!typable(e.f, cand, e.width)) return refuse_key();
    e.buf = std::move(cand);
    e.pos = p + 1;
    e.edited = true;
}

// Steps over the separators: 1 goes to 3, 4 to 6, and 7 to 8. The result 8 means that the field is
// full.
int next_place(int p) {
    ++p;
    if (p < PLACES_WIDTH && !is_place(p)) ++p;
    return std::min(p, PLACES_WIDTH);
}
// The reverse of next_place: 3 goes to 1, 8 to 7, and 0 stays 0.
int prev_place(int p) {
    --p;
    if (p >= 0 && !is_place(p)) --p;
    return std::max(p, 0);
}

void type_place(Editor& e, char c) {
    if (c == separator_of(e.f.kind)) {
        // Steps to the next number, unless the cursor already stands at one's start
        // (where typing "01:" has just left it); no separator follows the first
        // place or the last number.
        if (e.pos == 1 || e.pos == 4) {
            e.pos += 2;
            e.edited = true;
        } else if (e.pos != 3 && e.pos != 6) {
            refuse_key();
        }
        return;
    }
    if (!is_digit(c)) return refuse_key();
    if (!e.edited) {
        for (int p = 0; p < PLACES_WIDTH; ++p)
            if (is_place(p)) e.buf[p] = ' ';
        e.pos = 0;
    }
    if (e.pos >= PLACES_WIDTH) return refuse_key();
    e.buf[e.pos] = c;
    e.pos = next_place(e.pos);
    e.edited = true;
}

// Cursor and deleting keys; true when the key was one of them. Backspace or Del
// that delete nothing leave the field as it was: the next key typed still replaces it.
bool edit_key(Editor& e, KeyCode k) {
    const bool places = fixed_places(e.f.kind);
    const int len = places ? PLACES_WIDTH : static_cast<int>(e.buf.size());
    switch (k) {
        case key::LEFT: e.pos = places ? prev_place(e.pos) : std::max(0, e.pos - 1); break;
        case key::RIGHT:
            e.pos = places ? std::min(next_place(e.pos), PLACES_WIDTH - 1) : std::min(len, e.pos + 1);
            break;
        case key::HOME: e.pos = 0; break;
        case key::END: e.pos = places ? PLACES_WIDTH - 1 : len; break;
        case key::INS: e.insert = !e.insert; break;
        case key::BKSP:
            if (e.pos == 0) return true;
            if (places) {
                e.pos = prev_place(e.pos);
                e.buf[e.pos] = ' ';
            } else {
                e.buf.erase(--e.pos, 1);
            }
            break;
        case key::DEL:
            if (e.pos >= len || (places && e.buf[e.pos] == ' ')) return true;
            if (places) e.buf[e.pos] = ' ';
            else e.buf.erase(e.pos, 1);
            break;
        default: return false;
    }
    e.edited = true;
    return true;
}

bool parse_long(const std::string& s, long& v) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be the number. Trailing characters, a lone "-" and a value too large for
    // long all fail, and accept then refuses the field.
    return ec == std::errc() && end == s.data() + s.size();
}

bool parse_double(const std::string& s, double& v) {
    // Only what the field lets one type: digits, one point, a leading minus.
    if (s.empty() || s.find_first_of("0123456789") == std::string::npos) return false;
    // from_chars would also take forms such as "1e5", "inf" or "nan". This check keeps them out
    // when they come from the caller's starting text instead of the keyboard.
    if (s.find_first_not_of("-.0123456789") != std::string::npos) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

void store_number(const NumTarget& t, double v) {
    if (auto p = std::get_if<std::int16_t*>(&t); p && *p)
        **p = static_cast<std::int16_t>(static_cast<long>(v));
    if (auto p = std::get_if<std::uint16_t*>(&t); p && *p)
        **p = static_cast<std::uint16_t>(static_cast<long>(v));
    if (auto p = std::get_if<int*>(&t); p && *p) **p = static_cast<int>(v);
    if (auto p = std::get_if<float*>(&t); p && *p) **p = static_cast<float>(v);
}

int group_value(const std::string& places, int g) {
    int v = 0;
    // Blank places are skipped, not read as zero: "7 " and " 7" both give 7, and two blanks give
    // 0, which a low limit of 1 then refuses.
    for (int p = GROUP_START[g]; p < GROUP_START[g] + 2; ++p)
        if (is_digit(places[p])) v = v * 10 + (places[p] - '0');
    return v;
}

// Checks the typed value against the field's limits and stores it; false: refused.
bool accept(const Editor& e) {
    const Field& f = e.f;
    switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::Password: return true;
        case FieldKind::Int: {
            long v = 0;
            if (!parse_long(e.buf, v) || v < f.lo || v > f.hi) return false;
            store_number(f.number, static_cast<double>(v));
            return true;
        }
        case FieldKind::Float: {
            double v = 0;
            if (!parse_double(e.buf, v) || v < f.lo || v > f.hi) return false;
            store_number(f.number, v);
            return true;
        }
        case FieldKind::Time:
        case FieldKind::Date: {
            int v[3];
            // The three numbers are checked before the first is stored, so a refused time or date
            // leaves the caller's variables untouched.
            for (int g = 0; g < 3; ++g) {
                v[g] = group_value(e.buf, g);
                if (v[g] < f.part_lo[g] || v[g] > f.part_hi[g]) return false;
            }
            for (int g = 0; g < 3; ++g)
                if (f.parts[g]) *f.parts[g] = v[g];
            return true;
        }
    }
    return false;
}

// What a field keeps when it is left, whichever way.
void write_back(const Editor& e, std::string& kept) {
    if (!textual(e.f.kind)) {
        kept = typed_text(e);
        return;
    }
    std::span<char> out = e.f.chars;
    std::size_t n = std::min(out.size(), static_cast<std::size_t>(e.width));
    // The unused part of the field is padded with blanks, which start_text strips on the next
    // visit.
    for (std::size_t i = 0; i < n; ++i) out[i] = i < e.buf.size() ? e.buf[i] : ' ';
    // The terminator needs a span longer than the width. A span of just the width is filled to its
    // end without one.
    if (out.size() > static_cast<std::size_t>(e.width)) out[e.width] = '\0';
}

void show_box(MessageHook hook, const std::string& text) {
    if (hook && !text.empty()) hook(text);
}

Editor make_editor(const Field& f, Window& w, const std::string& kept) {
    return Editor{f, w, field_width(f), start_text(f, kept)};
}

// One visit to a field, until it is left.
Leave visit_field(Window& w, const Field& f, std::string& own, bool in_form) {
    std::string& kept = f.text ? *f.text : own;
    Editor e = make_editor(f, w, kept);
    for (;;) {
        draw(e);
        place_cursor(e);
        KeyCode k = wait_key();
        unsigned char c = key::char_of(k);
        Leave leave;
        // RETURN and ESC by their characters, so the keypad's Enter counts as well.
        if (c == 27) {
            leave = Leave::Escape;
        } else if (c == 13 || (in_form && (k == key::TAB || k == key::DOWN))) {
            leave = Leave::Next;
        } else if (in_form && (k == key::UP || k == key::SHIFT_TAB)) {
            leave = Leave::Prev;
        } else {
            if (k == key::F1) show_box(g_entry.help_box, f.help);
            else if (edit_key(e, k)) {
            } else if (c >= 32 && c <= 254) {
                if (fixed_places(f.kind)) type_place(e, static_cast<char>(c));
                else type_char(e, static_cast<char>(c));
            }
            continue;
        }
        if (leave != Leave::Escape && !accept(e)) {
            show_box(g_entry.error_box, f.error);
            // Edited again from what was typed; the next key typed replaces it.
            e.pos = 0;
            e.edited = false;
            continue;
        }
        write_back(e, kept);
        if (leave == Leave::Escape) g_entry.escaped = true;
        draw(e);
        hide_cursor();
        return leave;
    }
}

// Shows a field without visiting it, through the same start text and drawing as run_field, so it
// looks the same before and after the cursor arrives.
void draw_resting(Window& w, const Field& f, const std::string& own) {
    draw(make_editor(f, w, f.text ? *f.text : own));
}

// The box of a form's closing question, in the form window's colours.
WindowHandle open_accept_box(const Window& w) {
    WindowHandle box =
        wn_open(WinKind::Shadow, 16, (COLS - ACCEPT_BOX_WIDTH - 2) / 2, ACCEPT_BOX_WIDTH, 3, w.attr, w.battr);
    if (box) wn_sync(box, false);
    return box;
}
}  // namespace

Field wn_gint(int row, int col, std::string prompt, NumTarget target, int width, long lo, long hi,
              std::string* text, std::string help, std::string error) {
    Field f;
    f.kind = FieldKind::Int;
    f.row = row;
    f.col = col;
    f.prompt = std::move(prompt);
    f.number = target;
    f.width = width;
    // Limits are held as double so that whole-number and decimal fields share the same members and
    // the same comparison in accept.
    f.lo = static_cast<double>(lo);
    f.hi = static_cast<double>(hi);
    f.text = text;
    f.help = std::move(help);
    f.error = std::move(error);
    return f;
}

Field wn_gfloat(int row, int col, std::string prompt, float* target, int width, int decimals, double lo,
                double hi, std::string* text, std::string help, std::string error) {
    Field f =
        wn_gint(row, col, std::move(prompt), target, width, 0, 0, text, std::move(help), std::move(error));
    f.kind = FieldKind::Float;
    f.decimals = decimals;
    f.lo = lo;
    f.hi = hi;
    return f;
}

namespace {
// The pointers and limits go by position on the screen, left to right; what each number means is
// up to the caller.
Field place_field(FieldKind kind, int row, int col, std::string prompt, int* a, int* b, int* c,
                  std::array<int, 3> lo, std::array<int, 3> hi, std::string* text, std::string help,
                  std::string error) {
    Field f;
    f.kind = kind;
    f.row = row;
    f.col = col;
    f.prompt = std::move(prompt);
    f.width = PLACES_WIDTH;
    f.text = text;
    f.parts[0] = a;
    f.parts[1] = b;
    f.parts[2] = c;
    for (int i = 0; i < 3; ++i) {
        f.part_lo[i] = lo[i];
        f.part_hi[i] = hi[i];
    }
    f.help = std::move(help);
    f.error = std::move(error);
    return f;
}

Field char_field(FieldKind kind, int row, int col, std::string prompt, std::span<char> target, int width,
                 std::string help, std::string error) {
    Field f;
    f.kind = kind;
    f.row = row;
    f.col = col;
    f.prompt = std::move(prompt);
    f.chars = target;
    f.width = width;
    f.help = std::move(help);
    f.error = std::move(error);
    return f;
}
}  // namespace

Field wn_gtime(int row, int col, std::string prompt, int* h, int* m, int* s, std::string* text,
               std::string help, std::string error) {
    return place_field(FieldKind::Time, row, col, std::move(prompt), h, m, s, {0, 0, 0}, {24, 59, 59}, text,
                       std::move(help), std::move(error));
}

Field wn_gdate(int row, int col, std::string prompt, int* a, int* b, int* c, std::array<int, 3> lo,
               std::array<int, 3> hi, std::string* text, std::string help, std::string error) {
    return place_field(FieldKind::Date, row, col, std::move(prompt), a, b, c, lo, hi, text, std::move(help),
                       std::move(error));
}

Field wn_gtext(int row, int col, std::string prompt, std::span<char> target, int width, std::string help,
               std::string error) {
    return char_field(FieldKind::Text, row, col, std::move(prompt), target, width, std::move(help),
                      std::move(error));
}

Field wn_gpword(int row, int col, std::string prompt, std::span<char> target, int width, std::string help,
                std::string error) {
    return char_field(FieldKind::Password, row, col, std::move(prompt), target, width, std::move(help),
                      std::move(error));
}

int wn_run(WindowHandle w, Field f) {
    g_entry.escaped = false;
    if (!w) return 0;
    std::string own;
    visit_field(*w, f, own, false);
    return 1;
}

AcceptAnswer ask_accept(WindowHandle box) {
    wn_puts(box, 1, 2, FORM_PROMPT);
    hide_cursor();
    KeyCode k = wait_key();
    wn_close(box);
    if (key::char_of(k) == 13) return AcceptAnswer::Accept;
    if (key::char_of(k) == 27) return AcceptAnswer::Cancel;
    return AcceptAnswer::EditAgain;
}

int wm_frmget(WindowHandle w, Form& form) {
    g_entry.escaped = false;
    if (!w) return 0;
    const int n = static_cast<int>(form.fields.size());
    // Texts of fields that keep their own, so a field visited again shows what was typed.
    std::vector<std::string> own(form.fields.size());
    for (int i = 0; i < n; ++i) draw_resting(*w, form.fields[i], own[i]);
    int i = 0;
    for (;;) {
        if (i < n) {
            Leave leave = visit_field(*w, form.fields[i], own[i], true);
            if (leave == Leave::Escape) return 0;
            if (leave == Leave::Prev) {
                i = std::max(0, i - 1);  // the first field stays where it is
                continue;
            }
            if (++i < n) continue;
        }
        const AcceptAnswer answer = ask_accept(open_accept_box(*w));
        if (answer == AcceptAnswer::Accept) return 1;
        if (answer == AcceptAnswer::Cancel) {
            g_entry.escaped = true;
            return 0;
        }
        i = 0;
    }
}

bool kit_escaped() { return g_entry.escaped; }

// Either hook may be null; show_box then shows nothing, as it does when the field's own text is
// empty.
void kit_set_entry_hooks(MessageHook error_box, MessageHook help_box) {
    g_entry.error_box = error_box;
    g_entry.help_box = help_box;
}

// Drops the two hooks along with the ESC flag, so they must be set again before boxes appear.
void kit_reset_fields() { g_entry = EntryState{}; }
}  // namespace plat
