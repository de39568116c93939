// Scripted keys and a test clock; an empty script ends the run as a failure.
#include "platform/headless.h"

#include "platform/clock.h"
#include "platform/cp437.h"

namespace plat {

Step::Step(const char* text) {
    for (const char* p = text; *p; ++p)
        items.push_back({ScriptItem::Kind::Key, key::from_char(static_cast<unsigned char>(*p)), 0, {}});
}

Step Step::pause(int seconds) {
    Step s;
    s.items.push_back({ScriptItem::Kind::Pause, 0, seconds, {}});
    return s;
}

Step Step::quiet(long polls) {
    Step s;
    if (polls != 0) s.items.push_back({ScriptItem::Kind::Quiet, 0, 0, {}, polls});
    return s;
}

Step Step::check(std::function<void()> fn) {
    Step s;
    s.items.push_back({ScriptItem::Kind::Check, 0, 0, std::move(fn)});
    return s;
}

void HeadlessBackend::script(std::initializer_list<Step> steps) {
    for (const Step& s : steps) add(s);
}

void HeadlessBackend::add(const Step& step) {
    for (const ScriptItem& i : step.items) queue_.push_back(i);
}

void HeadlessBackend::reset() {
    queue_.clear();
    mono_ = peeked_ = false;
    beeps_ = discards_ = idle_polls_ = 0;
    presents_ = paused_ms_ = 0;
    console_.clear();
    final_rows_.clear();
    final_screen_ = Screen{};
}

void HeadlessBackend::exhausted(const char* where) {
    throw KeysExhausted(std::string("script ran out of keys (") + where + ")\n" + screen_dump());
}

void HeadlessBackend::run_pending() {
    while (!queue_.empty() && queue_.front().kind != ScriptItem::Kind::Key) {
        ScriptItem item = std::move(queue_.front());
        queue_.pop_front();
        if (item.kind == ScriptItem::Kind::Pause) advance_clock(item.seconds);
        else if (item.kind == ScriptItem::Kind::Check) item.check();
    }
}

KeyCode HeadlessBackend::read_key() {
    run_pending();
    if (queue_.empty()) exhausted("waiting for a key");
    KeyCode k = queue_.front().key;
    queue_.pop_front();
    idle_polls_ = 0;
    peeked_ = false;
    return k;
}

bool HeadlessBackend::key_waiting() {
    while (!queue_.empty() && queue_.front().kind == ScriptItem::Kind::Check) {
        ScriptItem item = std::move(queue_.front());
        queue_.pop_front();
        item.check();
    }
    if (!queue_.empty() && queue_.front().kind == ScriptItem::Kind::Quiet) {
        ScriptItem& q = queue_.front();
        if (q.polls > 0 && --q.polls == 0) queue_.pop_front();
        // A quiet spell that never ends would be a hang: a long one fails the run.
        else if (q.polls < 0 && ++idle_polls_ > 10000000) exhausted("polling through a quiet spell");
        return false;
    }
    if (!queue_.empty() && queue_.front().kind == ScriptItem::Kind::Pause) {
        // A pause is time passing with no key: let the program see that once.
        advance_clock(queue_.front().seconds);
        queue_.pop_front();
        return false;
    }
    if (!queue_.empty()) return peeked_ = true;
    // A loop that polls an empty script would never end.
    if (++idle_polls_ > 100000) exhausted("polling for a key");
    return false;
}

void HeadlessBackend::discard_keys() {
    ++discards_;
    // Only a key the program has already seen waiting counts as typed ahead;
    // the script's later keys are what the user types after the discard.
    if (peeked_ && !queue_.empty() && queue_.front().kind == ScriptItem::Kind::Key) queue_.pop_front();
    peeked_ = false;
}

void HeadlessBackend::show_final(const Screen& s, int last_row) {
    final_screen_ = s;
    final_rows_.clear();
    for (int r = 0; r <= last_row && r < ROWS; ++r) {
        std::string row;
        for (int c = 0; c < COLS; ++c) row.push_back(static_cast<char>(s.cells[r * COLS + c].ch));
        final_rows_.push_back(row);
    }
}

HeadlessBackend& default_headless() {
    static HeadlessBackend h;
    return h;
}
}  // namespace plat
