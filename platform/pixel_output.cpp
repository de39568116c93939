// The three output forms of the framebuffer and the reading of the query's
// replies. Everything here is a pure function of its input, so tests decode
// what it sends and the benchmark times it.
#include "platform/pixel_output.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/png.h"

namespace gfx {
namespace {
constexpr char ESC_BYTE = '\x1b';
// Save the cursor, go to the top left; and back.
constexpr std::string_view CURSOR_HOME =
    "\x1b"
    "7\x1b[1;1H";
// Restores what CURSOR_HOME saved, so a frame that starts with the one must end with the other.
constexpr std::string_view BACK =
    "\x1b"
    "8";

void append_int(std::string& s, int v) {
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%d", v);
    s.append(buf, static_cast<std::size_t>(n));
}

// Parameters of a CSI sequence ("62;4;22" -> 62, 4, 22).
std::vector<int> csi_params(std::string_view p) {
    // An empty parameter reads as 0 and the last one is added after the loop, so the result has at
    // least one entry: "6;;8" gives 6, 0, 8 and an empty string gives a single 0.
    std::vector<int> out;
    int v = 0;
    bool any = false;
    for (char c : p) {
        if (c >= '0' && c <= '9') {
            v = v * 10 + (c - '0');
            any = true;
        } else if (c == ';') {
            out.push_back(any ? v : 0);
            v = 0;
            any = false;
        }
    }
    out.push_back(any ? v : 0);
    return out;
}

constexpr char BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

// ---------------------------------------------------------------- the query

std::string_view probe_request() {
    // The device attributes must stay last: nearly every terminal answers them, and probe_complete
    // takes that answer as the end of the replies. The id 31 is the one parse_probe_replies looks
    // for.
    return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // kitty graphics
           "\x1b[?2;1;0S"                                // sixel geometry
           "\x1b[16t"                                    // cell size in pixels
           "\x1b[c";                                     // primary device attributes
}

// Counts the characters between ESC _ and ESC \, which a terminal that does not know such strings
// may print. The full probe_request gives 31; a bare device attributes query gives 0. The caller
// redraws that many cells.
int probe_marks(std::string_view request) {
    int marks = 0;
    for (std::size_t i = request.find("\x1b_"); i != std::string_view::npos;
         i = request.find("\x1b_", i + 2)) {
        const std::size_t end = request.find("\x1b\\", i + 2);
        marks += static_cast<int>((end == std::string_view::npos ? request.size() : end) - i - 2);
    }
    return marks;
}

// The sixel geometry reply starts with the same three bytes but ends in 'S', so the final byte
// decides. A reply cut off in the middle runs into the end of r and counts as not yet arrived.
bool probe_complete(std::string_view r) {
    for (std::size_t i = r.find("\x1b[?"); i != std::string_view::npos; i = r.find("\x1b[?", i + 1)) {
        std::size_t j = i + 3;
        while (j < r.size() && ((r[j] >= '0' && r[j] <= '9') || r[j] == ';')) ++j;
        if (j < r.size() && r[j] == 'c') return true;
    }
    return false;
}

// Walks the bytes once. Recognised replies fill in t, and the rest goes to other in its original
// order so the caller can hand it back as typed keys. With a null other those bytes are dropped.
TerminalGraphics parse_probe_replies(std::string_view r, std::string* other) {
    TerminalGraphics t;
    std::size_t i = 0;
    while (i < r.size()) {
        // An ESC as the very last byte lands here too, and is kept as a press of the Esc key.
        if (r[i] != ESC_BYTE || i + 1 >= r.size()) {
            if (other) other->push_back(r[i]);
            ++i;
            continue;
        }
        if (r[i + 1] == '_') {  // APC ... ST: the kitty reply
            std::size_t end = r.find("\x1b\\", i + 2);
            // A kitty reply without its terminator takes everything that is left; the min below
            // then keeps i from passing the end.
            if (end == std::string_view::npos) end = r.size();
            std::string_view body = r.substr(i + 2, end - i - 2);
            // Both the id and OK are needed. A reply carrying an error leaves kitty false, yet is
            // still swallowed rather than passed on as keys.
            if (body.size() > 1 && body[0] == 'G' && body.find(";OK") != std::string_view::npos &&
                body.find("i=31") != std::string_view::npos)
                t.kitty = true;
            i = std::min(r.size(), end + 2);
            continue;
        }
        if (r[i + 1] == '[') {  // CSI: parameters up to a final byte
            std::size_t j = i + 2;
            while (j < r.size() && !(r[j] >= 0x40 && r[j] <= 0x7E)) ++j;
            if (j >= r.size()) {
                // No final byte arrived, so this cannot be judged as a reply and goes back whole,
                // ESC included.
                if (other) other->append(r.substr(i));
                break;
            }
            const std::string_view params = r.substr(i + 2, j - i - 2);
            const char final = r[j];
            const bool private_ = !params.empty() && params[0] == '?';
            std::vector<int> p = csi_params(private_ ? params.substr(1) : params);
            if (private_ && final == 'c') {
                // The first parameter is the terminal's class and not a feature, so the search
                // starts at the second: "?62;4;22c" means sixel, "?4c" does not.
                for (std::size_t k = 1; k < p.size(); ++k)
                    if (p[k] == 4) t.sixel = true;
            } else if (private_ && final == 'S' && p.size() >= 4 && p[0] == 2 && p[1] == 0) {
                // The tests above want item 2 (geometry) with status 0 (success), so an error
                // reply leaves the limits unset.
                t.sixel_max_w = p[2];
                t.sixel_max_h = p[3];
            } else if (!private_ && final == 't' && p.size() >= 3 && p[0] == 6) {
                // Height comes before width in this reply: "6;16;8t" is a cell 8 wide and 16 high.
                t.cell_h = p[1];
                t.cell_w = p[2];
            } else if (other) {
                // Not a reply: a key's sequence typed meanwhile.
                other->append(r.substr(i, j - i + 1));
            }
            i = j + 1;
            continue;
        }
        // ESC before some other byte, such as an Alt combination: only the ESC is passed on here,
        // and the next byte takes its own turn through the loop.
        if (other) other->push_back(r[i]);
        ++i;
    }
    return t;
}

// ---------------------------------------------------------------- kitty

plat::IndexedImage framebuffer_picture(const Framebuffer& fb) {
    plat::IndexedImage img;
    img.width = WIDTH;
    img.height = HEIGHT;
    img.pixels.resize(fb.pixels.size());
    // The mask keeps each index inside the 16 palette entries added below.
    for (std::size_t i = 0; i < fb.pixels.size(); ++i) img.pixels[i] = fb.pixels[i] & 15;
    for (int c = 0; c < 16; ++c)
        img.palette.push_back(ega_rgb(fb.shown_colour(static_cast<std::uint8_t>(c))));
    return img;
}

// Encodes the picture as a PNG, turns that into base64 and cuts it into escapes the terminal joins
// again. Cursor save and restore surround the whole.
std::string kitty_frame(const Framebuffer& fb, unsigned image_id) {
    std::string message;
    const std::optional<std::vector<std::uint8_t>> png =
        plat::encode_png(framebuffer_picture(fb), 1, message);
    // A failed encoding gives an empty string, with no half-built escape in it.
    if (!png) return {};
    const std::string_view data(reinterpret_cast<const char*>(png->data()), png->size());
    // A multiple of 3, so '=' padding can occur only in the last chunk; padding in an earlier one
    // would break the joined data.
    constexpr std::size_t CHUNK = 3072;  // bytes per escape: 4096 base64 characters
    std::string out;
    out.reserve(data.size() / 3 * 4 + data.size() / CHUNK * 16 + 160);
    out += CURSOR_HOME;
    for (std::size_t i = 0; i < data.size(); i += CHUNK) {
        const std::size_t len = std::min(CHUNK, data.size() - i);
        // 7000 bytes go out as 3072, 3072 and 856, marked m=1, m=1 and m=0. The terminal shows
        // nothing until m=0 arrives.
        const bool last = i + len == data.size();
        if (i == 0) {
            // c and r stretch the picture over 80 by 25 cells whatever their pixel size, and C=1
            // keeps the cursor from moving, which could scroll the screen.
            out += "\x1b_Ga=T,f=100,c=80,r=25,C=1,q=2,p=1,i=";
            append_int(out, static_cast<int>(image_id));
            out += last ? ",m=0;" : ",m=1;";
        } else {
            // q=2 again: some terminals take it from each chunk, and a reply
            // would arrive as typed keys.
            out += last ? "\x1b_Gm=0,q=2;" : "\x1b_Gm=1,q=2;";
        }
        const auto* p = reinterpret_cast<const std::uint8_t*>(data.data() + i);
        for (std::size_t k = 0; k < len; k += 3) {
            const std::size_t left = len - k;
            // Three bytes make 24 bits, cut into four groups of six; bytes past the end count as
            // 0. A single last byte 0xFF gives "/w==".
            const std::uint32_t v = static_cast<std::uint32_t>(p[k]) << 16 |
                                    (left > 1 ? static_cast<std::uint32_t>(p[k + 1]) << 8 : 0) |
                                    (left > 2 ? p[k + 2] : 0);
            out += BASE64[v >> 18];
            out += BASE64[(v >> 12) & 63];
            out += left > 1 ? BASE64[(v >> 6) & 63] : '=';
            out += left > 2 ? BASE64[v & 63] : '=';
        }
        out += "\x1b\\";
    }
    out += BACK;
    return out;
}

std::string kitty_delete(unsigned image_id) {
    std::string out = "\x1b_Ga=d,d=I,q=2,i=";
    append_int(out, static_cast<int>(image_id));
    out += "\x1b\\";
    return out;
}

// ---------------------------------------------------------------- sixel

void sixel_size(const TerminalGraphics& t, int terminal_rows, int& width, int& height, int& rows) {
    // Starts from the framebuffer's own size, then takes the cell size, the terminal's sixel limit
    // and the terminal's height in turn. The order matters, as the last two only ever shrink what
    // came before.
    width = WIDTH;
    height = HEIGHT;
    rows = TEXT_ROWS;
    // A cell size that is unknown or beyond these bounds leaves the framebuffer's own size in
    // place.
    if (t.cell_w > 0 && t.cell_h > 0 && t.cell_w <= 64 && t.cell_h <= 128) {
        width = t.cell_w * TEXT_COLS;
        height = t.cell_h * TEXT_ROWS;
    }
    if (t.sixel_max_w > 0 && t.sixel_max_h > 0) {
        // Each side is cut by itself, so the picture may change its proportions here.
        width = std::min(width, t.sixel_max_w);
        height = std::min(height, t.sixel_max_h);
    }
    // A sixel picture that reaches the bottom line can scroll the terminal, so one line stays
    // free. With 24 lines and 16-pixel cells, anything taller than 368 pixels is cut to at most 23
    // rows.
    if (t.cell_h > 0 && terminal_rows > 1 && height > (terminal_rows - 1) * t.cell_h) {
        // Each text row keeps to its terminal line; the last goes out as cells.
        rows = std::min(terminal_rows - 1, TEXT_ROWS);
        height = rows * t.cell_h;
    }
}

// Scales by nearest pixel and sends the picture in bands six lines high, one pass per colour
// present in the band.
std::string sixel_frame(const Framebuffer& fb, int width, int height, int rows) {
    // At least 1, since both sizes are divisors below; the upper bound limits the memory and
    // output a reported size can ask for.
    width = std::clamp(width, 1, 4 * WIDTH);
    height = std::clamp(height, 1, 4 * HEIGHT);
    const int source_height = std::clamp(rows, 1, TEXT_ROWS) * CELL_H;
    std::vector<int> src_x(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) src_x[static_cast<std::size_t>(x)] = x * WIDTH / width;

    std::string out;
    out.reserve(static_cast<std::size_t>(width) * height / 3);
    out += CURSOR_HOME;
    // P2 = 1: the picture paints every pixel itself (colour 0 included).
    out += "\x1bP0;1q\"1;1;";
    append_int(out, width);
    out += ';';
    append_int(out, height);
    for (int c = 0; c < 16; ++c) {
        const std::uint32_t v = ega_rgb(fb.shown_colour(static_cast<std::uint8_t>(c)));
        out += '#';
        append_int(out, c);
        out += ";2;";
        // Sixel colours are percentages, not bytes: 170 becomes 66 and 255 becomes 100.
        append_int(out, static_cast<int>(((v >> 16) & 255) * 100 / 255));
        out += ';';
        append_int(out, static_cast<int>(((v >> 8) & 255) * 100 / 255));
        out += ';';
        append_int(out, static_cast<int>((v & 255) * 100 / 255));
    }

    // One byte per colour and column, at c * width + x, holding that column's six pixels in the
    // current band.
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(16 * width));
    auto emit_run = [&out](char ch, int n) {
        // A run of three is three characters either way ("!3~" or "~~~"), so the short form pays
        // only from four.
        if (n >= 4) {
            out += '!';
            append_int(out, n);
            out += ch;
        } else {
            out.append(static_cast<std::size_t>(n), ch);
        }
    };
    for (int band = 0; band * 6 < height; ++band) {
        std::fill(bits.begin(), bits.end(), 0);
        bool present[16] = {};
        // The last band may have fewer than six lines; the missing ones leave their bits at 0 and
        // are not painted.
        for (int r = 0; r < 6 && band * 6 + r < height; ++r) {
            const int sy = (band * 6 + r) * source_height / height;
            const std::uint8_t* row = &fb.pixels[static_cast<std::size_t>(sy * WIDTH)];
            const std::uint8_t bit = static_cast<std::uint8_t>(1 << r);
            for (int x = 0; x < width; ++x) {
                const int c = row[src_x[static_cast<std::size_t>(x)]] & 15;
                // Each pixel sets its bit under exactly one colour, so the passes together cover
                // the band without overlapping.
                bits[static_cast<std::size_t>(c * width + x)] |= bit;
                present[c] = true;
            }
        }
        bool first = true;
        for (int c = 0; c < 16; ++c) {
            if (!present[c]) continue;
            // Back to the left edge of the same band, so the next colour fills the gaps of the one
            // before.
            if (!first) out += '$';
            first = false;
            out += '#';
            append_int(out, c);
            const std::uint8_t* b = &bits[static_cast<std::size_t>(c * width)];
            int end = width;
            while (end > 0 && b[end - 1] == 0) --end;  // trailing empty columns need nothing
            int x = 0;
            while (x < end) {
                int run = 1;
                while (x + run < end && b[x + run] == b[x]) ++run;
                // Six bits, 0 to 63, land on '?' to '~'. Bit 0 is the top line: that pixel alone
                // gives '@', a full column '~'.
                emit_run(static_cast<char>(63 + b[x]), run);
                x += run;
            }
        }
        out += '-';
    }
    out += "\x1b\\";
    out += BACK;
    return out;
}

// ---------------------------------------------------------------- braille

std::vector<BrailleCell> braille_cells(const Framebuffer& fb) {
    // Pixel rows of the four dot rows of a 14-row cell, and the dot bits:
    // dots 1-2-3-7 down the left column, 4-5-6-8 down the right.
    static constexpr int ROW_START[5] = {0, 4, 7, 11, 14};
    // Indexed by dot row, then left or right half; the bits are those of the Unicode braille
    // block, so they add straight onto 0x2800.
    static constexpr std::uint8_t DOT[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
    std::vector<BrailleCell> cells(static_cast<std::size_t>(TEXT_ROWS * TEXT_COLS));
    for (int row = 0; row < TEXT_ROWS; ++row) {
        for (int col = 0; col < TEXT_COLS; ++col) {
            BrailleCell& out = cells[static_cast<std::size_t>(row * TEXT_COLS + col)];
            const TextCell& t = fb.text[static_cast<std::size_t>(row * TEXT_COLS + col)];
            int count[16] = {};
            std::uint8_t dots = 0;
            for (int dy = 0; dy < 4; ++dy)
                for (int y = ROW_START[dy]; y < ROW_START[dy + 1]; ++y)
                    for (int x = 0; x < CELL_W; ++x) {
                        const std::uint8_t c = fb.pixels[static_cast<std::size_t>((row * CELL_H + y) * WIDTH +
                                                                                  col * CELL_W + x)];
                        // Colour 0 is the background: it lights no dot and has no say in the
                        // cell's colour.
                        if (!c) continue;
                        ++count[c & 15];
                        // One lit pixel is enough for the dot, so thin lines survive. x 0 to 3 is
                        // the left column, 4 to 7 the right.
                        dots |= DOT[dy][x / 4];
                    }
            // A visible character replaces the cell's pixels, which keeps text readable. Space, 0
            // and 255 are blank in CP437, so such cells fall through to the dots.
            const bool text = t.written && t.ch != ' ' && t.ch != 0 && t.ch != 255 && t.colour != 0;
            if (text) {
                out = {cp437::to_unicode(t.ch), t.colour};
                continue;
            }
            // Nothing lit: the cell keeps its default value.
            if (!dots) continue;
            // A cell has one colour, so the most frequent wins; on a tie the lower number stays,
            // as the comparison is strict.
            int best = 1;
            for (int c = 2; c < 16; ++c)
                if (count[c] > count[best]) best = c;
            out = {static_cast<char32_t>(0x2800 + dots), static_cast<std::uint8_t>(best)};
        }
    }
    return cells;
}

plat::Screen braille_screen(const Framebuffer& fb) {
    const std::vector<BrailleCell> cells = braille_cells(fb);
    plat::Screen s;
    s.cursor_visible = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const BrailleCell& c = cells[i];
        // A Screen cell has one byte for its character, so a braille pattern is stored as its
        // offset, with the top bit of the colour byte as the mark: U+2881 in colour 10 becomes
        // 0x81 with 0x8A. Whoever draws the Screen must know that mark.
        if (c.ch >= 0x2800 && c.ch <= 0x28FF)
            s.cells[i] = {static_cast<std::uint8_t>(c.ch - 0x2800),
                          static_cast<std::uint8_t>(0x80 | c.colour)};
        else s.cells[i] = {c.ch == U' ' ? std::uint8_t{' '} : cp437::from_unicode(c.ch), c.colour};
    }
    return s;
}

namespace {
void append_colour(std::string& s, int n, bool background) {
    // Below 0 is the terminal's default colour. Colour 4 gives 34 or 44, colour 12 the bright 94
    // or 104, and 16 upwards the 256-colour form.
    if (n < 0) s += background ? "49" : "39";
    else if (n < 8) append_int(s, (background ? 40 : 30) + n);
    else if (n < 16) append_int(s, (background ? 100 : 90) + n - 8);
    else {
        s += background ? "48;5;" : "38;5;";
        append_int(s, n);
    }
}

// The SGR sequence of an EGA colour on black, in the terminal's colour depth.
std::string sgr_of(std::uint8_t colour, plat::ColourDepth depth) {
    const plat::CellStyle st = plat::cell_style(colour, depth);
    // The leading 0 clears bold and reverse left by the colour before.
    std::string s = "\x1b[0";
    if (st.bold) s += ";1";
    if (st.reverse) s += ";7";
    s += ';';
    append_colour(s, st.fg, false);
    s += ';';
    append_colour(s, st.bg, true);
    s += 'm';
    return s;
}
}  // namespace

std::string braille_frame(const Framebuffer& fb, plat::ColourDepth depth, bool utf8, int first_row) {
    // The cells are computed for the whole picture even when first_row skips the upper ones, as it
    // does below a shortened sixel picture.
    const std::vector<BrailleCell> cells = braille_cells(fb);
    std::string out;
    out.reserve(TEXT_ROWS * TEXT_COLS * 4);
    out += CURSOR_HOME;
    // No colour sent yet; the first cell drawn must set one, blank or not.
    int current = -1;
    for (int row = std::max(first_row, 0); row < TEXT_ROWS; ++row) {
        // Each row is placed by itself, so the result does not depend on how the terminal wraps
        // after the last column.
        out += "\x1b[";
        append_int(out, row + 1);
        out += ";1H";
        for (int col = 0; col < TEXT_COLS; ++col) {
            const BrailleCell& c = cells[static_cast<std::size_t>(row * TEXT_COLS + col)];
            // Blanks keep the colour in use: only the background shows.
            if (c.ch != U' ' && c.colour != current) {
                out += sgr_of(c.colour, depth);
                current = c.colour;
            } else if (current < 0) {
                // A blank first cell would otherwise take whatever background was in force before
                // the frame.
                out += sgr_of(7, depth);
                current = 7;
            }
            // Without UTF-8 any lit pattern becomes '#', and text goes back through CP437 to its
            // nearest ASCII form.
            if (utf8) cp437::append_utf8(out, c.ch);
            else if (c.ch >= 0x2800 && c.ch <= 0x28FF) out += c.ch == 0x2800 ? ' ' : '#';
            else out += cp437::to_ascii(cp437::from_unicode(c.ch));
        }
    }
    out += "\x1b[0m";
    out += BACK;
    return out;
}
}  // namespace gfx
