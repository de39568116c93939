// The framebuffer on a real terminal: the query when the views first ask, then
// frames in the form the terminal answered for. Kitty and sixel pictures go around
// curses, and the text screen is drawn again whole afterwards; braille cells go
// through the frame writer where the terminal has one, by their difference from
// what it shows.
#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/pixel_output.h"
#include "platform/screen.h"
#include "platform/terminal.h"

namespace gfx {
namespace {
// The one image id the views use.
constexpr unsigned IMAGE_ID = 4107;

// tmux and screen pass no kitty pictures through and take the kitty query for a
// window title, which would stay on their status line: inside them the query asks
// only for the device attributes, which they answer (a multiplexer that shows
// sixel still says so there).
std::string_view query_for_this_terminal() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (set("TMUX") || set("STY")) return "\x1b[c";
    return probe_request();
}

class FdTty : public Tty {
  public:
    FdTty(std::FILE* out, int in_fd) : out_(out), in_fd_(in_fd) {}

    void write(std::string_view bytes) override {
        std::fflush(out_);  // anything curses left in the stream goes first
        // Through the backend, whose frame writer then moves and colours afresh.
        if (plat::write_to_terminal(bytes)) return;
        std::fwrite(bytes.data(), 1, bytes.size(), out_);
        std::fflush(out_);
    }

    std::string read_reply(int timeout_ms, const std::function<bool(std::string_view)>& complete) override {
        std::string got;
        const long long deadline = plat::monotonic_ms() + timeout_ms;
        while (!complete(got)) {
            const long long left = deadline - plat::monotonic_ms();
            if (left <= 0) break;
            pollfd p{in_fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(left));
            if (ready <= 0) {
                if (ready < 0 && errno == EINTR) continue;
                break;
            }
            char buf[256];
            const ssize_t n = ::read(in_fd_, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

    // Typed keys that arrived with the replies go back to curses' own input, the
    // last byte first so they come out in order.
    void unread(std::string_view bytes) override {
        for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) ::ungetch(static_cast<unsigned char>(*it));
    }

    bool cell_pixels(int& w, int& h) override {
        winsize ws{};
        if (::ioctl(in_fd_, TIOCGWINSZ, &ws) != 0 || !ws.ws_col || !ws.ws_row) return false;
        w = ws.ws_xpixel / ws.ws_col;
        h = ws.ws_ypixel / ws.ws_row;
        return w > 0 && h > 0;
    }

    bool show_cells(const plat::Screen& cells) override { return plat::backend().show_picture(cells); }

    int lines() override { return ::LINES; }
    int columns() override { return ::COLS; }

  private:
    std::FILE* out_;
    int in_fd_;
};
}  // namespace

std::unique_ptr<Tty> make_terminal_tty(std::FILE* out, int in_fd) {
    return std::make_unique<FdTty>(out, in_fd);
}

DisplayKind TerminalDisplay::probe() {
    if (probed_) return kind_;
    probed_ = true;
    plat::flush();
    // From the top left: a terminal that knows none of the requests may print some
    // of them there, and only those cells are sent again.
    const std::string_view request = query_for_this_terminal();
    tty_.write(std::string(PROBE_HOME) + std::string(request));
    std::string replies = tty_.read_reply(PROBE_TIMEOUT_MS, probe_complete);
    std::string other;
    found_ = parse_probe_replies(replies, &other);
    if (!found_.cell_w || !found_.cell_h) {
        // Terminals that keep window reports off may still fill in the pty's size.
        int w = 0, h = 0;
        if (tty_.cell_pixels(w, h)) {
            found_.cell_w = w;
            found_.cell_h = h;
        }
    }
    if (!other.empty()) tty_.unread(other);
    kind_ = found_.kitty ? DisplayKind::Kitty : found_.sixel ? DisplayKind::Sixel : DisplayKind::Braille;
    plat::redraw_cells(0, 0, probe_marks(request));
    return kind_;
}

void TerminalDisplay::show(const Framebuffer& fb) {
    const int lines = tty_.lines(), columns = tty_.columns();
    const bool fresh = !showing_ || lines != shown_lines_ || columns != shown_columns_;
    const bool replaces = showing_;
    showing_ = true;
    shown_lines_ = lines;
    shown_columns_ = columns;
    switch (kind_) {
        case DisplayKind::Kitty:
            // The picture before goes with its data, so a long session keeps one image.
            tty_.write((replaces ? kitty_delete(IMAGE_ID) : std::string()) + kitty_frame(fb, IMAGE_ID));
            break;
        case DisplayKind::Sixel: {
            int w = 0, h = 0, rows = TEXT_ROWS;
            sixel_size(found_, lines, w, h, rows);
            std::string frame;
            // A picture smaller than the cells it stands for would leave the text
            // screen showing around it: the terminal is wiped first (the cursor
            // and its colours kept), once per picture and after a resize.
            const bool covers = found_.cell_w > 0 && found_.cell_h > 0 && w >= found_.cell_w * TEXT_COLS &&
                                h >= found_.cell_h * rows;
            if (fresh && !covers)
                frame +=
                    "\x1b"
                    "7\x1b[0m\x1b[2J\x1b"
                    "8";
            frame += sixel_frame(fb, w, h, rows);
            if (rows < TEXT_ROWS) frame += braille_frame(fb, depth_, utf8_, rows);
            tty_.write(frame);
            break;
        }
        default:
            if (!tty_.show_cells(braille_screen(fb))) tty_.write(braille_frame(fb, depth_, utf8_));
            break;
    }
}

void TerminalDisplay::end() {
    if (showing_ && kind_ == DisplayKind::Kitty) tty_.write(kitty_delete(IMAGE_ID));
    showing_ = false;
}
}  // namespace gfx
