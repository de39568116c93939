// The frame writer: sends only the cells whose look changed, with the cheapest
// cursor move and the shortest SGR from the terminal's current pen.
#include "platform/frame_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/cp437.h"

namespace plat {

namespace {
constexpr std::uint32_t UNKNOWN = 0xFFFFFFFF;

void add_number(std::string& out, int n) {
    char buf[12];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr);
}

// Texts of SGR parameters (Sequence, Count) add numbers themselves.
template <typename Text>
void add_number(Text& out, int n) {
    out.number(n);
}

template <typename Text>
void add_param(Text& p, std::string_view part) {
    if (!p.empty()) p += ';';
    p += part;
}

// The size of SGR parameters, counted rather than built: for weighing choices.
struct Count {
    std::size_t used = 0;
    void operator+=(char) { ++used; }
    void operator+=(std::string_view s) { used += s.size(); }
    void number(int n) { used += n < 10 ? 1 : n < 100 ? 2 : 3; }  // colours and codes: 0..255
    std::size_t size() const { return used; }
    bool empty() const { return used == 0; }
    void clear() { used = 0; }
    bool operator==(std::string_view s) const { return used == s.size(); }  // only for "0"
};

bool same_pen(const CellStyle& a, const CellStyle& b) {
    return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.reverse == b.reverse && a.blink == b.blink;
}

// A colour as SGR parameters: 256-colour indices, or the 8 and 16 ANSI colours.
template <typename Text>
void append_colour(Text& p, short n, bool background, ColourDepth depth) {
    if (!p.empty()) p += ';';
    switch (depth) {
        case ColourDepth::Full256:
            p += background ? "48;5;" : "38;5;";
            add_number(p, n);
            break;
        case ColourDepth::Sixteen:
            add_number(p, n < 8 ? (background ? 40 : 30) + n : (background ? 100 : 90) + n - 8);
            break;
        default: add_number(p, (background ? 40 : 30) + n); break;
    }
}

bool capability_is(const char* name, std::string_view want) {
    const char* s = terminfo_string(name);
    return s && want == s;
}

// The capability's string for parameters `a` and `b` is `want`.
bool capability_gives(const char* name, std::string_view want, int a, int b = 0) {
    const char* s = terminfo_string(name);
    if (!s) return false;
    const char* got = tiparm(s, a, b);
    return got && want == got;
}
}  // namespace

// ---------------------------------------------------------------- the terminfo rule

const char* terminfo_string(const char* name) {
    const char* s = tigetstr(name);
    return s && s != reinterpret_cast<const char*>(-1) ? s : nullptr;
}

std::optional<FrameCaps> ecma48_caps(ColourDepth depth) {
    if (!capability_gives("cup", "\x1b[5;10H", 4, 9) || !capability_gives("cup", "\x1b[1;1H", 0, 0))
        return std::nullopt;
    if (!capability_is("bold", "\x1b[1m") || !capability_is("rev", "\x1b[7m")) return std::nullopt;

    FrameCaps caps;
    caps.depth = depth;
    if (depth != ColourDepth::Mono) {
        // Every colour the depth draws with must come out as the writer's own SGR.
        std::array<std::uint8_t, 256> checked{};
        for (int a = 0; a < 256; ++a) {
            CellStyle st = cell_style(static_cast<std::uint8_t>(a), depth);
            for (int bg = 0; bg < 2; ++bg) {
                short n = bg ? st.bg : st.fg;
                if (checked[n] & (1 << bg)) continue;
                checked[n] |= static_cast<std::uint8_t>(1 << bg);
                std::string want;
                append_colour(want, n, bg != 0, depth);
                if (!capability_gives(bg ? "setab" : "setaf", "\x1b[" + want + "m", n)) return std::nullopt;
            }
        }
    }
    caps.blink = capability_is("blink", "\x1b[5m");
    if (const char* s = terminfo_string("civis")) caps.cursor_hide = s;
    if (const char* s = terminfo_string("cnorm")) caps.cursor_show = s;
    if (const char* s = terminfo_string("sgr0")) caps.reset = s;
    if (const char* s = terminfo_string("rmam")) caps.margins_off = s;
    if (const char* s = terminfo_string("smam")) caps.margins_on = s;
    caps.auto_margin = tigetflag("am") > 0;
    caps.wrap_pending = tigetflag("xenl") > 0;
    caps.cuf = capability_gives("cuf", "\x1b[5C", 5);
    caps.cub = capability_gives("cub", "\x1b[5D", 5);
    caps.cha = capability_gives("hpa", "\x1b[6G", 5);
    caps.crlf = capability_is("cr", "\r") && (capability_is("cud1", "\n") || capability_is("ind", "\n"));
    caps.lf = caps.crlf;
    caps.bs = capability_is("cub1", "\b");
    caps.erase = capability_gives("ech", "\x1b[5X", 5) && tigetflag("bce") > 0;
    caps.insert = capability_gives("ich", "\x1b[5@", 5);
    return caps;
}

// ---------------------------------------------------------------- the writer

// A control sequence or its parameters (a cursor move, an SGR), built without
// allocating: a frame weighs several moves for each run and makes many SGRs.
struct FrameWriter::Sequence {
    char text[48];
    std::size_t used = 0;
    Sequence() = default;
    explicit Sequence(std::string_view s) { *this += s; }
    void operator+=(char c) { text[used++] = c; }
    void operator+=(std::string_view s) {
        s.copy(text + used, s.size());
        used += s.size();
    }
    void number(int n) {
        used = static_cast<std::size_t>(std::to_chars(text + used, text + sizeof text, n).ptr - text);
    }
    std::size_t size() const { return used; }
    bool empty() const { return used == 0; }
    void clear() { used = 0; }
    std::string_view view() const { return {text, used}; }
    bool operator==(std::string_view s) const { return view() == s; }
    Sequence operator+(const Sequence& m) const {
        Sequence sum = *this;
        sum += m.view();
        return sum;
    }
    // CSI n <final>, the count left out when it is the default 1.
    static Sequence csi(int n, char final) {
        Sequence m("\x1b[");
        if (n != 1) m.number(n);
        m += final;
        return m;
    }
    static Sequence back(int n) {  // BS n times
        Sequence m;
        while (n-- > 0) m += '\b';
        return m;
    }
};

FrameWriter::FrameWriter(const FrameCaps& caps, const std::array<char32_t, 256>& glyphs,
                         const std::array<char32_t, 256>& braille)
    : caps_(caps) {
    for (int c = 0; c < 512; ++c) {
        const char32_t ch = c < 256 ? glyphs[c] : braille[c - 256];
        std::string b;
        cp437::append_utf8(b, ch ? ch : U' ');
        glyph_[c].size = static_cast<std::uint8_t>(b.size());
        // Braille patterns are one column wide everywhere; other characters beyond
        // ASCII may be drawn wider by some terminals.
        glyph_[c].narrow = b.size() == 1 || (ch >= 0x2800 && ch <= 0x28FF);
        b.copy(glyph_[c].bytes, b.size());
        blank_[c] = b == " ";
    }
    for (int a = 0; a < 256; ++a) {
        style_[a] = cell_style(static_cast<std::uint8_t>(a), caps.depth);
        if (!caps_.blink) style_[a].blink = false;
    }
    forget();
}

void FrameWriter::picture(const Screen& cells, std::string& out) {
    // Cells last sent are compared only with cells read the same way.
    row_sent_.fill(false);
    picture_ = true;
    frame(cells, out);
    picture_ = false;
    row_sent_.fill(false);
}

void FrameWriter::forget() {
    shown_.fill(UNKNOWN);
    row_sent_.fill(false);
    forget_pen_and_cursor();
}

void FrameWriter::forget_cells(int row, int col, int count) {
    for (int i = std::max(row * COLS + col, 0); i < std::min(row * COLS + col + count, ROWS * COLS); ++i) {
        shown_[i] = UNKNOWN;
        row_sent_[i / COLS] = false;
    }
}

void FrameWriter::forget_pen_and_cursor() {
    pen_known_ = false;
    ++pen_changes_;
    row_known_ = col_known_ = false;
    run_row_ = -1;
    visible_ = -1;
}

void FrameWriter::set_size(int lines, int cols) {
    caps_.lines = lines;
    caps_.cols = cols;
}

std::string FrameWriter::release(bool show_cursor) {
    std::string out = caps_.reset;
    if (show_cursor) out += caps_.cursor_show;
    forget();
    return out;
}

// ---------------------------------------------------------------- how a cell shows, and the pen

// The cell shows a blank: a blank character, or any character in a hidden style.
bool FrameWriter::shows_blank(const Cell& c) const { return blank_[code(c)] || style(c).hidden; }

// A blank that shows only its background: not in reverse video.
bool FrameWriter::shows_only_background(const Cell& c) const { return shows_blank(c) && !style(c).reverse; }

// The bytes that draw the cell's character.
void FrameWriter::append_glyph(const Cell& c, std::string& out) const {
    if (shows_blank(c)) out += ' ';
    else out.append(glyph_[code(c)].bytes, glyph_[code(c)].size);
}

// What a person sees of a cell: its character and the parts of its style that
// show. A blank shows only its background, unless it is in reverse video.
std::uint32_t FrameWriter::look(const Cell& c) const {
    const CellStyle& st = style(c);
    bool blank = shows_blank(c);
    std::uint32_t bg = static_cast<std::uint8_t>(st.bg);
    if (blank && !st.reverse) return (0x20u << 20) | (bg << 8) | 0xFF;
    std::uint32_t bits = static_cast<std::uint8_t>(st.fg) | (bg << 8) | (st.bold << 16) | (st.reverse << 17) |
                         (st.blink << 18);
    return (static_cast<std::uint32_t>(blank ? 0x20 : code(c)) << 20) | bits;
}

bool FrameWriter::fits(const Cell& c) const {
    if (!pen_known_) return false;
    const CellStyle& st = style(c);
    bool blank = shows_blank(c);
    if (caps_.depth == ColourDepth::Mono) {
        if (blank && !st.reverse) return !pen_.reverse;
        return same_pen(pen_, st);
    }
    // The colours the pen shows, reverse video undone.
    short fg = pen_.reverse ? pen_.bg : pen_.fg, bg = pen_.reverse ? pen_.fg : pen_.bg;
    if (blank) return bg == st.bg;
    return fg == st.fg && bg == st.bg && pen_.bold == st.bold && pen_.blink == st.blink;
}

// The pen changed as little as can be so that it shows background `bg`.
CellStyle FrameWriter::pen_on(short bg) const {
    if (caps_.depth != ColourDepth::Mono && pen_.reverse)
        return CellStyle{bg, pen_.bg, pen_.bold, true, pen_.blink};
    return CellStyle{pen_.fg, caps_.depth == ColourDepth::Mono ? pen_.bg : bg, pen_.bold, false, pen_.blink};
}

// One SGR from the pen to `want`: only the parts that change, or a reset and the
// parts `want` has, whichever is shorter.
template <typename Text>
Text FrameWriter::sgr_params(const CellStyle& want) const {
    Text full;
    full += '0';
    if (want.bold) full += ";1";
    if (want.reverse) full += ";7";
    if (want.blink) full += ";5";
    if (want.fg >= 0) append_colour(full, want.fg, false, caps_.depth);
    if (want.bg >= 0) append_colour(full, want.bg, true, caps_.depth);
    if (full == "0") full.clear();
    if (!pen_known_) return full;
    Text change;
    if (pen_.bold != want.bold) add_param(change, want.bold ? "1" : "22");
    if (pen_.reverse != want.reverse) add_param(change, want.reverse ? "7" : "27");
    if (pen_.blink != want.blink) add_param(change, want.blink ? "5" : "25");
    if (pen_.fg != want.fg) append_colour(change, want.fg, false, caps_.depth);
    if (pen_.bg != want.bg) append_colour(change, want.bg, true, caps_.depth);
    return change.size() < full.size() || change.empty() ? change : full;
}

// In colour, a pen in reverse video shows its colours swapped: a bar's colours
// that are the menu's swapped cost SGR 7 instead of two colours. Bold stays out of
// it, as terminals differ in which colour bold brightens then. A swap that saves
// only a byte or two is not taken: erasing needs reverse video undone again.
void FrameWriter::set_pen(const CellStyle& want, std::string& out, bool may_reverse) {
    CellStyle best = want;
    best.hidden = false;
    Sequence params = sgr_params<Sequence>(best);
    if (may_reverse && caps_.depth != ColourDepth::Mono && !want.bold) {
        CellStyle swapped{want.bg, want.fg, false, !want.reverse, want.blink};
        if (sgr_params<Count>(swapped).size() + SWAP_GAIN < params.size()) {
            best = swapped;
            params = sgr_params<Sequence>(swapped);
        }
    }
    if (pen_known_ && same_pen(pen_, best)) return;
    out += "\x1b[";
    out += params.view();
    out += 'm';
    pen_ = best;
    pen_known_ = true;
    ++pen_changes_;
}

// Bytes of the colour change that `c` needs.
std::size_t FrameWriter::pen_change_cost(const Cell& c) const {
    const CellStyle& st = style(c);
    bool blank = shows_only_background(c);
    CellStyle want = blank && pen_known_ ? pen_on(st.bg) : st;
    std::size_t cost = sgr_params<Count>(want).size();
    if (caps_.depth != ColourDepth::Mono && !want.bold) {
        CellStyle swapped{want.bg, want.fg, false, !want.reverse, want.blink};
        cost = std::min(cost, sgr_params<Count>(swapped).size());
    }
    return cost + 3;
}

// ---------------------------------------------------------------- a frame

// A frame in three steps: the cells whose look changed are collected, then written
// in passes, a pass for each pen, each deciding which of them go now and in which
// runs; the cursor comes last.
void FrameWriter::frame(const Screen& s, std::string& out) {
    bool want_visible = s.cursor_visible && s.cursor_row >= 0 && s.cursor_row < ROWS && s.cursor_col >= 0 &&
                        s.cursor_col < COLS;
    if (!want_visible && visible_ != 0 && !caps_.cursor_hide.empty()) {
        out += caps_.cursor_hide;
        visible_ = 0;
    }
    collect_changes(s);
    while (!todo_.empty()) write_pass(s, out);
    if (want_visible) {
        move_to(s.cursor_row, s.cursor_col, s, out);
        if (visible_ != 1) {
            out += caps_.cursor_show;
            visible_ = 1;
        }
    }
}

// The cells of `s` whose look differs from what the terminal shows, in reading order.
void FrameWriter::collect_changes(const Screen& s) {
    todo_.clear();
    for (int r = 0; r < ROWS; ++r) {
        const Cell* row = &s.cells[r * COLS];
        Cell* sent = &sent_[r * COLS];
        // Most rows of most frames are as they were sent: one comparison each.
        if (row_sent_[r] && std::memcmp(row, sent, sizeof(Cell) * COLS) == 0) continue;
        for (int c = 0; c < COLS; ++c) {
            if (row_sent_[r] && row[c] == sent[c]) continue;
            sent[c] = row[c];
            std::uint32_t now = look(row[c]);
            if (now != shown_[r * COLS + c]) todo_.push_back({static_cast<std::int16_t>(r * COLS + c), now});
        }
        row_sent_[r] = true;
    }
}

// ---------------------------------------------------------------- deciding the runs

// What one pass remembers while it goes through the changed cells.
struct FrameWriter::Pass {
    // Whether a cell waits, by attribute and blankness (-1: not asked yet), for the
    // pen as it was after `pen_changes` changes.
    std::array<std::int8_t, 512> waits;
    unsigned pen_changes = 0;
    // The last letter of the pass the pen draws as it is, found when first asked.
    static constexpr std::size_t UNASKED = static_cast<std::size_t>(-1);
    std::size_t last_letter = UNASKED;
    int plain_at = -1, plain_until = 0;  // blanks there are written, not erased
};

// One pass over the changed cells in reading order, with the pen as it goes: cells
// the pen draws as they are go now, others wait in todo_ for a later pass when a
// colour change for them would cost more than the moves around them. Up to the first
// cell written or dropped none waits, so every pass leaves fewer.
void FrameWriter::write_pass(const Screen& s, std::string& out) {
    Pass pass;
    pass.waits.fill(-1);
    pass.pen_changes = pen_changes_;
    std::size_t waiting = 0;
    for (std::size_t k = 0; k < todo_.size(); ++k) {
        if (todo_[k].look == shown_[todo_[k].cell]) continue;  // erased with blanks before it
        if (k > waiting && waits_for_later_pen(s, k, pass)) {
            todo_[waiting++] = todo_[k];
            continue;
        }
        k = write_run(s, k, pass, out);
    }
    todo_.resize(waiting);
}

// Whether the changed cell todo_[k] waits for a later pen: the pen does not draw it
// as it is and changing the pen costs more than moving past it (or it goes with
// letters that wait, see joins_waiting).
bool FrameWriter::waits_for_later_pen(const Screen& s, std::size_t k, Pass& pass) const {
    if (pen_changes_ != pass.pen_changes) {  // what was remembered is for another pen
        pass.waits.fill(-1);
        pass.pen_changes = pen_changes_;
        pass.last_letter = Pass::UNASKED;
    }
    const Cell& cell = s.cells[todo_[k].cell];
    // Whether a cell waits depends on its attribute (and blankness) and the pen; the
    // character's own blankness is key enough, as a hidden attribute blanks them all.
    std::int8_t& w = pass.waits[cell.attr * 2 + (blank_[code(cell)] ? 1 : 0)];
    if (w < 0) w = !fits(cell) && pen_change_cost(cell) > WAIT_ABOVE;
    // A letter on the pen's background needs no colour change back when no letter of
    // the pen's own colours follows: blanks only need the background.
    bool wait = w;
    if (wait && letter_on_pen_background(cell)) {
        if (pass.last_letter == Pass::UNASKED) pass.last_letter = last_letter_fitting(s, k);
        wait = k <= pass.last_letter;
    }
    return wait || joins_waiting(s, todo_[k].cell);
}

// A changed blank between two letters of one colour that wait for a later pen,
// with only blanks of its background between: it goes with them, written then as
// part of their run, rather than now at the price of the moves around it.
bool FrameWriter::joins_waiting(const Screen& s, int i) const {
    const CellStyle& st = style(s.cells[i]);
    if (caps_.depth == ColourDepth::Mono || !shows_only_background(s.cells[i])) return false;
    const int row_start = i - i % COLS;
    auto waiting_letter = [&](int step) -> int {
        for (int j = i + step, n = 0; j >= row_start && j < row_start + COLS && n < 8; j += step, ++n) {
            const Cell& c = s.cells[j];
            const CellStyle& cs = style(c);
            bool blank = shows_only_background(c);
            if (blank && cs.bg == st.bg) continue;
            if (blank || cs.reverse || cs.bg != st.bg || look(c) == shown_[j]) return -1;
            return !fits(c) && pen_change_cost(c) > WAIT_ABOVE ? c.attr : -1;
        }
        return -1;
    };
    int left = waiting_letter(-1);
    return left >= 0 && waiting_letter(1) == left;
}

// The last entry from `k` on that is a letter the pen draws as it is, or 0.
std::size_t FrameWriter::last_letter_fitting(const Screen& s, std::size_t k) const {
    for (std::size_t j = todo_.size(); j-- > k;) {
        const Cell& c = s.cells[todo_[j].cell];
        if (!shows_only_background(c) && fits(c)) return j;
    }
    return 0;
}

bool FrameWriter::letter_on_pen_background(const Cell& c) const {
    if (!pen_known_ || caps_.depth == ColourDepth::Mono) return false;
    const CellStyle& st = style(c);
    if (shows_only_background(c)) return false;
    return (pen_.reverse ? pen_.fg : pen_.bg) == st.bg && !st.reverse;
}

// Takes the cursor to (row, col): by the shortest move, or by writing the unchanged
// cells between again when that is shorter still.
void FrameWriter::move_to(int row, int col, const Screen& s, std::string& out) {
    if (row_known_ && col_known_ && row_ == row && col_ == col) return;
    Sequence move = cheapest_move(row, col);
    bool gap_ahead = row_known_ && col_known_ && row_ == row && col > col_;
    if (gap_ahead && static_cast<std::size_t>(col - col_) < move.size() && rewrite_gap(row, col, s, out))
        return;
    out += move.view();
    row_ = row;
    col_ = col;
    row_known_ = col_known_ = true;
    run_row_ = -1;
}

// The shortest sequence that takes the cursor from where it is to (row, col): an
// absolute move, or a relative one the terminal has, along the row or to the next.
FrameWriter::Sequence FrameWriter::cheapest_move(int row, int col) const {
    Sequence best;
    best += "\x1b[";
    if (row > 0 || col > 0) best.number(row + 1);
    if (col > 0) {
        best += ';';
        best.number(col + 1);
    }
    best += 'H';
    auto consider = [&best](const Sequence& candidate) {
        if (candidate.size() < best.size()) best = candidate;
    };
    if (row_known_ && row_ == row) {
        if (caps_.cha) consider(col == 0 ? Sequence("\x1b[G") : Sequence::csi(col + 1, 'G'));
        if (col == 0 && caps_.crlf) consider(Sequence("\r"));
        if (col_known_ && col > col_ && caps_.cuf) consider(Sequence::csi(col - col_, 'C'));
        if (col_known_ && col < col_ && caps_.cub) consider(Sequence::csi(col_ - col, 'D'));
        if (col_known_ && col < col_ && col_ - col <= 2 && caps_.bs) consider(Sequence::back(col_ - col));
    } else if (row_known_ && row == row_ + 1 && caps_.crlf) {
        if (col == 0) consider(Sequence("\r\n"));
        else if (caps_.cuf) consider(Sequence("\r\n") + Sequence::csi(col, 'C'));
        // Straight down, and a little sideways: a window's side or shadow.
        if (caps_.lf && col_known_) {
            if (col == col_) consider(Sequence("\n"));
            else if (col < col_ && col_ - col <= 2 && caps_.bs)
                consider(Sequence("\n") + Sequence::back(col_ - col));
            else if (col < col_ && caps_.cub) consider(Sequence("\n") + Sequence::csi(col_ - col, 'D'));
            else if (col > col_ && caps_.cuf) consider(Sequence("\n") + Sequence::csi(col - col_, 'C'));
        }
    }
    return best;
}

// Writes the unchanged cells from the cursor up to `col` on its row again, when the
// pen draws every one as it is with a single byte; false, and nothing written, when not.
bool FrameWriter::rewrite_gap(int row, int col, const Screen& s, std::string& out) {
    const Cell* cells = &s.cells[row * COLS];
    for (int c = col_; c < col; ++c)
        if (!fits(cells[c]) || !(shows_blank(cells[c]) || glyph_[code(cells[c])].size == 1)) return false;
    for (int c = col_; c < col; ++c) {
        append_glyph(cells[c], out);
        shown_[row * COLS + c] = look(cells[c]);
    }
    col_ = col;
    run_row_ = -1;
    return true;
}

// How many blanks from (row, col) one erase clears (0: none), not asked again for
// blanks already found not worth erasing.
int FrameWriter::blanks_to_erase(const Screen& s, int row, int col, Pass& pass) const {
    if (row == pass.plain_at && col < pass.plain_until) return 0;
    pass.plain_at = row;
    return erasable(s, row, col, pass.plain_until);
}

// How many blanks from (row, col) one erase (ECH) should clear: a run of blanks of
// one background, long enough that erasing it and moving on beats writing it.
// `end` is where the blanks end: no cell before it is worth asking about again.
int FrameWriter::erasable(const Screen& s, int row, int col, int& end) const {
    end = col + 1;
    if (!caps_.erase) return 0;
    const Cell* cells = &s.cells[row * COLS];
    const CellStyle& st = style(cells[col]);
    if (!shows_only_background(cells[col])) return 0;
    std::uint32_t blank = look(cells[col]);
    int last_changed = col;
    end = col;
    while (end < COLS && look(cells[end]) == blank) {
        if (shown_[row * COLS + end] != blank) last_changed = end;
        ++end;
    }
    int n = last_changed - col + 1;
    if (n <= 4) return 0;  // CSI n X alone costs as much
    int cost = n < 10 ? 4 : n < 100 ? 5 : 6;
    if (last_changed + 1 < COLS) cost += 5;  // and a move past the blanks
    // A pen that writes these blanks as it is but cannot erase them (reverse video).
    if (fits(cells[col])) {
        std::size_t sgr = sgr_params<Count>(erase_pen(st.bg)).size();
        if (sgr > 0) cost += static_cast<int>(sgr) + 3;
    }
    return n > cost ? n : 0;
}

// ---------------------------------------------------------------- writing the runs

// Writes the run that starts at the changed cell todo_[k], reached from where the
// cursor is (a run of changed cells is written straight on): one erase when it
// starts enough blanks, else the cell and the letters straight after it that the
// pen draws as they are. Returns the entry of the run's last cell.
std::size_t FrameWriter::write_run(const Screen& s, std::size_t k, Pass& pass, std::string& out) {
    int i = todo_[k].cell;
    int r = i / COLS, c = i % COLS;
    if (r != run_row_ || c != run_col_) move_to(r, c, s, out);
    if (int n = blanks_to_erase(s, r, c, pass); n > 0) {
        erase(s, r, c, n, out);
        return k;
    }
    put(s.cells[i], todo_[k].look, r, c, s, out);
    return write_letters_after(s, k, pass, out);
}

// Erases `n` cells from the cursor in the pen's background (the terminal fills
// erased cells with it); the cursor stays where it is.
void FrameWriter::erase(const Screen& s, int row, int col, int n, std::string& out) {
    set_pen(erase_pen(style(s.cells[row * COLS + col]).bg), out, false);
    Sequence ech = Sequence::csi(n, 'X');
    out += ech.view();
    for (int k = col; k < col + n; ++k) shown_[row * COLS + k] = look(s.cells[row * COLS + k]);
    run_row_ = -1;
}

// The pen that erases in background `bg`: erased cells take the background colour
// and never reverse video.
CellStyle FrameWriter::erase_pen(short bg) const {
    CellStyle want = pen_known_ ? pen_ : CellStyle{};
    if (!pen_known_ && caps_.depth != ColourDepth::Mono) want.fg = bg;
    want.reverse = false;
    want.bg = bg;
    return want;
}

// Writes the changed cell `c` at the cursor, the pen changed for it first when it
// must be; the run then continues after it.
void FrameWriter::put(const Cell& c, std::uint32_t shows, int row, int col, const Screen& s,
                      std::string& out) {
    const CellStyle& st = style(c);
    bool blank = shows_blank(c);
    if (!fits(c)) {
        CellStyle want = st;
        if (shows_only_background(c)) {
            // A blank needs only its background: take the style of the next cell
            // to draw when that shares it, else change the pen as little as can be.
            bool found = false;
            for (int k = col + 1; k < COLS && !found; ++k) {
                const Cell& next = s.cells[row * COLS + k];
                if (look(next) == shown_[row * COLS + k]) break;
                const CellStyle& ns = style(next);
                if (shows_only_background(next)) continue;
                found = true;
                if (!ns.reverse && ns.bg == st.bg) want = ns;
                else if (pen_known_) want = pen_on(st.bg);
            }
            if (!found && pen_known_) want = pen_on(st.bg);
        }
        set_pen(want, out);
    }
    bool corner = row == caps_.lines - 1 && col == caps_.cols - 1;
    if (corner && caps_.auto_margin) {
        // The bottom-right cell must not scroll the screen: auto-margins off around it,
        // or a terminal that wraps only at the next character, or an insert beside it;
        // otherwise it stays as is.
        bool margins = !caps_.margins_off.empty() && !caps_.margins_on.empty();
        if (margins) out += caps_.margins_off;
        if (margins || caps_.wrap_pending) append_glyph(c, out);
        if (margins) out += caps_.margins_on;
        if (!margins && !caps_.wrap_pending && caps_.insert && col > 0)
            put_corner_by_insert(c, row, col, s, out);
    } else {
        append_glyph(c, out);
    }
    shown_[row * COLS + col] = shows;
    run_row_ = row;
    run_col_ = col + 1;
    if (col == caps_.cols - 1) {
        row_known_ = col_known_ = false;  // wrapped, or waiting to wrap
        run_row_ = -1;
    } else {
        col_ = col + 1;
        // A glyph the terminal might draw wider than we think: the next move is absolute.
        if (!blank && !glyph_[code(c)].narrow) col_known_ = false;
    }
}

// A terminal that wraps at once and cannot stop it: the corner's character goes
// into the cell to its left, and a blank inserted there (ICH) pushes it into the
// corner; the left cell's own character is then written again.
void FrameWriter::put_corner_by_insert(const Cell& c, int row, int col, const Screen& s, std::string& out) {
    std::string left_cell = "\x1b[";
    add_number(left_cell, row + 1);
    left_cell += ';';
    add_number(left_cell, col);
    left_cell += 'H';
    out += left_cell;
    append_glyph(c, out);
    out += left_cell;
    out += "\x1b[@";
    const Cell& left = s.cells[row * COLS + col - 1];
    if (!fits(left)) set_pen(style(left), out);
    append_glyph(left, out);
    shown_[row * COLS + col - 1] = look(left);
}

// After the changed cell todo_[k], just written: the changed letters straight after
// it that the pen draws as they are follow at once, as most changes are words in one
// colour. Returns the entry of the last cell written. A run stays on its row of the
// screen, whose next row starts a terminal row further down only where the terminal
// is 80 columns wide; the terminal's last column is left to put(), which minds the wrap.
std::size_t FrameWriter::write_letters_after(const Screen& s, std::size_t k, Pass& pass, std::string& out) {
    int i = todo_[k].cell;
    int r = i / COLS, c = i % COLS;
    int fit_attr = shows_blank(s.cells[i]) ? -1 : s.cells[i].attr;
    const int run_end = std::min(COLS, caps_.cols - 1);  // the first column a run leaves to others
    while (k + 1 < todo_.size() && todo_[k + 1].cell == i + 1 && c + 1 < run_end && run_row_ == r) {
        const Cell& next = s.cells[i + 1];
        if (shows_blank(next)) break;
        if (next.attr != fit_attr && !fits(next)) break;
        fit_attr = next.attr;
        append_glyph(next, out);
        shown_[i + 1] = todo_[k + 1].look;
        if (!glyph_[code(next)].narrow) col_known_ = false;  // as put() does
        ++i;
        ++c;
        ++k;
        col_ = run_col_ = c + 1;
        pass.plain_at = r;
        pass.plain_until = c + 1;
    }
    return k;
}
}  // namespace plat
