// Data-entry fields of the window kit: numbers, decimals, durations, dates, text
// and passwords, run at once in a window or gathered in a form.
//
// Keys in a field: printable keys type (the first one replaces the starting text),
// Left/Right/Home/End/Backspace/Del edit, Ins switches insert and overwrite, F1 shows
// the help text, RETURN checks the value and leaves, ESC leaves without storing a
// number. In a form, Tab and Down leave like RETURN; Up and Shift-Tab go back to the
// previous field (the first field stays). Every way out but ESC checks the value.
//
// Prefixes: `wn_g` builds a field that gets a value in a window, its kind after it
// (wn_gint, wn_gfloat, wn_gtime, wn_gdate, wn_gtext, wn_gpword for a password), and
// `wn_run` runs one; `wm_` is the window's manager of several fields, the form
// driver (wm_frmget: get a form); `kit_` is a call on the kit as a whole.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/window.h"

namespace plat {

enum class FieldKind { Int, Float, Time, Date, Text, Password };

// Where a numeric field stores an accepted value.
using NumTarget = std::variant<std::monostate, std::int16_t*, std::uint16_t*, int*, float*>;

struct Field {
    FieldKind kind = FieldKind::Text;
    int row = 0, col = 0;  // window position of the prompt; the field follows it
    std::string prompt;
    std::uint8_t prompt_attr = 0;  // 0: the window's text attribute
    std::uint8_t field_attr = 0;   // 0: the window's text attribute
    char fill = '_';
    int width = 1;
    int decimals = 0;       // Float
    double lo = 0, hi = 0;  // Int, Float
    // Int, Float, Time, Date: the text the field starts from; what is typed is
    // written back here, accepted or not ("hh mm ss" / "aa bb cc" for time and date).
    // Null: the field keeps its own text (numbers start empty).
    std::string* text = nullptr;
    NumTarget number;  // Int, Float
    // Text, Password: starts from this buffer (up to a NUL or `width` chars) and, when
    // the field is left in any way, receives exactly `width` characters, empty places
    // as blanks, then a NUL when the buffer has room for it.
    std::span<char> chars;
    int* parts[3] = {nullptr, nullptr, nullptr};  // Time: h, m, s; Date: the three numbers
    int part_lo[3] = {0, 0, 0}, part_hi[3] = {0, 0, 0};
    std::string help, error;
};

// Field builders, named after the kit's field kinds.
Field wn_gint(int row, int col, std::string prompt, NumTarget target, int width, long lo, long hi,
              std::string* text, std::string help = {}, std::string error = {});
Field wn_gfloat(int row, int col, std::string prompt, float* target, int width, int decimals, double lo,
                double hi, std::string* text, std::string help = {}, std::string error = {});
// hh:mm:ss, hours 0..24, minutes and seconds 0..59; text like "01 09 00".
Field wn_gtime(int row, int col, std::string prompt, int* h, int* m, int* s, std::string* text,
               std::string help = {}, std::string error = {});
// ##/##/## with limits for each of the three numbers; text like "19 12 92".
Field wn_gdate(int row, int col, std::string prompt, int* a, int* b, int* c, std::array<int, 3> lo,
               std::array<int, 3> hi, std::string* text, std::string help = {}, std::string error = {});
Field wn_gtext(int row, int col, std::string prompt, std::span<char> target, int width, std::string help = {},
               std::string error = {});
Field wn_gpword(int row, int col, std::string prompt, std::span<char> target, int width,
                std::string help = {}, std::string error = {});

// Runs one field at once. 1 when it ran (also when left with ESC), 0 when it could
// not run (no window).
int wn_run(WindowHandle w, Field f);

struct Form {
    std::vector<Field> fields;
};
// The form driver: 1 when the user confirmed at the closing prompt, 0 otherwise
// (ESC in a field or at the prompt, which sets the ESC indicator, or no window).
int wm_frmget(WindowHandle w, Form& form);

// True when the last field or form was left with ESC.
bool kit_escaped();
// Forgets the ESC indicator and the hooks (called by kit_reset).
void kit_reset_fields();

// The program's boxes for a refused entry and for F1; each gets the field's text.
// A field with an empty text calls neither (a refusal is then silent). Null: no box.
using MessageHook = int (*)(std::string_view text);
void kit_set_entry_hooks(MessageHook error_box, MessageHook help_box);

// Text shown by the form driver after the last field.
inline constexpr std::string_view FORM_PROMPT = "Press ENTER to Accept, any other key to Edit";
// The width of a box that shows it at row 1, column 2.
inline constexpr int ACCEPT_BOX_WIDTH = static_cast<int>(FORM_PROMPT.size()) + 4;

// The closing question: RETURN accepts, ESC cancels, any other key edits again.
enum class AcceptAnswer { Accept, Cancel, EditAgain };
// Asks it in `box` (3 rows, ACCEPT_BOX_WIDTH wide, or null: then without the text)
// and closes the box. The form driver asks it in the form's colours, centred.
AcceptAnswer ask_accept(WindowHandle box);
}  // namespace plat
