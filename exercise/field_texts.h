// The texts the exercise dialog's fields start from. They are never filled from a
// stored entry: each field starts with what was last typed into it, on any day.
// The duration text is also written by the day screen and the aerobic menu with
// the last duration they showed.
#pragma once
#include <string>

namespace exercise {
struct FieldTexts {
    std::string miles, kilometres, yards, metres, rate, elevation, points, duration;
};
inline FieldTexts field_texts;

inline void reset_field_texts() { field_texts = FieldTexts{}; }
}  // namespace exercise
