// The headless backend: keys come from a script, the screen stays in memory.
// Tests drive the real program through it and read the cells afterwards.
#pragma once
#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace plat {

// One scripted step: a key, a run of typed characters, a pause that moves the
// test clock on (the program then sees no key waiting), a quiet spell (the user
// types nothing while the program polls), or a check that runs when the program
// next asks for a key (to look at the screen mid-run).
struct ScriptItem {
    enum class Kind { Key, Pause, Check, Quiet } kind = Kind::Key;
    KeyCode key = 0;
    int seconds = 0;
    std::function<void()> check;
    long polls = 0;  // Quiet: key tests that find no key; -1 until the program reads one
};

struct Step {
    std::vector<ScriptItem> items;
    Step(KeyCode k) : items{{ScriptItem::Kind::Key, k, 0}} {}
    Step(const char* text);
    Step(const std::string& text) : Step(text.c_str()) {}
    static Step pause(int seconds);
    static Step check(std::function<void()> fn);
    // No key for the next `polls` key tests (a long print, say), or with -1 until the
    // program waits for a key; the script's next key is typed after it.
    static Step quiet(long polls = -1);

  private:
    Step() = default;
};

// Thrown when the program asks for a key and the script has none left.
struct KeysExhausted : std::runtime_error {
    explicit KeysExhausted(const std::string& what) : std::runtime_error(what) {}
};

class HeadlessBackend : public Backend {
  public:
    void script(std::initializer_list<Step> steps);
    void add(const Step& step);
    std::size_t keys_left() const { return queue_.size(); }
    void set_monochrome(bool mono) { mono_ = mono; }

    void present(const Screen&) override { ++presents_; }
    KeyCode read_key() override;
    bool key_waiting() override;
    void discard_keys() override;
    bool monochrome() const override { return mono_; }
    void pause_ms(int ms) override { paused_ms_ += ms; }
    void beep() override { ++beeps_; }
    void console_write(std::string_view text) override { console_ += text; }
    void show_final(const Screen& s, int last_row) override;

    int beeps() const { return beeps_; }
    int discards() const { return discards_; }
    // Milliseconds the program has paused (animations) since the last reset.
    long paused_ms() const { return paused_ms_; }
    const std::string& console() const { return console_; }
    // Rows left on the console at the end, as text.
    const std::vector<std::string>& final_rows() const { return final_rows_; }
    const Screen& final_screen() const { return final_screen_; }
    void reset();

  private:
    [[noreturn]] void exhausted(const char* where);
    void run_pending();

    std::deque<ScriptItem> queue_;
    bool mono_ = false, peeked_ = false;
    int beeps_ = 0, discards_ = 0, idle_polls_ = 0;
    long presents_ = 0, paused_ms_ = 0;
    std::string console_;
    std::vector<std::string> final_rows_;
    Screen final_screen_{};
};

// The backend used until another is installed (and by tests).
HeadlessBackend& default_headless();
}  // namespace plat
