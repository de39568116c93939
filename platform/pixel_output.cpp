// The three output forms of the framebuffer and the reading of the query's
// replies. Everything here is a pure function of its input, so tests decode
// what it sends and the benchmark times it.
#include "platform/pixel_output.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"

namespace gfx {
namespace {
constexpr char kEsc = '\x1b';
// Save the cursor, go to the top left; and back.
constexpr std::string_view kHome = "\x1b" "7\x1b[1;1H";
constexpr std::string_view kBack = "\x1b" "8";

void append_int(std::string& s, int v) {
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%d", v);
    s.append(buf, static_cast<std::size_t>(n));
}

// Parameters of a CSI sequence ("62;4;22" -> 62, 4, 22).
std::vector<int> csi_params(std::string_view p) {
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

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

// ---------------------------------------------------------------- the query

std::string_view probe_request() {
    return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // kitty graphics
           "\x1b[?2;1;0S"                               // sixel geometry
           "\x1b[16t"                                   // cell size in pixels
           "\x1b[c";                                    // primary device attributes
}

bool probe_complete(std::string_view r) {
    for (std::size_t i = r.find("\x1b[?"); i != std::string_view::npos; i = r.find("\x1b[?", i + 1)) {
        std::size_t j = i + 3;
        while (j < r.size() && ((r[j] >= '0' && r[j] <= '9') || r[j] == ';')) ++j;
        if (j < r.size() && r[j] == 'c') return true;
    }
    return false;
}

TerminalGraphics parse_probe_replies(std::string_view r, std::string* other) {
    TerminalGraphics t;
    std::size_t i = 0;
    while (i < r.size()) {
        if (r[i] != kEsc || i + 1 >= r.size()) {
            if (other) other->push_back(r[i]);
            ++i;
            continue;
        }
        if (r[i + 1] == '_') {  // APC ... ST: the kitty reply
            std::size_t end = r.find("\x1b\\", i + 2);
            if (end == std::string_view::npos) end = r.size();
            std::string_view body = r.substr(i + 2, end - i - 2);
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
                if (other) other->append(r.substr(i));
                break;
            }
            const std::string_view params = r.substr(i + 2, j - i - 2);
            const char final = r[j];
            const bool private_ = !params.empty() && params[0] == '?';
            std::vector<int> p = csi_params(private_ ? params.substr(1) : params);
            if (private_ && final == 'c') {
                for (std::size_t k = 1; k < p.size(); ++k)
                    if (p[k] == 4) t.sixel = true;
            } else if (private_ && final == 'S' && p.size() >= 4 && p[0] == 2 && p[1] == 0) {
                t.sixel_max_w = p[2];
                t.sixel_max_h = p[3];
            } else if (!private_ && final == 't' && p.size() >= 3 && p[0] == 6) {
                t.cell_h = p[1];
                t.cell_w = p[2];
            } else if (other) {
                // Not a reply: a key's sequence typed meanwhile.
                other->append(r.substr(i, j - i + 1));
            }
            i = j + 1;
            continue;
        }
        if (other) other->push_back(r[i]);
        ++i;
    }
    return t;
}

// ---------------------------------------------------------------- kitty

std::string kitty_frame(const Framebuffer& fb, unsigned image_id) {
    // Three bytes of RGB are four base64 characters: one pixel, one group, so
    // each colour's group is made once.
    char group[16][4];
    for (int c = 0; c < 16; ++c) {
        const std::uint32_t v = ega_rgb(static_cast<std::uint8_t>(c == 0 ? fb.background : c));
        group[c][0] = kBase64[v >> 18];
        group[c][1] = kBase64[(v >> 12) & 63];
        group[c][2] = kBase64[(v >> 6) & 63];
        group[c][3] = kBase64[v & 63];
    }
    constexpr int kChunkPixels = 1024;  // 4096 base64 characters per escape
    std::string out;
    out.reserve(static_cast<std::size_t>(WIDTH * HEIGHT) * 4 + WIDTH * HEIGHT / kChunkPixels * 12 + 128);
    out += kHome;
    for (int i = 0; i < WIDTH * HEIGHT; i += kChunkPixels) {
        const int n = std::min(kChunkPixels, WIDTH * HEIGHT - i);
        const bool last = i + n == WIDTH * HEIGHT;
        if (i == 0) {
            out += "\x1b_Ga=T,f=24,s=640,v=350,c=80,r=25,C=1,q=2,p=1,i=";
            append_int(out, static_cast<int>(image_id));
            out += last ? ",m=0;" : ",m=1;";
        } else {
            out += last ? "\x1b_Gm=0;" : "\x1b_Gm=1;";
        }
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(n) * 4);
        char* p = out.data() + at;
        const std::uint8_t* px = &fb.pixels[static_cast<std::size_t>(i)];
        for (int k = 0; k < n; ++k, p += 4) std::memcpy(p, group[px[k] & 15], 4);
        out += "\x1b\\";
    }
    out += kBack;
    return out;
}

std::string kitty_delete(unsigned image_id) {
    std::string out = "\x1b_Ga=d,d=I,q=2,i=";
    append_int(out, static_cast<int>(image_id));
    out += "\x1b\\";
    return out;
}

// ---------------------------------------------------------------- sixel

void sixel_size(const TerminalGraphics& t, int terminal_rows, int& width, int& height) {
    width = WIDTH;
    height = HEIGHT;
    if (t.cell_w > 0 && t.cell_h > 0 && t.cell_w <= 64 && t.cell_h <= 128) {
        width = t.cell_w * TEXT_COLS;
        height = t.cell_h * TEXT_ROWS;
    }
    if (t.sixel_max_w > 0 && t.sixel_max_h > 0) {
        width = std::min(width, t.sixel_max_w);
        height = std::min(height, t.sixel_max_h);
    }
    if (t.cell_h > 0 && terminal_rows > 1 && height > (terminal_rows - 1) * t.cell_h)
        height = (terminal_rows - 1) * t.cell_h;
}

std::string sixel_frame(const Framebuffer& fb, int width, int height) {
    width = std::clamp(width, 1, 4 * WIDTH);
    height = std::clamp(height, 1, 4 * HEIGHT);
    std::vector<int> src_x(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) src_x[static_cast<std::size_t>(x)] = x * WIDTH / width;

    std::string out;
    out.reserve(static_cast<std::size_t>(width) * height / 3);
    out += kHome;
    // P2 = 1: the picture paints every pixel itself (colour 0 included).
    out += "\x1bP0;1q\"1;1;";
    append_int(out, width);
    out += ';';
    append_int(out, height);
    for (int c = 0; c < 16; ++c) {
        const std::uint32_t v = ega_rgb(static_cast<std::uint8_t>(c == 0 ? fb.background : c));
        out += '#';
        append_int(out, c);
        out += ";2;";
        append_int(out, static_cast<int>(((v >> 16) & 255) * 100 / 255));
        out += ';';
        append_int(out, static_cast<int>(((v >> 8) & 255) * 100 / 255));
        out += ';';
        append_int(out, static_cast<int>((v & 255) * 100 / 255));
    }

    std::vector<std::uint8_t> bits(static_cast<std::size_t>(16 * width));
    auto emit_run = [&out](char ch, int n) {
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
        for (int r = 0; r < 6 && band * 6 + r < height; ++r) {
            const int sy = (band * 6 + r) * HEIGHT / height;
            const std::uint8_t* row = &fb.pixels[static_cast<std::size_t>(sy * WIDTH)];
            const std::uint8_t bit = static_cast<std::uint8_t>(1 << r);
            for (int x = 0; x < width; ++x) {
                const int c = row[src_x[static_cast<std::size_t>(x)]] & 15;
                bits[static_cast<std::size_t>(c * width + x)] |= bit;
                present[c] = true;
            }
        }
        bool first = true;
        for (int c = 0; c < 16; ++c) {
            if (!present[c]) continue;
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
                emit_run(static_cast<char>(63 + b[x]), run);
                x += run;
            }
        }
        out += '-';
    }
    out += "\x1b\\";
    out += kBack;
    return out;
}

// ---------------------------------------------------------------- braille

std::vector<BrailleCell> braille_cells(const Framebuffer& fb) {
    // Pixel rows of the four dot rows of a 14-row cell, and the dot bits:
    // dots 1-2-3-7 down the left column, 4-5-6-8 down the right.
    static constexpr int kRowStart[5] = {0, 4, 7, 11, 14};
    static constexpr std::uint8_t kDot[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
    std::vector<BrailleCell> cells(static_cast<std::size_t>(TEXT_ROWS * TEXT_COLS));
    for (int row = 0; row < TEXT_ROWS; ++row) {
        for (int col = 0; col < TEXT_COLS; ++col) {
            BrailleCell& out = cells[static_cast<std::size_t>(row * TEXT_COLS + col)];
            const TextCell& t = fb.text[static_cast<std::size_t>(row * TEXT_COLS + col)];
            int count[16] = {};
            std::uint8_t dots = 0;
            for (int dy = 0; dy < 4; ++dy)
                for (int y = kRowStart[dy]; y < kRowStart[dy + 1]; ++y)
                    for (int x = 0; x < CELL_W; ++x) {
                        const std::uint8_t c = fb.pixels[static_cast<std::size_t>(
                            (row * CELL_H + y) * WIDTH + col * CELL_W + x)];
                        if (!c) continue;
                        ++count[c & 15];
                        dots |= kDot[dy][x / 4];
                    }
            const bool text = t.written && t.ch != ' ' && t.ch != 0 && t.ch != 255 && t.colour != 0;
            if (text) {
                out = {cp437::to_unicode(t.ch), t.colour};
                continue;
            }
            if (!dots) continue;
            int best = 1;
            for (int c = 2; c < 16; ++c)
                if (count[c] > count[best]) best = c;
            out = {static_cast<char32_t>(0x2800 + dots), static_cast<std::uint8_t>(best)};
        }
    }
    return cells;
}

namespace {
void append_utf8(std::string& s, char32_t u) {
    if (u < 0x80) {
        s += static_cast<char>(u);
    } else if (u < 0x800) {
        s += static_cast<char>(0xC0 | (u >> 6));
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (u >> 12));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    }
}

void append_colour(std::string& s, int n, bool background) {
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

std::string braille_frame(const Framebuffer& fb, plat::ColourDepth depth, bool utf8) {
    const std::vector<BrailleCell> cells = braille_cells(fb);
    std::string out;
    out.reserve(TEXT_ROWS * TEXT_COLS * 4);
    out += kHome;
    int current = -1;
    for (int row = 0; row < TEXT_ROWS; ++row) {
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
                out += sgr_of(7, depth);
                current = 7;
            }
            if (utf8) append_utf8(out, c.ch);
            else if (c.ch >= 0x2800 && c.ch <= 0x28FF) out += c.ch == 0x2800 ? ' ' : '#';
            else out += cp437::to_ascii(cp437::from_unicode(c.ch));
        }
    }
    out += "\x1b[0m";
    out += kBack;
    return out;
}
}  // namespace gfx
